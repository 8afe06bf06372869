#include <ini.h>

#include <algorithm>
#include <cstring>

#include "settings_ini.h"

namespace tourapp {

namespace {

// Hands inih the text a line at a time, counting lines, so that each entry knows its line. A
// line longer than inih takes is cut there and marked, not split into two.
struct LineReader {
  std::string_view rest;
  int line = 0;
  int firstLongLine = 0;
};

char* ReadLine(char* out, int size, void* stream) {
  auto& reader = *static_cast<LineReader*>(stream);
  if (reader.rest.empty() || size < 2) return nullptr;
  const std::size_t end = reader.rest.find('\n');
  const std::string_view line =
      reader.rest.substr(0, end == std::string_view::npos ? reader.rest.size() : end + 1);
  reader.rest.remove_prefix(line.size());
  ++reader.line;
  const std::size_t kept = std::min(line.size(), static_cast<std::size_t>(size - 1));
  if (kept < line.size() && reader.firstLongLine == 0) reader.firstLongLine = reader.line;
  std::memcpy(out, line.data(), kept);
  out[kept] = '\0';
  return out;
}

using Take = std::function<bool(const char*, const char*, const char*, int)>;

struct Collected {
  LineReader* reader;
  const Take* take;
};

int TakeEntry(void* user, const char* section, const char* key, const char* value) {
  const auto& collected = *static_cast<Collected*>(user);
  return (*collected.take)(section, key, value, collected.reader->line) ? 1 : 0;
}

}  // namespace

IniOutcome ReadIni(std::string_view text, const Take& take) {
  static_assert(kIniLineLimit == INI_MAX_LINE);
  LineReader reader{text};
  Collected collected{&reader, &take};
  const int bad = ini_parse_stream(ReadLine, &reader, TakeEntry, &collected);
  return {std::max(bad, 0), reader.firstLongLine, bad < 0};
}

}  // namespace tourapp
