// libinih's rules with its default settings, as Debian builds it: "[section]" lines, "key = value"
// or "key: value", whole-line comments after ';' or '#', inline comments after a ';' that
// follows a space, an indented line continuing the last key's value, a UTF-8 byte order mark
// skipped, section names kept to 49 bytes, every bad line counted but reading on.
#include <algorithm>
#include <cctype>
#include <string>

#include "settings_ini.h"

namespace tourapp {

namespace {

constexpr std::size_t kLongestSection = 49;  // libinih's MAX_SECTION and MAX_NAME less their end

bool IsSpace(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

std::string_view LeftTrimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view RightTrimmed(std::string_view text) {
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Where the first of `chars` is, or an inline comment starts; the end when neither.
std::size_t FindOrComment(std::string_view text, std::string_view chars) {
  bool afterSpace = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (chars.find(text[i]) != std::string_view::npos) return i;
    if (afterSpace && text[i] == ';') return i;
    afterSpace = IsSpace(text[i]);
  }
  return text.size();
}

}  // namespace

IniOutcome ReadIni(std::string_view text,
                   const std::function<bool(const char* section, const char* key, const char* value,
                                            int line)>& take) {
  IniOutcome outcome;
  std::string section;
  std::string lastKey;
  int number = 0;
  const auto bad = [&outcome, &number] {
    if (outcome.badLine == 0) outcome.badLine = number;
  };
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(raw.size());
    ++number;
    if (raw.size() > static_cast<std::size_t>(kIniLineLimit - 1)) {
      if (outcome.firstLongLine == 0) outcome.firstLongLine = number;
      raw = raw.substr(0, kIniLineLimit - 1);
    }
    if (number == 1 && raw.starts_with("\xEF\xBB\xBF")) raw.remove_prefix(3);
    const std::string_view line = LeftTrimmed(RightTrimmed(raw));
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (!lastKey.empty() && line.size() < RightTrimmed(raw).size()) {
      // Indented: the last key's value goes on.
      const std::string value(RightTrimmed(line.substr(0, FindOrComment(line, ""))));
      if (!take(section.c_str(), lastKey.c_str(), value.c_str(), number)) bad();
      continue;
    }
    if (line.front() == '[') {
      const std::size_t close = FindOrComment(line.substr(1), "]") + 1;
      if (close < line.size() && line[close] == ']') {
        section = std::string(line.substr(1, std::min(close - 1, kLongestSection)));
        lastKey.clear();
      } else {
        bad();
      }
      continue;
    }
    const std::size_t equals = FindOrComment(line, "=:");
    if (equals == line.size() || (line[equals] != '=' && line[equals] != ':')) {
      bad();
      continue;
    }
    const std::string key(RightTrimmed(line.substr(0, equals)));
    // The comment is looked for before the value's leading spaces go, as libinih does.
    std::string_view value = line.substr(equals + 1);
    value = RightTrimmed(LeftTrimmed(value.substr(0, FindOrComment(value, ""))));
    lastKey = key.substr(0, kLongestSection);
    if (!take(section.c_str(), key.c_str(), std::string(value).c_str(), number)) bad();
  }
  return outcome;
}

}  // namespace tourapp
