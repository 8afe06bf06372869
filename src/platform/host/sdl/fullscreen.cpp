/*
 * Covers the display with the window and puts it back, by one of two routes. Enter asks afresh
 * whether a window manager can do it, then either leaves the work to SDL or moves and sizes the
 * window itself, recording that in covering_. On and Leave consult covering_ because SDL's
 * fullscreen flags are not set on the second route.
 */
#include "platform/host/sdl/fullscreen.h"

#include <string_view>

#ifdef TOUR_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace sdlhost {

namespace {

#ifdef TOUR_HAVE_X11
// A window manager of the usual kind says so on the root window (_NET_SUPPORTING_WM_CHECK).
bool XWindowManagerRuns() {
  Display* display = XOpenDisplay(nullptr);
  // A display that cannot be opened counts as managed, so Enter takes SDL's route.
  if (display == nullptr) return true;
  // With True the atom is looked up, not created: None means no client has named the property, so
  // no window can carry it.
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  bool runs = false;
  if (check != None) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &count, &after, &data) == Success) {
      runs = type == XA_WINDOW && count == 1;
    }
    if (data != nullptr) XFree(data);
  }
  XCloseDisplay(display);
  return runs;
}
#endif

}  // namespace

bool WindowManagerGivesFullscreen() {
#ifdef TOUR_HAVE_X11
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::string_view(driver) == "x11") return XWindowManagerRuns();
#endif
  return true;
}

bool Fullscreen::On() const {
  return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Fullscreen::Enter() {
  SDL_ShowCursor(SDL_DISABLE);
  if (WindowManagerGivesFullscreen()) {
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect bounds{};
  // A failed display index is negative and becomes display 0.
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &bounds) != 0) return;
  covering_ = true;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  SDL_RaiseWindow(window_);
}

void Fullscreen::Leave(int x, int y, int width, int height) {
  SDL_ShowCursor(SDL_ENABLE);
  if (covering_) {
    covering_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
  }
  // Size goes first because SDL works out a centred position from the window's current size.
  SDL_SetWindowSize(window_, width, height);
  SDL_SetWindowPosition(window_, x, y);
}

}  // namespace sdlhost
