/*
 * Turns the town's text map into a tile layer and an attribute layer, and joins the two into the
 * bytes of the map file. A Reader takes the text line by line: legend lines give characters a
 * meaning, an "at" line opens a block, and the block's rows write cells. Once the text ends,
 * unwritten cells get the fill character's cell, and only then are water and roof tiles swapped
 * for edge pieces, since those depend on finished neighbours. Parsing stops at the first error,
 * with a message in the caller's string. The embedded map is parsed once, on first use, and shared
 * afterwards.
 */
#include "town_map.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "tiles.h"

namespace tourdata {

// Declared outside the unnamed namespace, because inside it the name would be local to this source
// and could not match a definition elsewhere.
extern const std::string_view EmbeddedText_town_map;

namespace {

// What one legend character stands for. The defined flag is needed because tile 0 is a real tile,
// Void, so the number alone cannot show that a character has no entry.
struct Cell {
  Byte tile = 0;
  Byte attribute = AttributeBlocked;
  bool defined = false;
};

std::string Quoted(char c) {
  std::string quoted(3, '\'');
  quoted[1] = c;
  return quoted;
}

// The words are views into line, so they last only as long as the text behind it. Runs of spaces
// count as one separator, which also means a space can never be a legend or fill character.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

std::optional<int> Number(std::string_view word) {
  int value = 0;
  const auto [end, fault] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be a number that fits an int: "12x" stops early at the x and is refused,
  // as is an empty word.
  if (fault != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// "walk", "blocked", "door N" or "marker N" (N the door's even code).
std::optional<Byte> Attribute(const std::vector<std::string_view>& words, std::size_t first) {
  // The word count must match exactly, so extra words after an attribute are refused. In "legend D
  // DoorPlanks door 4" first is 3 and there are five words; the result is 4, while "marker 4"
  // gives 5.
  if (words.size() == first + 1 && words[first] == "walk") return AttributeWalk;
  if (words.size() == first + 1 && words[first] == "blocked") return AttributeBlocked;
  if (words.size() != first + 2) return std::nullopt;
  const std::optional<int> code = Number(words[first + 1]);
  // The range is checked before the cast, as narrowing could turn a larger number into a valid
  // code.
  if (!code || *code < FirstDoorCode || *code > LastDoorCode ||
      !IsDoorCode(static_cast<Byte>(*code)))
    return std::nullopt;
  if (words[first] == "door") return static_cast<Byte>(*code);
  if (words[first] == "marker") return static_cast<Byte>(*code + 1);
  return std::nullopt;
}

class Reader {
 public:
  Reader(TownMap& map, std::string& error) : map_(map), error_(error) {}

  bool Read(std::string_view text) {
    int number = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
      ++number;
      // Without this, a blank line in a file with CRLF endings would not be empty and so would not
      // end a block.
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (!ReadLine(line, number)) return false;
    }
    return Finish();
  }

 private:
  bool Fail(int line, const std::string& what) {
    error_ = "town_map.txt line " + std::to_string(line) + ": " + what;
    return false;
  }

  bool ReadLine(std::string_view line, int number) {
    // Inside a block every line is a grid row, '#' included; a blank line ends it.
    if (inBlock_ && !line.empty()) return ReadRow(line, number);
    inBlock_ = false;
    if (line.empty() || line.front() == '#') return true;
    const std::vector<std::string_view> words = Words(line);
    if (words[0] == "legend") return ReadLegend(words, number);
    if (words[0] == "fill" && words.size() == 2 && words[1].size() == 1) {
      fill_ = words[1][0];
      return true;
    }
    // Opens a block whose first row lands at this column and row. Only the start is checked here;
    // ReadRow checks each row's extent.
    if (words[0] == "at" && words.size() == 3) {
      const std::optional<int> column = Number(words[1]), row = Number(words[2]);
      if (!column || !row || *column < 0 || *row < 0 || *column >= MapSide || *row >= MapSide)
        return Fail(number, "\"at\" takes a column and a row within 0..179");
      blockColumn_ = *column;
      nextRow_ = *row;
      inBlock_ = true;
      return true;
    }
    return Fail(number, "expected legend, fill, at, a comment or a grid line");
  }

  bool ReadLegend(const std::vector<std::string_view>& words, int number) {
    if (words.size() < 4 || words[1].size() != 1)
      return Fail(number, "legend takes a character, a tile name and an attribute");
    const std::optional<Tile> tile = TileByName(words[2]);
    if (!tile) return Fail(number, "no tile is called \"" + std::string(words[2]) + "\"");
    const std::optional<Byte> attribute = Attribute(words, 3);
    if (!attribute)
      return Fail(number, "the attribute is walk, blocked, door N or marker N (N even, 2..30)");
    // The cast keeps the index within 0..255 where char is signed. Entries must precede the rows
    // that use them, but the fill character is looked up only in Finish, so its entry may come
    // later.
    Cell& cell = legend_[static_cast<unsigned char>(words[1][0])];
    if (cell.defined) return Fail(number, Quoted(words[1][0]) + " is in the legend twice");
    cell = Cell{static_cast<Byte>(*tile), *attribute, true};
    return true;
  }

  bool ReadRow(std::string_view line, int number) {
    // A row may end exactly at the border: from column 170 it can hold 10 characters, and an
    // eleventh fails. Spaces count too, as rows are not split into words.
    if (nextRow_ >= MapSide || blockColumn_ + int(line.size()) > MapSide)
      return Fail(number, "the grid runs past the map's 180 x 180 cells");
    for (std::size_t i = 0; i < line.size(); ++i) {
      const Cell& cell = legend_[static_cast<unsigned char>(line[i])];
      if (!cell.defined) return Fail(number, Quoted(line[i]) + " is not in the legend");
      const std::size_t at = MapOffset(blockColumn_ + int(i), nextRow_);
      // Each cell may be written by one row only. The same marks tell Finish which cells still
      // need the fill.
      if (written_[at]) return Fail(number, "this row overlaps cells another block wrote");
      written_[at] = true;
      map_.tiles[at] = cell.tile;
      map_.attributes[at] = cell.attribute;
    }
    ++nextRow_;
    return true;
  }

  // Gives every cell that no row wrote the fill's tile and attribute, then fits the edges. Edging
  // changes tiles only, so attributes stay as the legend set them. With no fill line, fill_ is
  // still character 0, which fails here unless the legend defines it.
  bool Finish() {
    const Cell& fill = legend_[static_cast<unsigned char>(fill_)];
    if (!fill.defined) {
      error_ = "town_map.txt: the fill character is not in the legend";
      return false;
    }
    for (std::size_t at = 0; at < MapLayerBytes; ++at)
      if (!written_[at]) {
        map_.tiles[at] = fill.tile;
        map_.attributes[at] = fill.attribute;
      }
    EdgeTheWater();
    EdgeTheRoofs();
    return true;
  }

  // A roof's middle tiles take the edge or corner piece that fits where they
  // stand in it, so the text only says where each roof is.
  void EdgeTheRoofs() {
    // Neighbours are read from this copy, so the result does not depend on the order in which
    // cells are visited and replaced.
    const std::array<Byte, MapLayerBytes> before = map_.tiles;
    for (int column = 0; column < MapSide; ++column)
      for (int row = 0; row < MapSide; ++row) {
        const Tile middle = static_cast<Tile>(before[MapOffset(column, row)]);
        if (middle != Tile::RoofMiddle && middle != Tile::FlatRoofMiddle) continue;
        auto outside = [&](int c, int r) {
          // Beyond the map counts as outside, so a roof touching the border still gets an edge
          // there.
          if (c < 0 || r < 0 || c >= MapSide || r >= MapSide) return true;
          return !SameRoof(middle, static_cast<Tile>(before[MapOffset(c, r)]));
        };
        // The values follow the field order north, south, east, west, then the diagonals, which
        // are not looked up for roofs. For the top left cell of a lone rectangular roof, north and
        // west are true and the rest false.
        const Neighbours around{outside(column, row - 1),
                                outside(column, row + 1),
                                outside(column + 1, row),
                                outside(column - 1, row),
                                false,
                                false,
                                false,
                                false};
        map_.tiles[MapOffset(column, row)] = static_cast<Byte>(RoofFor(middle, around));
      }
  }

  // Open water next to land takes the shore tile that fits its neighbours, so
  // the text only says where the water is.
  void EdgeTheWater() {
    const std::array<Byte, MapLayerBytes> before = map_.tiles;
    auto land = [&](int column, int row) {
      // Beyond the map is not land, unlike for roofs, so water at the border gets no shore on that
      // side and seems to run on.
      if (column < 0 || row < 0 || column >= MapSide || row >= MapSide) return false;
      return !IsWaterTile(static_cast<Tile>(before[MapOffset(column, row)]));
    };
    for (int column = 0; column < MapSide; ++column)
      for (int row = 0; row < MapSide; ++row) {
        // Only open water is replaced; a shore tile named outright in the legend stays as the text
        // gave it.
        if (static_cast<Tile>(before[MapOffset(column, row)]) != Tile::Water) continue;
        const Neighbours around{land(column, row - 1),     land(column, row + 1),
                                land(column + 1, row),     land(column - 1, row),
                                land(column - 1, row - 1), land(column + 1, row - 1),
                                land(column - 1, row + 1), land(column + 1, row + 1)};
        map_.tiles[MapOffset(column, row)] = static_cast<Byte>(ShoreFor(around));
      }
  }

  TownMap& map_;
  std::string& error_;
  std::array<Cell, 256> legend_{};
  std::vector<bool> written_ = std::vector<bool>(MapLayerBytes, false);
  char fill_ = 0;
  bool inBlock_ = false;
  int blockColumn_ = 0;
  int nextRow_ = 0;
};

}  // namespace

// On false, error holds the reason and map may be partly written, so its contents should not be
// used. On true every cell of both layers has been set.
bool ParseTownMap(std::string_view text, TownMap& map, std::string& error) {
  return Reader(map, error).Read(text);
}

// The static is filled on the first call and later calls return the same map. A map that does not
// parse ends the program with status 1, so callers have no error to handle.
const TownMap& EmbeddedTownMap() {
  static const TownMap map = [] {
    TownMap parsed;
    std::string error;
    if (!ParseTownMap(EmbeddedText_town_map, parsed, error)) {
      std::fprintf(stderr, "tourdata: %s\n", error.c_str());
      std::exit(1);
    }
    return parsed;
  }();
  return map;
}

// The file is the full tile layer followed by the full attribute layer, with no header; a cell's
// attribute lies MapLayerBytes after its tile.
Bytes BuildTownMapFile(const TownMap& map) {
  Bytes file(map.tiles.begin(), map.tiles.end());
  file.insert(file.end(), map.attributes.begin(), map.attributes.end());
  return file;
}

}  // namespace tourdata
