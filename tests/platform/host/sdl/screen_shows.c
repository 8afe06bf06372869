/* Whether the whole X screen shows a snapshot of the program (tourrun's NAME.scr and NAME.pal)
 * enlarged by whole factors A across and B down with its top left at X, Y, and black all
 * around it. Usage: screen_shows SCR PAL X Y A B. Exit status 0 when every pixel of the screen
 * is as it should be; 1 with a line saying how many are not, and the first of them. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>

enum { kWidth = 320, kHeight = 200, kColours = 256 };

static int ReadAll(const char* path, unsigned char* bytes, size_t size) {
  FILE* file = fopen(path, "rb");
  if (file == NULL) return 0;
  const size_t read = fread(bytes, 1, size, file);
  fclose(file);
  return read == size;
}

int main(int argc, char** argv) {
  static unsigned char screen[kWidth * kHeight];
  static unsigned char palette[kColours * 3];
  if (argc != 7 || !ReadAll(argv[1], screen, sizeof screen) ||
      !ReadAll(argv[2], palette, sizeof palette)) {
    fprintf(stderr, "usage: screen_shows SCR PAL X Y A B\n");
    return 2;
  }
  const int left = atoi(argv[3]);
  const int top = atoi(argv[4]);
  const int across = atoi(argv[5]);
  const int down = atoi(argv[6]);
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "screen_shows: no display\n");
    return 2;
  }
  const Window root = DefaultRootWindow(display);
  XWindowAttributes attributes;
  XGetWindowAttributes(display, root, &attributes);
  XImage* image = XGetImage(display, root, 0, 0, (unsigned)attributes.width,
                            (unsigned)attributes.height, AllPlanes, ZPixmap);
  long wrong = 0;
  int firstX = -1;
  int firstY = -1;
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const int px = (x - left) / across;
      const int py = (y - top) / down;
      unsigned long expected = 0;
      if (x >= left && y >= top && px < kWidth && py < kHeight) {
        const unsigned char* c = &palette[screen[py * kWidth + px] * 3];
        expected = 0;
        for (int i = 0; i < 3; ++i) {
          expected = (expected << 8) | (unsigned long)((c[i] << 2) | (c[i] >> 4));
        }
      }
      if ((XGetPixel(image, x, y) & 0xFFFFFF) != expected) {
        if (wrong++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
  }
  XDestroyImage(image);
  XCloseDisplay(display);
  if (wrong == 0) return 0;
  printf("%ld pixels are not the picture's, the first at %d,%d\n", wrong, firstX, firstY);
  return 1;
}
