#include "support/program_run.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>  // mkdtemp
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/start_up.h"
#include "platform/machine/machine.h"
#include "platform/services/memory.h"
#include "platform/services/run_time.h"

namespace tour::fuzzing {

namespace {

// The scratch folder and what this process laid in it, with plain system calls and buffers
// kept from one input to the next: libraries' paths and listings would cost a few hundred
// heap calls an input, each a slow one under the sanitizers.
std::string scratch;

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

// Anything a run may do to a file (rewrite, remove, replace) changes one of these.
struct Stamp {
  ino_t inode = 0;
  off_t size = -1;
  timespec written{};
  bool operator==(const Stamp& other) const {
    return inode == other.inode && size == other.size && written.tv_sec == other.written.tv_sec &&
           written.tv_nsec == other.written.tv_nsec;
  }
};

Stamp StampOf(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return Stamp{};
  return Stamp{status.st_ino, status.st_size, status.st_mtim};
}

// A file as this process last wrote it; one whose bytes and stamp still match is left alone,
// since most targets lay the same large files before every input.
struct LaidFile {
  std::string name;
  std::string path;
  std::vector<std::uint8_t> bytes;
  Stamp stamp;
  bool wanted = false;
};
std::vector<LaidFile> laid;

void Write(LaidFile& file, std::span<const std::uint8_t> bytes) {
  std::error_code ignored;
  std::filesystem::remove_all(file.path, ignored);  // whatever the run left under the name
  const int descriptor = open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (descriptor < 0) std::abort();
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(descriptor, bytes.data() + written, bytes.size() - written);
    if (n <= 0) std::abort();
    written += static_cast<std::size_t>(n);
  }
  if (close(descriptor) != 0) std::abort();
  file.bytes.assign(bytes.begin(), bytes.end());
  file.stamp = StampOf(file.path);
}

LaidFile* Laid(std::string_view name) {
  const auto found =
      std::find_if(laid.begin(), laid.end(), [name](const LaidFile& f) { return f.name == name; });
  return found == laid.end() ? nullptr : &*found;
}

LaidFile& Entry(std::string_view name) {
  if (LaidFile* found = Laid(name)) return *found;
  LaidFile& entry = laid.emplace_back();
  entry.name = name;
  entry.path = scratch + "/" + entry.name;
  return entry;
}

// What a run left in the folder besides the laid files goes.
void RemoveStrays() {
  DIR* folder = opendir(scratch.c_str());
  if (folder == nullptr) std::abort();
  std::vector<std::string> strays;
  while (const dirent* entry = readdir(folder)) {
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    if (Laid(entry->d_name) == nullptr) strays.push_back(scratch + "/" + entry->d_name);
  }
  closedir(folder);
  for (const std::string& stray : strays) std::filesystem::remove_all(stray);
}

// The scratch folder is the working directory only while a part runs: libFuzzer reads its
// corpus and writes what it finds by paths relative to the folder it was started in.
class InScratch {
 public:
  InScratch() : previous_(open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    MakeScratch();
    if (previous_ < 0 || chdir(scratch.c_str()) != 0) std::abort();
  }
  ~InScratch() {
    if (fchdir(previous_) != 0) std::abort();
    close(previous_);
  }
  InScratch(const InScratch&) = delete;
  InScratch& operator=(const InScratch&) = delete;

 private:
  int previous_;
};

}  // namespace

void LayDataFiles(std::initializer_list<DataFile> files) {
  MakeScratch();
  for (LaidFile& file : laid) file.wanted = false;
  for (const DataFile& file : files) {
    LaidFile& entry = Entry(file.name);
    entry.wanted = true;
    const bool unchanged = entry.stamp.size >= 0 && std::ranges::equal(entry.bytes, file.bytes) &&
                           StampOf(entry.path) == entry.stamp;
    if (!unchanged) Write(entry, file.bytes);
  }
  std::erase_if(laid, [](const LaidFile& file) { return !file.wanted; });
  RemoveStrays();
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
