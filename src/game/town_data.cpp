/*
 * Loads what one town walk needs into allocated blocks and releases it afterwards. LoadTownData
 * fades the old screen out, then fills the hero images, map, tiles, font and menu table;
 * FreeTownData gives the blocks back and nulls the pointers. The two must be called in pairs,
 * since a second load would overwrite pointers to blocks still held.
 */
#include "game/town_data.h"

#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "text/fonts.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr std::size_t kFacings = 4;
constexpr std::size_t kPhasesPerFacing = 4;
constexpr std::size_t kSharedPhase = 3;  // the second stand image: phase 1's block again
constexpr std::uint8_t kFadeSteps = 20;

constexpr char kHeroFile[] = "tavrin.Spr";
constexpr char kMapFile[] = "newtown.map";
constexpr char kTileFile[] = "destown.set";
constexpr char kOperation[] = "LoadTownData";

std::span<std::uint8_t> Picture(std::uint8_t* block) {
  return {block, kPictureBytes};
}

// The file holds 12 pictures, three per facing in FacingCode order, and they fill 16 entries. For
// the second facing, records 3 to 5 go to entries 4 to 6, and entry 7 repeats entry 5.
void LoadHeroFrames() {
  RecordFile file;
  OpenRecordFile(file, kHeroFile, kPictureBytes);
  CheckIo(kOperation);
  for (std::size_t facing = 0; facing < kFacings; ++facing) {
    for (std::size_t phase = 0; phase < kPhasesPerFacing; ++phase) {
      const std::size_t entry = facing * kPhasesPerFacing + phase;
      // No record is read for this phase, so the next facing's pictures follow on directly in the
      // file.
      if (phase == kSharedPhase) {
        HeroFrames[entry] = HeroFrames[facing * kPhasesPerFacing + 1];
        continue;
      }
      HeroFrames[entry] = AllocateBlock(kPictureBytes);
      ReadRecord(file, Picture(HeroFrames[entry]));
      CheckIo(kOperation);
    }
  }
  CloseFile(file);
  CheckIo(kOperation);
}

void LoadMap() {
  TownMap = AllocateBlock(kTownMapBytes);
  ReadCheckedRecord(kMapFile, {TownMap, kTownMapBytes}, kOperation);
}

void LoadTiles() {
  for (std::uint8_t*& tile : TileSet) tile = AllocateBlock(kPictureBytes);
  RecordFile file;
  OpenRecordFile(file, kTileFile, kPictureBytes);
  CheckIo(kOperation);
  // Records are read in sequence, so a tile's number in the map is also its record number in the
  // file.
  for (std::uint8_t* tile : TileSet) {
    ReadRecord(file, Picture(tile));
    CheckIo(kOperation);
  }
  CloseFile(file);
  CheckIo(kOperation);
}

}  // namespace

void LoadTownData() {
  FadeOutScreen(kFadeSteps);
  LoadHeroFrames();
  LoadMap();
  LoadTiles();
  LoadFont7x9();
  // The 132 bytes are 12 entries of 11; RunWalkMenu writes the texts, so the block has no content
  // to rely on before that.
  MenuItemTable = AllocateBlock(kMenuItemTableBytes);
}

void FreeTownData() {
  for (std::size_t facing = 0; facing < kFacings; ++facing) {
    // Stops before phase 3, whose pointer equals phase 1's; releasing it too would free one block
    // twice.
    for (std::size_t phase = 0; phase < kSharedPhase; ++phase) {
      ReleaseBlock(HeroFrames[facing * kPhasesPerFacing + phase], kPictureBytes);
    }
  }
  HeroFrames.fill(nullptr);
  ReleaseBlock(TownMap, kTownMapBytes);
  TownMap = nullptr;
  for (std::uint8_t*& tile : TileSet) {
    ReleaseBlock(tile, kPictureBytes);
    tile = nullptr;
  }
  FreeFont7x9();
  ReleaseBlock(MenuItemTable, kMenuItemTableBytes);
  MenuItemTable = nullptr;
}

}  // namespace tour
