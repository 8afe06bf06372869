// The window thread's sleep between events. SDL's own wait, on X, has each wake from another
// thread sent through the display server and back (a message to itself and a flush), and
// polls the connection many times a pass. Where the display is an X connection this waits on
// its socket and on an event counter of our own instead, with one call; elsewhere it is SDL's
// wait, woken by an event pushed into SDL's queue.
#pragma once

#include <SDL.h>

namespace sdlhost {

class EventWait {
 public:
  // `window`'s display connection, if it is X's. `wakeEvent`: the event type pushed to wake
  // SDL's own wait where there is no connection to wait on.
  EventWait(SDL_Window* window, Uint32 wakeEvent);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Any thread: ends a Wait in progress, or the next one, at once.
  void Wake();
  // Sleeps until the display has something for SDL to read, Wake is called, or
  // `milliseconds` pass (-1: no limit). Call it only with SDL's queue pumped and emptied.
  void Wait(int milliseconds);

 private:
  Uint32 wakeEvent_;
  int connection_ = -1;  // the display connection's socket; -1: SDL's wait
  int counter_ = -1;     // the wake counter (an eventfd)
};

}  // namespace sdlhost
