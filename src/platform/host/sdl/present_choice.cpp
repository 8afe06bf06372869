/*
 * Picks the way of presenting from facts the caller has gathered, and words that choice for a log
 * line. DescribeChoice does not decide again: it takes the path as given and tests the facts in
 * the same order as ChoosePresentPath, so a new rule in one needs its reason in the other.
 */
#include "platform/host/sdl/present_choice.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace sdlhost {

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  // The unsigned char parameter matters: std::tolower is undefined for negative values other than
  // EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

}  // namespace

bool IsSoftwareRasteriser(std::string_view glRenderer) {
  constexpr std::array<std::string_view, 6> kSoftware = {
      "llvmpipe", "softpipe", "swrast", "software rasterizer", "software renderer", "gdi generic"};
  const std::string lower = Lower(glRenderer);
  // Matches anywhere in the string, since drivers add details around the name, as in "llvmpipe
  // (LLVM ...)".
  return std::any_of(kSoftware.begin(), kSoftware.end(), [&lower](std::string_view name) {
    return lower.find(name) != std::string::npos;
  });
}

PresentPath ChoosePresentPath(const RendererFacts& facts) {
  // A forced driver overrides every other fact: "opengl" gives Renderer even where GL is drawn by
  // the CPU, and "Software" in any letter case gives WindowSurface.
  if (!facts.forcedDriver.empty()) {
    return Lower(facts.forcedDriver) == kSoftwareDriver ? PresentPath::WindowSurface
                                                        : PresentPath::Renderer;
  }
  if (!facts.made || !facts.accelerated || IsSoftwareRasteriser(facts.glRenderer)) {
    return PresentPath::WindowSurface;
  }
  return PresentPath::Renderer;
}

std::string PathName(PresentPath path) {
  return path == PresentPath::Renderer ? "presenting through the renderer"
                                       : "presenting through the window surface";
}

std::string DescribeChoice(PresentPath path, const RendererFacts& facts) {
  std::string why;
  if (!facts.forcedDriver.empty()) {
    why = "SDL_RENDER_DRIVER=" + facts.forcedDriver;
  } else if (!facts.made) {
    why = "no accelerated renderer";
  } else {
    why = facts.name;
    if (!facts.glRenderer.empty()) why += ", " + facts.glRenderer;
    if (path == PresentPath::WindowSurface) {
      why += facts.accelerated ? ": a software rasteriser" : ": not accelerated";
    }
  }
  // Added to whichever reason was found above, because an unknown name does not settle the choice.
  if (!facts.unknownDriver.empty()) {
    why += "; SDL_RENDER_DRIVER=" + facts.unknownDriver + " is no renderer SDL knows";
  }
  return PathName(path) + " (" + why + ")";
}

}  // namespace sdlhost
