/* Asks the X window titled argv[1] to close, as a window manager's close button does: a
 * WM_DELETE_WINDOW message. Exit status 0 when a window was asked, 1 when none was found. */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <string.h>

static Window FindByTitle(Display* display, Window parent, const char* title) {
  char* name = NULL;
  if (XFetchName(display, parent, &name) != 0 && name != NULL) {
    const int match = strcmp(name, title) == 0;
    XFree(name);
    if (match) return parent;
  }
  Window root = 0;
  Window up = 0;
  Window* children = NULL;
  unsigned int count = 0;
  Window found = 0;
  if (XQueryTree(display, parent, &root, &up, &children, &count) == 0) return 0;
  for (unsigned int i = 0; i < count && found == 0; ++i)
    found = FindByTitle(display, children[i], title);
  if (children != NULL) XFree(children);
  return found;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: close_window TITLE\n");
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "close_window: no display\n");
    return 1;
  }
  const Window window = FindByTitle(display, DefaultRootWindow(display), argv[1]);
  if (window == 0) {
    fprintf(stderr, "close_window: no window titled %s\n", argv[1]);
    XCloseDisplay(display);
    return 1;
  }
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XCloseDisplay(display);
  return 0;
}
