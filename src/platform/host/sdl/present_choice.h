// How the window presents, chosen by what the machine has. A renderer that draws on a GPU is
// the cheapest way; a GL renderer that is a software rasteriser (virtual machines, remote
// desktops, X servers without a GPU) costs many times what scaling on the CPU straight into
// the window costs, so without a GPU the window surface is used instead. The player can force
// either with SDL_RENDER_DRIVER. Used by the window host; the choice itself needs no display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace sdlhost {

enum class PresentPath : std::uint8_t { Renderer, WindowSurface };

// What SDL_RENDER_DRIVER said and what the best renderer SDL could make turned out to be.
struct RendererFacts {
  std::string forcedDriver;  // SDL_RENDER_DRIVER; empty when the player left the choice to us
  // SDL_RENDER_DRIVER when it names no renderer SDL has: SDL then makes its own choice, and
  // so do we.
  std::string unknownDriver;
  bool made = false;         // an accelerated renderer could be made
  std::string name;          // its SDL driver name ("opengl", "opengles2", ...)
  bool accelerated = false;  // SDL calls it hardware-accelerated
  std::string glRenderer;    // GL_RENDERER of a GL renderer; empty for others
};

// The name SDL_RENDER_DRIVER takes for presenting through the window surface.
inline constexpr std::string_view kSoftwareDriver = "software";

// llvmpipe, softpipe, swrast and the like: GL drawn by the CPU.
bool IsSoftwareRasteriser(std::string_view glRenderer);

PresentPath ChoosePresentPath(const RendererFacts& facts);

// "presenting through the renderer" or "... the window surface".
std::string PathName(PresentPath path);

// The choice as the one line the window writes on standard error, without the program's name.
std::string DescribeChoice(PresentPath path, const RendererFacts& facts);

}  // namespace sdlhost
