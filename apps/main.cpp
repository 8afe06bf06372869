// tourdemo and tourslow: the program in an SDL2 window. The two are built from this one file
// and differ only in the walking speed they are compiled with. The command line is read and
// the data pack found before any window opens; the program then runs in the data folder,
// while screenshots go to the folder the player started it in.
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

#ifndef TOUR_WALKING_SPEED
#error "TOUR_WALKING_SPEED must be defined (2 for tourdemo, 1 for tourslow)"
#endif

namespace {

constexpr std::uint8_t kWalkingSpeed = TOUR_WALKING_SPEED;
constexpr const char* kProgramName = kWalkingSpeed == 1 ? "tourslow" : "tourdemo";
constexpr int kNoDataStatus = 1;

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
  const std::vector<std::string> arguments = tour::ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  tourapp::LaunchParse parse = tourapp::ParseCommandLine(pointers);
  if (!parse.error.empty()) {
    std::fprintf(stderr, "%s: %s\n%s", kProgramName, parse.error.c_str(),
                 tourapp::Usage(kProgramName).c_str());
    return tourapp::kBadUsageStatus;
  }
  tourapp::Launch& launch = parse.launch;
  if (launch.request == tourapp::Request::ShowHelp) {
    std::fputs(tourapp::Usage(kProgramName).c_str(), stdout);
    return 0;
  }
  if (launch.request == tourapp::Request::ShowVersion) {
    std::fputs(tourapp::VersionLine(kProgramName).c_str(), stdout);
    return 0;
  }

  const tourapp::DataSearch search = tourapp::ProcessDataSearch(launch.dataFolder);
  const tourapp::DataFolder data = tourapp::FindDataFolder(search);
  const std::filesystem::path starting = StartingFolder(search, data.folder);
  std::error_code error;
  if (!data.folder.empty()) std::filesystem::current_path(data.folder, error);
  if (data.folder.empty() || error) {
    std::fprintf(stderr, "%s: %s\n", kProgramName,
                 data.folder.empty() ? data.error.c_str()
                                     : ("cannot enter " + tour::TextOfPath(data.folder)).c_str());
    return kNoDataStatus;
  }

  sdlhost::WindowedProgram& program = launch.program;
  program.name = kProgramName;
  program.run = [] { return tour::RunTour(kWalkingSpeed); };
  program.screenshotFolder = starting;
  program.sessionComment = std::string(kProgramName) + " session: tourrun --speed " +
                           std::to_string(kWalkingSpeed) + " --script session.txt";
  return sdlhost::RunInWindow(program);
}
