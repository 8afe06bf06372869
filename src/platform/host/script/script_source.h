// Reading a script from a file or standard input, within bounds: a script is text a person
// writes, so anything far larger (a device that never ends, a binary file) is refused as soon
// as it is seen to be too large, without reading it all. Used by tourrun and by the window's
// --play.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace tourrun {

inline constexpr std::size_t kLongestScript = 16 * 1024 * 1024;  // bytes
inline constexpr std::size_t kLongestScriptLine = 4096;          // bytes, without its newline

struct ScriptText {
  std::string text;
  std::string error;  // empty when the whole script was read
};

// Reads `file` to its end. `what` names it in the error (a path, or "standard input").
ScriptText ReadScriptText(std::FILE* file, std::string_view what);

// Reads the whole of a script: a file, or standard input for "-". Returns an empty string, or
// what went wrong.
std::string ReadScript(const std::string& source, std::string& text);

}  // namespace tourrun
