/* Asks the X window titled argv[1] to close, as a window manager's close button does: a
 * WM_DELETE_WINDOW message. Exit status 0 when a window was asked, 1 when none was found. */
#include <stdio.h>

#include "x_window.h"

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
  AskToClose(display, window);
  XCloseDisplay(display);
  return 0;
}
