/*
 * Gathers the output of the drawers into one list of names and bytes, then writes that list to
 * disk. BuildDataPack returns the finished bytes in memory, and WriteDataPack calls it once the
 * folder is there and writes the entries in list order. The first file that fails ends the run,
 * and those written before it stay in the folder.
 */
#include "data_pack.h"

#include <filesystem>
#include <fstream>

#include "fonts.h"
#include "glyphs.h"
#include "images.h"
#include "panels.h"
#include "sprites.h"
#include "tiles.h"
#include "town_map.h"

namespace tourdata {

std::vector<DataFile> BuildDataPack() {
  std::vector<DataFile> pack;
  for (ScreenImage image : AllScreenImages)
    pack.push_back({ImageFileName(image), BuildImageFile(DrawImage(image))});
  pack.push_back({"LGB.GRD", BuildSlotBoxFile()});
  pack.push_back({"PopTxtBk.Grd", BuildTextBoxFile()});
  pack.push_back({"OverLay.Grd", BuildOverlayFile()});
  const BaseGlyphs& glyphs = EmbeddedBaseGlyphs();
  pack.push_back({"CL7X9.Fnt", BuildFont7x9(glyphs)});
  pack.push_back({"CL7X8.Fnt", BuildFont7x8(glyphs)});
  pack.push_back({"BW26X22.Fnt", BuildFont26x22(glyphs)});
  pack.push_back({"rain.spr", BuildRainFile()});
  pack.push_back({"tavrin.Spr", BuildHeroFile()});
  pack.push_back({"newtown.map", BuildTownMapFile(EmbeddedTownMap())});
  pack.push_back({"destown.set", BuildTileSet()});
  return pack;
}

bool WriteDataPack(const std::string& folder, std::string& error) {
  std::error_code fault;
  // A folder that already exists sets no fault here.
  std::filesystem::create_directories(folder, fault);
  if (fault) {
    error = "cannot create " + folder + ": " + fault.message();
    return false;
  }
  for (const DataFile& file : BuildDataPack()) {
    const std::filesystem::path path = std::filesystem::path(folder) / std::string(file.name);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(file.bytes.data()), std::streamsize(file.bytes.size()));
    // A stream that could not be opened also fails the write, so this one test covers both.
    if (!out) {
      error = "cannot write " + path.string();
      return false;
    }
  }
  return true;
}

}  // namespace tourdata
