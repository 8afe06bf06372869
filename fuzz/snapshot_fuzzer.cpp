// The snapshot writer on a disk that fails: a display (its mode, memory and colours from the
// input) written as a snapshot through the fault layer, failing where the input's first bytes
// say. The checks: a snapshot said to be written is there whole, each file of its size; one
// that failed leaves nothing behind, whole or in part; and a failure is told whenever one was
// made.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "platform/host/snapshot/snapshot.h"
#include "platform/machine/vga.h"
#include "support/file_faults.h"
#include "support/program_run.h"

namespace {

using machine::Vga;
using tour::fuzzing::Require;

const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::string name = (std::filesystem::temp_directory_path() / "snapshot-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(Scratch()); });
    return std::filesystem::path(name);
  }();
  return folder;
}

std::size_t FilesIn(const std::filesystem::path& folder) {
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++files;
  return files;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  const tour::fuzzing::FileFaultPlan plan = tour::fuzzing::TakeFileFaultPlan(input);
  Vga vga;
  const bool text = !input.empty() && (input.front() & 1) != 0;
  if (!input.empty()) input = input.subspan(1);
  vga.SetMode(text ? Vga::kTextMode : Vga::kGraphicsMode);
  vga.WriteDacWriteIndex(0);
  for (std::size_t i = 0; i < input.size() && i < tourrun::kPaletteBytes; ++i) {
    vga.WriteDacData(input[i]);
  }
  for (std::size_t i = 0; i < input.size() && i < Vga::kVisibleBytes; ++i) {
    vga.Memory()[i] = input[input.size() - 1 - i];
  }

  std::filesystem::remove_all(Scratch());
  std::filesystem::create_directories(Scratch());
  tour::fuzzing::ArmFileFaults(plan);
  const std::string error = tourrun::WriteSnapshot(Scratch(), "shot", vga);
  tour::fuzzing::DisarmFileFaults();

  if (!tour::fuzzing::FileFaultHappened()) Require(error.empty());
  if (!error.empty()) {
    Require(FilesIn(Scratch()) == 0);
    return 0;
  }
  Require(FilesIn(Scratch()) == (text ? 4u : 3u));
  Require(std::filesystem::file_size(Scratch() / "shot.pal") == tourrun::kPaletteBytes);
  Require(std::filesystem::file_size(Scratch() / "shot.scr") == Vga::kVisibleBytes);
  Require(std::filesystem::file_size(Scratch() / "shot.png") > 0);
  return 0;
}
