/*
 * Checks how the way of presenting is chosen from facts about a renderer, and how that choice is
 * put into words. The facts are built by hand, so no window or renderer is opened. One helper
 * describes a renderer that was found, the other lays a driver asked for by name over such facts
 * or over none. The results go to ChoosePresentPath and DescribeChoice, which are compared with
 * exact paths and exact text.
 */
#include "platform/host/sdl/present_choice.h"

#include <gtest/gtest.h>

namespace sdlhost {
namespace {

// Sets `made`, which facts left at their defaults do not, so `{}` can stand for no renderer at
// all.
RendererFacts Found(std::string name, bool accelerated, std::string glRenderer) {
  RendererFacts facts;
  facts.made = true;
  facts.name = std::move(name);
  facts.accelerated = accelerated;
  facts.glRenderer = std::move(glRenderer);
  return facts;
}

// Takes the facts by value so that it can wrap Found(); without them, the name asked for has to
// decide alone.
RendererFacts Forced(std::string driver, RendererFacts facts = {}) {
  facts.forcedDriver = std::move(driver);
  return facts;
}

TEST(PresentChoice, TheGpuOnlyWhereTheRendererDrawsOnOne) {
  struct Case {
    const char* what;
    RendererFacts facts;
    PresentPath expected;
  };
  // llvmpipe reports itself accelerated here, so that flag cannot settle the matter: the GL
  // renderer's name must. A driver asked for outranks both, as the same llvmpipe facts give
  // WindowSurface alone and Renderer under Forced("opengl").
  const Case cases[] = {
      {"no renderer at all", {}, PresentPath::WindowSurface},
      {"a GPU's GL", Found("opengl", true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)"),
       PresentPath::Renderer},
      {"a GPU's GLES", Found("opengles2", true, "NVIDIA GeForce GTX 1650/PCIe/SSE2"),
       PresentPath::Renderer},
      {"llvmpipe", Found("opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)"),
       PresentPath::WindowSurface},
      {"softpipe", Found("opengles2", true, "softpipe"), PresentPath::WindowSurface},
      {"the classic swrast", Found("opengl", true, "Mesa DRI Swrast"), PresentPath::WindowSurface},
      {"another system's", Found("opengl", true, "Apple Software Renderer"),
       PresentPath::WindowSurface},
      {"and another's", Found("opengl", true, "GDI Generic"), PresentPath::WindowSurface},
      {"Mesa's own words", Found("opengl", true, "Software Rasterizer"),
       PresentPath::WindowSurface},
      {"a renderer without GL", Found("direct3d11", true, ""), PresentPath::Renderer},
      {"not accelerated", Found("opengl", false, "Mesa Intel(R) Xe Graphics"),
       PresentPath::WindowSurface},
      {"the player asks for software", Forced("software", Found("opengl", true, "AMD Radeon")),
       PresentPath::WindowSurface},
      {"... in capitals", Forced("SOFTWARE"), PresentPath::WindowSurface},
      {"the player asks for GL on llvmpipe",
       Forced("opengl", Found("opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)")),
       PresentPath::Renderer},
      {"the player names a renderer the probe never saw", Forced("opengles2"),
       PresentPath::Renderer},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChoosePresentPath(c.facts), c.expected) << c.what;
  }
}

TEST(PresentChoice, TheLineSaysWhichAndWhy) {
  EXPECT_EQ(DescribeChoice(PresentPath::WindowSurface,
                           Found("opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)")),
            "presenting through the window surface (opengl, llvmpipe (LLVM 15.0.6, 256 bits): a "
            "software rasteriser)");
  EXPECT_EQ(DescribeChoice(PresentPath::Renderer, Found("opengl", true, "AMD Radeon RX 6600")),
            "presenting through the renderer (opengl, AMD Radeon RX 6600)");
  EXPECT_EQ(DescribeChoice(PresentPath::WindowSurface, {}),
            "presenting through the window surface (no accelerated renderer)");
  // Nothing was found here, so the reason given is the variable and its value.
  EXPECT_EQ(DescribeChoice(PresentPath::Renderer, Forced("opengl")),
            "presenting through the renderer (SDL_RENDER_DRIVER=opengl)");
  // A name SDL has no renderer of is no choice: the line names the path taken, and why.
  RendererFacts unknown = Found("opengl", true, "llvmpipe (LLVM 15.0.6, 256 bits)");
  // Kept apart from forcedDriver, so the name forces nothing and llvmpipe still leads to the
  // window surface.
  unknown.unknownDriver = "bogus";
  EXPECT_EQ(ChoosePresentPath(unknown), PresentPath::WindowSurface);
  EXPECT_EQ(DescribeChoice(PresentPath::WindowSurface, unknown),
            "presenting through the window surface (opengl, llvmpipe (LLVM 15.0.6, 256 bits): a "
            "software rasteriser; SDL_RENDER_DRIVER=bogus is no renderer SDL knows)");
}

}  // namespace
}  // namespace sdlhost
