// tourdata: writes the game's data files, or PNG previews of them.
//   tourdata OUTDIR           the eighteen data files
//   tourdata --sheets DIR     preview sheets
//   tourdata --icons DIR      the desktop icons, in the icon theme's layout
//   tourdata --windows-icon FILE   the same icon at every size in one Windows .ico
#include <cstdio>
#include <string>
#include <string_view>

#include "data_pack.h"
#include "icon.h"
#include "preview_sheets.h"

int main(int argc, char** argv) {
  std::string error;
  const std::string_view mode = argc >= 2 ? argv[1] : "";
  if (argc == 2 && !mode.starts_with("--")) {
    if (tourdata::WriteDataPack(argv[1], error)) return 0;
  } else if (argc == 3 && mode == "--sheets") {
    if (tourdata::WritePreviewSheets(argv[2], error)) return 0;
  } else if (argc == 3 && mode == "--icons") {
    if (tourdata::WriteIcons(argv[2], error)) return 0;
  } else if (argc == 3 && mode == "--windows-icon") {
    if (tourdata::WriteWindowsIcon(argv[2], error)) return 0;
  } else {
    std::fprintf(stderr, "usage: tourdata OUTDIR | tourdata --sheets DIR | tourdata --icons DIR\n");
    return 2;
  }
  std::fprintf(stderr, "tourdata: %s\n", error.c_str());
  return 1;
}
