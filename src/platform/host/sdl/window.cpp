#include "platform/host/sdl/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <thread>

#include "platform/host/script/script_source.h"
#include "platform/host/script/session.h"
#include "platform/host/sdl/controllers.h"
#include "platform/host/sdl/end_signals.h"
#include "platform/host/sdl/event_wait.h"
#include "platform/host/sdl/fullscreen.h"
#include "platform/host/sdl/geometry.h"
#include "platform/host/sdl/mailboxes.h"
#include "platform/host/sdl/present_choice.h"
#include "platform/host/sdl/present_meter.h"
#include "platform/host/sdl/presenter.h"
#include "platform/host/sdl/real_time_host.h"
#include "platform/host/sdl/renderer_probe.h"
#include "platform/host/sdl/scancodes.h"
#include "platform/host/sdl/screenshot.h"
#include "platform/host/sdl/sdl_objects.h"
#include "platform/host/sdl/surface_presenter.h"
#include "platform/host/sdl/window_system.h"
#include "platform/machine/machine.h"
#include "platform/services/system_files.h"

namespace sdlhost {

namespace {

constexpr int kBaseWidth = kBaseWindowSize.width;
constexpr int kBaseHeight = kBaseWindowSize.height;
static_assert(kBaseWidth * kAspectHeight == kBaseHeight * kAspectWidth);
constexpr int kLargestStartFactor = 4;
// The window starts at a whole multiple of 320x240 that leaves some of the desktop free.
constexpr int kDesktopShareNumerator = 9;
constexpr int kDesktopShareDenominator = 10;
constexpr int kAssumedRefreshHz = 60;
// How long before the next refresh a held frame is presented: time to convert, upload and draw.
constexpr std::chrono::milliseconds kPresentAhead{3};
// The longest the window's thread sleeps with nothing to do: SDL notices a signal, a controller
// plugged in or the renderer probe's answer when it next looks. With a controller open it
// looks as often as a controller reports.
constexpr int kIdleLookMs = 250;
constexpr int kControllerLookMs = 8;

int StartFactor() {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 2;
  const int byWidth = usable.w * kDesktopShareNumerator / kDesktopShareDenominator / kBaseWidth;
  const int byHeight = usable.h * kDesktopShareNumerator / kDesktopShareDenominator / kBaseHeight;
  return std::clamp(std::min(byWidth, byHeight), 1, kLargestStartFactor);
}

WindowSize StartSize(const WindowedProgram& program) {
  if (program.size.width > 0 && program.size.height > 0) return program.size;
  const int factor = StartFactor();
  return {kBaseWidth * factor, kBaseHeight * factor};
}

// The remembered place when it is on its display still, else centred on the display (the
// first one when the remembered display is not there).
WindowPosition StartPosition(const WindowedProgram& program, WindowSize size) {
  const int monitor = program.monitor < SDL_GetNumVideoDisplays() ? program.monitor : 0;
  SDL_Rect bounds{};
  if (program.position && SDL_GetDisplayUsableBounds(monitor, &bounds) == 0) {
    const SDL_Rect window{program.position->x, program.position->y, size.width, size.height};
    SDL_Rect shared{};
    // Enough of it on the display to take hold of and move.
    constexpr int kEnough = 64;
    if (SDL_IntersectRect(&window, &bounds, &shared) == SDL_TRUE && shared.w >= kEnough &&
        shared.h >= kEnough) {
      return *program.position;
    }
  }
  return {static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(monitor)),
          static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(monitor))};
}

std::unique_ptr<Presenter> MakeRendererPresenter(SDL_Window* window, DisplayMode mode) {
  RendererPtr renderer(
      SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (renderer == nullptr) renderer.reset(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
  if (renderer == nullptr) return nullptr;
  return std::make_unique<RendererPresenter>(std::move(renderer), mode);
}

std::unique_ptr<Presenter> MakePathPresenter(SDL_Window* window, PresentPath path,
                                             DisplayMode mode) {
  if (path == PresentPath::Renderer) return MakeRendererPresenter(window, mode);
  return SurfacePresenter::Make(window, mode);
}

WindowSize DrawableSize(SDL_Window* window) {
  WindowSize size;
  SDL_GetWindowSizeInPixels(window, &size.width, &size.height);
  return size;
}

// What of the game picture's placement a player reads in the line: the factors, or for the
// stretch the whole box.
Placement GamePlacement(DisplayMode mode, WindowSize drawable) {
  Placement placed =
      PlacePicture(mode, kGamePictureWidth, kGamePictureHeight, drawable.width, drawable.height);
  if (mode != DisplayMode::Stretch) placed.box = {};
  return placed;
}

std::string DescribeDisplay(DisplayMode mode, WindowSize drawable) {
  return "display " + DescribePlacement(mode, drawable.width, drawable.height);
}

// The presenter for `path`, or for the other path when that one cannot be had; the one line
// on standard error says which it is.
std::unique_ptr<Presenter> MakePresenter(SDL_Window* window, PresentPath path,
                                         const RendererFacts& facts, const std::string& program,
                                         DisplayMode mode) {
  std::unique_ptr<Presenter> presenter = MakePathPresenter(window, path, mode);
  std::string line = DescribeChoice(path, facts);
  if (presenter == nullptr) {
    const PresentPath other =
        path == PresentPath::Renderer ? PresentPath::WindowSurface : PresentPath::Renderer;
    presenter = MakePathPresenter(window, other, mode);
    line = PathName(other) +
           (path == PresentPath::Renderer ? " (no renderer could be made: "
                                          : " (the window has no surface: ") +
           SDL_GetError() + ")";
  }
  if (presenter == nullptr) return nullptr;
  line += "; " + DescribeDisplay(mode, DrawableSize(window));
  std::fprintf(stderr, "%s: %s\n", program.c_str(), line.c_str());
  return presenter;
}

// An empty driver name (what `export SDL_VIDEODRIVER=$UNSET` leaves) names no driver; SDL
// would take it over its own choice, and without a display end on a driver no one can see.
void ForgetEmptyDriverNames() {
  for (const char* name : {"SDL_VIDEODRIVER", "SDL_RENDER_DRIVER"}) {
    if (const char* value = std::getenv(name); value != nullptr && *value == '\0') {
      tour::ForgetEnvironment(name);
    }
  }
}

// The renderer the player named with SDL_RENDER_DRIVER, when SDL has one of that name; a name
// SDL does not know it passes over without a word, so the line says so.
RendererFacts PlayersRenderDriver() {
  RendererFacts facts;
  const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
  if (driver == nullptr || *driver == '\0') return facts;
  for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcasecmp(info.name, driver) == 0) {
      facts.forcedDriver = driver;
      return facts;
    }
  }
  facts.unknownDriver = driver;
  return facts;
}

// SDL falls back on its offscreen and dummy drivers when it finds no display, and a player
// would then see nothing; those two are only taken when asked for by name, as tests do. Wayland
// is not tried without its runtime folder, where its library would complain on the console.
bool StartVideo() {
  if (SDL_getenv("SDL_VIDEODRIVER") != nullptr) return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  const bool waylandPossible = SDL_getenv("XDG_RUNTIME_DIR") != nullptr;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view driver = SDL_GetVideoDriver(i);
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") continue;
    if (driver == "wayland" && !waylandPossible) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, SDL_GetVideoDriver(i));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return true;
  }
  SDL_SetError("no video driver found a display");
  return false;
}

void PushUserEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  SDL_PushEvent(&event);
}

bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  return (code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER) &&
         (key.keysym.mod & KMOD_ALT) != 0;
}

// Everything the main thread keeps while the program runs.
class Session {
 public:
  Session(const WindowedProgram& program, SDL_Window* window, std::unique_ptr<Presenter> presenter,
          EventWait& wait)
      : program_(program),
        playing_(!program.play.empty()),
        window_(window),
        presenter_(std::move(presenter)),
        meter_(program.name),
        frames_([this, &wait] {
          frameArrived_.store(true);
          wait.Wake();
        }),
        controllers_(input_, program.controller),
        placement_(GamePlacement(program.display, DrawableSize(window))),
        fullscreen_(window) {
    MeasureRefresh();
    windowed_.size = StartSize(program);
    windowed_.monitor = std::max(0, SDL_GetWindowDisplayIndex(window));
    KeepWindowedPlace();
    if (program.fullscreen) fullscreen_.Enter();
  }

  InputMailbox& Input() { return input_; }
  FrameMailbox& Frames() { return frames_; }
  Controllers& Pads() { return controllers_; }

  void Handle(const SDL_Event& event);
  // Takes note of a frame the program has published since the last look.
  void LookForFrame();
  // Whether the program's first picture has been shown.
  bool HasPresented() const { return presented_; }
  // Presents the newest frame if one is held and its time has come.
  void PresentIfDue();
  // How long the event wait may last before a held frame is due (-1: no frame held).
  int WaitMilliseconds() const;
  // Presents the newest frame now, held or not.
  void PresentNow();
  // The renderer probe's answer: the window stays on its surface or moves to the renderer.
  void RendererFound(const RendererFacts& facts);
  // The window as the player leaves it: its place out of fullscreen, and whether it is.
  WindowPlace Place();

 private:
  void KeyDown(const SDL_KeyboardEvent& key);
  void KeyUp(const SDL_KeyboardEvent& key);
  void PostKey(tourrun::KeyMotion motion, SDL_Scancode code);
  void WindowEvent(const SDL_WindowEvent& window);
  void ToggleFullscreen();
  void KeepWindowedPlace();
  void Resized();
  void SaveScreenshot();
  void ShowNewestFrame();
  void MeasureRefresh();
  std::chrono::steady_clock::time_point PresentDue() const;

  const WindowedProgram& program_;
  // A played script is the only input, but closing the window still ends it.
  bool playing_;
  SDL_Window* window_;
  std::unique_ptr<Presenter> presenter_;
  PresentMeter meter_;
  InputMailbox input_;
  FrameMailbox frames_;
  Controllers controllers_;
  HeldPcKeys heldPc_;
  // Keys the window keeps for itself; their releases are not the program's either.
  std::set<SDL_Scancode> keptKeys_;
  std::unique_ptr<frames::Frame> frame_ = std::make_unique<frames::Frame>();
  std::unique_ptr<frames::Picture> picture_ = std::make_unique<frames::Picture>();
  ScreenshotWriter shots_{program_.name};
  int nextShot_ = 0;  // the lowest screenshot number not yet given to a shot
  // A present waits for the display's vertical blank, and a second one within one refresh
  // would hold the main thread there, away from the player's keys. So a frame that comes
  // sooner is held, the newest replacing it, until just before the next refresh.
  bool frameHeld_ = false;
  std::atomic<bool> frameArrived_{false};
  bool presented_ = false;
  std::chrono::steady_clock::time_point lastPresent_{};
  std::chrono::nanoseconds refresh_{std::chrono::seconds(1) / kAssumedRefreshHz};
  // The display mode's factors at the window's size, as the last line on standard error said.
  Placement placement_;
  // The window's size and place before it covered the display, to come back to.
  WindowPlace windowed_;
  Fullscreen fullscreen_;
};

void Session::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:  // the window's close button, SIGINT, SIGTERM and SIGHUP alike
      input_.PostQuit();
      break;
    case SDL_KEYDOWN:
      KeyDown(event.key);
      break;
    case SDL_KEYUP:
      KeyUp(event.key);
      break;
    case SDL_WINDOWEVENT:
      WindowEvent(event.window);
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      presenter_->TexturesLost(*picture_);
      break;
    default:
      if (!playing_) controllers_.Handle(event);
      break;
  }
}

void Session::KeyDown(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  if (IsFullscreenToggle(key) || code == SDL_SCANCODE_F12) {
    if (key.repeat == 0) {
      keptKeys_.insert(code);
      if (code == SDL_SCANCODE_F12) {
        SaveScreenshot();
      } else {
        ToggleFullscreen();
      }
    }
    return;
  }
  // A held key's repeats are the machine's keyboard's, on the machine's clock.
  if (playing_ || key.repeat != 0) return;
  PostKey(tourrun::KeyMotion::Press, code);
}

void Session::KeyUp(const SDL_KeyboardEvent& key) {
  if (keptKeys_.erase(key.keysym.scancode) != 0 || playing_) return;
  PostKey(tourrun::KeyMotion::Release, key.keysym.scancode);
}

// The player's key as the PC key it is bound to; a PC key that another of its keys still
// holds stays down.
void Session::PostKey(tourrun::KeyMotion motion, SDL_Scancode code) {
  const std::optional<tourrun::Key> key = program_.keys.KeyOf(code);
  if (!key) return;
  const bool changes =
      motion == tourrun::KeyMotion::Press ? heldPc_.Press(*key) : heldPc_.Release(*key);
  if (changes) input_.Post(tourrun::Action{tourrun::KeyCommand{motion, *key}});
}

void Session::WindowEvent(const SDL_WindowEvent& window) {
  switch (window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
      input_.Post(hostplayer::FocusLost{});
      heldPc_.ReleaseAll();
      keptKeys_.clear();
      break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      MeasureRefresh();
      presenter_->Redraw(*picture_);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      presenter_->Redraw(*picture_);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      Resized();
      presenter_->Redraw(*picture_);
      break;
    case SDL_WINDOWEVENT_MOVED:
      KeepWindowedPlace();
      break;
    default:
      break;
  }
}

void Session::ToggleFullscreen() {
  if (!fullscreen_.On()) {
    KeepWindowedPlace();
    fullscreen_.Enter();
    return;
  }
  const int centred = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(windowed_.monitor));
  fullscreen_.Leave(windowed_.position ? windowed_.position->x : centred,
                    windowed_.position ? windowed_.position->y : centred, windowed_.size.width,
                    windowed_.size.height);
}

void Session::KeepWindowedPlace() {
  if (fullscreen_.On()) return;
  WindowPlace place;
  SDL_GetWindowSize(window_, &place.size.width, &place.size.height);
  WindowPosition position;
  SDL_GetWindowPosition(window_, &position.x, &position.y);
  // The place of the window's frame, which is where a window manager puts a new window, so
  // that it opens next time where it is now; without a window manager there is no frame.
  int top = 0;
  int left = 0;
  if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0) {
    position.x -= left;
    position.y -= top;
  }
  place.position = position;
  place.monitor = std::max(0, SDL_GetWindowDisplayIndex(window_));
  windowed_ = place;
}

void Session::Resized() {
  KeepWindowedPlace();
  const WindowSize drawable = DrawableSize(window_);
  const Placement placed = GamePlacement(program_.display, drawable);
  if (placed == placement_) return;
  placement_ = placed;
  std::fprintf(stderr, "%s: %s\n", program_.name.c_str(),
               DescribeDisplay(program_.display, drawable).c_str());
}

WindowPlace Session::Place() {
  KeepWindowedPlace();
  WindowPlace place = windowed_;
  place.fullscreen = fullscreen_.On();
  return place;
}

void Session::SaveScreenshot() {
  PresentNow();
  if (picture_->width == 0) return;
  const std::filesystem::path folder =
      program_.screenshotFolder.empty() ? std::filesystem::path(".") : program_.screenshotFolder;
  // The captures folder is made when first needed.
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path path = NextScreenshotPath(folder, program_.name, nextShot_);
  if (path.empty()) {
    std::fprintf(stderr, "%s: could not take a screenshot: every number up to 9999 is taken\n",
                 program_.name.c_str());
    return;
  }
  if (!shots_.Take(path, *picture_)) {
    --nextShot_;  // the number stays free for the next press
    std::fprintf(stderr, "%s: screenshot dropped: %zu are still being written\n",
                 program_.name.c_str(), ScreenshotWriter::kWaitingShots);
    return;
  }
  // The same moment in a replay of the recording.
  if (!program_.record.empty()) input_.PostSnapMark(tour::TextOfPath(path.stem()));
}

void Session::MeasureRefresh() {
  SDL_DisplayMode mode{};
  const int hz = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                     ? mode.refresh_rate
                     : kAssumedRefreshHz;
  refresh_ = std::chrono::nanoseconds(std::chrono::seconds(1)) / hz;
}

std::chrono::steady_clock::time_point Session::PresentDue() const {
  if (!presenter_->WaitsForRefresh()) return lastPresent_;
  return lastPresent_ + refresh_ - kPresentAhead;
}

void Session::LookForFrame() {
  if (frameArrived_.exchange(false)) frameHeld_ = true;
}

void Session::PresentIfDue() {
  if (frameHeld_ && std::chrono::steady_clock::now() >= PresentDue()) PresentNow();
}

void Session::PresentNow() {
  frameHeld_ = false;
  ShowNewestFrame();
  lastPresent_ = std::chrono::steady_clock::now();
}

int Session::WaitMilliseconds() const {
  if (!frameHeld_) return -1;
  const auto wait =
      std::chrono::ceil<std::chrono::milliseconds>(PresentDue() - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, wait.count()));
}

void Session::ShowNewestFrame() {
  if (!frames_.TakeNewest(*frame_)) return;
  frames::ConvertFrame(*frame_, *picture_);
  presenter_->Show(*picture_);
  presented_ = true;
  meter_.Presented();
  if (program_.presented) program_.presented();
}

void Session::RendererFound(const RendererFacts& facts) {
  const PresentPath path = ChoosePresentPath(facts);
  if (path == PresentPath::WindowSurface) {
    std::fprintf(stderr, "%s: %s; %s\n", program_.name.c_str(), DescribeChoice(path, facts).c_str(),
                 DescribeDisplay(program_.display, DrawableSize(window_)).c_str());
    return;
  }
  // The surface goes with the renderer's coming (SDL may make the window again for it).
  presenter_.reset();
  presenter_ = MakePresenter(window_, path, facts, program_.name, program_.display);
  // Neither way left: the program goes on, unseen, until the player ends it.
  if (presenter_ == nullptr) {
    presenter_ = std::make_unique<SurfacePresenter>(window_, program_.display);
  }
  presenter_->Redraw(*picture_);
}

// What the command line asked to record and to play, made ready before any window opens.
// Returns an empty string, or the line that says what is wrong.
std::string PrepareSession(const WindowedProgram& program, tourrun::SessionWriter& recording,
                           std::string& script) {
  if (!program.record.empty()) {
    if (std::string error = recording.Open(program.record, program.sessionComment);
        !error.empty()) {
      return error;
    }
  }
  if (program.play.empty()) return {};
  if (std::string error = tourrun::ReadScript(program.play, script); !error.empty()) return error;
  // Only the text is kept: the commands are read again as the machine reaches them.
  const std::optional<tourrun::ScriptError> error = tourrun::CheckScript(script);
  if (!error) return {};
  return "script line " + std::to_string(error->line) + ": " + error->message;
}

}  // namespace

int RunInWindow(const WindowedProgram& program) {
  if (RunAsRendererProbe(StartVideo)) return 0;
  const EndStatusScope endStatus;
  tourrun::SessionWriter recording;
  std::string script;
  if (const std::string error = PrepareSession(program, recording, script); !error.empty()) {
    std::fprintf(stderr, "%s: %s\n", program.name.c_str(), error.c_str());
    return kBadInputStatus;
  }

  ForgetEmptyDriverNames();
  // Unless the player named a renderer, the window starts on its surface, at once, and a
  // child process finds out meanwhile whether the machine has a better way.
  const RendererFacts forced = PlayersRenderDriver();
  std::optional<RendererProbe> probe;
  if (forced.forcedDriver.empty()) probe.emplace(StartVideo);
  SdlLibrary sdl(SDL_INIT_EVENTS);
  HangUpAsTerminate();
  WindowPtr window;
  if (sdl.Ready() && StartVideo()) {
    const WindowSize size = StartSize(program);
    const WindowPosition place = StartPosition(program, size);
    window.reset(SDL_CreateWindow(program.name.c_str(), place.x, place.y, size.width, size.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  }
  std::unique_ptr<Presenter> presenter;
  if (window != nullptr && probe) {
    presenter = SurfacePresenter::Make(window.get(), program.display);
    // Without a surface there is no waiting for the probe: the renderer it is.
    if (presenter == nullptr) {
      probe->Stop();
      probe.reset();
      presenter = MakePresenter(window.get(), PresentPath::WindowSurface, forced, program.name,
                                program.display);
    }
  } else if (window != nullptr) {
    presenter = MakePresenter(window.get(), ChoosePresentPath(forced), forced, program.name,
                              program.display);
  }
  const Uint32 firstEvent = presenter != nullptr ? SDL_RegisterEvents(2) : static_cast<Uint32>(-1);
  if (firstEvent == static_cast<Uint32>(-1)) {
    std::fprintf(stderr, "%s: no display to open a window on (%s)\n", program.name.c_str(),
                 SDL_GetError());
    return 1;
  }
  const Uint32 wakeEvent = firstEvent;
  const Uint32 probeEvent = firstEvent + 1;
  SDL_SetWindowMinimumSize(window.get(), kBaseWidth, kBaseHeight);
  SDL_StopTextInput();

  EventWait wait(window.get(), wakeEvent);
  Session session(program, window.get(), std::move(presenter), wait);
  const auto takeProbeAnswer = [&] {
    if (!probe) return;
    if (std::optional<RendererFacts> facts = probe->TakeAnswer()) {
      facts->unknownDriver = forced.unknownDriver;
      session.RendererFound(*facts);
    }
  };
  if (probe) {
    probe->WakeWith([&wait, probeEvent] {
      PushUserEvent(probeEvent);
      wait.Wake();
    });
  }
  takeProbeAnswer();
  if (program.play.empty() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
    PrepareControllers(program.controllerMappings, program.name);
    session.Pads().OpenConnected();
  }

  MailboxWall wall(session.Input());
  RealTimeHost host(session.Input(), session.Frames(), stdout, wall);
  if (recording.IsOpen()) host.Record(recording);
  if (!program.play.empty()) host.Play(tourrun::CommandCursor(script));
  int status = 0;
  std::atomic<bool> ended{false};
  // The signals that end the program are the window thread's to see, so that they end its wait.
  std::thread programThread = ThreadWithoutEndingSignals([&] {
    WakeOnTime();
    {
      machine::Machine pc(host);
      status = program.run();
      host.ProgramEnded(pc);
    }
    ended.store(true);
    wait.Wake();
  });

  // One pump of SDL's events a pass, and one wait, which frames and the program's end cut short.
  for (;;) {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      if (event.type == probeEvent) {
        takeProbeAnswer();
      } else if (event.type != wakeEvent) {
        session.Handle(event);
      }
    }
    const bool finished = ended.load();
    session.LookForFrame();
    session.PresentIfDue();
    if (finished) break;
    // The probe's video start would compete with the window's own for the first picture.
    if (probe && session.HasPresented()) probe->Begin();
    const int look = SDL_NumJoysticks() > 0 ? kControllerLookMs : kIdleLookMs;
    const int held = session.WaitMilliseconds();
    wait.Wait(held < 0 ? look : std::min(held, look));
  }
  programThread.join();
  if (probe) probe->Stop();
  if (program.ended) program.ended(session.Place());
  // A recording that could not be written whole is a failed run, said once, with its reason.
  if (!recording.Failure().empty()) {
    std::fprintf(stderr, "%s: recording: %s\n", program.name.c_str(), recording.Failure().c_str());
  }

  if (status != 0 && !OutputIsTerminal()) {
    session.PresentNow();
    const std::string report = host.LastConsoleLine();
    std::fflush(stdout);  // the report is out before a signal can end the process
    EndOnSignalWithStatus(status);
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, program.name.c_str(), report.c_str(),
                             window.get());
  }
  if (status == 0 && !recording.Failure().empty()) return kRecordingLostStatus;
  return status;
}

}  // namespace sdlhost
