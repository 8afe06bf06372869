// The town's rules, checked on the map file the way the walk moves over it:
// steps into every cell that is not blocked, and a door sends the hero to its
// marker at once.
#include "town_map.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "data_pack.h"
#include "tiles.h"

namespace tourdata {
namespace {

constexpr int Side = 180;
// Bytes in one layer, 32400; the attribute layer starts at this offset, right after the tiles.
constexpr int Layer = Side * Side;

struct Cell {
  int column, row;
  friend bool operator<(const Cell& a, const Cell& b) {
    return a.column != b.column ? a.column < b.column : a.row < b.row;
  }
};
constexpr Cell Steps[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

// The map file's two layers, read straight from the bytes the tool writes.
struct MapFile {
  Bytes bytes;
  // Cells run down each column, so (19, 23) is byte 19 * 180 + 23 = 3443. The cell must be on the
  // map: row 180 would quietly read row 0 of the next column.
  int Tile(Cell c) const { return bytes.at(std::size_t(c.column * Side + c.row)); }
  int Attribute(Cell c) const { return bytes.at(std::size_t(Layer + c.column * Side + c.row)); }
  // Doors hold the even codes 2 to 30, and a door's marker holds its code plus one, 3 to 31. Code
  // 1 blocks.
  static bool IsDoor(int value) { return value >= 2 && value <= 30 && value % 2 == 0; }
  static bool OnMap(Cell c) {
    return c.column >= 0 && c.row >= 0 && c.column < Side && c.row < Side;
  }
};

MapFile LoadMap() {
  for (DataFile& file : BuildDataPack())
    if (file.name == "newtown.map") return MapFile{std::move(file.bytes)};
  ADD_FAILURE() << "no newtown.map in the pack";
  // A full-size map with every cell blocked keeps later reads in range, and the start cell's test
  // then fails as well.
  return MapFile{Bytes(std::size_t(2 * Layer), 1)};
}

// Marker cells by door code, scanning column by column as the walk does.
std::map<int, std::vector<Cell>> Markers(const MapFile& map) {
  std::map<int, std::vector<Cell>> markers;
  for (int column = 0; column < Side; ++column)
    for (int row = 0; row < Side; ++row) {
      const int value = map.Attribute({column, row});
      // Filed under the door's code rather than the marker's own: attribute 5 goes under 4.
      if (value >= 3 && value <= 31 && value % 2 == 1) markers[value - 1].push_back({column, row});
    }
  return markers;
}

struct Walk {
  std::set<Cell> standing;      // every cell the hero can stand on
  std::set<Cell> doorsEntered;  // door cells he steps onto
  std::set<Cell> offMap;        // steps that would leave the map
};

// Breadth-first search from the start cell. A door he steps onto goes to doorsEntered, not to
// standing, because the hero is moved on to its marker; steps off the map are recorded for the
// edge test rather than followed.
Walk WalkFromStart(const MapFile& map) {
  const auto markers = Markers(map);
  Walk walk;
  std::deque<Cell> queue{{19, 23}};
  walk.standing.insert({19, 23});
  while (!queue.empty()) {
    const Cell here = queue.front();
    queue.pop_front();
    for (const Cell& step : Steps) {
      Cell next{here.column + step.column, here.row + step.row};
      if (!MapFile::OnMap(next)) {
        walk.offMap.insert(next);
        continue;
      }
      const int value = map.Attribute(next);
      if (value == 1) continue;
      if (MapFile::IsDoor(value)) {
        walk.doorsEntered.insert(next);
        const auto found = markers.find(value);
        // A door without a marker leads nowhere here; the door test reports it.
        if (found == markers.end()) continue;
        // If a door has several markers, the last one in the column-by-column scan counts.
        next = found->second.back();
      }
      // insert tells whether the cell is new, so each is queued once and door loops cannot keep
      // the search running.
      if (walk.standing.insert(next).second) queue.push_back(next);
    }
  }
  return walk;
}

class TownMapRules : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Built once for the whole suite, since the tests only read them. The walk is computed from
    // the map, so the map comes first.
    map_ = new MapFile(LoadMap());
    walk_ = new Walk(WalkFromStart(*map_));
  }
  static void TearDownTestSuite() {
    delete walk_;
    delete map_;
  }
  static MapFile* map_;
  static Walk* walk_;
};
MapFile* TownMapRules::map_ = nullptr;
Walk* TownMapRules::walk_ = nullptr;

TEST_F(TownMapRules, StartCellIsWalkable) {
  // WalkFromStart takes this cell as standing ground without looking at its attribute, so the rule
  // is checked here.
  const int value = map_->Attribute({19, 23});
  EXPECT_NE(value, 1);
  EXPECT_FALSE(MapFile::IsDoor(value));
}

TEST_F(TownMapRules, EverythingTheHeroReachesKeepsClearOfTheEdges) {
  EXPECT_TRUE(walk_->offMap.empty());
  std::set<Cell> visited = walk_->standing;
  visited.insert(walk_->doorsEntered.begin(), walk_->doorsEntered.end());
  for (const Cell& c : visited) {
    // The view reaches five cells left, right and up but four down, so these bounds keep it on the
    // map: 174 + 5 = 179 and 175 + 4 = 179, the last column and row.
    EXPECT_GE(c.column, 5) << c.column << "," << c.row;
    EXPECT_LE(c.column, 174) << c.column << "," << c.row;
    EXPECT_GE(c.row, 5) << c.column << "," << c.row;
    EXPECT_LE(c.row, 175) << c.column << "," << c.row;
  }
  EXPECT_GT(walk_->standing.size(), 1000u) << "the town is hardly a town";
}

TEST_F(TownMapRules, SixOrMoreDoorsEachWithExactlyOneMarkerAndAllReachable) {
  // Codes come from the whole map, not just from the doors the walk met, so a walled-off door is
  // found too.
  std::set<int> codes;
  for (int column = 0; column < Side; ++column)
    for (int row = 0; row < Side; ++row)
      if (MapFile::IsDoor(map_->Attribute({column, row})))
        codes.insert(map_->Attribute({column, row}));
  EXPECT_GE(codes.size(), 6u);
  const auto markers = Markers(*map_);
  std::set<int> entered;
  for (const Cell& door : walk_->doorsEntered) entered.insert(map_->Attribute(door));
  for (int code : codes) {
    const auto found = markers.find(code);
    ASSERT_NE(found, markers.end()) << "door " << code << " has no marker";
    EXPECT_EQ(found->second.size(), 1u) << "door " << code;
    EXPECT_TRUE(entered.count(code)) << "door " << code << " cannot be reached";
  }
}

TEST_F(TownMapRules, ArrivingThroughADoorNeverCarriesTheHeroIntoAnotherDoor) {
  // The hero arrives facing the way he stepped onto the door; if he keeps
  // walking, the next cell that way must not be a door.
  const auto markers = Markers(*map_);
  for (const Cell& door : walk_->doorsEntered) {
    const Cell marker = markers.at(map_->Attribute(door)).back();
    for (const Cell& step : Steps) {
      // The cell he would have stepped from; directions without standing ground there are skipped.
      // A step up onto the door leaves him facing up on the marker, so the cell above the marker
      // is tested.
      const Cell from{door.column - step.column, door.row - step.row};
      if (!walk_->standing.count(from)) continue;
      const Cell onward{marker.column + step.column, marker.row + step.row};
      EXPECT_FALSE(MapFile::IsDoor(map_->Attribute(onward)))
          << "door at " << door.column << "," << door.row << " leads next to the door at "
          << onward.column << "," << onward.row;
    }
  }
}

TEST_F(TownMapRules, FortyOrMoreTilesAreInSight) {
  // What the view can show: five cells round every cell the hero stands on.
  std::set<int> tiles;
  // Each standing cell shows 11 columns by 10 rows; the set drops the repeats of overlapping
  // views.
  for (const Cell& c : walk_->standing)
    for (int dc = -5; dc <= 5; ++dc)
      for (int dr = -5; dr <= 4; ++dr) tiles.insert(map_->Tile({c.column + dc, c.row + dr}));
  EXPECT_GE(tiles.size(), 40u);
}

TEST_F(TownMapRules, ShimmeringWaterAndFlickeringFireAreInSight) {
  Bytes tileSet;
  for (DataFile& file : BuildDataPack())
    if (file.name == "destown.set") tileSet = std::move(file.bytes);
  ASSERT_EQ(tileSet.size(), 256u * 400u);
  bool water = false, fire = false;
  for (const Cell& c : walk_->standing)
    for (const Cell& step : Steps) {
      // The tile byte is a record number in the 256-tile set, so the index below always fits. One
      // pixel in a cycling entry is enough to count.
      const int tile = map_->Tile({c.column + step.column, c.row + step.row});
      for (int i = 0; i < 400; ++i) {
        const int value = tileSet[std::size_t(tile * 400 + i)];
        water = water || (value >= 184 && value <= 188);
        fire = fire || (value >= 179 && value <= 183);
      }
    }
  EXPECT_TRUE(water);
  EXPECT_TRUE(fire);
}

TEST(TownMapText, FaultsNameTheirLine) {
  const std::string legend =
      "legend . sand walk\nlegend # void blocked\nlegend D door_planks door 2\n";
  struct Case {
    std::string text;
    std::string expected;
  };
  const Case cases[] = {
      {legend + "fill #\nat 0 0\n..x\n", "line 6: 'x' is not in the legend"},
      {"legend . sandy walk\n", "line 1: no tile is called \"sandy\""},
      {"legend . sand door 3\n", "line 1: the attribute"},
      {"legend . sand marker 32\n", "line 1: the attribute"},
      {"legend . sand door 258\n", "line 1: the attribute"},
      {"legend . sand door\n", "line 1: the attribute"},
      {legend + "legend . grass walk\n", "line 4: '.' is in the legend twice"},
      {legend + "fill #\nat 178 0\n...\n", "line 6: the grid runs past"},
      {legend + "fill #\nat 0 0\n..\n\nat 1 0\n..\n", "line 9: this row overlaps"},
      {legend + "fill #\nwhat\n", "line 5: expected legend"},
      {legend + "at 0 0\n..\n", "the fill character is not in the legend"},
  };
  for (const Case& c : cases) {
    TownMap map;
    std::string error;
    EXPECT_FALSE(ParseTownMap(c.text, map, error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

TEST(TownMapText, LaysBlocksDownColumnByColumnAndFillsTheRest) {
  const std::string text =
      "legend . sand walk\nlegend # void blocked\nlegend D door_planks door 2\nlegend d path "
      "marker 2\n"
      "fill #\nat 10 20\n.D\n#d\n";
  TownMap map;
  std::string error;
  ASSERT_TRUE(ParseTownMap(text, map, error)) << error;
  const Bytes file = BuildTownMapFile(map);
  // Walk gives 0, blocked 1, door 2 gives 2 and its marker 3. Row 20 holds .D and row 21 holds #d,
  // so the d at (11, 21) gives 3; (0, 0) lies outside the block and takes the fill.
  const auto attribute = [&](int column, int row) {
    return file[std::size_t(Layer + column * Side + row)];
  };
  EXPECT_EQ(attribute(10, 20), 0);
  EXPECT_EQ(attribute(11, 20), 2);
  EXPECT_EQ(attribute(10, 21), 1);
  EXPECT_EQ(attribute(11, 21), 3);
  EXPECT_EQ(attribute(0, 0), 1);
  // No Layer offset here, so these are tile bytes; neighbours in the file are one above the other
  // on the map.
  EXPECT_NE(file[std::size_t(10 * Side + 20)], file[std::size_t(10 * Side + 21)]);  // sand, void
}

// Reads a small map whose block starts on cell (10, 10) and checks the tiles
// it ends up with, relative to that cell.
struct TileCase {
  int column, row;
  Tile expected;
};

void ExpectTiles(const std::string& text, std::initializer_list<TileCase> cases) {
  TownMap map;
  std::string error;
  ASSERT_TRUE(ParseTownMap(text, map, error)) << error;
  for (const TileCase& c : cases) {
    const Tile tile = static_cast<Tile>(map.tiles[MapOffset(10 + c.column, 10 + c.row)]);
    EXPECT_EQ(tile, c.expected) << c.column << "," << c.row << " is " << TileName(tile);
  }
}

// The legend only says water; ParseTownMap picks the shore. Cell (1, 0) has sand to the north and
// west, giving an outer corner. At (1, 1) both of those are water and only the diagonal (0, 0) is
// sand, giving an inside corner.
TEST(TownMapText, WaterTakesItsShoreFromTheLandAroundIt) {
  // A pond with its corners cut: outer corners, edges, inside corners, open water.
  ExpectTiles(
      "legend . sand walk\nlegend ~ water blocked\nfill .\nat 10 10\n"
      ".~~~.\n~~~~~\n~~~~~\n~~~~~\n.~~~.\n",
      {{1, 0, Tile::ShoreNorthWest},
       {2, 0, Tile::ShoreNorth},
       {3, 0, Tile::ShoreNorthEast},
       {0, 1, Tile::ShoreNorthWest},
       {1, 1, Tile::ShoreInsideNorthWest},
       {3, 1, Tile::ShoreInsideNorthEast},
       {0, 2, Tile::ShoreWest},
       {2, 2, Tile::Water},
       {4, 2, Tile::ShoreEast},
       {1, 3, Tile::ShoreInsideSouthWest},
       {3, 3, Tile::ShoreInsideSouthEast},
       {2, 4, Tile::ShoreSouth},
       {0, 0, Tile::Sand}});
}

// Columns 2 and 3 touch, yet each keeps an edge because the roofs differ in kind. The dome at (4,
// 1) counts as flat roof for its neighbours, so (3, 1) is a plain west edge and (4, 2) a plain
// south one.
TEST(TownMapText, RoofsTakeTheirEdgesFromTheirOutline) {
  // Two roofs side by side keep their own edges; a dome inside a flat roof
  // is part of it.
  ExpectTiles(
      "legend . sand walk\nlegend = roof_middle blocked\nlegend ^ flat_roof_middle blocked\n"
      "legend @ dome_north blocked\nfill .\nat 10 10\n===^^^\n===^@^\n===^^^\n",
      {{0, 0, Tile::RoofNorthWest},
       {1, 0, Tile::RoofNorth},
       {2, 0, Tile::RoofNorthEast},
       {0, 1, Tile::RoofWest},
       {1, 1, Tile::RoofMiddle},
       {2, 1, Tile::RoofEast},
       {0, 2, Tile::RoofSouthWest},
       {1, 2, Tile::RoofSouth},
       {2, 2, Tile::RoofSouthEast},
       {3, 0, Tile::FlatRoofNorthWest},
       {3, 1, Tile::FlatRoofWest},
       {5, 1, Tile::FlatRoofEast},
       {4, 2, Tile::FlatRoofSouth},
       {4, 1, Tile::DomeNorth}});
}

}  // namespace
}  // namespace tourdata
