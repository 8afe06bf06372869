#include "data_folder.h"

#include <limits.h>
#include <strings.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "text/fonts.h"

namespace tourapp {

namespace {

constexpr std::string_view kMarkerFile = tour::kFont7x8Layout.fileName;

struct Place {
  std::filesystem::path folder;
  std::string_view what;
};

// Appended piece by piece: GCC 12 sees a false overlap in "'" + text.
std::string Quoted(const std::filesystem::path& folder) {
  std::string quoted(1, '\'');
  quoted.append(folder.string()).push_back('\'');
  return quoted;
}

std::string LookedIn(const std::vector<Place>& places) {
  std::string line = "no data pack (" + std::string(kMarkerFile) + ") in ";
  if (places.empty()) line += "no folder known";
  for (std::size_t i = 0; i < places.size(); ++i) {
    if (i > 0) line += i + 1 == places.size() ? " or " : ", ";
    line += std::string(places[i].what) + " " + Quoted(places[i].folder);
  }
  return line;
}

}  // namespace

bool HoldsDataPack(const std::filesystem::path& folder) {
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (strcasecmp(name.c_str(), std::string(kMarkerFile).c_str()) == 0 &&
        entry->is_regular_file(error)) {
      return true;
    }
  }
  return false;
}

DataFolder FindDataFolder(const DataSearch& search) {
  std::vector<Place> places;
  if (!search.given.empty()) {
    places.push_back({search.given, "the folder given with --data"});
  } else {
    if (!search.starting.empty()) places.push_back({search.starting, "the current folder"});
    if (search.variable) places.push_back({*search.variable, "TOUR_DATA_DIR"});
    if (!search.program.empty()) {
      places.push_back({(search.program.parent_path() / kDataFromProgramFolder).lexically_normal(),
                        "the installed folder"});
    }
  }
  for (const Place& place : places) {
    if (HoldsDataPack(place.folder)) return {place.folder, {}};
  }
  std::string error = LookedIn(places);
  if (search.given.empty()) error += "; name its folder with --data DIR";
  return {{}, error};
}

DataSearch ProcessDataSearch(const std::filesystem::path& given) {
  DataSearch search;
  search.given = given;
  std::error_code error;
  search.starting = std::filesystem::current_path(error);
  // A folder too deep to be opened by its path is still the current folder.
  if (error || search.starting.native().size() >= PATH_MAX) search.starting = kCurrentFolder;
  if (const char* variable = std::getenv("TOUR_DATA_DIR"); variable != nullptr && *variable) {
    search.variable = std::filesystem::absolute(variable, error).lexically_normal();
  }
  search.program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) search.program.clear();
  return search;
}

std::filesystem::path ChooseCapturesFolder(const CapturesSearch& search) {
  if (!search.given.empty()) return search.given;
  if (!search.starting.empty() && access(search.starting.c_str(), W_OK) == 0) {
    return search.starting;
  }
  if (search.pictures) return *search.pictures / "tourdemo";
  if (search.home) return *search.home / "Pictures" / "tourdemo";
  return search.starting;
}

CapturesSearch ProcessCapturesSearch(const std::filesystem::path& given,
                                     const std::filesystem::path& starting) {
  CapturesSearch search;
  search.given = given;
  search.starting = starting;
  if (const char* pictures = std::getenv("XDG_PICTURES_DIR"); pictures && *pictures == '/') {
    search.pictures = pictures;
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') search.home = home;
  return search;
}

}  // namespace tourapp
