/*
 * Reads a script's bytes in chunks and gives up at the first line or total length over its bound.
 * ReadScript picks the stream and hands it to ReadScriptText, which passes each chunk through one
 * LineWatch before appending it. A read that fails yields a message and empty text, so half a
 * script is not handed on.
 */
#include "platform/host/script/script_source.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "platform/services/system_files.h"

namespace tourrun {

namespace {

constexpr std::size_t kChunkBytes = 4096;

// Line lengths, carried from chunk to chunk: `line` is the number of the line being read, the
// one too long once Fits has said no.
struct LineWatch {
  std::size_t lineLength = 0;
  int line = 1;

  // The length of an unfinished line carries over to the next chunk. For a 5000-byte first line, a
  // full chunk of 4096 passes and leaves lineLength at 4096; the next has 904 bytes before its
  // newline, 5000 is over the bound, and `line` is still 1.
  bool Fits(std::string_view chunk) {
    for (;;) {
      const std::size_t newline = chunk.find('\n');
      const std::size_t length = newline == std::string_view::npos ? chunk.size() : newline;
      if (lineLength + length > kLongestScriptLine) return false;
      if (newline == std::string_view::npos) {
        lineLength += length;
        return true;
      }
      ++line;
      lineLength = 0;
      chunk.remove_prefix(newline + 1);
    }
  }
};

}  // namespace

ScriptText ReadScriptText(std::FILE* file, std::string_view what) {
  ScriptText script;
  const std::string name = "script '" + std::string(what) + "'";
  LineWatch watch;
  std::array<char, kChunkBytes> chunk;
  errno = 0;
  for (;;) {
    // One byte past the bound at most, to see that there is more.
    const std::size_t room = kLongestScript + 1 - script.text.size();
    const std::size_t got = std::fread(chunk.data(), 1, std::min(room, chunk.size()), file);
    // `room` is at least 1 here, so 0 bytes means the end or a read error, which ferror tells
    // apart below.
    if (got == 0) break;
    const std::string_view piece(chunk.data(), got);
    if (!watch.Fits(piece)) {
      script.error = name + ": line " + std::to_string(watch.line) + " is longer than " +
                     std::to_string(kLongestScriptLine) + " bytes";
      break;
    }
    script.text.append(piece);
    if (script.text.size() > kLongestScript) {
      script.error = name + " is longer than " + std::to_string(kLongestScript) + " bytes";
      break;
    }
  }
  if (script.error.empty() && std::ferror(file) != 0) {
    script.error = "cannot read " + name + ": " + std::strerror(errno);
  }
  if (!script.error.empty()) script.text.clear();
  return script;
}

std::string ReadScript(const std::string& source, std::string& text) {
  const bool standardInput = source == "-";
  const std::string what = standardInput ? "standard input" : source;
  std::FILE* file = standardInput ? stdin : tour::OpenPath(tour::PathOfText(source), "rb");
  if (file == nullptr) return "cannot read script '" + what + "': " + std::strerror(errno);
  ScriptText script = ReadScriptText(file, what);
  if (!standardInput) std::fclose(file);
  // Replaces the caller's text even on an error, then with an empty one; a failed open returns
  // earlier and leaves it alone.
  text = std::move(script.text);
  return script.error;
}

}  // namespace tourrun
