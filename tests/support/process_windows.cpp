// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include "platform/services/system_files.h"
#include "support/process.h"

namespace tour::testing {

namespace {

// One argument as the C run time's command line parser reads it back.
std::wstring Quoted(const std::wstring& argument) {
  // An argument without spaces, tabs or quotes passes as it stands. An empty one goes on and comes
  // out as a bare pair of quotes, for otherwise it would vanish from the line.
  if (!argument.empty() && argument.find_first_of(L" \t\"") == std::wstring::npos) return argument;
  std::wstring quoted = L"\"";
  std::size_t slashes = 0;
  for (const wchar_t c : argument) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    // Backslashes are special only before a quote: there each is doubled and one more escapes the
    // quote, so one backslash and a quote become three backslashes and a quote.
    quoted.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    quoted += c;
  }
  // The closing quote comes next; an undoubled run here would escape it.
  quoted.append(slashes * 2, L'\\');
  return quoted + L"\"";
}

HANDLE Open(const std::filesystem::path& path, bool write) {
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  // An empty path opens the null device: reads end at once and writes are discarded.
  return CreateFileW(path.empty() ? L"NUL" : path.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                     FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                     write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

int RunProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& input, const std::filesystem::path& output,
               const std::filesystem::path& errors) {
  const std::filesystem::path file = PathOfText(program);
  std::wstring line = Quoted(file.native());
  for (const std::string& argument : arguments)
    line += L" " + Quoted(PathOfText(argument).native());
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = Open(input, false);
  start.hStdOutput = Open(output, true);
  start.hStdError = Open(errors, true);
  PROCESS_INFORMATION process{};
  // Stays -1 when the process cannot be started or its exit code cannot be read.
  int result = -1;
  // CreateProcessW may write into the command line, so it gets the mutable buffer; TRUE lets the
  // child inherit the three handles.
  if (CreateProcessW(file.c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &start,
                     &process)) {
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(process.hProcess, &status)) result = static_cast<int>(status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  for (const HANDLE handle : {start.hStdInput, start.hStdOutput, start.hStdError}) {
    if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
  }
  return result;
}

}  // namespace tour::testing
