#include "platform/services/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/services/run_time.h"

namespace tour {

namespace {

struct PendingResult {
  std::uint16_t code = 0;
  std::string file;
};

PendingResult pending;
// Every handle the program has open. A file variable whose handle is not here is not open,
// even if it still holds one: the program's end closes what its variables forgot.
std::vector<std::FILE*> openHandles;
std::size_t filesLeftOpenAtEnd = 0;

bool IsOpen(const std::FILE* handle) {
  return handle != nullptr &&
         std::find(openHandles.begin(), openHandles.end(), handle) != openHandles.end();
}

void CloseHandle(std::FILE* handle) {
  std::fclose(handle);
  openHandles.erase(std::find(openHandles.begin(), openHandles.end(), handle));
}

void Fail(std::uint16_t code, std::string_view file) {
  pending.code = code;
  pending.file = file;
}

// The directory entry whose name equals `name` in another letter case, for when the exact
// name is not there. Of two or more, the first in byte order of the names, whatever order the
// folder lists them in.
std::optional<std::string> FindInAnyCase(const std::string& name) {
  DIR* directory = opendir(".");
  if (directory == nullptr) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* entry = readdir(directory)) {
    if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (!found || std::strcmp(entry->d_name, found->c_str()) < 0) found = entry->d_name;
  }
  closedir(directory);
  return found;
}

std::uint16_t OpenErrorCode(int error) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EISDIR:
    case ELOOP:  // a link that leads nowhere but round, no file at its end
    case ENXIO:  // a socket, or a device with nothing behind it
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case ENOTDIR:
      return kPathNotFound;
    case ENOMEM:
      return kNotEnoughMemory;
    default:
      return kFileNotFound;
  }
}

// Opens without waiting: a pipe or a device must not hold the program up, and is refused
// once opened. O_NONBLOCK means nothing to a regular file's reads.
int OpenWithoutWaiting(const std::string& name) {
  return open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// The exact name first; the folder is listed only when that is not there, so a folder that
// can be searched but not listed still gives its files by their exact names.
int OpenByName(const std::string& name) {
  const int exact = OpenWithoutWaiting(name);
  if (exact >= 0 || errno != ENOENT) return exact;
  const std::optional<std::string> found = FindInAnyCase(name);
  if (!found) {
    errno = ENOENT;
    return -1;
  }
  return OpenWithoutWaiting(*found);
}

// Only regular files are data files; anything else is refused as a folder is.
std::FILE* StreamOfRegularFile(int descriptor, std::uint16_t& code) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(descriptor);
    code = kAccessDenied;
    return nullptr;
  }
  std::FILE* stream = fdopen(descriptor, "rb");
  if (stream == nullptr) {
    code = OpenErrorCode(errno);
    close(descriptor);
  }
  return stream;
}

}  // namespace

void OpenRecordFile(RecordFile& file, std::string_view name, std::size_t recordSize) {
  // Opening a file that is still open starts it afresh instead of losing its handle.
  if (IsOpen(file.handle)) CloseHandle(file.handle);
  file = RecordFile{nullptr, recordSize, std::string(name)};
  if (file.name.empty() || file.name.find_first_of("/\\") != std::string::npos) {
    Fail(kPathNotFound, name);
    return;
  }
  if (openHandles.size() >= kMaxOpenFiles) {
    Fail(kTooManyOpenFiles, name);
    return;
  }
  const int descriptor = OpenByName(file.name);
  if (descriptor < 0) {
    Fail(OpenErrorCode(errno), name);
    return;
  }
  std::uint16_t code = 0;
  file.handle = StreamOfRegularFile(descriptor, code);
  if (file.handle == nullptr) {
    Fail(code, name);
    return;
  }
  openHandles.push_back(file.handle);
}

void ReadRecord(RecordFile& file, std::span<std::uint8_t> buffer) {
  const std::size_t wanted = std::min(file.recordSize, buffer.size());
  if (!IsOpen(file.handle)) {
    Fail(kFileNotOpen, file.name);
    return;
  }
  const std::size_t got = std::fread(buffer.data(), 1, wanted, file.handle);
  if (got < wanted) {
    std::memset(buffer.data() + got, 0, wanted - got);
    Fail(kDiskRead, file.name);
  }
}

void CloseFile(RecordFile& file) {
  if (!IsOpen(file.handle)) {
    file.handle = nullptr;
    Fail(kFileNotOpen, file.name);
    return;
  }
  CloseHandle(file.handle);
  file.handle = nullptr;
}

void CloseAllFiles() {
  filesLeftOpenAtEnd = openHandles.size();
  for (std::FILE* handle : openHandles) std::fclose(handle);
  openHandles.clear();
}

std::size_t FilesLeftOpenAtEnd() {
  return filesLeftOpenAtEnd;
}

void ReadCheckedRecord(std::string_view name, std::span<std::uint8_t> block,
                       std::string_view operation) {
  RecordFile file;
  OpenRecordFile(file, name, block.size());
  CheckIo(operation);
  ReadRecord(file, block);
  CheckIo(operation);
  CloseFile(file);
  CheckIo(operation);
}

std::uint16_t TakeIoResult() {
  const std::uint16_t code = pending.code;
  pending = PendingResult{};
  return code;
}

void CheckIo(std::string_view operation) {
  if (pending.code == 0) return;
  std::string location(operation);
  if (!pending.file.empty()) location += " (" + pending.file + ")";
  FatalError(TakeIoResult(), location);
}

void SetIoResult(std::uint16_t code, std::string_view what) {
  Fail(code, what);
}

}  // namespace tour
