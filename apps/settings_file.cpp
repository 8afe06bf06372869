/*
 * Finds, reads and rewrites the settings file. ChooseSettingsPath picks one path, ReadSettings
 * loads it and ParseSettings turns it into entries while keeping the exact text. That text is what
 * RewriteSettings later edits line by line, so the player's comments and order survive, and
 * WriteSettings then swaps the result in through a temporary file. An error from reading comes
 * with no entries, and callers must check it before writing anything back.
 */
#include "settings_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/host/sdl/window_system.h"
#include "platform/services/system_files.h"
#include "settings_ini.h"

namespace tourapp {

namespace {

constexpr std::string_view kFolderName = "tourdemo";

std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  return text.substr(first, last - first + 1);
}

bool SameName(std::string_view a, std::string_view b) {
  return tour::SameInAnyCase(a, b);
}

// Views into the text given to SplitLines, which must outlive them. Text and ending put together
// give the original bytes back.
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
    // "a\r\n" splits into "a" and "\r\n". A last line that ends in a bare "\r" keeps it as its
    // ending, so nothing is lost when the lines are joined again.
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
  // "[ window ] ; note" gives "window". A bracket that is never closed opens no section, while
  // "[]" opens one with an empty name.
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
  // The line must contain "=" or ":"; RewriteSettings ensures this by calling only where KeyOf
  // found a key. "size = 1x1 ; mine" becomes "size = 2x2 ; mine".
  const std::size_t equals = line.find_first_of("=:");
  std::string rewritten(line.substr(0, equals + 1));
  rewritten += " ";
  rewritten += value;
  for (std::size_t at = line.find(';', equals); at != std::string_view::npos;
       at = line.find(';', at + 1)) {
    // A semicolon starts a comment only after a space or tab; otherwise it belongs to the old
    // value and goes with it.
    if (line[at - 1] == ' ' || line[at - 1] == '\t') {
      rewritten += " ";
      rewritten += line.substr(at);
      break;
    }
  }
  return rewritten;
}

// Adds no quote marks, so the result can open a "NAME:LINE" message.
std::string Quoted(const std::filesystem::path& path) {
  return tour::TextOfPath(path);
}

}  // namespace

// The first place that applies wins. Only the file beside the program has to exist already; the
// later places are returned either way, so that the file can be created there. An empty path means
// there is nowhere to read from or write to.
SettingsPath ChooseSettingsPath(const SettingsPlaces& places) {
  if (!places.given.empty()) return {places.given, "given with --config"};
  std::error_code error;
  if (!places.programFolder.empty()) {
    const std::filesystem::path portable = places.programFolder / kSettingsFileName;
    if (std::filesystem::is_regular_file(portable, error)) return {portable, "beside the program"};
  }
  if (!places.ownFolder.empty()) {
    return {places.ownFolder / kSettingsFileName, "in the program's own folder"};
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
  const std::filesystem::path program = tour::ProgramFile();
  if (!program.empty()) places.programFolder = program.parent_path();
  // A relative XDG_CONFIG_HOME is ignored, as the desktop's folder rules say.
  if (const std::optional<std::string> home = tour::EnvironmentText("XDG_CONFIG_HOME");
      home && !home->empty() && home->front() == '/') {
    places.configHome = tour::PathOfText(*home);
  }
  places.home = tour::HomeFolder();
  places.ownFolder = sdlhost::ProgramsOwnFolder(kFolderName);
  return places;
}

// All or nothing: one bad line discards the entries before it as well, while the text is kept.
SettingsText ParseSettings(std::string text, std::string_view name) {
  SettingsText read;
  read.exists = true;
  read.text = std::move(text);
  const IniOutcome outcome = ReadIni(
      read.text, [&read](const char* section, const char* key, const char* value, int line) {
        if (*key == '\0') return false;  // "= value": inih would take it, a player meant something
        read.entries.push_back({section, key, value, line});
        return true;
      });
  const int bad = outcome.badLine;
  // Zero means no such line. When both kinds occur the earlier is reported, so 7 and 4 give 4;
  // when one is zero, the maximum picks the other, so 7 and 0 give 7.
  const int badLine = bad > 0 && outcome.firstLongLine > 0 ? std::min(bad, outcome.firstLongLine)
                                                           : std::max(bad, outcome.firstLongLine);
  if (badLine > 0) {
    const bool isLong = badLine == outcome.firstLongLine;
    read.error = std::string(name) + ":" + std::to_string(badLine) +
                 (isLong ? ": line too long" : ": not a [section] or a key = value line");
  } else if (outcome.unread) {
    read.error = std::string(name) + ": could not be read";
  }
  if (!read.error.empty()) read.entries.clear();
  return read;
}

SettingsText ReadSettings(const std::filesystem::path& file) {
  std::error_code error;
  // A missing file is not an error. If its existence cannot be determined, the code goes on and
  // lets the opening decide.
  if (!std::filesystem::exists(file, error) && !error) return {};
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // Opening a directory for reading can succeed, hence the separate test. An empty file passes:
  // copying nothing sets the fail bit on `text`, not on `in`.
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
  // Added lines follow the ending of the file's first line.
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
      // Moves on with each key of the section, so new keys land after the last one and ahead of
      // any trailing blank lines or comments.
      insertAfter = i;
      for (std::size_t v = 0; v < values.size(); ++v) {
        if (!SameName(key, values[v].first)) continue;
        rewritten = WithValue(line, values[v].second);
        // There is no early exit from the file, so a key that appears twice in the section is
        // updated in both lines.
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
    // `out` has one string per input line, so the index still fits. A last line without a newline
    // needs one first, or the new key would run on from it.
    if (!after.ends_with('\n')) after += newLine;
    after += added;
  } else if (!added.empty()) {
    // No such section yet: the last line is completed and a blank line set before the new heading.
    // An empty file gets the heading straight away.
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

// Writes a temporary file and renames it over the target, so a failure part way leaves the old
// settings in place. Returns an empty string on success.
std::string WriteSettings(const std::filesystem::path& file, std::string_view text) {
  std::error_code error;
  std::filesystem::path target = file;
  // Renaming onto a link would replace the link itself, so the file it points to is made the
  // target.
  if (std::filesystem::is_symlink(file, error)) {
    target = std::filesystem::weakly_canonical(file, error);
    if (error) target = file;
  }
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, error);
  std::filesystem::path temporary;
  // Created in the target's own folder because a rename cannot cross file systems. If making the
  // folder failed, that shows up here.
  const int fd =
      tour::CreateUniqueFile(folder, tour::TextOfPath(target.filename()) + ".", temporary);
  if (fd < 0) return "cannot write " + Quoted(target) + " (" + std::strerror(errno) + ")";
  // The player's own permissions stay; a new file gets the usual ones.
  tour::KeepPermissions(fd, target);
  std::size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text, so the loop resumes at `done`; an interrupted call is
    // repeated.
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) break;
    done += static_cast<std::size_t>(wrote);
  }
  // Saved now, since syncing and closing can change errno. EIO stands in when a write stopped
  // without setting one.
  const int writeErrno = done == text.size() ? 0 : (errno != 0 ? errno : EIO);
  const bool synced = writeErrno == 0 && tour::SyncFile(fd);
  // Closed even after a failed write, so the descriptor is not leaked. The rename waits for both
  // the sync and the close to succeed.
  const bool closed = close(fd) == 0;
  std::error_code renaming;
  if (synced && closed) std::filesystem::rename(temporary, target, renaming);
  if (!synced || !closed || renaming) {
    const int failed = writeErrno != 0 ? writeErrno : (renaming ? renaming.value() : errno);
    std::filesystem::remove(temporary, error);
    return "cannot write " + Quoted(target) + " (" + std::strerror(failed) + ")";
  }
  return {};
}

}  // namespace tourapp
