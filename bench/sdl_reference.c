/* The reference for tourdemo's start-up: an SDL2 program that opens a window of the same size
   on its surface and presents one white picture, then waits to be ended. Built and run by
   bench/window-bench startup. */
#include <SDL.h>

int main(int argc, char** argv) {
  (void)argc;
  (void)argv;
  /* The window surface as tourdemo has it: X shared memory, no renderer behind it. */
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window =
      SDL_CreateWindow("reference", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720, 0);
  if (window == NULL) return 1;
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (surface == NULL) return 1;
  SDL_FillRect(surface, NULL, SDL_MapRGB(surface->format, 255, 255, 255));
  SDL_UpdateWindowSurface(window);
  /* Shown again when the display asks, as tourdemo does. */
  for (;;) {
    SDL_Event event;
    if (!SDL_WaitEvent(&event) || event.type == SDL_QUIT) break;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      SDL_UpdateWindowSurface(window);
    }
  }
  SDL_Quit();
  return 0;
}
