// tourdata: writes the game's data files, or PNG previews of them.
//   tourdata OUTDIR           the eighteen data files
//   tourdata --sheets DIR     preview sheets
#include <cstdio>
#include <string>
#include <string_view>

#include "data_pack.h"
#include "preview_sheets.h"

int main(int argc, char** argv) {
  std::string error;
  if (argc == 2 && std::string_view(argv[1]) != "--sheets") {
    if (tourdata::WriteDataPack(argv[1], error)) return 0;
  } else if (argc == 3 && std::string_view(argv[1]) == "--sheets") {
    if (tourdata::WritePreviewSheets(argv[2], error)) return 0;
  } else {
    std::fprintf(stderr, "usage: tourdata OUTDIR | tourdata --sheets DIR\n");
    return 2;
  }
  std::fprintf(stderr, "tourdata: %s\n", error.c_str());
  return 1;
}
