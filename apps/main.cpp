// tourdemo and tourslow: the program in an SDL2 window. The two are built from this one file
// and differ only in the walking speed they are compiled with. The command line and the
// settings file are read and the data pack found before any window opens; the program then
// runs in the data folder, while screenshots and recordings go to the captures folder. When
// it ends, the window's size, place and fullscreen state are written back to the settings.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "command_line.h"
#include "data_folder.h"
#include "game/start_up.h"
#include "platform/host/sdl/window.h"
#include "platform/services/system_files.h"
#include "settings_file.h"

#ifndef TOUR_WALKING_SPEED
#error "TOUR_WALKING_SPEED must be defined (2 for tourdemo, 1 for tourslow)"
#endif

namespace {

constexpr std::uint8_t kWalkingSpeed = TOUR_WALKING_SPEED;
constexpr const char* kProgramName = kWalkingSpeed == 1 ? "tourslow" : "tourdemo";
constexpr int kNoDataStatus = 1;

void Warn(const std::string& line) {
  std::fprintf(stderr, "%s: %s\n", kProgramName, line.c_str());
}

// The settings under the command line: the file's, then the command line's over them.
struct Settings {
  tourapp::SettingsPath path;
  tourapp::SettingsText file;
  tourapp::Launch launch;
};

Settings ReadSettings(std::span<const char* const> arguments, const tourapp::Launch& given) {
  Settings settings;
  const tourapp::SettingsPlaces places = tourapp::ProcessSettingsPlaces(given.config);
  settings.path = tourapp::ChooseSettingsPath(places);
  if (!settings.path.file.empty()) settings.file = tourapp::ReadSettings(settings.path.file);
  tourapp::Launch fromFile;
  if (!settings.file.error.empty()) {
    Warn(settings.file.error + "; the settings are the defaults and the file is left as it is");
  } else {
    for (const std::string& warning :
         tourapp::ApplySettings(settings.file.entries, tour::TextOfPath(settings.path.file),
                                settings.path.file.parent_path(),
                                places.home.value_or(std::filesystem::path()), fromFile)) {
      Warn(warning);
    }
  }
  settings.launch = tourapp::ParseCommandLine(arguments, fromFile).launch;
  return settings;
}

void ShowPaths(const Settings& settings, const tourapp::DataFolder& data,
               const std::filesystem::path& captures) {
  const tourapp::SettingsPath& path = settings.path;
  std::printf("settings: %s (%.*s, %s)\n",
              path.file.empty() ? "none" : tour::TextOfPath(path.file).c_str(),
              static_cast<int>(path.why.size()), path.why.data(),
              settings.file.exists ? "exists" : "does not exist yet");
  std::printf("data: %s\n",
              data.folder.empty() ? data.error.c_str() : tour::TextOfPath(data.folder).c_str());
  std::printf("captures: %s\n", tour::TextOfPath(captures).c_str());
}

// The window's place written back, changing only its lines; never over a file that could
// not be read or parsed.
void Remember(const Settings& settings, const sdlhost::WindowPlace& place) {
  if (settings.path.file.empty() || !settings.file.error.empty()) return;
  const std::vector<tourapp::SettingValue> values = tourapp::RememberedWindow(place);
  const std::string text =
      tourapp::RewriteSettings(settings.file.text, tourapp::kWindowSection, values);
  if (settings.file.exists && text == settings.file.text) return;
  if (const std::string error = tourapp::WriteSettings(settings.path.file, text); !error.empty()) {
    Warn(error + "; the window's place is not remembered");
  }
}

// Where the player started the program, for its screenshots, once it runs in its data folder:
// by its path; or, for a folder too deep to be named by one, through a descriptor of it held
// for the whole run.
std::filesystem::path StartingFolder(const tourapp::DataSearch& search,
                                     const std::filesystem::path& dataFolder) {
  if (search.starting != tourapp::kCurrentFolder || dataFolder == search.starting) {
    return search.starting;
  }
  const std::filesystem::path held = tour::HoldCurrentFolder();
  return held.empty() ? search.starting : held;
}

}  // namespace

int main(int argc, char** argv) {
  tour::AttachStartingConsole();
  const std::vector<std::string> texts = tour::ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  pointers.reserve(texts.size());
  for (const std::string& text : texts) pointers.push_back(text.c_str());
  const std::span<const char* const> arguments(pointers);
  const tourapp::LaunchParse parse = tourapp::ParseCommandLine(arguments);
  if (!parse.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", kProgramName, parse.error.c_str(),
                 tourapp::Usage(kProgramName).c_str());
    return tourapp::kBadUsageStatus;
  }
  if (parse.launch.request == tourapp::Request::ShowHelp) {
    std::fputs(tourapp::Usage(kProgramName).c_str(), stdout);
    return 0;
  }
  if (parse.launch.request == tourapp::Request::ShowVersion) {
    std::fputs(tourapp::VersionLine(kProgramName).c_str(), stdout);
    return 0;
  }

  Settings settings = ReadSettings(arguments, parse.launch);
  tourapp::Launch& launch = settings.launch;
  const tourapp::DataSearch search = tourapp::ProcessDataSearch(launch.dataFolder);
  const tourapp::DataFolder data = tourapp::FindDataFolder(search);
  const std::filesystem::path chosen = tourapp::ChooseCapturesFolder(
      tourapp::ProcessCapturesSearch(launch.captures, search.starting));
  if (launch.request == tourapp::Request::ShowPaths) {
    ShowPaths(settings, data, chosen);
    return 0;
  }
  const std::filesystem::path captures =
      chosen == search.starting ? StartingFolder(search, data.folder) : chosen;
  std::error_code error;
  if (!data.folder.empty()) std::filesystem::current_path(data.folder, error);
  if (data.folder.empty() || error) {
    Warn(data.folder.empty() ? data.error : "cannot enter " + tour::TextOfPath(data.folder));
    return kNoDataStatus;
  }

  sdlhost::WindowedProgram& program = launch.program;
  program.name = kProgramName;
  program.run = [] { return tour::RunTour(kWalkingSpeed); };
  program.screenshotFolder = captures;
  if (!program.record.empty() && program.record.is_relative()) {
    program.record = (captures / program.record).lexically_normal();
  }
  program.sessionComment = std::string(kProgramName) + " session: tourrun --speed " +
                           std::to_string(kWalkingSpeed) + " --script session.txt";
  // SDL's controller mappings beside the settings.
  if (!settings.path.file.empty()) {
    program.controllerMappings = settings.path.file.parent_path() / "gamecontrollerdb.txt";
  }
  program.ended = [&settings](const sdlhost::WindowPlace& place) { Remember(settings, place); };
  return sdlhost::RunInWindow(program);
}
