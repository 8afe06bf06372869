/*
 * Reads data files in fixed-size records and keeps one pending error for the whole program. A
 * shared list of open handles decides whether a RecordFile counts as open, whatever its own handle
 * says. Failures only set the pending code, so the caller learns of them through TakeIoResult or
 * CheckIo.
 */
#include "platform/services/files.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/services/run_time.h"
#include "platform/services/system_files.h"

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

// The handle must have passed IsOpen: erasing one that the list lacks is undefined.
void CloseHandle(std::FILE* handle) {
  std::fclose(handle);
  openHandles.erase(std::find(openHandles.begin(), openHandles.end(), handle));
}

void Fail(std::uint16_t code, std::string_view file) {
  pending.code = code;
  pending.file = file;
}

}  // namespace

void OpenRecordFile(RecordFile& file, std::string_view name, std::size_t recordSize) {
  // Opening a file that is still open starts it afresh instead of losing its handle.
  if (IsOpen(file.handle)) CloseHandle(file.handle);
  // From here the handle is null, so each failure below leaves the file not open, with its name
  // kept for later reports.
  file = RecordFile{nullptr, recordSize, std::string(name)};
  if (file.name.empty() || file.name.find_first_of("/\\") != std::string::npos) {
    Fail(kPathNotFound, name);
    return;
  }
  if (openHandles.size() >= kMaxOpenFiles) {
    Fail(kTooManyOpenFiles, name);
    return;
  }
  std::uint16_t code = 0;
  file.handle = OpenDataFile(file.name, code);
  if (file.handle == nullptr) {
    Fail(code, name);
    return;
  }
  openHandles.push_back(file.handle);
}

void ReadRecord(RecordFile& file, std::span<std::uint8_t> buffer) {
  // A buffer shorter than the record limits the read, so nothing is written past its end.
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
  // Counted before the list is emptied, for FilesLeftOpenAtEnd.
  filesLeftOpenAtEnd = openHandles.size();
  for (std::FILE* handle : openHandles) std::fclose(handle);
  openHandles.clear();
}

std::size_t FilesLeftOpenAtEnd() {
  return filesLeftOpenAtEnd;
}

void ReadCheckedRecord(std::string_view name, std::span<std::uint8_t> block,
                       std::string_view operation) {
  // A failed check leaves by exception; if the file is open then, its handle stays in the list for
  // CloseAllFiles.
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
  // The location is built first, because TakeIoResult clears the file name it uses.
  std::string location(operation);
  if (!pending.file.empty()) location += " (" + pending.file + ")";
  FatalError(TakeIoResult(), location);
}

void SetIoResult(std::uint16_t code, std::string_view what) {
  Fail(code, what);
}

}  // namespace tour
