// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/host/sdl/present_choice.h"
#include "platform/host/sdl/renderer_probe.h"

namespace sdlhost {

namespace {

// A driver that takes longer than this is given up on; the window stays on its surface.
constexpr std::chrono::milliseconds kLongestProbe{3000};
// Set in the child's environment only: the program started again to probe.
constexpr const wchar_t* kProbeVariable = L"TOUR_RENDERER_PROBE";

// The best renderer on Windows is Direct3D's, which does not say whether a GPU draws it; GL
// does, and a software GL ("GDI Generic", Wine's llvmpipe) means no GPU: then the window's
// surface is the cheaper way, as on Linux.
RendererFacts FactsOfThisMachine() {
  RendererFacts facts = RendererFactsHere();
  if (!facts.made || !facts.glRenderer.empty()) return facts;
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  const RendererFacts gl = RendererFactsHere();
  if (gl.made && IsSoftwareRasteriser(gl.glRenderer)) facts.glRenderer = gl.glRenderer;
  return facts;
}

}  // namespace

bool RunAsRendererProbe(const std::function<bool()>& startVideo) {
  if (GetEnvironmentVariableW(kProbeVariable, nullptr, 0) == 0) return false;
  RendererFacts facts;
  if (SDL_Init(SDL_INIT_EVENTS) == 0 && startVideo()) facts = FactsOfThisMachine();
  const std::string text = EncodeFacts(facts);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
  return true;
}

RendererProbe::RendererProbe(const std::function<bool()>&) {
  answered_ = true;  // until the child is running
  SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  HANDLE readEnd = nullptr;
  HANDLE writeEnd = nullptr;
  if (!CreatePipe(&readEnd, &writeEnd, &inherited, 0)) return;
  SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
  const HANDLE null = CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inherited, OPEN_EXISTING, 0, nullptr);
  std::wstring program(MAX_PATH, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
  std::wstring commandLine = GetCommandLineW();
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;
  start.hStdInput = null;
  start.hStdOutput = writeEnd;
  start.hStdError = null;
  PROCESS_INFORMATION process{};
  // The child ends with this process whatever way it ends: a job that kills what it holds
  // when its last handle, ours, is closed.
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job != nullptr) {
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  SetEnvironmentVariableW(kProbeVariable, L"1");
  const bool started =
      !program.empty() &&
      CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                     CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &start, &process) != 0;
  SetEnvironmentVariableW(kProbeVariable, nullptr);
  CloseHandle(writeEnd);
  if (null != INVALID_HANDLE_VALUE) CloseHandle(null);
  if (!started) {
    CloseHandle(readEnd);
    if (job != nullptr) CloseHandle(job);
    return;
  }
  if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
  ResumeThread(process.hThread);
  CloseHandle(process.hThread);
  job_ = reinterpret_cast<std::intptr_t>(job);
  child_ = reinterpret_cast<std::intptr_t>(process.hProcess);
  answered_ = false;
  listener_ = std::thread([this, readEnd] { Listen(reinterpret_cast<std::intptr_t>(readEnd)); });
}

void RendererProbe::Listen(std::intptr_t pipe) {
  const HANDLE readEnd = reinterpret_cast<HANDLE>(pipe);
  const HANDLE child = reinterpret_cast<HANDLE>(child_);
  std::string text;
  // The answer is a few short lines, which the pipe holds whole: the child never waits on it.
  if (WaitForSingleObject(child, static_cast<DWORD>(kLongestProbe.count())) == WAIT_OBJECT_0) {
    char buffer[256];
    DWORD n = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0) text.append(buffer, n);
  } else {
    TerminateProcess(child, 1);
    WaitForSingleObject(child, INFINITE);
  }
  CloseHandle(readEnd);
  Answer(text);
}

void RendererProbe::Stop() {
  wakeEvent_.store(0);
  {
    const std::lock_guard lock(mutex_);
    if (child_ != -1 && !reaped_) TerminateProcess(reinterpret_cast<HANDLE>(child_), 1);
  }
  if (listener_.joinable()) listener_.join();
  if (child_ != -1) CloseHandle(reinterpret_cast<HANDLE>(child_));
  if (job_ != -1) CloseHandle(reinterpret_cast<HANDLE>(job_));
  child_ = -1;
  job_ = -1;
}

}  // namespace sdlhost
