// The INI reading under the settings file: libinih where the build has it, else our own reader
// of the same rules as libinih's defaults (the Windows build: the archive it is made from holds
// no libinih source). Used by the settings file.
#pragma once

#include <functional>
#include <string_view>

namespace tourapp {

// libinih's longest line, its end included; a longer line is cut there.
inline constexpr int kIniLineLimit = 200;

struct IniOutcome {
  int badLine = 0;        // the first line that is neither a section, a key = value nor a comment
  int firstLongLine = 0;  // the first line longer than kIniLineLimit takes
  bool unread = false;    // the reader failed as a whole
};

// Calls `take(section, key, value, line)` for each entry in the text's order; an entry it
// refuses (returns false) counts as a bad line.
IniOutcome ReadIni(std::string_view text,
                   const std::function<bool(const char* section, const char* key, const char* value,
                                            int line)>& take);

}  // namespace tourapp
