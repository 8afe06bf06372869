#include "support/program_run.h"

#include <stdlib.h>  // mkdtemp

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "game/start_up.h"
#include "platform/machine/machine.h"
#include "platform/services/memory.h"
#include "platform/services/run_time.h"

namespace tour::fuzzing {

namespace {

std::filesystem::path scratch;

void RemoveScratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

void MakeScratch() {
  if (!scratch.empty()) return;
  std::string pattern = (std::filesystem::temp_directory_path() / "tour-fuzz-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  scratch = pattern;
  std::atexit(RemoveScratch);
}

// The scratch folder is the working directory only while a part runs: libFuzzer reads its
// corpus and writes what it finds by paths relative to the folder it was started in.
class InScratch {
 public:
  InScratch() : previous_(std::filesystem::current_path()) {
    MakeScratch();
    std::filesystem::current_path(scratch);
  }
  ~InScratch() { std::filesystem::current_path(previous_); }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;

 private:
  std::filesystem::path previous_;
};

}  // namespace

void LayDataFiles(std::initializer_list<DataFile> files) {
  MakeScratch();
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    std::filesystem::remove_all(entry.path());
  }
  for (const DataFile& file : files) {
    std::ofstream out(scratch / file.name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    if (!out) std::abort();
  }
}

int RunPart(StartUp startUp, const std::function<void()>& part,
            const std::function<void(headless::HeadlessHost&)>& schedule) {
  const InScratch inScratch;
  headless::HeadlessHost host;
  machine::Machine pc(host);
  schedule(host);
  const int status = RunProgram([&] {
    if (startUp == StartUp::kSteps) StartUpSteps();
    part();
  });
  if (status == kInvalidRelease) {
    std::fprintf(stderr, "a release did not match a live block\n%s", host.Console().c_str());
    std::abort();
  }
  if (status == 0 && Ledger().liveBlocks != 0) {
    std::fprintf(stderr, "%zu blocks (%zu bytes) still live at a normal end\n", Ledger().liveBlocks,
                 Ledger().liveBytes);
    std::abort();
  }
  return status;
}

void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace tour::fuzzing
