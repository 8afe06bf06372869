// Data files: bare names matched in the working directory without regard to letter case (the
// exact name first; else, of names that differ only in case, the first in byte order), read in
// records of a fixed size. Only regular files are data files. A failed operation leaves an error
// code pending until TakeIoResult clears it; later operations run all the same, and each later
// failure replaces the pending code (a panel file that cannot be opened is reported as 103 by the
// read that follows), together with the name of the file it happened to.
#pragma once

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace tour {

enum IoError : std::uint16_t {
  kFileNotFound = 2,
  kPathNotFound = 3,
  kTooManyOpenFiles = 4,
  kAccessDenied = 5,     // also anything that is not a regular file: a folder, a pipe, a device
  kNotEnoughMemory = 8,  // the system had no memory to open the file with
  kDiskRead = 100,       // fewer bytes left than a record holds
  kFileNotOpen = 103,
};

inline constexpr int kMaxOpenFiles = 15;

struct RecordFile {
  std::FILE* handle = nullptr;
  std::size_t recordSize = 0;
  std::string name;
};

void OpenRecordFile(RecordFile& file, std::string_view name, std::size_t recordSize);
// Reads the next record into `buffer` (at least a record long). A short read fills what it
// could and leaves the rest of the record 0.
void ReadRecord(RecordFile& file, std::span<std::uint8_t> buffer);
void CloseFile(RecordFile& file);
// Closes every file still open, as the program's end does whatever way it ends; a file
// variable still holding a handle then reads as not open (103).
void CloseAllFiles();
// How many files the last CloseAllFiles found still open: 0 when the program closed its own.
std::size_t FilesLeftOpenAtEnd();

// Reads the named file as one record of block's size, with CheckIo after the open, the read
// and the close: any failure ends the program at "operation (name)".
void ReadCheckedRecord(std::string_view name, std::span<std::uint8_t> block,
                       std::string_view operation);

// The pending I/O result, 0 when none; clears it.
std::uint16_t TakeIoResult();
// Fatal error with the pending result, if any, at "operation (file)".
void CheckIo(std::string_view operation);
// Records a failure of something other than a file (the console).
void SetIoResult(std::uint16_t code, std::string_view what);

}  // namespace tour
