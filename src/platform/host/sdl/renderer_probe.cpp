#include "platform/host/sdl/renderer_probe.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <string>
#include <utility>

#include "platform/host/sdl/sdl_objects.h"

namespace sdlhost {

namespace {

// A driver that takes longer than this is given up on; the window stays on its surface.
constexpr std::chrono::seconds kLongestProbe{3};
constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

std::string GlRendererString() {
  using GetString = const unsigned char* (*)(unsigned);
  if (SDL_GL_GetCurrentContext() == nullptr) return {};
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// Lines: the driver's name, 1 or 0 for accelerated, the GL renderer; nothing if none made.
std::string Encode(const RendererFacts& facts) {
  if (!facts.made) return {};
  return facts.name + "\n" + (facts.accelerated ? "1" : "0") + "\n" + facts.glRenderer + "\n";
}

RendererFacts Decode(const std::string& text) {
  RendererFacts facts;
  std::istringstream in(text);
  std::string accelerated;
  if (std::getline(in, facts.name) && std::getline(in, accelerated)) {
    facts.made = !facts.name.empty();
    facts.accelerated = accelerated == "1";
    std::getline(in, facts.glRenderer);
  }
  return facts;
}

[[noreturn]] void RunChild(int fd, int begin, const std::function<bool()>& startVideo) {
  // The child waits for the word to begin: until then the window's own start has the machine.
  char go = 0;
  while (read(begin, &go, 1) < 0 && errno == EINTR) {
  }
  close(begin);
  // The driver's own complaints would only confuse the player; the window says what it chose.
  const int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, STDERR_FILENO);
  RendererFacts facts;
  if (SDL_Init(SDL_INIT_EVENTS) == 0 && startVideo()) facts = RendererFactsHere();
  WriteAll(fd, Encode(facts));
  _exit(0);  // no exit handlers: they are the parent's
}

}  // namespace

RendererFacts RendererFactsHere() {
  RendererFacts facts;
  WindowPtr window(SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN));
  if (window == nullptr) return facts;
  RendererPtr renderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  SDL_RendererInfo info{};
  if (renderer == nullptr || SDL_GetRendererInfo(renderer.get(), &info) != 0) return facts;
  facts.made = true;
  facts.name = info.name != nullptr ? info.name : "";
  facts.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  facts.glRenderer = GlRendererString();
  return facts;
}

RendererProbe::RendererProbe(const std::function<bool()>& startVideo) {
  int fds[2];
  int begin[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    answered_ = true;
    return;
  }
  if (pipe2(begin, O_CLOEXEC) != 0) {
    close(fds[0]);
    close(fds[1]);
    answered_ = true;
    return;
  }
  child_ = fork();
  if (child_ == 0) {
    close(fds[0]);
    close(begin[1]);
    RunChild(fds[1], begin[0], startVideo);
  }
  close(fds[1]);
  close(begin[0]);
  if (child_ < 0) {
    close(fds[0]);
    close(begin[1]);
    answered_ = true;
    return;
  }
  answer_ = fds[0];
  begin_ = begin[1];
}

void RendererProbe::Begin() {
  if (begin_ < 0) return;
  const char go = 1;
  [[maybe_unused]] const ssize_t written = write(begin_, &go, 1);
  close(begin_);
  begin_ = -1;
  listener_ = std::thread([this, fd = answer_] { Listen(fd); });
  answer_ = -1;
}

void RendererProbe::Listen(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + kLongestProbe;
  std::string text;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      kill(child_, SIGKILL);
      text.clear();
      break;
    }
    char buffer[256];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  waitpid(child_, nullptr, 0);
  {
    const std::lock_guard lock(mutex_);
    reaped_ = true;
    facts_ = Decode(text);
    answered_ = true;
  }
  const std::lock_guard lock(mutex_);
  if (wake_) wake_();
}

void RendererProbe::WakeWith(std::function<void()> wake) {
  const std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::optional<RendererFacts> RendererProbe::TakeAnswer() {
  const std::lock_guard lock(mutex_);
  if (!answered_ || taken_) return std::nullopt;
  taken_ = true;
  return facts_;
}

void RendererProbe::Stop() {
  {
    const std::lock_guard lock(mutex_);
    wake_ = nullptr;
    if (child_ > 0 && !reaped_) kill(child_, SIGKILL);
  }
  if (listener_.joinable()) listener_.join();
  if (begin_ >= 0) {
    // Never begun: its child is reaped here.
    close(begin_);
    close(answer_);
    begin_ = answer_ = -1;
    waitpid(child_, nullptr, 0);
    reaped_ = true;
    answered_ = true;
  }
}

}  // namespace sdlhost
