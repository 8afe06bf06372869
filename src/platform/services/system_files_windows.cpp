// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <fcntl.h>
#include <io.h>
#include <shellapi.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <random>

#include "platform/services/files.h"
#include "platform/services/system_files.h"

namespace tour {

namespace {

std::wstring Wide(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()),
                      wide.data(), length);
  return wide;
}

std::string Utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {};
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), length,
                      nullptr, nullptr);
  return text;
}

// The folder's entry to open for `name`: the exact name if the folder lists it; else, of
// names that differ from it only in letter case, the first in byte order. The name itself
// when the folder lists neither (or cannot be listed), so that the system says what it is.
std::string EntryFor(const std::string& name) {
  WIN32_FIND_DATAW entry{};
  const HANDLE search =
      FindFirstFileExW(L"*", FindExInfoBasic, &entry, FindExSearchNameMatch, nullptr, 0);
  if (search == INVALID_HANDLE_VALUE) return name;
  std::optional<std::string> found;
  do {
    const std::string entryName = Utf8(entry.cFileName);
    if (entryName == name) {
      found = entryName;
      break;
    }
    if (SameInAnyCase(entryName, name) && (!found || entryName < *found)) found = entryName;
  } while (FindNextFileW(search, &entry));
  FindClose(search);
  return found.value_or(name);
}

std::uint16_t OpenErrorCode(DWORD error) {
  switch (error) {
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return kAccessDenied;
    case ERROR_TOO_MANY_OPEN_FILES:
      return kTooManyOpenFiles;
    case ERROR_PATH_NOT_FOUND:
      return kPathNotFound;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return kNotEnoughMemory;
    default:
      return kFileNotFound;
  }
}

// CON, NUL, COM1 and the like name a device in every folder, also with an extension
// ("nul.txt"). They are refused without being opened: a port or the console could wait.
bool IsDeviceName(std::string_view name) {
  std::string_view stem = name.substr(0, name.find('.'));
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == ':')) stem.remove_suffix(1);
  constexpr std::array<std::string_view, 8> kDevices = {"con",    "prn",    "aux",     "nul",
                                                        "clock$", "conin$", "conout$", "config$"};
  for (const std::string_view device : kDevices) {
    if (SameInAnyCase(stem, device)) return true;
  }
  const bool numberedPort = stem.size() == 4 && (SameInAnyCase(stem.substr(0, 3), "com") ||
                                                 SameInAnyCase(stem.substr(0, 3), "lpt"));
  return numberedPort && stem[3] >= '0' && stem[3] <= '9';
}

// Only files on a disk are data files: a device (CON, NUL, COM1, ...) or a pipe is refused as
// a folder is. Opening one of those does not wait; nothing is read from it.
bool IsRegularFile(HANDLE handle) {
  BY_HANDLE_FILE_INFORMATION information{};
  return GetFileType(handle) == FILE_TYPE_DISK &&
         GetFileInformationByHandle(handle, &information) != 0 &&
         (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::FILE* OpenDataFile(const std::string& name, std::uint16_t& code) {
  if (IsDeviceName(name)) {
    code = kAccessDenied;
    return nullptr;
  }
  const std::wstring wide = Wide(EntryFor(name));
  if (wide.empty()) {
    code = kFileNotFound;
    return nullptr;
  }
  // Others may read, write or delete the file meanwhile, as on Linux.
  const HANDLE handle = CreateFileW(wide.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    code = OpenErrorCode(GetLastError());
    return nullptr;
  }
  if (!IsRegularFile(handle)) {
    CloseHandle(handle);
    code = kAccessDenied;
    return nullptr;
  }
  const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | _O_BINARY);
  if (descriptor < 0) {
    CloseHandle(handle);
    code = kTooManyOpenFiles;
    return nullptr;
  }
  std::FILE* stream = _fdopen(descriptor, "rb");
  if (stream == nullptr) {
    _close(descriptor);
    code = kNotEnoughMemory;
  }
  return stream;
}

std::FILE* OpenPath(const std::filesystem::path& path, const char* mode) {
  return _wfopen(path.c_str(), Wide(mode).c_str());
}

int CreateForWriting(const std::filesystem::path& path) {
  return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT,
                _S_IREAD | _S_IWRITE);
}

int CreateUniqueFile(const std::filesystem::path& folder, std::string_view prefix,
                     std::filesystem::path& made) {
  constexpr std::string_view kLetters = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 letters(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name(prefix);
    for (int i = 0; i < 6; ++i) name += kLetters[letters() % kLetters.size()];
    const std::filesystem::path path = folder / PathOfText(name);
    const int descriptor =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
               _S_IREAD | _S_IWRITE);
    if (descriptor >= 0 || errno != EEXIST) {
      if (descriptor >= 0) made = path;
      return descriptor;
    }
  }
  return -1;
}

std::filesystem::path HoldCurrentFolder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::current_path(error);
  return error ? std::filesystem::path() : folder;
}

bool CanWriteIn(const std::filesystem::path& folder) {
  return _waccess(folder.c_str(), 2) == 0;  // 2: may write
}

std::optional<std::filesystem::path> HomeFolder() {
  const std::optional<std::string> profile = EnvironmentText("USERPROFILE");
  if (!profile || profile->empty()) return std::nullopt;
  return PathOfText(*profile);
}

void KeepPermissions(int, const std::filesystem::path&) {}

bool SyncFile(int descriptor) {
  return _commit(descriptor) == 0;
}

std::size_t LongestFileName(const std::filesystem::path&) {
  return 255;  // NTFS's and FAT's long names, in UTF-16 units: as many bytes at least
}

std::optional<std::string> EnvironmentText(const char* name) {
  const wchar_t* value = _wgetenv(Wide(name).c_str());
  if (value == nullptr) return std::nullopt;
  return Utf8(value);
}

void ForgetEnvironment(const char* name) {
  _putenv_s(name, "");  // an empty value removes it, from the C run time's copy too
  SetEnvironmentVariableW(Wide(name).c_str(), nullptr);
}

std::filesystem::path ProgramFile() {
  std::wstring name(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
    if (length == 0) return {};
    if (length < name.size()) {
      name.resize(length);
      return std::filesystem::path(name);
    }
    name.resize(name.size() * 2);
  }
}

void AttachStartingConsole() {
  if (GetStdHandle(STD_OUTPUT_HANDLE) != nullptr || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::FILE* ignored = nullptr;
  freopen_s(&ignored, "CONOUT$", "w", stdout);
  freopen_s(&ignored, "CONOUT$", "w", stderr);
}

void BinaryStandardOutput() {
  std::fflush(stdout);
  std::fflush(stderr);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
}

std::vector<std::string> ProgramArguments(int, char**) {
  int count = 0;
  const std::unique_ptr<LPWSTR, decltype(&LocalFree)> arguments(
      CommandLineToArgvW(GetCommandLineW(), &count), &LocalFree);
  std::vector<std::string> texts;
  for (int i = 1; arguments != nullptr && i < count; ++i) texts.push_back(Utf8(arguments.get()[i]));
  return texts;
}

}  // namespace tour
