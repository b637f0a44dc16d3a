/*
 * Tests for the path helpers on byte strings, where a double-byte character's trail byte may be
 * 0x5C and so look like a separator. They cover the fixed path tables, taking apart and changing
 * file names and extensions, and adding two-digit file numbers. They also cover finding the newest
 * "_NNN" generation on disk, full and relative paths, and building the data folder from the
 * default folder. PathsFolderTest gives each test its own TempFolder as the current folder, with
 * message boxes recorded and answered from a script. Its teardown clears the closed folders,
 * injected file failures and scripted answers, so none of them carry into the next test.
 */
#include "core/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "core/TextHelpers.h"
#include "platform/win/MessageBox.h"
#include "support/FolderOpenWatch.h"

namespace {

using coretest::TempFolder;

// Only some indices are pinned. Adding or removing a table entry before one of them moves it, and
// that case fails.
TEST(PathsTest, TablesHoldTheFixedPathsAtTheirIndices)
{
    struct Case {
        int index;
        const char* path;
    };
    const Case cases[] = {
        {0, "data\\"},
        {1, "default\\"},
        {7, "data\\CommonPalette.cplt4"},
        {13, "data\\WorldMap.dat"},
        {15, "data\\database\\AnimeSet.dat"},
        {33, "data\\database\\Bgm.dat"},
        {35, "data\\System.dat"},
        {37, "data\\stg4\\c"},
        {38, "user_data\\story\\"},
        {40, "user_data\\free\\"},
        {41, "user_data\\story\\Story"},
        {42, "user_data\\challenge\\Challenge.dat"},
        {43, "user_data\\Option.dat"},
        {45, "user_data\\KeyConfig.dat"},
        {46, "user_data\\Boot.dat"},
        {47, "user_data\\Window.dat"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathTable[c.index], c.path) << c.index;
    }
    EXPECT_EQ(ExtTable[1], "stg4");
    EXPECT_EQ(ExtTable[3], "rkg");
}

TEST(PathsTest, StripDirectoryKeepsTheFileName)
{
    struct Case {
        const char* path;
        const char* name;
    };
    // "data\\" has nothing after its last separator, so the name is empty. In the last case the
    // first 0x5C belongs to a character and the second is a real separator, which leaves "x".
    const Case cases[] = {
        {"data\\stg4\\c01.stg4_001", "c01.stg4_001"},
        {"c01.stg4", "c01.stg4"},
        {"data\\", ""},
        {"dir\\\x83\x5c.txt", "\x83\x5c.txt"},  // the trail byte 0x5C of a character is no separator
        {"\x83\x5c\\x", "x"},
    };
    for (const Case& c : cases) {
        char buffer[MAX_PATH];
        std::strcpy(buffer, c.path);
        StripDirectory(buffer);
        EXPECT_STREQ(buffer, c.name) << c.path;
    }
}

TEST(PathsTest, ExtensionsAreTakenFromTheFileNameOnly)
{
    struct Case {
        const char* src;
        const char* ext;
        const char* dst;
        int result;
    };
    // A null ext removes the extension. When the file-name part has no dot, the result is 0 and
    // dst still gets the source copied unchanged. "a.stg4_001" turns into "a.stg4" because the
    // whole "stg4_001" counts as the extension.
    const Case cases[] = {
        {"a.stg4_001", "stg4", "a.stg4", 1},
        {"data\\stg4\\c01.stg4", "bak", "data\\stg4\\c01.bak", 1},
        {"a.b.c", nullptr, "a.b", 1},
        {"noext", "bak", "noext", 0},
        {"dir.old\\file", "bak", "dir.old\\file", 0},  // a dot in a folder name is no extension
        {"dir.old\\file.txt", "bak", "dir.old\\file.bak", 1},
    };
    for (const Case& c : cases) {
        char dst[MAX_PATH] = "";
        EXPECT_EQ(ChangeExtension(dst, c.src, c.ext), c.result) << c.src;
        EXPECT_STREQ(dst, c.dst) << c.src;
    }

    char path[MAX_PATH] = "dir.old\\file.txt";
    char ext[MAX_PATH] = "";
    EXPECT_EQ(GetExtension(ext, path), 1);
    EXPECT_STREQ(ext, "txt");
    // Once the extension is stripped, the only dot left is in the folder name "dir.old". So the
    // second strip and the next GetExtension both return 0.
    EXPECT_EQ(StripExtension(path), 1);
    EXPECT_STREQ(path, "dir.old\\file");
    EXPECT_EQ(StripExtension(path), 0);
    EXPECT_EQ(GetExtension(ext, path), 0);
    std::string str = "x\\y.rkg";
    EXPECT_EQ(StripExtensionStr(str), 1);
    EXPECT_EQ(str, "x\\y");
}

TEST(PathsTest, InsertFileNumberPutsTwoDigitsBeforeTheExtension)
{
    struct Case {
        const char* src;
        int d1, d2;
        const char* dst;
        int result;
    };
    // A 40-byte extension must still work. tooLong is 255 + 4 = 259 bytes, so adding "_12" would
    // give 262, which is past the 259 that MAX_PATH leaves room for. The call returns 0 and dst
    // holds the source unchanged.
    const std::string longExt = "name." + std::string(40, 'e');
    const std::string longExtNumbered = "name_12." + std::string(40, 'e');
    const std::string tooLong = std::string(255, 'n') + ".ext";
    // The number goes before the last dot of the file name, built from the digits d1 and d2. A d1
    // of 10 is not one digit, so it is refused with 0.
    const Case cases[] = {
        {"play.rpl4_720", 0, 3, "play_03.rpl4_720", 1},
        {"user_data\\rpl4\\a.b.rpl4_720", 9, 9, "user_data\\rpl4\\a.b_99.rpl4_720", 1},
        {"noext", 1, 2, "noext", 0},
        {"dir.x\\name", 1, 1, "dir.x\\name", 0},
        {"a.b", 10, 0, "a.b", 0},
        {longExt.c_str(), 1, 2, longExtNumbered.c_str(), 1},  // extensions longer than 31 bytes
        {tooLong.c_str(), 1, 2, tooLong.c_str(), 0},          // the result would not fit
    };
    for (const Case& c : cases) {
        char dst[MAX_PATH] = "";
        EXPECT_EQ(InsertFileNumber(dst, c.src, c.d1, c.d2), c.result) << c.src;
        EXPECT_STREQ(dst, c.dst) << c.src;
    }
}

// Gives each test an empty current folder, with message boxes recorded and their answers scripted.
class PathsFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRecordedMessageBoxes();
        ScriptMessageBoxAnswers({});
    }
    void TearDown() override
    {
        // Undoes the folder closing and injected copy failures that a test may have set, so they
        // don't leak into later tests.
        CloseFolders({});
        ClearFileFailuresForTest();
        ScriptMessageBoxAnswers({});
    }
    MessageBoxRecording boxRecording;
    TempFolder folder;
};

TEST_F(PathsFolderTest, FindNewestNumberedFileTakesTheHighestNumber)
{
    char dst[MAX_PATH] = "";
    // No generation exists yet, so the call returns 0.
    EXPECT_EQ(FindNewestNumberedFile(dst, "a.stg4", "stg4"), 0);

    folder.Write("a.stg4_003", "x");
    folder.Write("a.stg4_010", "x");
    // With the four-digit file ignored, 010 beats 003.
    folder.Write("a.stg4_9999", "x");  // not a three-digit generation
    EXPECT_EQ(FindNewestNumberedFile(dst, "a.stg4", "stg4"), 1);
    EXPECT_STREQ(dst, "a.stg4_010");
    // The generation in the source is ignored and the search starts again from the base name.
    EXPECT_EQ(FindNewestNumberedFile(dst, "a.stg4_001", "stg4"), 1);
    EXPECT_STREQ(dst, "a.stg4_010");

    folder.Write("data/stg4/c01.stg4_000", "x");
    std::string found;
    // The result can be lower than the generation in the source: "_005" is given and "_000" is
    // found, because only files on disk count.
    EXPECT_EQ(FindNewestNumberedFileStr(found, "data\\stg4\\c01.stg4_005", "stg4"), 1);
    EXPECT_EQ(found, "data\\stg4\\c01.stg4_000");
    EXPECT_EQ(FindNewestNumberedFileStr(found, "data\\stg4\\c02.stg4", "stg4"), 0);
}

// The newest generation is the one the probe of every name from "_999" down to "_000" finds: the
// table pins those answers for names as a game folder may hold them.
TEST_F(PathsFolderTest, FindNewestNumberedFileFindsWhatProbingEveryGenerationFinds)
{
    // LinkToNothing makes a symbolic link whose target doesn't exist.
    enum class Kind { File, Folder, LinkToNothing };
    struct Entry {
        std::string host;  // relative host path, '/' separated, UTF-8 or raw bytes
        Kind kind = Kind::File;
    };
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::string src;
        std::string found;  // "" when there is none
    };
    // A base name of 255 bytes takes a generation (259 bytes); one of 256 is refused.
    const std::string folders = std::string(60, 'd') + "\\" + std::string(60, 'e') + "\\" + std::string(60, 'f') + "\\";
    const std::string hostFolders =
        std::string(60, 'd') + "/" + std::string(60, 'e') + "/" + std::string(60, 'f') + "/";
    // The three folders take 3 × 60 bytes plus 3 separators, 183 in all. fits adds 67 + 5 = 72
    // bytes for a base of 255, and tooLong makes 256. hostFolders is the same path with '/' so
    // that TempFolder can write it.
    const std::string fits = std::string(67, 'n') + ".stg4";
    const std::string tooLong = std::string(68, 'n') + ".stg4";
    // Matching ignores case. The result keeps the caller's spelling, with folders and base name
    // taken from src and the extension from the third argument, as "a.txt" giving "a.stg4_002"
    // shows. A folder counts as a generation and a link to nothing does not. When a file stands
    // where a folder should be, nothing is found.
    const Case cases[] = {
        {"nothing there", {}, "a.stg4", ""},
        {"only the plain name", {{"a.stg4"}}, "a.stg4", ""},
        {"gaps", {{"a.stg4_000"}, {"a.stg4_003"}, {"a.stg4_010"}}, "a.stg4", "a.stg4_010"},
        {"the limits", {{"a.stg4_000"}, {"a.stg4_999"}}, "a.stg4_500", "a.stg4_999"},
        {"zero alone", {{"a.stg4_000"}}, "a.stg4", "a.stg4_000"},
        {"more, fewer or no digits, signs, letters",
         {{"a.stg4_1000"},
          {"a.stg4_99"},
          {"a.stg4_9"},
          {"a.stg4_"},
          {"a.stg4_-01"},
          {"a.stg4_+99"},
          {"a.stg4_07a"},
          {"a.stg4_ 99"},
          {"a.stg4_\xef\xbc\x90\xef\xbc\x90\xef\xbc\x91"}},
         "a.stg4",
         ""},
        {"other names with generations",
         {{"b.stg4_050"}, {"xa.stg4_060"}, {"a.stg4__070"}, {"a.stg4.stg4_080"}, {"a.plt4_090"}, {"a.stg4_001"}},
         "a.stg4",
         "a.stg4_001"},
        {"entries in another case", {{"A.STG4_007"}, {"a.Stg4_004"}}, "a.stg4", "a.stg4_007"},
        {"a name given in another case", {{"c01.stg4_004"}}, "C01.STG4", "C01.stg4_004"},
        {"another extension given", {{"a.stg4_002"}, {"a.txt_009"}}, "a.txt", "a.stg4_002"},
        {"a name without extension", {{"noext_002"}, {"noext.stg4_009"}}, "noext", "noext_002"},
        {"a folder named as a generation", {{"a.stg4_005", Kind::Folder}, {"a.stg4_002"}}, "a.stg4", "a.stg4_005"},
        {"a link to nothing", {{"a.stg4_009", Kind::LinkToNothing}, {"a.stg4_002"}}, "a.stg4", "a.stg4_002"},
        {"folders found without regard to case",
         {{"Data/STG4/c01.stg4_003"}, {"c01.stg4_008"}},
         "data\\stg4\\C01.stg4",
         "data\\stg4\\C01.stg4_003"},
        {"'/' separates as '\\' does", {{"data/stg4/a.stg4_001"}}, "data/stg4/a.stg4", "data/stg4/a.stg4_001"},
        {"'.' and '..' folded",
         {{"data/stg4/a.stg4_001"}},
         "missing\\..\\data\\.\\stg4\\a.stg4",
         "missing\\..\\data\\.\\stg4\\a.stg4_001"},
        {"a missing folder", {{"a.stg4_001"}}, "missing\\a.stg4", ""},
        {"the current folder named by its drive", {{"a.stg4_003"}}, "Z:a.stg4", "Z:a.stg4_003"},
        {"a file in place of the folder", {{"data"}, {"a.stg4_001"}}, "data\\a.stg4", ""},
        {"0x5C trail bytes in the folder and the name",
         {{"ソフト/表.stg4_012"}, {"ソフト/表.stg4_004"}, {"表.stg4_013"}},
         Sjis("ソフト\\表.stg4"),
         Sjis("ソフト\\表.stg4_012")},
        {"a 0x5C trail byte ending a name without extension", {{"表_003"}, {"_009"}}, Sjis("表"), Sjis("表_003")},
        {"trail bytes that are ASCII letters",
         {{"チ.stg4_009"}, {"ア.stg4_003"}},
         Sjis("ア.stg4"),
         Sjis("ア.stg4_003")},
        {"a host name kept in Shift-JIS bytes", {{"\x83\x41.stg4_006"}}, Sjis("ア.stg4"), Sjis("ア.stg4_006")},
        {"a character with two Shift-JIS codes", {{"≒.stg4_011"}}, "\x87\x90.stg4", "\x87\x90.stg4_011"},
        {"bytes that are no Shift-JIS", {{"\xA0.stg4_008"}}, "\xA0.stg4", "\xA0.stg4_008"},
        {"a lead byte that takes the '_' for its trail byte", {{"ダ000"}}, "\x83", "\x83_000"},
        {"the longest name that takes a generation",
         {{hostFolders + fits + "_001"}},
         folders + fits,
         folders + fits + "_001"},
        {"a name too long for a generation", {{hostFolders + tooLong + "_001"}}, folders + tooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A nested TempFolder becomes the current folder for this case only. Its destructor gives
        // the outer folder back, so no case sees another case's entries.
        TempFolder caseFolder;
        for (const Entry& entry : c.entries) {
            switch (entry.kind) {
            case Kind::File: caseFolder.Write(entry.host, "x"); break;
            case Kind::Folder: caseFolder.MakeFolder(entry.host); break;
            case Kind::LinkToNothing: std::filesystem::create_symlink("nowhere", caseFolder.Host(entry.host)); break;
            }
        }
        // The "unchanged" sentinel shows that a failed search leaves the output alone. Both the
        // string form and the buffer form must give the same answers.
        std::string found = "unchanged";
        EXPECT_EQ(FindNewestNumberedFileStr(found, c.src, "stg4"), c.found.empty() ? 0 : 1);
        EXPECT_EQ(found, c.found.empty() ? "unchanged" : c.found);
        char buffer[MAX_PATH] = "unchanged";
        EXPECT_EQ(FindNewestNumberedFile(buffer, c.src.c_str(), "stg4"), c.found.empty() ? 0 : 1);
        EXPECT_EQ(std::string(buffer), c.found.empty() ? "unchanged" : c.found);
    }
}

// Finding the newest generation reads its folder a few times, not once for each generation that
// is not there; nothing of a closed folder is read for it, and a link into one is no generation.
TEST_F(PathsFolderTest, FindNewestNumberedFileReadsTheFolderAFewTimes)
{
    // Forty other numbered files share the folder. A search that tried each of the 1000 generation
    // names would open it far more often than the limit of three.
    for (int n = 0; n < 40; ++n) {
        folder.Write("data/stg4/c" + std::to_string(n) + ".stg4_0" + std::to_string(10 + n), "x");
    }
    folder.Write("data/stg4/c01.stg4_004", "x");
    folder.Write("data/stg4/c01.stg4_002", "x");
    // user_data is a link to elsewhere and is then closed. C01.stg4_009 in data/stg4 is a link
    // that goes through it, so 009 would win on number alone. Only the rule for links into closed
    // folders leaves 004 as the answer.
    folder.Write("elsewhere/c01.stg4_009", "theirs");
    std::filesystem::create_directory_symlink(folder.Host("elsewhere"), folder.Host("user_data"));
    std::filesystem::create_symlink("../../user_data/c01.stg4_009", folder.Host("data/stg4/C01.stg4_009"));
    CloseFolders({"user_data"});
    FolderOpenWatch watch;
    ASSERT_TRUE(watch.Watch(folder.Host("data/stg4").string(), true));
    ASSERT_TRUE(watch.Watch(folder.Host("elsewhere").string()));

    std::string found;
    EXPECT_EQ(FindNewestNumberedFileStr(found, "data\\stg4\\c01.stg4", "stg4"), 1);
    EXPECT_EQ(found, "data\\stg4\\c01.stg4_004");
    EXPECT_EQ(FindNewestNumberedFileStr(found, "user_data\\c01.stg4", "stg4"), 0);
    const std::vector<std::string> opened = watch.Opened();
    // The search may open data/stg4 at most three times and nothing under elsewhere at all.
    EXPECT_LE(std::count(opened.begin(), opened.end(), folder.Host("data/stg4").string()), 3);
    EXPECT_EQ(
        std::count_if(opened.begin(), opened.end(),
                      [&](const std::string& path) { return path.rfind(folder.Host("elsewhere").string(), 0) == 0; }),
        0);
}

TEST_F(PathsFolderTest, FullAndRelativePathsRoundTrip)
{
    char path[MAX_PATH] = "Report_Game.txt";
    // A relative name is resolved against the current folder and given in the game's form.
    ASSERT_EQ(MakeFullPath(path), 1);
    EXPECT_EQ(std::string(path), GamePath(folder.Host("Report_Game.txt").string()));
    const std::string full = path;
    EXPECT_EQ(MakeFullPath(path), 1);  // an absolute path stays
    EXPECT_EQ(full, path);

    ASSERT_EQ(MakeRelativePath(path), 1);
    // The relative form has to differ from the full form, and turning it back must give the same
    // full path.
    EXPECT_NE(std::string(path), full);
    ASSERT_EQ(MakeFullPath(path), 1);
    EXPECT_EQ(full, path);

    // A path that is already relative stays as it is and still returns 1.
    char relative[MAX_PATH] = "data\\x.dat";
    EXPECT_EQ(MakeRelativePath(relative), 1);
    EXPECT_STREQ(relative, "data\\x.dat");
}

TEST_F(PathsFolderTest, CreateDefaultDataWithADataFolderAsksNothing)
{
    folder.MakeFolder("data");
    // An existing data folder counts as success without any question.
    EXPECT_EQ(CreateDefaultData(nullptr), 1);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(PathsFolderTest, CreateDefaultDataWithoutDefaultFolderFails)
{
    // With no default folder there is nothing to copy, so the call fails without asking.
    EXPECT_EQ(CreateDefaultData(nullptr), 0);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    EXPECT_FALSE(folder.Exists("data"));
}

TEST_F(PathsFolderTest, CreateDefaultDataAsksAndNoCreatesNothing)
{
    folder.Write("default/System.dat", "settings");
    ScriptMessageBoxAnswers({IDNO});
    EXPECT_EQ(CreateDefaultData(nullptr), 0);
    EXPECT_FALSE(folder.Exists("data"));
    std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, Sjis("データが存在しません！デフォルトデータを作成しますか？\n"));
    EXPECT_EQ(boxes[0].caption, Sjis("デフォルトデータ作成の確認"));
    // The low four bits of the box type choose its buttons, so the question must offer Yes and No.
    EXPECT_EQ(boxes[0].type & 0xF, MB_YESNO);
}

TEST_F(PathsFolderTest, CreateDefaultDataYesCopiesTheDefaultFolder)
{
    folder.Write("default/System.dat", "settings");
    folder.Write("default/database/Anime.dat", "anime");
    ScriptMessageBoxAnswers({IDYES});
    EXPECT_EQ(CreateDefaultData(nullptr), 1);
    EXPECT_EQ(folder.Read("data/System.dat"), "settings");
    EXPECT_EQ(folder.Read("data/database/Anime.dat"), "anime");
    // The default folder is copied, not moved, so its files remain.
    EXPECT_EQ(folder.Read("default/System.dat"), "settings");
}

TEST_F(PathsFolderTest, FailedCopyLeavesNoHalfDataFolder)
{
    folder.Write("default/System.dat", "settings");
    folder.Write("default/database/Anime.dat", "anime");
    // The copy fails at the second file. System.dat, copied before it, must not be left behind.
    AddFileFailureForTest("default\\database\\Anime.dat");
    ScriptMessageBoxAnswers({IDYES});
    EXPECT_EQ(CreateDefaultData(nullptr), 0);
    EXPECT_FALSE(folder.Exists("data"));
}

TEST_F(PathsFolderTest, FailedCopyKeepsAUserFileNamedData)
{
    folder.Write("default/System.dat", "settings");
    // A file the user made named data blocks the copy, and the cleanup after the failure must not
    // delete it.
    folder.Write("data", "the user's own file");
    ScriptMessageBoxAnswers({IDYES});
    EXPECT_EQ(CreateDefaultData(nullptr), 0);
    EXPECT_EQ(folder.Read("data"), "the user's own file");
}

}  // namespace
