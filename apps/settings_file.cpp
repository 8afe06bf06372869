#include "settings_file.h"

#include <fcntl.h>
#include <ini.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace tourapp {

namespace {

constexpr std::string_view kFolderName = "tourdemo";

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

struct Collected {
  LineReader* reader;
  std::vector<SettingsEntry>* entries;
};

int TakeEntry(void* user, const char* section, const char* key, const char* value) {
  const auto& collected = *static_cast<Collected*>(user);
  if (*key == '\0') return 0;  // "= value": inih would take it, a player meant something
  collected.entries->push_back({section, key, value, collected.reader->line});
  return 1;
}

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

struct Line {
  std::string_view text;    // without its ending
  std::string_view ending;  // "\n", "\r\n" or nothing (the last line)
};

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    std::string_view ending = end == std::string_view::npos ? "" : "\n";
    if (line.ends_with('\r')) {
      line.remove_suffix(1);
      ending = end == std::string_view::npos ? "\r" : "\r\n";
    }
    lines.push_back({line, ending});
    text.remove_prefix(std::min(text.size(), line.size() + ending.size()));
  }
  return lines;
}

// The section a `[name]` line opens; none for other lines.
std::optional<std::string_view> SectionOf(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  if (!trimmed.starts_with('[')) return std::nullopt;
  const std::size_t close = trimmed.find(']');
  if (close == std::string_view::npos) return std::nullopt;
  return Trimmed(trimmed.substr(1, close - 1));
}

// The key of a `key = value` line, as inih reads it; empty for other lines.
std::string_view KeyOf(std::string_view line) {
  const std::string_view trimmed = Trimmed(line);
  if (trimmed.empty() || trimmed[0] == '#' || trimmed[0] == ';' || trimmed[0] == '[') return {};
  const std::size_t equals = trimmed.find_first_of("=:");
  if (equals == std::string_view::npos) return {};
  return Trimmed(trimmed.substr(0, equals));
}

// `line` with its value replaced, keeping the indent, the key as written and a `;` comment.
std::string WithValue(std::string_view line, std::string_view value) {
  const std::size_t equals = line.find_first_of("=:");
  std::string rewritten(line.substr(0, equals + 1));
  rewritten += " ";
  rewritten += value;
  for (std::size_t at = line.find(';', equals); at != std::string_view::npos;
       at = line.find(';', at + 1)) {
    if (line[at - 1] == ' ' || line[at - 1] == '\t') {
      rewritten += " ";
      rewritten += line.substr(at);
      break;
    }
  }
  return rewritten;
}

std::string Quoted(const std::filesystem::path& path) {
  return path.string();
}

}  // namespace

SettingsPath ChooseSettingsPath(const SettingsPlaces& places) {
  if (!places.given.empty()) return {places.given, "given with --config"};
  std::error_code error;
  if (!places.programFolder.empty()) {
    const std::filesystem::path portable = places.programFolder / kSettingsFileName;
    if (std::filesystem::is_regular_file(portable, error)) return {portable, "beside the program"};
  }
  if (places.configHome) {
    return {*places.configHome / kFolderName / kSettingsFileName, "in XDG_CONFIG_HOME"};
  }
  if (places.home) {
    return {*places.home / ".config" / kFolderName / kSettingsFileName, "in ~/.config"};
  }
  return {{}, "no HOME"};
}

SettingsPlaces ProcessSettingsPlaces(const std::filesystem::path& given) {
  SettingsPlaces places;
  places.given = given;
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) places.programFolder = program.parent_path();
  // The base directory specification ignores a relative XDG_CONFIG_HOME.
  if (const char* home = std::getenv("XDG_CONFIG_HOME"); home != nullptr && *home == '/') {
    places.configHome = home;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') places.home = home;
  return places;
}

SettingsText ParseSettings(std::string text, std::string_view name) {
  SettingsText read;
  read.exists = true;
  read.text = std::move(text);
  LineReader reader{read.text};
  Collected collected{&reader, &read.entries};
  const int bad = ini_parse_stream(ReadLine, &reader, TakeEntry, &collected);
  const int badLine = bad > 0 && reader.firstLongLine > 0 ? std::min(bad, reader.firstLongLine)
                                                          : std::max(bad, reader.firstLongLine);
  if (badLine > 0) {
    const bool isLong = badLine == reader.firstLongLine;
    read.error = std::string(name) + ":" + std::to_string(badLine) +
                 (isLong ? ": line too long" : ": not a [section] or a key = value line");
  } else if (bad < 0) {
    read.error = std::string(name) + ": could not be read";
  }
  if (!read.error.empty()) read.entries.clear();
  return read;
}

SettingsText ReadSettings(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::exists(file, error) && !error) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  if (!in || in.bad() || std::filesystem::is_directory(file, error)) {
    SettingsText read;
    read.exists = true;
    read.error = Quoted(file) + ": cannot be read (" + std::strerror(errno) + ")";
    return read;
  }
  return ParseSettings(text.str(), Quoted(file));
}

std::string RewriteSettings(std::string_view text, std::string_view section,
                            std::span<const SettingValue> values) {
  const std::vector<Line> lines = SplitLines(text);
  const std::string_view newLine = !lines.empty() && lines.front().ending == "\r\n" ? "\r\n" : "\n";
  std::vector<bool> written(values.size(), false);
  // Where the section's missing keys go: after its last key, or after its heading.
  std::optional<std::size_t> insertAfter;
  std::vector<std::string> out;
  std::string_view current;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i].text;
    std::string rewritten(line);
    if (const std::optional<std::string_view> opened = SectionOf(line)) {
      current = *opened;
      if (SameName(current, section)) insertAfter = i;
    } else if (const std::string_view key = KeyOf(line);
               !key.empty() && SameName(current, section)) {
      insertAfter = i;
      for (std::size_t v = 0; v < values.size(); ++v) {
        if (!SameName(key, values[v].first)) continue;
        rewritten = WithValue(line, values[v].second);
        written[v] = true;
      }
    }
    out.push_back(rewritten + std::string(lines[i].ending));
  }
  std::string added;
  for (std::size_t v = 0; v < values.size(); ++v) {
    if (!written[v]) added += values[v].first + " = " + values[v].second + std::string(newLine);
  }
  if (!added.empty() && insertAfter) {
    std::string& after = out[*insertAfter];
    if (!after.ends_with('\n')) after += newLine;
    after += added;
  } else if (!added.empty()) {
    if (!out.empty() && !out.back().ends_with('\n')) out.back() += newLine;
    if (!out.empty()) out.emplace_back(newLine);
    // Appended piece by piece: GCC 12 sees a false overlap in "[" + text.
    std::string heading(1, '[');
    heading.append(section).append("]").append(newLine).append(added);
    out.push_back(std::move(heading));
  }
  std::string joined;
  for (const std::string& line : out) joined += line;
  return joined;
}

std::string WriteSettings(const std::filesystem::path& file, std::string_view text) {
  std::error_code error;
  std::filesystem::path target = file;
  if (std::filesystem::is_symlink(file, error)) {
    target = std::filesystem::weakly_canonical(file, error);
    if (error) target = file;
  }
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  std::string temporary = (folder / (target.filename().string() + ".XXXXXX")).string();
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return "cannot write " + Quoted(target) + " (" + std::strerror(errno) + ")";
  // The player's own permissions stay; a new file gets the usual ones.
  struct stat before {};
  fchmod(fd, stat(target.c_str(), &before) == 0 ? (before.st_mode & 07777) : 0644);
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  const int writeErrno = done == text.size() ? 0 : (errno != 0 ? errno : EIO);
  const bool synced = writeErrno == 0 && fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!synced || !closed || rename(temporary.c_str(), target.c_str()) != 0) {
    const int failed = writeErrno != 0 ? writeErrno : errno;
    unlink(temporary.c_str());
    return "cannot write " + Quoted(target) + " (" + std::strerror(failed) + ")";
  }
  return {};
}

}  // namespace tourapp
