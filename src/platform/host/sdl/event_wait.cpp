#include "platform/host/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cstdint>

namespace sdlhost {

EventWait::EventWait(SDL_Window* window, Uint32 wakeEvent) : wakeEvent_(wakeEvent) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
    return;
  }
  counter_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (counter_ >= 0) connection_ = ConnectionNumber(info.info.x11.display);
#else
  (void)window;
#endif
}

EventWait::~EventWait() {
  if (counter_ >= 0) close(counter_);
}

void EventWait::Wake() {
  if (connection_ >= 0) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = write(counter_, &one, sizeof one);
    return;
  }
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

void EventWait::Wait(int milliseconds) {
  if (connection_ < 0) {
    SDL_WaitEventTimeout(nullptr, milliseconds);
    return;
  }
  std::array<pollfd, 2> fds{{{connection_, POLLIN, 0}, {counter_, POLLIN, 0}}};
  poll(fds.data(), fds.size(), milliseconds);
  // Wakes that come after this are kept for the next wait; what they announce was posted
  // before them, so the caller sees it when it looks after this one.
  if ((fds[1].revents & POLLIN) != 0) {
    std::uint64_t count = 0;
    [[maybe_unused]] const ssize_t read = ::read(counter_, &count, sizeof count);
  }
}

}  // namespace sdlhost
