#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "platform/host/sdl/renderer_probe.h"

namespace sdlhost {

namespace {

// A driver that takes longer than this is given up on; the window stays on its surface.
constexpr std::chrono::seconds kLongestProbe{3};

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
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
  WriteAll(fd, EncodeFacts(facts));
  _exit(0);  // no exit handlers: they are the parent's
}

}  // namespace

bool RunAsRendererProbe(const std::function<bool()>&) {
  return false;  // the child is forked, and never returns to the program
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
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    close(begin[1]);
    RunChild(fds[1], begin[0], startVideo);
  }
  close(fds[1]);
  close(begin[0]);
  if (child < 0) {
    close(fds[0]);
    close(begin[1]);
    answered_ = true;
    return;
  }
  child_ = child;
  answer_ = fds[0];
  begin_ = begin[1];
}

void RendererProbe::Begin() {
  if (begin_ < 0) return;
  const char go = 1;
  [[maybe_unused]] const ssize_t written = write(static_cast<int>(begin_), &go, 1);
  close(static_cast<int>(begin_));
  begin_ = -1;
  listener_ = std::thread([this, fd = answer_] { Listen(fd); });
  answer_ = -1;
}

void RendererProbe::Listen(std::intptr_t answer) {
  const int fd = static_cast<int>(answer);
  const auto deadline = std::chrono::steady_clock::now() + kLongestProbe;
  std::string text;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    pollfd ready{fd, POLLIN, 0};
    const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) {
      kill(static_cast<pid_t>(child_), SIGKILL);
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
  waitpid(static_cast<pid_t>(child_), nullptr, 0);
  Answer(text);
}

void RendererProbe::Stop() {
  {
    const std::lock_guard lock(mutex_);
    wake_ = nullptr;
    if (child_ > 0 && !reaped_) kill(static_cast<pid_t>(child_), SIGKILL);
  }
  if (listener_.joinable()) listener_.join();
  if (begin_ >= 0) {
    // Never begun: its child is reaped here.
    close(static_cast<int>(begin_));
    close(static_cast<int>(answer_));
    begin_ = answer_ = -1;
    waitpid(static_cast<pid_t>(child_), nullptr, 0);
    reaped_ = true;
    answered_ = true;
  }
}

}  // namespace sdlhost
