/*
 * Checks the record file calls and the error code they leave behind. Each operation records a
 * failure in one shared pending code, which TakeIoResult returns and resets to 0, and which
 * CheckIo turns into a fatal runtime error. A success leaves an earlier code in place, while a
 * later failure replaces it, so the order of calls decides what is reported. Tests create their
 * files in the fixture's directory and open them by name. Opening failures have one version for
 * Windows and one for other systems, because the special files differ.
 */
#include "platform/services/files.h"

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "support/headless_test.h"

namespace tour {
namespace {

using Files = testing::HeadlessTest;

const std::vector<std::uint8_t> kTenBytes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

TEST_F(Files, MissingFileIs2AndTheCodeIsTakenOnce) {
  RecordFile file;
  // The last argument is the record size in bytes, and each ReadRecord call moves on by one
  // record.
  OpenRecordFile(file, "icebk.Btm", 400);
  EXPECT_EQ(TakeIoResult(), kFileNotFound);
  EXPECT_EQ(TakeIoResult(), 0);
}

struct NameCase {
  const char* onDisk;
  const char* opened;
};

// Joins the file fixture with a parameter, so each pair of names runs as its own test in its own
// fixture.
class FilesNameCase : public Files, public ::testing::WithParamInterface<NameCase> {};

TEST_P(FilesNameCase, NameMatchesInAnyLetterCase) {
  directory.WriteFile(GetParam().onDisk, std::span<const std::uint8_t>(kTenBytes));
  RecordFile file;
  OpenRecordFile(file, GetParam().opened, 10);
  std::array<std::uint8_t, 10> record{};
  ReadRecord(file, record);
  CloseFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
  // The last byte shows that the whole record was read from the file on disk, and not just that
  // the open succeeded.
  EXPECT_EQ(record[9], 10);
}

INSTANTIATE_TEST_SUITE_P(Names, FilesNameCase,
                         ::testing::Values(NameCase{"PopTxtBk.Grd", "POPTXTBK.GRD"},
                                           NameCase{"PopTxtBk.Grd", "PopTxtBk.Grd"},
                                           NameCase{"oasis01.btm", "OASIS01.Btm"},
                                           NameCase{"CL7X9.FNT", "cl7x9.fnt"}));

TEST_F(Files, AnExactNameWinsOverAnotherCase) {
  directory.WriteFile("map.btm", std::string_view("lower"));
  directory.WriteFile("MAP.BTM", std::string_view("UPPER"));
  RecordFile file;
  OpenRecordFile(file, "MAP.BTM", 5);
  std::array<std::uint8_t, 5> record{};
  ReadRecord(file, record);
  CloseFile(file);
  EXPECT_EQ(std::string(record.begin(), record.end()), "UPPER");
}

TEST_F(Files, OfNamesThatDifferOnlyInCaseTheFirstInByteOrderWins) {
#ifdef _WIN32
  GTEST_SKIP() << "a Windows folder holds one file of a name in any letter case";
#endif
  // Each file holds its own name, so the seven bytes read tell which one was opened.
  for (const char* name : {"map.btm", "Map.BTM", "MAP.btm", "mAP.bTM"}) {
    directory.WriteFile(name, std::string_view(name));
  }
  RecordFile file;
  // No file has exactly this spelling, so byte order decides. Capitals sort before small letters:
  // M leaves Map.BTM and MAP.btm, and the A in second place then picks MAP.btm.
  OpenRecordFile(file, "MaP.BtM", 7);
  std::array<std::uint8_t, 7> record{};
  ReadRecord(file, record);
  CloseFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(std::string(record.begin(), record.end()), "MAP.btm");
}

TEST_F(Files, ShortLastRecordIs100AndItsRestIsZero) {
  directory.WriteFile("ten.bin", std::span<const std::uint8_t>(kTenBytes));
  RecordFile file;
  OpenRecordFile(file, "ten.bin", 4);
  std::array<std::uint8_t, 4> record{};
  // Ten bytes in records of four give 1 to 4, 5 to 8, and a last record with only 9 and 10.
  ReadRecord(file, record);
  ReadRecord(file, record);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{5, 6, 7, 8}));
  // Old contents other than zero show that the read itself clears the part of the record it has no
  // data for.
  record.fill(0xEE);
  ReadRecord(file, record);
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{9, 10, 0, 0}));
  EXPECT_EQ(TakeIoResult(), kDiskRead);
  CloseFile(file);
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(Files, ReadOrCloseOfAFileThatIsNotOpenIs103) {
  directory.WriteFile("ten.bin", std::span<const std::uint8_t>(kTenBytes));
  std::array<std::uint8_t, 4> record{};

  // Three ways to have no open file follow: never opened, already closed, and an open that failed.
  RecordFile never;
  ReadRecord(never, record);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);
  CloseFile(never);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);

  RecordFile closed;
  OpenRecordFile(closed, "ten.bin", 4);
  CloseFile(closed);
  EXPECT_EQ(TakeIoResult(), 0);
  ReadRecord(closed, record);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);
  CloseFile(closed);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);

  RecordFile failed;
  OpenRecordFile(failed, "absent.bin", 4);
  // Takes the code of the failed open, so that the 103 below can only come from the read.
  TakeIoResult();
  ReadRecord(failed, record);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);
}

TEST_F(Files, CodeStaysPendingThroughLaterOperationsUntilTaken) {
  directory.WriteFile("ten.bin", std::span<const std::uint8_t>(kTenBytes));
  RecordFile missing;
  OpenRecordFile(missing, "absent.bin", 4);
  // Later operations run all the same, and succeed, while the code waits.
  RecordFile file;
  OpenRecordFile(file, "ten.bin", 4);
  std::array<std::uint8_t, 4> record{};
  ReadRecord(file, record);
  CloseFile(file);
  EXPECT_EQ(record[0], 1);
  // The open, read and close that succeeded in between have not cleared the first failure.
  EXPECT_EQ(TakeIoResult(), kFileNotFound);
  EXPECT_EQ(TakeIoResult(), 0);
}

#ifdef _WIN32
// Windows' devices are there by name in every folder; a file another program has opened
// without sharing it is locked. All are refused at once, as Linux refuses a pipe or a device.
TEST_F(Files, OtherOpenFailures) {
  std::filesystem::create_directory(directory.Path() / "Folder");
  directory.WriteFile("locked.bin", std::span<const std::uint8_t>(kTenBytes));
  // A share mode of 0 keeps every other open out until this handle is closed.
  const HANDLE locked = CreateFileW((directory.Path() / "locked.bin").c_str(), GENERIC_READ, 0,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  struct Case {
    const char* name;
    std::uint16_t code;
  };
  // A name with a separator in it, or an empty one, counts as a path that is not found. Device
  // names are refused in any letter case, also with an extension or a space after them. In
  // console.bin the device name is only the start of a longer one, so that file is simply missing.
  for (const Case c :
       {Case{"sub/ten.bin", kPathNotFound}, Case{"..\\ten.bin", kPathNotFound},
        Case{"", kPathNotFound}, Case{"folder", kAccessDenied}, Case{"NUL", kAccessDenied},
        Case{"con", kAccessDenied}, Case{"COM1", kAccessDenied}, Case{"nul.fnt", kAccessDenied},
        Case{"Aux .btm", kAccessDenied}, Case{"console.bin", kFileNotFound},
        Case{"locked.bin", kAccessDenied}}) {
    RecordFile file;
    OpenRecordFile(file, c.name, 4);
    EXPECT_EQ(TakeIoResult(), c.code) << c.name;
    if (file.handle != nullptr) CloseFile(file);
  }
  CloseHandle(locked);
}
#else
TEST_F(Files, OtherOpenFailures) {
  std::filesystem::create_directory(directory.Path() / "Folder");
  directory.WriteFile("ten.bin", std::span<const std::uint8_t>(kTenBytes));
  // Only regular files are data files, and nothing else may hold the program up.
  ASSERT_EQ(mkfifo((directory.Path() / "pipe.bin").c_str(), 0644), 0);
  // The device is reached through a link, so the check has to look at the link's target. The
  // second link leads to a regular file and opens normally; its relative target is found in the
  // same directory.
  std::filesystem::create_symlink("/dev/zero", directory.Path() / "zero.bin");
  std::filesystem::create_symlink("ten.bin", directory.Path() / "link.bin");
  struct Case {
    const char* name;
    std::uint16_t code;
  };
  // Both kinds of slash count as a path here too. The name folder matches Folder in another letter
  // case and is refused because it is a directory.
  for (const Case c :
       {Case{"sub/ten.bin", kPathNotFound}, Case{"..\\ten.bin", kPathNotFound},
        Case{"", kPathNotFound}, Case{"folder", kAccessDenied}, Case{"PIPE.BIN", kAccessDenied},
        Case{"zero.bin", kAccessDenied}, Case{"link.bin", 0}}) {
#if defined(__EMSCRIPTEN__)
    // Under node, emscripten's view of the real file system reports a named pipe as a regular
    // file; a web page's file system has no pipes.
    if (std::string_view(c.name) == "PIPE.BIN") continue;
#endif
    RecordFile file;
    OpenRecordFile(file, c.name, 4);
    EXPECT_EQ(TakeIoResult(), c.code) << c.name;
  }
}
#endif

TEST_F(Files, TooManyOpenFilesIs4) {
  directory.WriteFile("ten.bin", std::span<const std::uint8_t>(kTenBytes));
  // One variable more than may be open at once; the last one stays unopened until the limit is
  // reached.
  std::vector<RecordFile> files(kMaxOpenFiles + 1);
  for (int i = 0; i < kMaxOpenFiles; ++i)
    OpenRecordFile(files[static_cast<std::size_t>(i)], "ten.bin", 4);
  EXPECT_EQ(TakeIoResult(), 0);
  OpenRecordFile(files.back(), "ten.bin", 4);
  EXPECT_EQ(TakeIoResult(), kTooManyOpenFiles);
  CloseFile(files.front());
  OpenRecordFile(files.back(), "ten.bin", 4);
  EXPECT_EQ(TakeIoResult(), 0) << "closing one makes room";
  // Only files that have a handle are closed, since closing one that is not open would leave a 103
  // pending.
  for (RecordFile& file : files) {
    if (file.handle != nullptr) CloseFile(file);
  }
}

// Opening a file variable that is still open closes it first, so no handle is lost.
TEST_F(Files, ReopeningAnOpenFileLosesNoHandle) {
  directory.WriteFile("ten.bin", std::span<const std::uint8_t>(kTenBytes));
  RecordFile file;
  // More opens than the limit allows, all through one variable. If each kept its handle, the later
  // ones would fail with code 4.
  for (int i = 0; i < kMaxOpenFiles + 5; ++i) OpenRecordFile(file, "ten.bin", 4);
  EXPECT_EQ(TakeIoResult(), 0);
  std::array<std::uint8_t, 4> record{};
  ReadRecord(file, record);
  EXPECT_EQ(record[0], 1) << "reading starts at the beginning again";
  CloseFile(file);
  RecordFile other;
  OpenRecordFile(other, "ten.bin", 4);
  CloseFile(other);
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(Files, CheckIoReportsTheOperationAndTheFile) {
  bool survived = false;
  // CheckIo ends the program, so the line after it does not run. The code becomes the exit status,
  // and the message pads it to three digits.
  const int status = RunBare([&] {
    RecordFile font;
    OpenRecordFile(font, "CL7X9.Fnt", 5985);
    CheckIo("LoadFont7x9");
    survived = true;
  });
  EXPECT_EQ(status, 2);
  EXPECT_FALSE(survived);
  EXPECT_EQ(ConsoleLines().back(), "Runtime error 002 at LoadFont7x9 (CL7X9.Fnt).");
}

// A later failure replaces the pending one: an open that failed is reported by the read
// that follows it, and the report names the file of the latest failure.
TEST_F(Files, LatestFailureIsTheOneReported) {
  directory.WriteFile("ten.bin", std::span<const std::uint8_t>(kTenBytes));
  const int status = RunBare([] {
    RecordFile shortFile;
    OpenRecordFile(shortFile, "ten.bin", 400);
    std::array<std::uint8_t, 400> record{};
    // The file has 10 bytes for a record of 400, so the read leaves code 100 pending, and the
    // successful close keeps it.
    ReadRecord(shortFile, record);  // 100
    CloseFile(shortFile);
    RecordFile panel;
    OpenRecordFile(panel, "PopTxtBk.Grd", 18600);  // 2
    ReadRecord(panel, record);                     // 103
    // The code has gone from 100 to 2 to 103 by now. The report still has a file name because the
    // failed open left its name with the variable or the error.
    CheckIo("LoadPanel");
  });
  EXPECT_EQ(status, 103);
  EXPECT_EQ(ConsoleLines().back(), "Runtime error 103 at LoadPanel (PopTxtBk.Grd).");
}

TEST_F(Files, CheckIoWithNothingPendingGoesOn) {
  bool survived = false;
  // With no code pending the program runs to its normal end, and its status is 0.
  EXPECT_EQ(RunBare([&] {
              CheckIo("Anything");
              survived = true;
            }),
            0);
  EXPECT_TRUE(survived);
}

}  // namespace
}  // namespace tour
