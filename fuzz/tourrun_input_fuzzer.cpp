// The whole of tourrun's input side: a script read from a stream, parsed, and run on a headless
// machine with its keys typed (held keys repeating), its stick moves and button presses, up to
// a time limit as large as tourrun accepts. The input's first byte makes the stream: below F0h
// the rest of the input once; from F0h, the rest of the input repeated 2^(low five bits) times,
// an all but endless stream. Its second byte picks the time limit. The checks: a stream
// larger than a script may be is refused without being held in memory, and a run holds no
// more events in waiting than its script has commands, however far the time limit is.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script_source.h"
#include "platform/machine/machine.h"
#include "platform/machine/pc.h"
#include "platform/services/run_time.h"
#include "runner.h"
#include "support/program_run.h"

namespace {

using namespace tourrun;
using tour::fuzzing::Require;

constexpr std::uint8_t kRepeatedStream = 0xF0;
constexpr std::uint8_t kRepeatExponentBits = 0x1F;
constexpr std::array<std::int64_t, 8> kLimitSeconds{0,    1,         10,          60,
                                                    3600, 1'000'000, 100'000'000, 1'000'000'000};
// Scripts larger than this are read and parsed but not run, to keep each input quick.
constexpr std::size_t kLargestRunScript = 64 * 1024;
// Virtual time the program runs at most: enough for keys to repeat many times over.
constexpr Nanoseconds kLongestRun = 10 * machine::kSecond;
// A bound by the script: at most an event for each command and one for its key bytes, and
// the time limit's.
constexpr std::size_t kEventsPerCommand = 2;
constexpr std::uint16_t kGamePort = 0x201;

// A stream that gives `body` `repeats` times over, from a block of whole copies of it, so
// that an all but endless stream costs no more memory than a page.
class Stream {
 public:
  Stream(std::string_view body, std::uint64_t repeats) : total_(body.size() * repeats) {
    if (body.empty()) return;
    do {
      block_ += body;
    } while (block_.size() < kBlockBytes && --repeats > 0);
  }

  std::size_t Read(char* buffer, std::size_t size) {
    std::size_t given = 0;
    while (given < size && at_ < total_) {
      const std::size_t offset = at_ % block_.size();
      const std::size_t piece =
          std::min({size - given, block_.size() - offset, static_cast<std::size_t>(total_ - at_)});
      std::copy_n(block_.data() + offset, piece, buffer + given);
      given += piece;
      at_ += piece;
    }
    return given;
  }

  std::uint64_t Total() const { return total_; }

 private:
  static constexpr std::size_t kBlockBytes = 4096;
  std::string block_;
  std::uint64_t total_;
  std::uint64_t at_ = 0;
};

ssize_t ReadStream(void* cookie, char* buffer, std::size_t size) {
  return static_cast<ssize_t>(static_cast<Stream*>(cookie)->Read(buffer, size));
}

ScriptText ReadFromStream(Stream& stream) {
  std::FILE* file =
      fopencookie(&stream, "r", cookie_io_functions_t{ReadStream, nullptr, nullptr, nullptr});
  Require(file != nullptr);
  ScriptText script = ReadScriptText(file, "fuzzed stream");
  std::fclose(file);
  return script;
}

// The script's input without its snapshots: what the program is given, not what is taken.
std::vector<Command> InputCommands(std::vector<Command> commands) {
  std::erase_if(commands, [](const Command& command) {
    return std::holds_alternative<SnapCommand>(command.action);
  });
  return commands;
}

void RunInput(const std::vector<Command>& commands, Nanoseconds limit) {
  headless::HeadlessHost host;
  const machine::Machine pc(host);
  const std::size_t mostEvents = commands.size() * kEventsPerCommand + 1;
  const RunSettings settings{".", limit};
  std::ostringstream messages;
  RunScripted(
      host, commands, settings,
      [&] {
        return tour::RunProgram([&] {
          // A program that waits and reads the game port; the firmware takes the keys.
          for (;;) {
            Require(host.PendingEvents() <= mostEvents);
            if (host.Now() >= kLongestRun) tour::EndProgram(0);
            machine::Halt();
            machine::In8(kGamePort);
          }
        });
      },
      messages);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view body(reinterpret_cast<const char*>(data) + 2, size - 2);
  const std::uint64_t repeats =
      data[0] >= kRepeatedStream ? std::uint64_t{1} << (data[0] & kRepeatExponentBits) : 1;
  const Nanoseconds limit = kLimitSeconds[data[1] % kLimitSeconds.size()] * machine::kSecond;
  Stream stream(body, repeats);
  const std::uint64_t streamBytes = stream.Total();

  const ScriptText script = ReadFromStream(stream);
  Require(script.text.size() <= kLongestScript);
  if (streamBytes > kLongestScript) Require(!script.error.empty());
  if (!script.error.empty() || script.text.size() > kLargestRunScript) return 0;
  const ScriptParse parse = ParseScript(script.text);
  if (parse.error) return 0;
  RunInput(InputCommands(parse.commands), limit);
  return 0;
}
