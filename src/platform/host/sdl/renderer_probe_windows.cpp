// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <algorithm>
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
constexpr const wchar_t* kProbeVariable = L"TOUR_RENDERER_PROBE";  // holds the pipe's name
constexpr DWORD kPipeBytes = 4096;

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
  std::wstring pipeName(MAX_PATH, L'\0');
  const DWORD length = GetEnvironmentVariableW(kProbeVariable, pipeName.data(), MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return false;
  pipeName.resize(length);
  RendererFacts facts;
  if (SDL_Init(SDL_INIT_EVENTS) == 0 && startVideo()) facts = FactsOfThisMachine();
  const std::string text = EncodeFacts(facts);
  const HANDLE pipe =
      CreateFileW(pipeName.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (pipe != INVALID_HANDLE_VALUE) {
    DWORD written = 0;
    WriteFile(pipe, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(pipe);
  }
  return true;
}

// The child gets no handle of ours, not even standard ones: it answers through a pipe of its
// own name, and nothing that waits on our handles (a console, a test's output) waits on it.
RendererProbe::RendererProbe(const std::function<bool()>&) {
  answered_ = true;  // until the child is running
  static LONG probes = 0;
  const std::wstring pipeName = L"\\\\.\\pipe\\tour-renderer-probe-" +
                                std::to_wstring(GetCurrentProcessId()) + L"-" +
                                std::to_wstring(InterlockedIncrement(&probes));
  const HANDLE pipe =
      CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_FIRST_PIPE_INSTANCE,
                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
                       1, 0, kPipeBytes, 0, nullptr);
  if (pipe == INVALID_HANDLE_VALUE) return;
  std::wstring program(MAX_PATH, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), MAX_PATH));
  std::wstring commandLine = GetCommandLineW();
  STARTUPINFOW start{};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;  // and none given
  PROCESS_INFORMATION process{};
  // The child ends with this process whatever way it ends: a job that kills what it holds
  // when its last handle, ours, is closed.
  const HANDLE job = CreateJobObjectW(nullptr, nullptr);
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
  if (job != nullptr) {
    SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
  }
  SetEnvironmentVariableW(kProbeVariable, pipeName.c_str());
  const bool started =
      !program.empty() &&
      CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                     CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &start, &process) != 0;
  SetEnvironmentVariableW(kProbeVariable, nullptr);
  if (!started) {
    CloseHandle(pipe);
    if (job != nullptr) CloseHandle(job);
    return;
  }
  if (job != nullptr) AssignProcessToJobObject(job, process.hProcess);
  // The child stays suspended until the word to begin.
  job_ = reinterpret_cast<std::intptr_t>(job);
  child_ = reinterpret_cast<std::intptr_t>(process.hProcess);
  begin_ = reinterpret_cast<std::intptr_t>(process.hThread);
  answer_ = reinterpret_cast<std::intptr_t>(pipe);
  answered_ = false;
}

void RendererProbe::Begin() {
  if (begin_ == -1) return;
  const HANDLE thread = reinterpret_cast<HANDLE>(begin_);
  ResumeThread(thread);
  CloseHandle(thread);
  begin_ = -1;
  listener_ = std::thread([this, pipe = answer_] { Listen(pipe); });
  answer_ = -1;
}

void RendererProbe::Listen(std::intptr_t pipeHandle) {
  const HANDLE pipe = reinterpret_cast<HANDLE>(pipeHandle);
  const HANDLE child = reinterpret_cast<HANDLE>(child_);
  std::string text;
  // The answer is a few short lines, which the pipe holds whole: the child never waits on it,
  // and once it has ended what it wrote is read without waiting.
  if (WaitForSingleObject(child, static_cast<DWORD>(kLongestProbe.count())) == WAIT_OBJECT_0) {
    char buffer[256];
    DWORD ready = 0;
    DWORD n = 0;
    while (PeekNamedPipe(pipe, nullptr, 0, nullptr, &ready, nullptr) && ready > 0 &&
           ReadFile(pipe, buffer, std::min<DWORD>(ready, sizeof buffer), &n, nullptr) && n > 0) {
      text.append(buffer, n);
    }
  } else {
    TerminateProcess(child, 1);
    WaitForSingleObject(child, INFINITE);
  }
  CloseHandle(pipe);
  Answer(text);
}

void RendererProbe::Stop() {
  {
    const std::lock_guard lock(mutex_);
    wake_ = nullptr;
    if (child_ != -1 && !reaped_) TerminateProcess(reinterpret_cast<HANDLE>(child_), 1);
  }
  if (listener_.joinable()) listener_.join();
  if (begin_ != -1) {
    // Never begun: its suspended child goes here.
    CloseHandle(reinterpret_cast<HANDLE>(begin_));
    CloseHandle(reinterpret_cast<HANDLE>(answer_));
    begin_ = answer_ = -1;
    WaitForSingleObject(reinterpret_cast<HANDLE>(child_), INFINITE);
    reaped_ = true;
    answered_ = true;
  }
  if (child_ != -1) CloseHandle(reinterpret_cast<HANDLE>(child_));
  if (job_ != -1) CloseHandle(reinterpret_cast<HANDLE>(job_));
  child_ = -1;
  job_ = -1;
}

}  // namespace sdlhost
