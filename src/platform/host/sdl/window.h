// The SDL2 window host: the program runs on a thread of its own against a machine on virtual
// time paced against the wall clock, while the calling (main) thread owns SDL: events, the
// window and drawing. The two meet only at the input and frame mailboxes. Virtual time is
// tourrun's clock too, so a session can be recorded as a tourrun script and replayed exactly,
// and a script played in the window.
//
// Closing the window, SIGINT, SIGTERM and SIGHUP end the program through its exit chain.
// Alt+Enter toggles desktop fullscreen and F12 saves a screenshot; neither reaches the program.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/host/input/controller_map.h"
#include "platform/host/sdl/display_mode.h"
#include "platform/host/sdl/key_bindings.h"

namespace sdlhost {

// In points, as the desktop measures windows.
struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// The window's least size and the unit of its start size: the 4:3 picture one to one.
inline constexpr WindowSize kBaseWindowSize{320, 240};

struct WindowPosition {
  int x = 0;
  int y = 0;
  friend bool operator==(const WindowPosition&, const WindowPosition&) = default;
};

// Where the window is, as the player left it: its size and place out of fullscreen, the
// display it is on, and whether it is fullscreen.
struct WindowPlace {
  WindowSize size;
  std::optional<WindowPosition> position;  // none: centred on the display
  int monitor = 0;                         // SDL's display index
  bool fullscreen = false;
  friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

struct WindowedProgram {
  std::string name;  // the window's title and the screenshots' prefix
  // Runs on the program's thread with the machine attached; returns the exit status.
  std::function<int()> run;
  // For measuring: called on the main thread each time a new frame has been presented.
  std::function<void()> presented = {};

  // How the window opens: covering its display or not, its size (zero: the largest whole
  // multiple of 320x240 that leaves some of the desktop free), its place (none: centred) and
  // its display (one that is not there: the first).
  bool fullscreen = false;
  WindowSize size = {};
  std::optional<WindowPosition> position = {};
  int monitor = 0;
  // How the picture fills the window, and which PC key each of the player's keys is.
  DisplayMode display = DisplayMode::Sharp;
  KeyBindings keys = {};
  // How a game controller is the game port's stick, and SDL's controller mappings to take
  // (a gamecontrollerdb.txt) before any controller opens; empty for none.
  hostinput::ControllerSettings controller = {};
  std::filesystem::path controllerMappings = {};
  // Called on the main thread when the program has ended, with the window as it was then.
  std::function<void(const WindowPlace&)> ended = {};
  // Where F12's screenshots go; empty for the working directory.
  std::filesystem::path screenshotFolder = {};
  // Recording into this folder (empty: none): session.txt, every input at its machine time,
  // starting with `sessionComment` as a comment line, and end.png/.pal/.scr, the last picture.
  std::filesystem::path record = {};
  std::string sessionComment = {};
  // A tourrun script played instead of the keyboard and the controllers (empty: none).
  std::string play = {};
};

// A bad recording folder or a bad script to play: one line on standard error, before any
// window opens.
inline constexpr int kBadInputStatus = 2;
// A recording that could not be written whole, after a program that ended well.
inline constexpr int kRecordingLostStatus = 1;

// Returns the program's exit status, or 1 when there is no display to open a window on (after
// one line on standard error saying so), or kBadInputStatus, or kRecordingLostStatus (after one
// line on standard error saying what could not be written and why). A failing status's last console
// line, the fatal error's report, is also shown in a message box when standard output is not a
// terminal; closing it, SIGINT, SIGTERM or SIGHUP then end the process with that status.
int RunInWindow(const WindowedProgram& program);

}  // namespace sdlhost
