/*
 * Decides which folder the data is read from and which one captures are saved in. Each decision
 * has two halves: a Process function gathers candidates from the running process and its
 * environment, and a second function picks among them using only that struct and the disk.
 * ProcessDataSearch has to run before the program changes its working directory, because it
 * records the starting folder that the captures choice also uses.
 */
#include "data_folder.h"

#include <limits.h>

#include <vector>

#include "platform/services/system_files.h"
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
  quoted.append(tour::TextOfPath(folder)).push_back('\'');
  return quoted;
}

// Joins the places as a sentence: three come out as "A, B or C", two as "A or B".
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
  // Lists the folder instead of opening one name, so the marker is found in any letter case on a
  // case-sensitive disk too. A folder that cannot be opened sets `error` and ends the loop at
  // once, giving false.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = tour::TextOfPath(entry->path().filename());
    if (tour::SameInAnyCase(name, kMarkerFile) && entry->is_regular_file(error)) {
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
      // With "../share/tourdemo", /usr/bin/tourdemo leads to /usr/share/tourdemo.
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
  if (const std::optional<std::string> variable = tour::EnvironmentText("TOUR_DATA_DIR");
      variable && !variable->empty()) {
    // A relative TOUR_DATA_DIR is taken from the starting folder.
    search.variable =
        std::filesystem::absolute(tour::PathOfText(*variable), error).lexically_normal();
  }
  search.program = tour::ProgramFile();
  return search;
}

std::filesystem::path ChooseCapturesFolder(const CapturesSearch& search) {
  if (!search.given.empty()) return search.given;
  if (!search.starting.empty() && tour::CanWriteIn(search.starting)) {
    return search.starting;
  }
  if (search.pictures) return *search.pictures / "tourdemo";
  if (search.home) return *search.home / "Pictures" / "tourdemo";
  // Nothing better is known, so the starting folder is returned even though it failed the write
  // test, or is empty.
  return search.starting;
}

CapturesSearch ProcessCapturesSearch(const std::filesystem::path& given,
                                     const std::filesystem::path& starting) {
  CapturesSearch search;
  search.given = given;
  search.starting = starting;
  // The absolute test also drops an empty variable.
  if (const std::optional<std::string> pictures = tour::EnvironmentText("XDG_PICTURES_DIR");
      pictures && tour::PathOfText(*pictures).is_absolute()) {
    search.pictures = tour::PathOfText(*pictures);
  }
  search.home = tour::HomeFolder();
  return search;
}

}  // namespace tourapp
