/* The X helpers' one way to find the program's window: by its title, anywhere in the tree of
 * windows under `parent`; 0 when there is none. */
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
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

/* Asks the window to close, as a window manager's close button does: WM_DELETE_WINDOW. */
static void AskToClose(Display* display, Window window) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
  XFlush(display);
}
