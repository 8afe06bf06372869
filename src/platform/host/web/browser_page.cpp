#include "platform/host/web/browser_page.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/host/script/script_source.h"

namespace webhost {

namespace {

// The page's own script (index.html) queues the events and owns the canvas; these functions
// are its side of the meeting. The formatter would take them for C++ and split "=>".
// clang-format off

// The page's clock: performance.now(), standing still while the page is hidden.
EM_JS(double, tour_wall_ms, (), { return Module.tourNow(); });

// Resolves after `ms`, or at once when the page calls Module.tourWake() (a key, a controller,
// the page shown again). While the page is hidden its clock stands still: only the wake ends it.
EM_ASYNC_JS(void, tour_sleep_ms, (double ms), {
  await new Promise(resolve => {
    let timer = 0;
    const done = () => {
      clearTimeout(timer);
      Module.tourWake = null;
      resolve();
    };
    if (!Module.tourHidden()) timer = setTimeout(done, ms);
    Module.tourWake = done;
  });
});

// The queued key events as lines "D code", "U code" and "B" (focus lost), as many whole lines
// as fit in `capacity` bytes; returns the bytes written.
EM_JS(int, tour_take_keys, (char* out, int capacity), {
  const queue = Module.tourKeys || [];
  let written = 0;
  while (queue.length > 0) {
    const line = queue[0] + "\n";
    const bytes = lengthBytesUTF8(line);
    if (written + bytes + 1 > capacity) break;
    stringToUTF8(line, out + written, bytes + 1);
    written += bytes;
    queue.shift();
  }
  return written;
});

// The first connected controller in the standard layout, as 11 ints: stick x and y
// (-32768..32767), then A, B, X, Y, Start, up, down, left, right (0 or 1). Returns 0 when
// there is none. Asked once a frame: a browser lists a controller only once a button on it
// has been pressed, and may not say so by an event.
EM_JS(int, tour_read_controller, (int* out), {
  const pads = navigator.getGamepads ? navigator.getGamepads() : [];
  let found = null;
  for (const pad of pads) {
    if (pad && pad.connected) { found = pad; break; }
  }
  // The page says so when a controller comes or goes: its help line, its touch controls.
  if (!!found !== !!Module.tourPadSeen) {
    Module.tourPadSeen = !!found;
    if (Module.tourPadChanged) Module.tourPadChanged(!!found);
  }
  if (!found) return 0;
  const axis = i => Math.max(-32768, Math.min(32767, Math.round((found.axes[i] || 0) * 32767)));
  const held = i => (found.buttons[i] && found.buttons[i].pressed) ? 1 : 0;
  HEAP32.set([axis(0), axis(1), held(0), held(1), held(2), held(3), held(9), held(12),
              held(13), held(14), held(15)], out >> 2);
  return 1;
});

// The picture stays in the program's memory until the next; the page copies it when it next
// paints. HEAPU8 is looked up then, as growing the memory replaces it.
EM_JS(void, tour_show, (const void* rgba, int width, int height), {
  Module.tourHeap = () => HEAPU8;
  Module.tourShow(rgba, width, height);
});

EM_JS(void, tour_ended, (int status, const char* line), {
  Module.tourEnded(status, UTF8ToString(line));
});

// A recording for the page to save: asked for, or the program's end.
EM_JS(void, tour_session, (const char* text, int ended), {
  Module.tourSession(UTF8ToString(text), ended !== 0);
});

// Whether the page was given a recording to play (which may still be on its way).
EM_JS(int, tour_script_wanted, (), { return Module.tourWatching ? 1 : 0; });

// The length in bytes of the recording the page has to play, once it has it (0: none); the
// text itself is then copied by tour_script_copy.
EM_ASYNC_JS(double, tour_script_length, (), {
  const text = (await Module.tourPlayScript) || "";
  Module.tourPlayText = text;
  return lengthBytesUTF8(text);
});

EM_JS(void, tour_script_copy, (char* out, int capacity), {
  stringToUTF8(Module.tourPlayText, out, capacity);
  Module.tourPlayText = "";
});

// Kept as Module.tourProgress for a test or a person at the console to read.
EM_JS(void, tour_progress, (double machineMs, double retraces, double interrupts), {
  Module.tourProgress = {wallMs: performance.now(), machineMs, retraces, interrupts};
});

// clang-format on

constexpr int kEventsCapacity = 4096;
constexpr int kControllerValues = 11;

PageInput::Kind KindOf(char c) {
  switch (c) {
    case 'D':
      return PageInput::Kind::KeyDown;
    case 'U':
      return PageInput::Kind::KeyUp;
    case 'S':
      return PageInput::Kind::Snap;
    case 'R':
      return PageInput::Kind::Session;
    default:
      return PageInput::Kind::FocusLost;
  }
}

}  // namespace

BrowserPage::BrowserPage() {
  events_.resize(kEventsCapacity);
}

Nanoseconds BrowserPage::Now() {
  return static_cast<Nanoseconds>(tour_wall_ms() * static_cast<double>(machine::kMillisecond));
}

void BrowserPage::SleepUntil(Nanoseconds wall) {
  const Nanoseconds left = std::max<Nanoseconds>(0, wall - Now());
  tour_sleep_ms(static_cast<double>(left) / static_cast<double>(machine::kMillisecond));
}

void BrowserPage::TakeInput(PageInput& input, bool controller) {
  for (int written; (written = tour_take_keys(events_.data(), kEventsCapacity)) > 0;) {
    std::string_view rest(events_.data(), static_cast<std::size_t>(written));
    while (!rest.empty()) {
      const std::size_t end = rest.find('\n');
      const std::string_view line = rest.substr(0, end);
      rest.remove_prefix(end + 1);
      if (line.empty()) continue;
      const std::string_view code = line.size() > 2 ? line.substr(2) : std::string_view{};
      input.keys.push_back({KindOf(line[0]), std::string(code)});
    }
  }
  std::array<int, kControllerValues> v{};
  if (!controller || tour_read_controller(v.data()) == 0) return;
  hostinput::ControllerState& c = input.controller.emplace();
  c.leftX = static_cast<std::int16_t>(v[0]);
  c.leftY = static_cast<std::int16_t>(v[1]);
  c.a = v[2] != 0;
  c.b = v[3] != 0;
  c.x = v[4] != 0;
  c.y = v[5] != 0;
  c.start = v[6] != 0;
  c.dpadUp = v[7] != 0;
  c.dpadDown = v[8] != 0;
  c.dpadLeft = v[9] != 0;
  c.dpadRight = v[10] != 0;
}

// The canvas takes bytes in the order red, green, blue, alpha.
void BrowserPage::Show(const frames::Picture& picture) {
  const std::span<const std::uint32_t> argb = picture.Pixels();
  std::transform(argb.begin(), argb.end(), rgba_->pixels.begin(), [](std::uint32_t p) {
    return (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
  });
  tour_show(rgba_->pixels.data(), picture.width, picture.height);
}

void BrowserPage::Progress(Nanoseconds machineTime, std::int64_t retraces,
                           std::uint64_t interrupts) {
  tour_progress(static_cast<double>(machineTime) / static_cast<double>(machine::kMillisecond),
                static_cast<double>(retraces), static_cast<double>(interrupts));
}

void BrowserPage::Session(const std::string& text, bool ended) {
  tour_session(text.c_str(), ended ? 1 : 0);
}

std::string BrowserPage::ScriptToPlay() {
  // Without one the program starts at once, not after a turn of the browser's loop.
  if (tour_script_wanted() == 0) return {};
  const double length = tour_script_length();
  if (length <= 0 || length > static_cast<double>(tourrun::kLongestScript)) return {};
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  tour_script_copy(text.data(), static_cast<int>(text.size()));
  text.pop_back();
  return text;
}

void BrowserPage::Ended(int status, const std::string& lastLine) {
  tour_ended(status, lastLine.c_str());
}

}  // namespace webhost
