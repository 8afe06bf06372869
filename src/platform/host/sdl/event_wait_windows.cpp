#include "platform/host/sdl/event_wait.h"

namespace sdlhost {

// No X connection here: SDL's own wait, woken by an event in its queue.
EventWait::EventWait(SDL_Window*, Uint32 wakeEvent) : wakeEvent_(wakeEvent) {}

EventWait::~EventWait() = default;

void EventWait::Wake() {
  SDL_Event event{};
  event.type = wakeEvent_;
  SDL_PushEvent(&event);
}

void EventWait::Wait(int milliseconds) {
  SDL_WaitEventTimeout(nullptr, milliseconds);
}

}  // namespace sdlhost
