#include "support/program_run.h"

#include <stdlib.h>  // mkdtemp

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// A file as this process last wrote it; one whose bytes and stamp still match is left alone,
// since most targets lay the same large files before every input.
struct LaidFile {
  std::vector<std::uint8_t> bytes;
  std::filesystem::file_time_type stamp;
};
std::map<std::string, LaidFile> laid;

std::filesystem::file_time_type Stamp(const std::filesystem::path& path) {
  std::error_code missing;
  const auto stamp = std::filesystem::last_write_time(path, missing);
  return missing ? std::filesystem::file_time_type::min() : stamp;
}

// Anything the run may have done to the file (rewritten, removed) changes its stamp.
bool Unchanged(const std::string& name, const LaidFile& earlier,
               std::span<const std::uint8_t> bytes) {
  return std::ranges::equal(earlier.bytes, bytes) &&
         earlier.stamp != std::filesystem::file_time_type::min() &&
         Stamp(scratch / name) == earlier.stamp;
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
  std::map<std::string, LaidFile> kept;
  for (const DataFile& file : files) {
    const std::string name(file.name);
    const auto earlier = laid.find(name);
    if (earlier != laid.end() && Unchanged(name, earlier->second, file.bytes)) {
      kept.insert(laid.extract(earlier));
      continue;
    }
    std::filesystem::remove(scratch / name);
    std::ofstream out(scratch / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.bytes.data()),
              static_cast<std::streamsize>(file.bytes.size()));
    out.close();
    if (!out) std::abort();
    kept[name] = {{file.bytes.begin(), file.bytes.end()}, Stamp(scratch / name)};
  }
  laid = std::move(kept);
  for (const auto& entry : std::filesystem::directory_iterator(scratch)) {
    if (!laid.contains(entry.path().filename().string())) std::filesystem::remove_all(entry.path());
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
