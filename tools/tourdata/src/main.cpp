// tourdata: writes the game's data files, or PNG previews of them, or the desktop icons.
//   tourdata OUTDIR           the eighteen data files
//   tourdata --sheets DIR     preview sheets
//   tourdata --icons DIR      the desktop icons, in the icon theme's layout
//   tourdata --windows-icon FILE   the same icon at every size in one Windows .ico
#include <array>
#include <cstdio>
#include <string>
#include <string_view>

#include "data_pack.h"
#include "icon.h"
#include "option_table.h"
#include "platform/services/system_files.h"
#include "preview_sheets.h"

#ifndef TOUR_VERSION
#error "TOUR_VERSION must be defined (the project's version)"
#endif

namespace {

constexpr int kBadUsageStatus = 2;
constexpr int kWriteFailedStatus = 1;

enum class Request {
  None,
  WritePack,
  WriteSheets,
  WriteIcons,
  WriteWindowsIcon,
  ShowHelp,
  ShowVersion
};

struct Settings {
  Request request = Request::None;
  std::string folder;
  bool twice = false;  // more than one thing to do was named
};

void Ask(Settings& settings, Request request, std::string_view folder = {}) {
  settings.twice = settings.twice || settings.request != Request::None;
  settings.request = request;
  settings.folder = folder;
}

template <Request kRequest>
std::string ApplyFolder(Settings& settings, std::string_view value) {
  if (value.empty()) return "a folder";
  Ask(settings, kRequest, value);
  return {};
}

template <Request kRequest>
std::string ApplySwitch(Settings& settings, std::string_view) {
  Ask(settings, kRequest);
  return {};
}

using Option = commandline::Option<Settings>;

// One entry an option, in the order the usage lists them.
constexpr std::array kOptions{
    Option{"--sheets", "DIR", "write PNG preview sheets of the data into DIR",
           ApplyFolder<Request::WriteSheets>},
    Option{"--icons", "DIR", "write the desktop icons into DIR, in the icon theme's layout",
           ApplyFolder<Request::WriteIcons>},
    Option{"--windows-icon", "FILE", "write the same icon at every size into one Windows .ico",
           ApplyFolder<Request::WriteWindowsIcon>},
    Option{"--help", "", "show this help and exit", ApplySwitch<Request::ShowHelp>},
    Option{"--version", "", "show the version and exit", ApplySwitch<Request::ShowVersion>},
};

std::string Usage() {
  return commandline::Usage<Settings>("tourdata OUTDIR | tourdata [OPTION]...", kOptions) +
         "  OUTDIR              write the eighteen data files into OUTDIR (made if missing)\n";
}

int BadUsage(const std::string& error) {
  std::fprintf(stderr, "tourdata: %s (tourdata --help lists the options)\n", error.c_str());
  return kBadUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  tour::BinaryStandardOutput();  // the same bytes on every system
  Settings settings;
  const std::string parseError = commandline::Parse<Settings>(
      kOptions, std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)),
      settings, ApplyFolder<Request::WritePack>);
  if (!parseError.empty()) return BadUsage(parseError);
  if (settings.request == Request::None) return BadUsage("nothing to write: name OUTDIR");
  if (settings.twice) return BadUsage("one of OUTDIR, --sheets, --icons, --help or --version");

  std::string error;
  switch (settings.request) {
    case Request::ShowHelp:
      std::fputs(Usage().c_str(), stdout);
      return 0;
    case Request::ShowVersion:
      std::fputs("tourdata " TOUR_VERSION "\n", stdout);
      return 0;
    case Request::WritePack:
      if (tourdata::WriteDataPack(settings.folder, error)) return 0;
      break;
    case Request::WriteSheets:
      if (tourdata::WritePreviewSheets(settings.folder, error)) return 0;
      break;
    case Request::WriteIcons:
      if (tourdata::WriteIcons(settings.folder, error)) return 0;
      break;
    case Request::WriteWindowsIcon:
      if (tourdata::WriteWindowsIcon(settings.folder, error)) return 0;
      break;
    case Request::None:
      break;
  }
  std::fprintf(stderr, "tourdata: %s\n", error.c_str());
  return kWriteFailedStatus;
}
