// Where the data pack is. The program opens its data files in its working directory, so the
// window's programs look for the pack before they start and run in the folder that holds it:
// the folder given on the command line; else the starting folder if it holds the pack; else
// TOUR_DATA_DIR; else the installed data folder beside the program's own folder, so that a
// relocated install, a staging tree and an unpacked package all find theirs.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tourapp {

// The installed data folder from the folder the program is installed in ("../share/tourdemo"
// for the usual layout), as the build configured it.
inline constexpr std::string_view kDataFromProgramFolder = TOUR_DATA_FROM_PROGRAM_FOLDER;

// The current folder by the one name that works however deep it is.
inline constexpr std::string_view kCurrentFolder = ".";

struct DataSearch {
  std::filesystem::path given;     // --data; empty when not given
  std::filesystem::path starting;  // the folder the program was started in, or kCurrentFolder
  std::optional<std::filesystem::path> variable;  // TOUR_DATA_DIR, when set
  std::filesystem::path program;                  // the program's own file; empty if unknown
};

struct DataFolder {
  std::filesystem::path folder;  // empty when no place searched holds the pack
  std::string error;             // then: one line saying where it looked
};

// The places in order; with a folder given, only that one.
DataFolder FindDataFolder(const DataSearch& search);

// Whether the folder holds the data pack: the first file the program reads, by the name it
// opens it with, in any letter case.
bool HoldsDataPack(const std::filesystem::path& folder);

// The search of the running process: its working directory, its environment and its own
// file (from /proc/self/exe).
DataSearch ProcessDataSearch(const std::filesystem::path& given);

// Where screenshots and recordings go: the `captures` setting when given; else the folder the
// program was started in, as long as it can be written (a desktop launcher may start the
// program in /); else $XDG_PICTURES_DIR/tourdemo, else ~/Pictures/tourdemo, made when first
// needed.
struct CapturesSearch {
  std::filesystem::path given;                    // the setting; empty when not given
  std::filesystem::path starting;                 // the folder the program was started in
  std::optional<std::filesystem::path> pictures;  // XDG_PICTURES_DIR, when set and absolute
  std::optional<std::filesystem::path> home;      // HOME, when set
};

std::filesystem::path ChooseCapturesFolder(const CapturesSearch& search);

// The search of the running process, beside the setting and the starting folder.
CapturesSearch ProcessCapturesSearch(const std::filesystem::path& given,
                                     const std::filesystem::path& starting);

}  // namespace tourapp
