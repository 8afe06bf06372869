// What the program asks of the operating system's files, in one small interface with a POSIX
// and a Windows side. Names are UTF-8 inside the program; each side hands them to the system
// its own way (on Windows, through the wide calls).
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tour {

// A path made from UTF-8 text, and the UTF-8 text of a path.
std::filesystem::path PathOfText(std::string_view text);
std::string TextOfPath(const std::filesystem::path& path);

// Names compared as the data files' names are: ASCII letters in either case alike.
bool SameInAnyCase(std::string_view a, std::string_view b);

// Opens a data file of the working directory by its bare name for reading: the exact name
// first; else, of names that differ only in ASCII letter case, the first in byte order. Only
// a regular file is opened, and opening never waits (a device, a pipe or a folder is refused
// at once). On failure returns nullptr and sets `code` to the I/O result.
std::FILE* OpenDataFile(const std::string& name, std::uint16_t& code);

// fopen for any path (captures, recordings, scripts), with the same modes.
std::FILE* OpenPath(const std::filesystem::path& path, const char* mode);

// A new (or emptied) file for writing, as a descriptor that write, ftruncate, fstat and close
// take; not passed on to programs started from here. -1 with errno set when it cannot be.
int CreateForWriting(const std::filesystem::path& path);

// A new file of a name not taken in `folder`, its name `prefix` and a few letters, for writing
// as CreateForWriting's; its path goes into `made`. -1 with errno set when it cannot be made.
int CreateUniqueFile(const std::filesystem::path& folder, std::string_view prefix,
                     std::filesystem::path& made);

// A name for the current folder that stays good for the whole run, wherever the program goes
// meanwhile and however deep the folder is (held open on Linux); empty when there is none.
std::filesystem::path HoldCurrentFolder();

// The process may make files in `folder`.
bool CanWriteIn(const std::filesystem::path& folder);

// The player's home folder (HOME; on Windows the user's profile folder); nullopt when unset.
std::optional<std::filesystem::path> HomeFolder();

// A new file written in place of `target` takes its permissions (0644 when it has none yet);
// nothing to do on Windows.
void KeepPermissions(int descriptor, const std::filesystem::path& target);

// The file's bytes are on the disk.
bool SyncFile(int descriptor);

// The longest file name `folder`'s file system takes, in bytes; 0 when it does not say.
std::size_t LongestFileName(const std::filesystem::path& folder);

// The value of an environment variable, in UTF-8; nullopt when it is not set.
std::optional<std::string> EnvironmentText(const char* name);
// Removes an environment variable of this process.
void ForgetEnvironment(const char* name);

// The running program's own file; empty when the system does not say.
std::filesystem::path ProgramFile();

// A program without a console of its own (the window on Windows) writes to the console it was
// started from, if any, unless its output already goes elsewhere. Nothing to do on POSIX.
void AttachStartingConsole();

// Standard output and error take bytes as they are: "\n" stays "\n" on Windows too, so that a
// tool's output is the same everywhere. Nothing to do on POSIX.
void BinaryStandardOutput();

// The program's arguments after its own name, in UTF-8 (Windows reads its command line as
// Unicode, whatever `argv` holds).
std::vector<std::string> ProgramArguments(int argc, char** argv);

}  // namespace tour
