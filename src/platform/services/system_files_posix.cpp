#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/services/files.h"
#include "platform/services/system_files.h"

namespace tour {

namespace {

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

std::FILE* OpenDataFile(const std::string& name, std::uint16_t& code) {
  const int descriptor = OpenByName(name);
  if (descriptor < 0) {
    code = OpenErrorCode(errno);
    return nullptr;
  }
  return StreamOfRegularFile(descriptor, code);
}

std::FILE* OpenPath(const std::filesystem::path& path, const char* mode) {
  return std::fopen(path.c_str(), mode);
}

int CreateForWriting(const std::filesystem::path& path) {
  return open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
}

int CreateUniqueFile(const std::filesystem::path& folder, std::string_view prefix,
                     std::filesystem::path& made) {
  std::string name = (folder / (std::string(prefix) + "XXXXXX")).native();
  const int descriptor = mkostemp(name.data(), O_CLOEXEC);
  if (descriptor >= 0) made = name;
  return descriptor;
}

std::filesystem::path HoldCurrentFolder() {
  const int folder = open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return {};
  return "/proc/self/fd/" + std::to_string(folder);
}

bool CanWriteIn(const std::filesystem::path& folder) {
  return access(folder.c_str(), W_OK) == 0;
}

std::optional<std::filesystem::path> HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return std::nullopt;
  return std::filesystem::path(home);
}

void KeepPermissions(int descriptor, const std::filesystem::path& target) {
  struct stat before {};
  fchmod(descriptor, stat(target.c_str(), &before) == 0 ? (before.st_mode & 07777) : 0644);
}

bool SyncFile(int descriptor) {
  return fsync(descriptor) == 0;
}

std::size_t LongestFileName(const std::filesystem::path& folder) {
  const long limit = pathconf(folder.c_str(), _PC_NAME_MAX);
  return limit > 0 ? static_cast<std::size_t>(limit) : 0;
}

std::optional<std::string> EnvironmentText(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::filesystem::path ProgramFile() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) program.clear();
  return program;
}

void AttachStartingConsole() {}

void BinaryStandardOutput() {}

void ForgetEnvironment(const char* name) {
  unsetenv(name);
}

std::vector<std::string> ProgramArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>{};
}

}  // namespace tour
