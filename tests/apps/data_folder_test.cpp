// Where the window programs look for their data, as a table over temporary folders: the
// folder given, the starting folder, TOUR_DATA_DIR and the installed folder beside the
// program's own.
#include "data_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/system_files.h"
#include "support/headless_test.h"

namespace tourapp {
namespace {

// None stands for a search that finds nothing.
enum class Place { None, Given, Starting, Variable, Installed };

struct LookupCase {
  // Also becomes the name of the generated test, so it must be unique and made of letters and
  // digits, without spaces.
  const char* what;
  bool given;     // --data names the "given" folder
  bool variable;  // TOUR_DATA_DIR names the "variable" folder
  int packs;      // which folders hold the pack, as a set of PackIn bits
  Place found;
  friend void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.what; }
};

// Each place has its own bit, so sets combine with | and kAll is 1 + 2 + 4 + 8 = 15. kAll &
// ~kGiven is 14, every place but the given folder.
enum PackIn { kGiven = 1, kStarting = 2, kVariable = 4, kInstalled = 8, kAll = 15 };

class DataLookup : public ::testing::TestWithParam<LookupCase> {
 protected:
  // All the folders exist in every case, so the outcome depends on which of them hold the pack and
  // not on a missing folder. The folders come first because opening a file for writing does not
  // create its parents.
  void SetUp() override {
    for (const char* name : {"given", "starting", "variable", "prefix/bin"}) {
      std::filesystem::create_directories(root() / name);
    }
    std::filesystem::create_directories(installed());
    std::ofstream(program()) << "#!/bin/sh\n";
  }

  std::filesystem::path root() const { return scratch.Path(); }
  std::filesystem::path program() const { return root() / "prefix/bin/tourdemo"; }
  // Normalised so that its text can equal the folder the search returns and the path quoted in its
  // error.
  std::filesystem::path installed() const {
    return (program().parent_path() / kDataFromProgramFolder).lexically_normal();
  }
  // For None the path is empty, which is also what a failed search must return as its folder.
  std::filesystem::path FolderOf(Place place) const {
    switch (place) {
      case Place::Given:
        return root() / "given";
      case Place::Starting:
        return root() / "starting";
      case Place::Variable:
        return root() / "variable";
      case Place::Installed:
        return installed();
      case Place::None:
        break;
    }
    return {};
  }
  static void WritePack(const std::filesystem::path& folder) {
    std::ofstream(folder / "CL7X8.Fnt") << "font";
  }

  // GoogleTest builds a new fixture for each case, so a pack written for one case cannot be found
  // by the next.
  tour::testing::ScratchDirectory scratch;
};

TEST_P(DataLookup, TakesTheFirstPlaceThatHoldsThePack) {
  const LookupCase& c = GetParam();
  const std::pair<int, Place> places[] = {{kGiven, Place::Given},
                                          {kStarting, Place::Starting},
                                          {kVariable, Place::Variable},
                                          {kInstalled, Place::Installed}};
  for (const auto& [bit, place] : places) {
    if ((c.packs & bit) != 0) WritePack(FolderOf(place));
  }
  DataSearch search;
  // Left unset when the case has no --data; the variable below is treated the same way. The pack
  // may still lie in a folder that is not named, and the search must then pass it by.
  if (c.given) search.given = FolderOf(Place::Given);
  search.starting = FolderOf(Place::Starting);
  if (c.variable) search.variable = FolderOf(Place::Variable);
  search.program = program();

  const DataFolder found = FindDataFolder(search);
  EXPECT_EQ(found.folder, FolderOf(c.found));
  // A successful search ends here; the checks below concern the error line alone.
  if (c.found != Place::None) {
    EXPECT_EQ(found.error, "");
    return;
  }
  // One line naming every place it looked in, and only those.
  EXPECT_EQ(found.error.find('\n'), std::string::npos);
  const auto named = [&](Place place) {
    // With the quotes the whole path has to match, not just the beginning of a longer one.
    std::string quoted = "'";
    quoted.append(FolderOf(place).string()).append("'");
    return found.error.find(quoted) != std::string::npos;
  };
  // A given folder is the only one tried: in GivenWithoutPackIsAnError the other three hold the
  // pack, yet the search fails and names the given folder alone.
  EXPECT_EQ(named(Place::Given), c.given);
  EXPECT_EQ(named(Place::Starting), !c.given);
  EXPECT_EQ(named(Place::Variable), !c.given && c.variable);
  EXPECT_EQ(named(Place::Installed), !c.given);
}

// From StartingFolder on, the rows take away the earlier places one by one to show the order.
// Installed leaves a pack in the variable's folder without setting the variable, and
// NowhereWithVariable leaves one in the given folder without --data; neither may be found.
INSTANTIATE_TEST_SUITE_P(
    Order, DataLookup,
    ::testing::Values(
        LookupCase{"GivenFirst", true, true, kAll, Place::Given},
        LookupCase{"GivenWithoutPackIsAnError", true, true, kAll & ~kGiven, Place::None},
        LookupCase{"StartingFolder", false, true, kAll, Place::Starting},
        LookupCase{"Variable", false, true, kVariable | kInstalled, Place::Variable},
        LookupCase{"VariableWithoutPack", false, true, kInstalled, Place::Installed},
        LookupCase{"Installed", false, false, kVariable | kInstalled, Place::Installed},
        LookupCase{"NowhereWithVariable", false, true, kGiven, Place::None},
        LookupCase{"Nowhere", false, false, 0, Place::None}),
    [](const ::testing::TestParamInfo<LookupCase>& info) { return info.param.what; });

TEST(DataFolder, IsKnownByItsFirstFileInAnyLetterCase) {
  tour::testing::ScratchDirectory scratch;
  const std::filesystem::path folder = scratch.Path();
  EXPECT_FALSE(HoldsDataPack(folder));
  std::filesystem::create_directory(folder / "CL7X8.Fnt");  // a folder of that name is no font
  EXPECT_FALSE(HoldsDataPack(folder));
#ifdef _WIN32
  std::filesystem::remove(folder / "CL7X8.Fnt");  // a name in any case is one entry there
#endif
  // Where letter case tells names apart, the folder CL7X8.Fnt is still there beside this file, and
  // the search has to go past it.
  std::ofstream(folder / "cl7x8.fnt") << "font";
  EXPECT_TRUE(HoldsDataPack(folder));
  // A folder that does not exist gives false and not an exception.
  EXPECT_FALSE(HoldsDataPack(folder / "missing"));
}

TEST(DataFolder, TheProcessSearchesFromWhereItStartedAndWhereItIs) {
  tour::testing::ScratchDirectory scratch;
  tour::testing::SetEnvironment("TOUR_DATA_DIR", "relative");
  const DataSearch search = ProcessDataSearch("/given");
  // Cleared before the checks, as the environment belongs to the whole process and would reach
  // later tests.
  tour::testing::SetEnvironment("TOUR_DATA_DIR", nullptr);
  EXPECT_EQ(search.given, "/given");
  EXPECT_EQ(search.starting, scratch.Path());
  // A relative TOUR_DATA_DIR is taken from the starting folder.
  EXPECT_EQ(search.variable, scratch.Path() / "relative");
  EXPECT_EQ(search.program, tour::ProgramFile());
  EXPECT_TRUE(std::filesystem::is_regular_file(search.program));

  tour::testing::SetEnvironment("TOUR_DATA_DIR", "");  // set but empty is as good as unset
  // Without a value the lookup skips this place, and its error line does not name it.
  EXPECT_FALSE(ProcessDataSearch({}).variable.has_value());
  tour::testing::SetEnvironment("TOUR_DATA_DIR", nullptr);
}

}  // namespace
}  // namespace tourapp
