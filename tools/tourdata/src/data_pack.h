// The data pack: every file the game reads, by the name it opens it with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formats.h"

namespace tourdata {

struct DataFile {
  std::string_view name;
  Bytes bytes;
};

// All eighteen files, drawn afresh; the same bytes on every call.
std::vector<DataFile> BuildDataPack();

// Writes the pack into the folder (created if missing). On a fault returns
// false with a message.
bool WriteDataPack(const std::string& folder, std::string& error);

}  // namespace tourdata
