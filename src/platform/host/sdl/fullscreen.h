// Fullscreen as a player means it: the window covers its display and the picture is laid out
// for that. Where a window manager runs, it is asked for (SDL's desktop fullscreen); on an X
// server without one (a kiosk, a bare X session) nobody would honour that request, and the
// window would stay its size while SDL laid the picture out for the whole display, so there
// the window itself is moved and sized to cover the display. Main thread only.
#pragma once

#include <SDL.h>

namespace sdlhost {

class Fullscreen {
 public:
  explicit Fullscreen(SDL_Window* window) : window_(window) {}

  bool On() const;
  // Covers the display the window is on.
  void Enter();
  // Back to a window of `size` at `x`, `y` (SDL_WINDOWPOS_CENTERED_DISPLAY for none).
  void Leave(int x, int y, int width, int height);

 private:
  SDL_Window* window_;
  bool covering_ = false;  // covering the display by its own place and size
};

// Whether fullscreen is the window manager's to give: false on an X server without one.
bool WindowManagerGivesFullscreen();

}  // namespace sdlhost
