// The three panel files, each made of the same arbitrary bytes: the slot boxes drawn, the
// text panel and the overlay loaded and drawn, the menu panel drawn from a top the first
// byte chooses and animated closed and open on the display, then both released. The loads
// test nothing, so a short or missing file must still come back as blocks of the full size.
#include <cstddef>
#include <cstdint>

#include "graphics/panels.h"
#include "platform/services/files.h"
#include "support/program_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tour;
  const std::span<const std::uint8_t> bytes(data, size);
  const std::uint8_t top = size == 0 ? 0 : data[0];
  fuzzing::LayDataFiles({{"LGB.GRD", bytes}, {"PopTxtBk.Grd", bytes}, {"OverLay.Grd", bytes}});
  const int status = fuzzing::RunPart(fuzzing::StartUp::kSteps, [top] {
    DrawSlotBoxes();
    LoadTextPanel();
    LoadOverlay();
    TakeIoResult();
    DrawTextPanel();
    DrawOverlayFrame();
    DrawMenuPanel(top);
    CloseMenuPanel();
    OpenMenuPanel();
    FreeOverlay();
    FreeTextPanel();
  });
  fuzzing::Require(status == 0);
  return 0;
}
