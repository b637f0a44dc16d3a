#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "ScratchFolder.h"
#include "platform/midi/MidiSynth.h"
#include "platform/win/FileChooser.h"
#include "platform/win/Files.h"
#include "platform/win/OutputFile.h"
#include "support/FolderOpenWatch.h"
#include "support/ScopedEnvironment.h"

namespace {

class FilesTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ClearFileFailuresForTest();
        CloseFolders({});
    }

    // Reads a whole stream opened by FOpen.
    static std::string ReadAll(FILE* fp)
    {
        std::string text;
        char buffer[4096];
        std::size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, fp)) > 0) {
            text.append(buffer, got);
        }
        return text;
    }

    // The whole file at path as FOpen reads it; "(no stream)" where FOpen gives none.
    static std::string ReadByName(const std::string& path)
    {
        FILE* fp = FOpen(path.c_str(), "rb");
        if (fp == nullptr) {
            return "(no stream)";
        }
        std::string text = ReadAll(fp);
        std::fclose(fp);
        return text;
    }

    // Closes a stream from FOpen; whether there was one.
    static bool Close(FILE* fp)
    {
        if (fp != nullptr) {
            std::fclose(fp);
        }
        return fp != nullptr;
    }

    ScratchFolder m_folder;
};

// ---- path mapping ----

struct MappingCase {
    const char* gamePath;
    std::string hostPath;
};

TEST_F(FilesTest, HostPathFindsEachComponentWithoutRegardToCase)
{
    ScratchFolder::Write("bmp/foo.bmp", "");
    ScratchFolder::Write("Data/Sub/File.TXT", "");
    ScratchFolder::Write("表/ソ.txt", "");               // UTF-8 names on disk
    ScratchFolder::Write("\x95\x5C\x8E\xA6/a.txt", "");  // raw Shift-JIS "表示" on disk
    ScratchFolder::Write("\x83\x41.txt", "");            // raw "ア.txt"
    ScratchFolder::Write("Case/ab.txt", "");
    ScratchFolder::Write("Case/AB.txt", "");

    const MappingCase cases[] = {
        {"BMP\\Foo.BMP", "bmp/foo.bmp"},
        {"data\\sub\\file.txt", "Data/Sub/File.TXT"},
        {"data/SUB/file.txt", "Data/Sub/File.TXT"},
        {"\x95\x5C\\\x83\x5C.txt", "表/ソ.txt"},                // trail bytes 0x5C are no separators
        {"\x95\x5C\x8E\xA6\\A.TXT", "\x95\x5C\x8E\xA6/a.txt"},  // found by its raw bytes
        {"\x83\x61.txt", "ヂ.txt"},                             // 0x8361 is another character than 0x8341: no match
        {"case\\Ab.TXT", "Case/AB.txt"},                        // two spellings on disk: the first byte-wise wins
        {"bmp\\New.bmp", "bmp/New.bmp"},                        // missing: the given spelling
        {"Missing\\Deeper\\x.dat", "Missing/Deeper/x.dat"},
        {"bmp\\..\\DATA\\.\\sub", "Data/Sub"},
        {"data\\", "Data/"},
        {".", "."},
        {"..\\x", "../x"},
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(HostPath(c.gamePath), c.hostPath) << c.gamePath;
    }
}

TEST_F(FilesTest, AbsolutePathsRoundTripThroughTheHostDrive)
{
    ScratchFolder::Write("bmp/foo.bmp", "");
    const std::string game = m_folder.GameForm();
    EXPECT_EQ(GamePath(m_folder.Path() + "/bmp/foo.bmp"), game + "\\bmp\\foo.bmp");
    EXPECT_EQ(HostPath((game + "\\BMP\\FOO.BMP").c_str()), m_folder.Path() + "/bmp/foo.bmp");

    std::string otherDrive = game;
    otherDrive[0] = 'C';
    EXPECT_EQ(HostPath((otherDrive + "\\bmp\\foo.bmp").c_str()), m_folder.Path() + "/bmp/foo.bmp");
    EXPECT_EQ(HostPath("\\"), "/");
    EXPECT_EQ(GamePath("/"), "Z:\\");
}

TEST_F(FilesTest, GamePathGivesShiftJisNames)
{
    const MappingCase cases[] = {
        {"data\\x", "data/x"},
        {"data\\", "data/"},
        {"\x95\x5C\\\x83\x5C.txt", "表/ソ.txt"},
        {"\x95\x5C\x8E\xA6", "\x95\x5C\x8E\xA6"},  // raw Shift-JIS on disk stays as it is
    };
    for (const MappingCase& c : cases) {
        EXPECT_EQ(GamePath(c.hostPath), c.gamePath) << c.hostPath;
    }
}

// ---- stdio ----

TEST_F(FilesTest, TextModeWritesCrLfAndBinaryModeNothing)
{
    FILE* text = FOpen("text.txt", "wt");
    ASSERT_NE(text, nullptr);
    std::fprintf(text, "App : ver %s\n", "720");
    std::fputs("a\nb\n", text);
    EXPECT_EQ(std::ftell(text), 21);  // a raw offset: 18 characters, three of them "\n" as two bytes
    std::fclose(text);
    EXPECT_EQ(ScratchFolder::Read("text.txt"), "App : ver 720\r\na\r\nb\r\n");

    FILE* binary = FOpen("binary.dat", "wb");
    ASSERT_NE(binary, nullptr);
    std::fputs("a\nb\r\n", binary);
    std::fclose(binary);
    EXPECT_EQ(ScratchFolder::Read("binary.dat"), "a\nb\r\n");
}

TEST_F(FilesTest, TextModeReadsCrLfAsNewlineAndKeepsLoneCr)
{
    ScratchFolder::Write("in.txt", "x\r\ny\rz\r\n\r\r\nend\r");
    FILE* text = FOpen("in.txt", "r");
    ASSERT_NE(text, nullptr);
    char line[64];
    ASSERT_NE(std::fgets(line, sizeof line, text), nullptr);
    EXPECT_STREQ(line, "x\n");
    EXPECT_EQ(std::ftell(text), 3);
    EXPECT_EQ(ReadAll(text), "y\rz\n\r\nend\r");
    std::fclose(text);

    FILE* binary = FOpen("in.txt", "rb");
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(ReadAll(binary), "x\r\ny\rz\r\n\r\r\nend\r");
    std::fclose(binary);
}

TEST_F(FilesTest, TextModeJoinsCrLfAcrossBufferBoundaries)
{
    // A CR LF pair straddling every power-of-two offset a reader might buffer up to.
    std::string raw(300000, 'x');
    for (std::size_t boundary = 256; boundary < raw.size(); boundary *= 2) {
        raw[boundary - 1] = '\r';
        raw[boundary] = '\n';
    }
    std::string expected;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\r') {
            continue;
        }
        expected += raw[i];
    }
    ScratchFolder::Write("big.txt", raw);
    FILE* text = FOpen("big.txt", "rt");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(ReadAll(text), expected);
    EXPECT_EQ(std::ftell(text), static_cast<long>(raw.size()));
    std::fclose(text);
}

TEST_F(FilesTest, UpdateModeNeedsTheFileAndAppendsAfterASeekToTheEnd)
{
    EXPECT_EQ(FOpen("Report_Game.txt", "rt+"), nullptr);
    EXPECT_FALSE(ScratchFolder::Exists("Report_Game.txt"));

    FILE* create = FOpen("Report_Game.txt", "wt");
    ASSERT_NE(create, nullptr);
    std::fclose(create);
    EXPECT_EQ(ScratchFolder::Read("Report_Game.txt"), "");

    // Two writers that both sought the end before either wrote: neither line is lost.
    FILE* first = FOpen("report_game.txt", "rt+");
    FILE* second = FOpen("REPORT_GAME.TXT", "rt+");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    std::fseek(first, 0, SEEK_END);
    std::fseek(second, 0, SEEK_END);
    std::fputs("one\n", first);
    std::fputs("two\n", second);
    std::fclose(first);
    std::fclose(second);
    EXPECT_EQ(ScratchFolder::Read("Report_Game.txt"), "one\r\ntwo\r\n");

    FILE* append = FOpen("Report_Game.txt", "at");
    ASSERT_NE(append, nullptr);
    std::fputs("three\n", append);
    std::fclose(append);
    EXPECT_EQ(ScratchFolder::Read("Report_Game.txt"), "one\r\ntwo\r\nthree\r\n");
}

TEST_F(FilesTest, UpdateModeOverwritesWhereItWasSought)
{
    ScratchFolder::Write("u.txt", "0123456789");
    FILE* fp = FOpen("u.txt", "r+");
    ASSERT_NE(fp, nullptr);
    std::fseek(fp, 0, SEEK_END);
    std::fseek(fp, 2, SEEK_SET);  // leaves the end again: no appending
    std::fputs("\n", fp);
    std::fclose(fp);
    EXPECT_EQ(ScratchFolder::Read("u.txt"), "01\r\n456789");
}

TEST_F(FilesTest, OpenRefusesFoldersLongPathsAndBadModes)
{
    std::filesystem::create_directory("folder");
    EXPECT_EQ(FOpen("folder", "rb"), nullptr);
    EXPECT_EQ(FOpen("folder", "rt"), nullptr);
    EXPECT_EQ(FOpen("x.txt", "q"), nullptr);

    const std::string folder(200, 'd');
    std::filesystem::create_directory(folder);
    const std::string longest = folder + "\\" + std::string(58, 'f');  // 259 bytes
    ASSERT_EQ(longest.size(), 259u);
    FILE* fp = FOpen(longest.c_str(), "wb");
    EXPECT_NE(fp, nullptr);
    if (fp != nullptr) {
        std::fclose(fp);
    }
    const std::string tooLong = longest + "g";
    EXPECT_EQ(FOpen(tooLong.c_str(), "wb"), nullptr);
    EXPECT_EQ(GetFileAttributesA(tooLong.c_str()), INVALID_FILE_ATTRIBUTES);
}

// A game folder may come with links in it (an archive carries them). Writing never reaches what
// a link points at: the writing modes refuse a link, and a fresh file replaces the link or the
// extra name of a file with one of its own, leaving the other side as it was.
TEST_F(FilesTest, WritesNeverGoThroughALink)
{
    ScratchFolder::Write("outside/target.txt", "keep");
    const std::string target = m_folder.Path() + "/outside/target.txt";
    std::filesystem::create_directory("game");
    std::filesystem::create_symlink(target, "game/link.txt");
    for (const char* mode : {"wb", "wt", "w+", "ab", "at", "rb+", "rt+"}) {
        FILE* fp = FOpen("game\\link.txt", mode);
        EXPECT_EQ(fp, nullptr) << mode;
        if (fp != nullptr) {
            std::fclose(fp);
        }
    }
    EXPECT_EQ(ScratchFolder::Read(target), "keep");
    FILE* read = FOpen("game\\link.txt", "rb");  // reading follows it
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(ReadAll(read), "keep");
    std::fclose(read);

    struct Case {
        const char* name;
        void (*make)(const std::string& target, const char* at);
    };
    const Case cases[] = {
        {"link to a file outside",
         [](const std::string& to, const char* at) { std::filesystem::create_symlink(to, at); }},
        {"link to nothing yet",
         [](const std::string& to, const char* at) { std::filesystem::create_symlink(to + ".new", at); }},
        {"second name of a file outside",
         [](const std::string& to, const char* at) { std::filesystem::create_hard_link(to, at); }},
        {"link to a folder",
         [](const std::string& to, const char* at) {
             std::filesystem::create_directory_symlink(std::filesystem::path(to).parent_path(), at);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove("game/fresh.txt");
        c.make(target, "game/fresh.txt");
        FILE* fp = FOpenFresh("GAME\\fresh.txt", "wt");
        ASSERT_NE(fp, nullptr);
        std::fputs("own\n", fp);
        std::fclose(fp);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("game/fresh.txt")));
        EXPECT_EQ(ScratchFolder::Read("game/fresh.txt"), "own\r\n");
        EXPECT_EQ(ScratchFolder::Read(target), "keep");
        EXPECT_FALSE(ScratchFolder::Exists(target + ".new"));
        EXPECT_EQ(std::filesystem::hard_link_count(target), 1u);
    }
    // A folder at the name is no file to replace.
    std::filesystem::create_directory("game/folder");
    EXPECT_EQ(FOpenFresh("game\\folder", "wb"), nullptr);
    EXPECT_TRUE(std::filesystem::is_directory("game/folder"));
    EXPECT_EQ(FOpenFresh("game\\new.txt", "rb"), nullptr);  // only the modes that create
}

// A folder of a game folder (the user's own files above all) may be a link to a folder elsewhere:
// another program's settings, another user's home. Nothing is created, written, renamed or removed
// through it, however deep on the way it stands and whichever form the path takes; the same calls
// work on a real folder, and on a path outside the game folder that the user named.
TEST_F(FilesTest, NothingIsMadeOrChangedThroughALinkedFolder)
{
    namespace fs = std::filesystem;
    struct Op {
        const char* name;
        bool (*run)(const std::string& dir);
    };
    const Op ops[] = {
        {"a new file", [](const std::string& d) { return Close(FOpen((d + "\\New.dat").c_str(), "wb")); }},
        {"appending", [](const std::string& d) { return Close(FOpen((d + "\\Option.dat").c_str(), "ab")); }},
        {"a fresh file", [](const std::string& d) { return Close(FOpenFresh((d + "\\Option.dat").c_str(), "wb")); }},
        {"a folder", [](const std::string& d) { return CreateDirectoryA((d + "\\story").c_str(), nullptr) != 0; }},
        {"a removal", [](const std::string& d) { return DeleteFileA((d + "\\Option.dat").c_str()) != 0; }},
        {"a folder removed", [](const std::string& d) { return RemoveDirectoryA((d + "\\Empty").c_str()) != 0; }},
        {"set aside",
         [](const std::string& d) {
             return MoveFileReplaceA((d + "\\Option.dat").c_str(), (d + "\\Option.dat.damaged").c_str()) != 0;
         }},
        {"renamed into it",
         [](const std::string& d) { return MoveFileReplaceA("own.dat", (d + "\\Option.dat").c_str()) != 0; }},
    };
    struct Place {
        const char* name;
        const char* link;  // the linked folder, below the game folder (the current one)
        std::string dir;   // the folder the calls name
    };
    const Place places[] = {
        {"the user folder", "game/user_data", "game\\user_data"},
        {"a folder in it", "game/user_data/story", "game\\USER_DATA\\story"},
        {"by its absolute path", "game/user_data", m_folder.GameForm() + "\\game\\user_data"},
    };
    const auto writeOutside = [] {
        fs::remove_all("outside");
        ScratchFolder::Write("outside/Option.dat", "theirs");
        fs::create_directories("outside/Empty");
    };
    for (const Place& place : places) {
        for (const Op& op : ops) {
            SCOPED_TRACE(std::string(place.name) + ": " + op.name);
            fs::remove_all("game");
            writeOutside();
            fs::create_directories(fs::path(place.link).parent_path());
            fs::create_directory_symlink(m_folder.Path() + "/outside", place.link);
            ScratchFolder::Write("own.dat", "ours");
            EXPECT_FALSE(op.run(place.dir));
            EXPECT_EQ(ScratchFolder::Read("outside/Option.dat"), "theirs");
            EXPECT_EQ(std::distance(fs::directory_iterator("outside"), fs::directory_iterator()), 2);
            EXPECT_TRUE(fs::is_directory("outside/Empty"));
            EXPECT_EQ(ScratchFolder::Read("own.dat"), "ours");
        }
    }
    // A real folder in the game folder, and a linked folder outside it that the user named.
    fs::remove_all("game");
    fs::create_directories("game/user_data");
    const std::string outside = m_folder.Path() + "-named";
    fs::create_directory_symlink(m_folder.Path() + "/game/user_data", outside);
    const struct RemoveLink {
        std::string link;
        ~RemoveLink() { ::unlink(link.c_str()); }
    } removeLink{outside};
    const std::string named = "Z:" + outside;
    for (const std::string& dir : {std::string("game\\user_data"), named}) {
        for (const Op& op : ops) {
            SCOPED_TRACE(dir + ": " + op.name);
            fs::remove_all("game/user_data");
            fs::create_directories("game/user_data/Empty");
            ScratchFolder::Write("game/user_data/Option.dat", "theirs");
            ScratchFolder::Write("own.dat", "ours");
            EXPECT_TRUE(op.run(dir));
        }
    }
}

// Under a tracer (NothingUnderAClosedTargetIsLookedUpUnderATracer), marks on standard error where
// the calls that must look nothing up under target begin (bOn) and end.
void TraceMark(bool bOn, const std::string& target)
{
    if (std::getenv("QB_TRACE_MARKS") != nullptr) {
        const std::string mark = (bOn ? "QB-TRACE-ON " : "QB-TRACE-OFF ") + target + "\n";
        static_cast<void>(::write(2, mark.data(), mark.size()));
    }
}

// A user folder found to be a link is closed: nothing in it is listed, opened or stat'ed, whatever
// form its path takes, through a second link to it, where it leads, or through a file that is
// itself a link into it; the file functions answer as for a file that is not there, and the
// mapping keeps the spelling it was given instead of looking the name up there. A file the user
// chose is told to be in it by all those paths, whether or not it exists there (nothing there is
// looked up to answer), a file elsewhere is not; once opened again, the folder serves as before.
// The SoundFont search passes over one named there and a link into it for the game's own.
// A folder watched for links is closed once it has been replaced by one.
TEST_F(FilesTest, NothingInAClosedFolderIsListedOpenedOrStated)
{
    namespace fs = std::filesystem;
    ScratchFolder::Write("elsewhere/KeyConfig.dat", "theirs");
    ScratchFolder::Write("elsewhere/story/Story01.dat", "theirs");
    ScratchFolder::Write("data/stg4/x.stg4_000", "ours");
    fs::create_directory_symlink(m_folder.Path() + "/elsewhere", "user_data");
    fs::create_directory_symlink("user_data", "alias");
    fs::create_symlink("../../elsewhere/KeyConfig.dat", "data/stg4/evil.stg4_000");
    fs::create_symlink("../../user_data/Missing.dat", "data/stg4/dangling.stg4_000");
    // SoundFonts: one named where the link leads, a link to it in the game folder (sorted before
    // the game's own), and the game's own.
    ScratchFolder::Write("elsewhere/Theirs.sf2", "theirs");
    ScratchFolder::Write("b-ours.SF2", "ours");
    fs::create_symlink("elsewhere/Theirs.sf2", "a-theirs.sf2");
    CloseFolders({"user_data"});
    FolderOpenWatch watch;
    ASSERT_TRUE(watch.Watch(m_folder.Path() + "/elsewhere"));
    ASSERT_TRUE(watch.Watch(m_folder.Path() + "/elsewhere/story"));
    const std::string ownSoundFont = m_folder.Path() + "/b-ours.SF2";
    TraceMark(true, m_folder.Path() + "/elsewhere");
    for (const std::string& named : {m_folder.Path() + "/elsewhere/Theirs.sf2", std::string("user_data/Theirs.sf2"),
                                     std::string("a-theirs.sf2")}) {
        testsupport::ScopedEnvironment soundFont("QB_SOUNDFONT", named);
        EXPECT_EQ(FindSoundFont(), ownSoundFont) << named;
    }

    const std::string absolute = m_folder.GameForm() + "\\user_data\\KeyConfig.dat";
    const std::string target = m_folder.GameForm() + "\\elsewhere\\KeyConfig.dat";
    for (const std::string& path :
         {std::string("user_data\\KeyConfig.dat"), std::string("USER_DATA\\keyconfig.dat"),
          std::string("data\\..\\user_data\\KeyConfig.dat"), absolute, target, std::string("elsewhere\\KeyConfig.dat"),
          std::string("alias\\KeyConfig.dat"), std::string("data\\stg4\\evil.stg4_000")}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_FALSE(Close(FOpen(path.c_str(), "rb")));
        bool bNotThere = false;
        EXPECT_FALSE(Close(FOpenWithoutLinks(path.c_str(), "rb", &bNotThere)));
        EXPECT_TRUE(bNotThere);
        EXPECT_FALSE(IsReachedWithoutLinks(path.c_str()));
    }
    std::vector<FindEntry> found;
    for (const std::string& pattern : {std::string("user_data\\story\\*.dat"), std::string("user_data\\*"),
                                       std::string("alias\\*"), m_folder.GameForm() + "\\elsewhere\\*"}) {
        EXPECT_FALSE(FindFiles(pattern.c_str(), found)) << pattern;
    }
    // A link into it is listed, as a file, without a look at what it leads to.
    ASSERT_TRUE(FindFiles("data\\stg4\\*.stg4_000", found));
    ASSERT_EQ(found.size(), 3u);
    EXPECT_FALSE(found[1].bDirectory);
    EXPECT_EQ(HostPath("USER_DATA\\keyconfig.DAT"), "user_data/keyconfig.DAT");
    EXPECT_EQ(HostPath("alias\\keyconfig.DAT"), "alias/keyconfig.DAT");
    EXPECT_FALSE(CreateDirectoryA("user_data\\story", nullptr));

    struct Chosen {
        std::string path;
        const char* closed;
    };
    const Chosen chosen[] = {
        {"user_data\\KeyConfig.dat", "user_data"},
        {"data\\stg4\\..\\..\\User_Data\\story\\Story01.dat", "user_data"},
        {absolute, "user_data"},
        {"alias\\KeyConfig.dat", "user_data"},
        {"elsewhere\\story\\Story01.dat", "user_data"},
        {target, "user_data"},
        {m_folder.GameForm() + "\\elsewhere\\Missing.dat", "user_data"},
        {m_folder.GameForm() + "\\elsewhere\\missing\\Story01.dat", "user_data"},
        {"data\\stg4\\evil.stg4_000", "user_data"},
        {"data\\stg4\\dangling.stg4_000", "user_data"},
        {"user_data", "user_data"},
        {"data\\stg4\\x.stg4_000", ""},
        {"data\\stg4\\new.stg4_000", ""},
    };
    for (const Chosen& c : chosen) {
        EXPECT_EQ(ClosedFolderHolding(c.path.c_str()), c.closed) << c.path;
    }
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
    TraceMark(false, m_folder.Path() + "/elsewhere");

    CloseFolders({});
    EXPECT_NE(GetFileAttributesA("user_data\\KeyConfig.dat"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(FindFiles("alias\\story\\*.dat", found));
    EXPECT_EQ(ClosedFolderHolding("user_data\\KeyConfig.dat"), "");
    EXPECT_EQ(ClosedFolderHolding("data\\stg4\\evil.stg4_000"), "");
    watch.Opened();

    // A real folder at first, replaced by a link while it is watched.
    ScratchFolder::Write("mine/rpl4/Own.dat", "ours");
    CloseFoldersWhenLinked({"mine", "mine\\rpl4"});
    EXPECT_EQ(ClosedFolderHolding("mine\\rpl4\\KeyConfig.dat"), "");
    fs::rename("mine/rpl4", "mine/away");
    fs::create_directory_symlink(m_folder.Path() + "/elsewhere", "mine/rpl4");
    TraceMark(true, m_folder.Path() + "/elsewhere");
    EXPECT_EQ(GetFileAttributesA("mine\\rpl4\\KeyConfig.dat"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(ClosedFolderHolding("elsewhere\\KeyConfig.dat"), "mine\\rpl4");
    EXPECT_FALSE(FindFiles("mine\\rpl4\\*", found));
    EXPECT_EQ(watch.Opened(), std::vector<std::string>{});
    TraceMark(false, m_folder.Path() + "/elsewhere");
}

// ---- files and folders ----

TEST_F(FilesTest, AttributesTellFilesFromFolders)
{
    ScratchFolder::Write("data/System.dat", "x");
    EXPECT_EQ(GetFileAttributesA("missing"), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA("DATA") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_NE(GetFileAttributesA("data\\") & FILE_ATTRIBUTE_DIRECTORY, 0u);
    const DWORD file = GetFileAttributesA("data\\system.dat");
    ASSERT_NE(file, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(file & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(GetFileAttributesA("data\\system.dat\\"), INVALID_FILE_ATTRIBUTES);
}

TEST_F(FilesTest, FileIdentityTellsAFileFromOthersAndFromItselfBeforeAChange)
{
    // Found as the readers find it (without regard to case) and the same while the file stays as
    // it is; another for another file of the same size, for the file saved again in place to the
    // same size (its time moved on) and for a file renamed into its place; none for a file that is
    // not there, a folder, or a path that reading refuses.
    ScratchFolder::Write("bmp/a.bmp", "abc");
    ScratchFolder::Write("bmp/b.bmp", "abc");
    FILEIDENTITY a;
    FILEIDENTITY again;
    FILEIDENTITY b;
    ASSERT_TRUE(GetFileIdentity("BMP\\A.bmp", &a));
    ASSERT_TRUE(GetFileIdentity("bmp\\a.bmp", &again));
    EXPECT_EQ(a, again);
    struct stat info {};
    ASSERT_EQ(::stat("bmp/a.bmp", &info), 0);
    EXPECT_EQ(a.inode, static_cast<unsigned long long>(info.st_ino));
    EXPECT_EQ(a.size, 3u);
    ASSERT_TRUE(GetFileIdentity("bmp\\b.bmp", &b));
    EXPECT_NE(a, b);

    const auto written = std::filesystem::last_write_time("bmp/a.bmp");
    ScratchFolder::Write("bmp/a.bmp", "xyz");
    std::filesystem::last_write_time("bmp/a.bmp", written + std::chrono::seconds(1));
    FILEIDENTITY saved;
    ASSERT_TRUE(GetFileIdentity("bmp\\a.bmp", &saved));
    EXPECT_EQ(saved.inode, a.inode);
    EXPECT_NE(saved, a);
    std::filesystem::rename("bmp/b.bmp", "bmp/a.bmp");
    FILEIDENTITY renamed;
    ASSERT_TRUE(GetFileIdentity("bmp\\a.bmp", &renamed));
    EXPECT_EQ(renamed.inode, b.inode);
    EXPECT_NE(renamed, saved);

    FILEIDENTITY none = a;
    EXPECT_FALSE(GetFileIdentity("bmp\\b.bmp", &none));
    EXPECT_FALSE(GetFileIdentity("bmp", &none));
    AddFileFailureForTest("bmp\\a.bmp");
    EXPECT_FALSE(GetFileIdentity("bmp\\a.bmp", &none));
    EXPECT_EQ(none, a) << "left as it was";
}

TEST_F(FilesTest, FoldersAreCreatedOnceAndOnlyInExistingFolders)
{
    EXPECT_TRUE(CreateDirectoryA("user_data", nullptr));
    EXPECT_FALSE(CreateDirectoryA("USER_DATA", nullptr));  // exists, spelled otherwise
    EXPECT_TRUE(CreateDirectoryA("User_Data\\story", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory("user_data/story"));
    EXPECT_FALSE(CreateDirectoryA("nothing\\here", nullptr));

    ScratchFolder::Write("user_data/story/Story01.dat", "");
    EXPECT_FALSE(RemoveDirectoryA("user_data\\story"));  // not empty
    EXPECT_FALSE(DeleteFileA("user_data\\story"));       // a folder is no file
    EXPECT_TRUE(DeleteFileA("USER_DATA\\Story\\story01.DAT"));
    EXPECT_TRUE(RemoveDirectoryA("user_data\\story"));
    EXPECT_FALSE(ScratchFolder::Exists("user_data/story"));
}

TEST_F(FilesTest, MoveReplacesTheTargetWhateverItsCase)
{
    ScratchFolder::Write("user_data/option.dat", "old");
    ScratchFolder::Write("user_data/option.tmp", "new");
    EXPECT_TRUE(MoveFileReplaceA("user_data\\option.tmp", "User_Data\\Option.dat"));
    EXPECT_EQ(ScratchFolder::Read("user_data/option.dat"), "new");
    EXPECT_FALSE(ScratchFolder::Exists("user_data/option.tmp"));
    EXPECT_FALSE(ScratchFolder::Exists("user_data/Option.dat"));
    EXPECT_FALSE(MoveFileReplaceA("user_data\\gone.tmp", "user_data\\option.dat"));
    EXPECT_EQ(ScratchFolder::Read("user_data/option.dat"), "new");
}

// Once renamed, the target holds the new file whatever the flush of its folder gives: the move
// is done, and the flush's error is handed back for the caller to tell.
TEST_F(FilesTest, MoveIsDoneOnceRenamedAndHandsBackTheFolderFlushError)
{
    for (const int error : {0, EACCES, EMFILE, EIO, EINVAL, ENOTSUP}) {
        SCOPED_TRACE(error);
        ScratchFolder::Write("user_data/option.dat", "old");
        ScratchFolder::Write("user_data/option.tmp", "new");
        if (error != 0) {
            AddFolderFlushFailureForTest("user_data", error);
        }
        int flushError = -1;
        EXPECT_TRUE(MoveFileReplaceA("user_data\\option.tmp", "user_data\\option.dat", &flushError));
        ClearFileFailuresForTest();
        EXPECT_EQ(flushError, error);
        EXPECT_EQ(ScratchFolder::Read("user_data/option.dat"), "new");
        EXPECT_FALSE(ScratchFolder::Exists("user_data/option.tmp"));
    }
}

// A folder the user may write in but not list (mode 0300): the rename is allowed, the flush's
// opening of the folder is not. Root passes every permission check, so there it shows nothing.
TEST_F(FilesTest, MoveIntoAFolderThatCannotBeListedIsDone)
{
    if (::geteuid() == 0) {
        GTEST_SKIP() << "run as root: the folder's permissions do not apply (the flush failure itself is "
                        "covered by MoveIsDoneOnceRenamedAndHandsBackTheFolderFlushError)";
    }
    ScratchFolder::Write("user_data/option.dat", "old");
    ScratchFolder::Write("option.tmp", "new");
    ASSERT_EQ(::chmod("user_data", 0300), 0);
    int flushError = 0;
    const BOOL moved = MoveFileReplaceA("option.tmp", "user_data\\option.dat", &flushError);
    ::chmod("user_data", 0700);
    EXPECT_TRUE(moved);
    EXPECT_EQ(flushError, EACCES);
    EXPECT_EQ(ScratchFolder::Read("user_data/option.dat"), "new");
}

TEST_F(FilesTest, FailureHookRefusesThePath)
{
    ScratchFolder::Write("save.dat", "keep");
    AddFileFailureForTest("SAVE.DAT");
    AddFileFailureForTest("newfolder");
    EXPECT_EQ(FOpen("save.dat", "rb"), nullptr);
    EXPECT_EQ(FOpen("save.dat", "wb"), nullptr);
    EXPECT_FALSE(CreateDirectoryA("NewFolder", nullptr));
    EXPECT_FALSE(DeleteFileA("save.dat"));
    EXPECT_NE(GetFileAttributesA("save.dat"), INVALID_FILE_ATTRIBUTES);  // still there, only refused
    EXPECT_EQ(ScratchFolder::Read("save.dat"), "keep");
    ClearFileFailuresForTest();
    FILE* fp = FOpen("save.dat", "rb");
    EXPECT_NE(fp, nullptr);
    if (fp != nullptr) {
        std::fclose(fp);
    }
}

TEST_F(FilesTest, CurrentFolderHonoursTheBufferSize)
{
    const std::string expected = m_folder.GameForm();
    char buffer[MAX_PATH];
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), expected.size() + 1);
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(expected.size()), buffer), expected.size() + 1);
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(GetCurrentDirectoryA(static_cast<DWORD>(expected.size() + 1), buffer), expected.size());
    EXPECT_EQ(std::string(buffer), expected);

    std::filesystem::create_directory("Sub");
    EXPECT_TRUE(SetCurrentDirectoryA("sub"));
    EXPECT_EQ(GetCurrentDirectoryA(sizeof buffer, buffer), expected.size() + 4);
    EXPECT_EQ(std::string(buffer), expected + "\\Sub");
    EXPECT_FALSE(SetCurrentDirectoryA("missing"));
}

TEST_F(FilesTest, FreeDiskSpaceComesFromTheVolume)
{
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    ASSERT_TRUE(GetDiskFreeSpaceExA(".", &available, &total, &free));
    EXPECT_GT(total.QuadPart, 0u);
    EXPECT_LE(available.QuadPart, free.QuadPart);
    EXPECT_LE(free.QuadPart, total.QuadPart);
    EXPECT_TRUE(GetDiskFreeSpaceExA(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(GetDiskFreeSpaceExA("missing\\folder", &available, nullptr, nullptr));
}

// ---- shell folder operations ----

int Shell(UINT wFunc, const std::string& from, const std::string& to = "")
{
    const std::string fromList = from + '\0';
    const std::string toList = to + '\0';
    SHFILEOPSTRUCTA operation;
    operation.wFunc = wFunc;
    operation.pFrom = fromList.c_str();
    operation.pTo = to.empty() ? nullptr : toList.c_str();
    operation.fFlags = 0x15;
    return SHFileOperationA(&operation);
}

void WriteDefaultFolder()
{
    ScratchFolder::Write("default/System.dat", "system");
    ScratchFolder::Write("default/database/Anime.dat", "anime");
    ScratchFolder::Write("default/database/deeper/x.bin", std::string("\0\1\2", 3));
    std::filesystem::create_directories("default/stg4/empty");
}

TEST_F(FilesTest, CopyMakesTheFolderTreeUnderTheNewName)
{
    WriteDefaultFolder();
    const std::string game = m_folder.GameForm();
    EXPECT_EQ(Shell(FO_COPY, game + "\\Default", game + "\\data\\"), 0);
    EXPECT_EQ(ScratchFolder::Read("data/System.dat"), "system");
    EXPECT_EQ(ScratchFolder::Read("data/database/Anime.dat"), "anime");
    EXPECT_EQ(ScratchFolder::Read("data/database/deeper/x.bin"), std::string("\0\1\2", 3));
    EXPECT_TRUE(std::filesystem::is_directory("data/stg4/empty"));
    EXPECT_EQ(ScratchFolder::Read("default/System.dat"), "system");
}

TEST_F(FilesTest, FailedCopyLeavesNothingAndExistingTargetsAlone)
{
    WriteDefaultFolder();
    AddFileFailureForTest("default\\database\\deeper\\x.bin");
    EXPECT_NE(Shell(FO_COPY, "default", "data"), 0);
    EXPECT_FALSE(ScratchFolder::Exists("data"));
    ClearFileFailuresForTest();

    EXPECT_NE(Shell(FO_COPY, "default", "default\\database\\copy"), 0);  // into itself
    EXPECT_FALSE(ScratchFolder::Exists("default/database/copy"));

    ScratchFolder::Write("data", "a user's file");
    EXPECT_NE(Shell(FO_COPY, "default", "data"), 0);
    EXPECT_EQ(ScratchFolder::Read("data"), "a user's file");
    EXPECT_NE(Shell(FO_COPY, "missing", "elsewhere"), 0);
    EXPECT_FALSE(ScratchFolder::Exists("elsewhere"));
}

TEST_F(FilesTest, DeleteRemovesTheTreeButNotWhatLinksPointAt)
{
    WriteDefaultFolder();
    ScratchFolder::Write("outside/keep.txt", "keep");
    std::filesystem::create_directory_symlink(m_folder.Path() + "/outside", "default/link");
    EXPECT_EQ(Shell(FO_DELETE, "DEFAULT"), 0);
    EXPECT_FALSE(ScratchFolder::Exists("default"));
    EXPECT_EQ(ScratchFolder::Read("outside/keep.txt"), "keep");
    EXPECT_NE(Shell(FO_DELETE, "default"), 0);
}

// ---- file search ----

struct FindCase {
    const char* pattern;
    std::vector<std::string> names;
};

TEST_F(FilesTest, FindFilesMatchesWildcardsWithoutRegardToCase)
{
    for (const char* name : {"a.stg4_001", "A.STG4_010", "b.txt", "noext", "表.txt"}) {
        ScratchFolder::Write(std::string("data/") + name, "");
    }
    std::filesystem::create_directory("data/Sub");

    const FindCase cases[] = {
        {"data\\*.stg4_*", {"a.stg4_001", "A.STG4_010"}},
        {"DATA\\?.txt", {"b.txt", "\x95\x5C.txt"}},  // a double-byte character is one '?'
        {"data\\*.*", {"a.stg4_001", "A.STG4_010", "b.txt", "noext", "Sub", "\x95\x5C.txt"}},
        {"data\\SUB", {"Sub"}},
        {"data\\*.bmp", {}},
    };
    for (const FindCase& c : cases) {
        std::vector<FindEntry> found;
        ASSERT_TRUE(FindFiles(c.pattern, found)) << c.pattern;
        std::vector<std::string> names;
        for (const FindEntry& entry : found) {
            names.push_back(entry.name);
            EXPECT_EQ(entry.bDirectory, entry.name == "Sub") << entry.name;
        }
        EXPECT_EQ(names, c.names) << c.pattern;
    }
    std::vector<FindEntry> found;
    EXPECT_FALSE(FindFiles("missing\\*.*", found));
}

}  // namespace

namespace {

// A second thread that swaps two names (renameat2 RENAME_EXCHANGE, so that each name always
// stands for one of the two) a bounded number of times, as fast as it can.
class NameExchanger {
public:
    NameExchanger(std::string a, std::string b, int times)
        : m_a(std::move(a)), m_b(std::move(b)), m_thread([this, times] {
              for (int i = 0; i < times && !m_stop.load(); ++i) {
                  ::renameat2(AT_FDCWD, m_a.c_str(), AT_FDCWD, m_b.c_str(), RENAME_EXCHANGE);
              }
          })
    {}
    ~NameExchanger() { Stop(); }
    NameExchanger(const NameExchanger&) = delete;
    NameExchanger& operator=(const NameExchanger&) = delete;
    void Stop()
    {
        m_stop.store(true);
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

private:
    std::string m_a;
    std::string m_b;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// A folder on the way swapped, while the file functions run, for a link to a closed folder's
// target: nothing there is created, written, removed, renamed or read, however it is timed.
TEST_F(FilesTest, AFolderSwappedForALinkToAClosedTargetTakesNothingThere)
{
    namespace fs = std::filesystem;
    ScratchFolder::Write("elsewhere/victim.dat", "theirs");
    ScratchFolder::Write("elsewhere/secret.txt", "theirs");
    fs::create_directory_symlink(m_folder.Path() + "/elsewhere", "user_data");
    CloseFolders({"user_data"});
    ScratchFolder::Write("data/sub/secret.txt", "ours");
    fs::create_directory_symlink(m_folder.Path() + "/elsewhere", "data/swap");
    const std::vector<std::string> before = Entries("elsewhere");
    {
        NameExchanger exchanger("data/sub", "data/swap", 200000);
        for (int i = 0; i < 3000; ++i) {
            Close(FOpen("data\\sub\\made.txt", "wb"));
            Close(FOpenFresh("data\\sub\\fresh.txt", "wb"));
            DeleteFileA("data\\sub\\victim.dat");
            CreateDirectoryA("data\\sub\\folder", nullptr);
            RemoveDirectoryA("data\\sub\\folder");
            MoveFileReplaceA("data\\sub\\secret.txt", "data\\sub\\moved.txt");
            MoveFileReplaceA("data\\sub\\moved.txt", "data\\sub\\secret.txt");
            FILE* fp = FOpen("data\\sub\\secret.txt", "rb");
            if (fp != nullptr) {
                EXPECT_EQ(ReadAll(fp), "ours");
                std::fclose(fp);
            }
        }
    }
    EXPECT_EQ(Entries("elsewhere"), before);
    EXPECT_EQ(ScratchFolder::Read("elsewhere/victim.dat"), "theirs");
}

// A watched user folder that a thread turns into a link and back while its files are read: the
// walk that meets the link closes the folder there, and nothing where the link leads is read.
TEST_F(FilesTest, AWatchedFolderFlippedToALinkIsNeverReadThrough)
{
    namespace fs = std::filesystem;
    ScratchFolder::Write("user_data/rpl4/secret.txt", "ours");
    ScratchFolder::Write("elsewhere/secret.txt", "theirs");
    fs::create_directory_symlink(m_folder.Path() + "/elsewhere", "user_data/other");
    CloseFoldersWhenLinked({"user_data", "user_data\\rpl4"});
    {
        NameExchanger exchanger("user_data/rpl4", "user_data/other", 200000);
        for (int i = 0; i < 3000; ++i) {
            FILE* fp = FOpen("user_data\\rpl4\\secret.txt", "rb");
            if (fp != nullptr) {
                EXPECT_EQ(ReadAll(fp), "ours");
                std::fclose(fp);
            }
        }
    }
    if (!fs::is_symlink("user_data/rpl4")) {
        ASSERT_EQ(::renameat2(AT_FDCWD, "user_data/rpl4", AT_FDCWD, "user_data/other", RENAME_EXCHANGE), 0);
    }
    EXPECT_FALSE(Close(FOpen("user_data\\rpl4\\secret.txt", "rb")));
    EXPECT_EQ(ClosedFolderHolding("user_data\\rpl4\\secret.txt"), "user_data\\rpl4");
    EXPECT_EQ(ClosedFolderHolding("elsewhere\\secret.txt"), "user_data\\rpl4") << "where it leads is closed too";
}

// A closed folder whose link leads nowhere at first: once the place it names is made, nothing
// there is read, by its own path or through a second link.
TEST_F(FilesTest, AClosedLinkThatLeadsNowhereYetClosesItsTargetOnceItIsThere)
{
    namespace fs = std::filesystem;
    fs::create_directory_symlink(m_folder.Path() + "/later", "user_data");
    fs::create_directory_symlink("later", "alias");
    CloseFolders({"user_data"});
    EXPECT_EQ(ClosedFolderHolding("later\\KeyConfig.dat"), "");
    ScratchFolder::Write("later/KeyConfig.dat", "theirs");
    for (const char* path : {"later\\KeyConfig.dat", "alias\\KeyConfig.dat", "user_data\\KeyConfig.dat"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Close(FOpen(path, "rb")));
        EXPECT_EQ(GetFileAttributesA(path), INVALID_FILE_ATTRIBUTES);
        EXPECT_EQ(ClosedFolderHolding(path), "user_data");
    }
}

// A user folder whose link leads to the folder that holds the game folder: the game's own files
// have one answer by every path (open), as the choosers (absolute paths) need to list its stages;
// what else lies there is closed.
TEST_F(FilesTest, AClosedFolderThatHoldsTheGameFolderLeavesTheGameOpen)
{
    namespace fs = std::filesystem;
    ScratchFolder::Write("game/data/stg4/stage1.stg4", "ours");
    ScratchFolder::Write("other/secret.txt", "theirs");
    fs::current_path("game");
    fs::create_directory_symlink("..", "user_data");
    CloseFolders({"user_data"});
    const std::string game = m_folder.GameForm() + "\\game";
    for (const std::string& path : {std::string("data\\stg4\\stage1.stg4"), game + "\\data\\stg4\\stage1.stg4"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(ReadByName(path), "ours");
        EXPECT_EQ(ClosedFolderHolding(path.c_str()), "");
    }
    std::vector<FindEntry> found;
    ASSERT_TRUE(FindFiles((game + "\\data\\stg4\\*.stg4").c_str(), found));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "stage1.stg4");
    // The chooser, which works on absolute paths, lists the stage and takes it.
    FileChooserRequest request;
    request.initialFolder = "data\\stg4";
    request.patterns = {"*.stg4"};
    FileChooser chooser(request);
    ASSERT_EQ(chooser.Entries().size(), 1u);
    EXPECT_EQ(chooser.Entries()[0].name, "stage1.stg4");
    ASSERT_TRUE(chooser.Activate("stage1.stg4"));
    ASSERT_TRUE(chooser.Chosen());
    EXPECT_EQ(ClosedFolderHolding(chooser.Path().c_str()), "");
    for (const std::string& path : {std::string("..\\other\\secret.txt"), m_folder.GameForm() + "\\other\\secret.txt",
                                    std::string("user_data\\other\\secret.txt")}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Close(FOpen(path.c_str(), "rb")));
        EXPECT_EQ(ClosedFolderHolding(path.c_str()), "user_data");
    }
    fs::current_path(m_folder.Path());
}

// A user folder whose link leads two or three folders up (`~` for `~/games/g`): of the folders on
// the way down only the next one is open, so the game's own files serve by every path while
// another game beside it, or a folder beside one on the way, stays closed to reads, listings,
// writes and the files a script names.
TEST_F(FilesTest, AClosedFolderFarAboveTheGameFolderLeavesOnlyTheWayDownOpen)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* game;                 // the game folder, from the scratch folder
        const char* link;                 // where user_data leads
        std::vector<std::string> others;  // folders beside the way, from the game folder
    };
    const Case cases[] = {
        {"top/games/g", "../..", {"..\\other"}},
        {"top/a/games/g", "../../..", {"..\\other", "..\\..\\beside"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        const std::string game = m_folder.Path() + "/" + c.game;
        ScratchFolder::Write(game + "/data/stg4/stage1.stg4", "ours");
        for (const std::string& other : c.others) {
            ScratchFolder::Write(game + "/" + HostPath(other.c_str()) + "/secret.txt", "theirs");
        }
        fs::current_path(game);
        fs::create_directory_symlink(c.link, "user_data");
        CloseFolders({"user_data"});
        const std::string gameForm = GamePath(game);
        for (const std::string& path : {std::string("data\\stg4\\stage1.stg4"), gameForm + "\\data\\stg4\\stage1.stg4",
                                        std::string("..\\g\\data\\stg4\\stage1.stg4")}) {
            SCOPED_TRACE(path);
            EXPECT_EQ(ReadByName(path), "ours");
            EXPECT_EQ(ClosedFolderHolding(path.c_str()), "");
        }
        std::vector<FindEntry> found;
        EXPECT_TRUE(FindFiles((gameForm + "\\data\\stg4\\*.stg4").c_str(), found));
        EXPECT_EQ(found.size(), 1u);
        EXPECT_TRUE(Close(FOpen((gameForm + "\\data\\new.txt").c_str(), "wb")));
        EXPECT_FALSE(FindFiles("..\\*", found)) << "a folder on the way is not listed";
        for (const std::string& other : c.others) {
            SCOPED_TRACE(other);
            const std::string absolute = GamePath(fs::weakly_canonical(HostPath(other.c_str())).string());
            for (const std::string& path : {other + "\\secret.txt", absolute + "\\secret.txt"}) {
                EXPECT_FALSE(Close(FOpen(path.c_str(), "rb"))) << path;
                EXPECT_EQ(ClosedFolderHolding(path.c_str()), "user_data") << path;
            }
            EXPECT_FALSE(FindFiles((other + "\\*").c_str(), found));
            EXPECT_FALSE(Close(FOpen((other + "\\new.txt").c_str(), "wb")));
            EXPECT_FALSE(CreateDirectoryA((other + "\\made").c_str(), nullptr));
            HostOutputFile state(HostPath(other.c_str()) + "/state.json");
            EXPECT_EQ(state.Stream(), nullptr);
            EXPECT_NE(state.WhyNot().find("user_data"), std::string::npos) << state.WhyNot();
            EXPECT_EQ(Entries(game + "/" + HostPath(other.c_str())), std::vector<std::string>{"secret.txt"});
        }
        CloseFolders({});
        fs::current_path(m_folder.Path());
    }
}

// A file copied over in place with its modification time kept (cp -p, rsync -a --inplace) is
// told apart by its change time, which the host alone sets.
TEST_F(FilesTest, FileIdentityTellsAFileCopiedOverInPlaceWithItsTimeKept)
{
    ScratchFolder::Write("bmp/a.bmp", "abc");
    FILEIDENTITY before;
    ASSERT_TRUE(GetFileIdentity("bmp\\a.bmp", &before));
    const auto written = std::filesystem::last_write_time("bmp/a.bmp");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the host clock's step
    {
        std::fstream file("bmp/a.bmp", std::ios::in | std::ios::out | std::ios::binary);
        file << "xyz";
    }
    std::filesystem::last_write_time("bmp/a.bmp", written);
    FILEIDENTITY after;
    ASSERT_TRUE(GetFileIdentity("bmp\\a.bmp", &after));
    EXPECT_EQ(after.inode, before.inode);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.modifiedNs, before.modifiedNs);
    EXPECT_NE(after, before);
}

// The closed-folder test above again, in a second run of this program under strace, which sees
// every system call the walk makes (an O_PATH open and a stat too, which inotify does not see):
// between its marks no call names a path under the target, and none looks a name up, lists or
// reads through a descriptor of the target (the target itself is opened and stat'ed to tell it).
TEST_F(FilesTest, NothingUnderAClosedTargetIsLookedUpUnderATracer)
{
    if (std::system("strace -V > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace is not installed (scripts/deps.sh installs it)";
    }
    const std::string log = m_folder.Path() + "/trace.txt";
    // LeakSanitizer cannot run under a tracer: the leak check is the untraced run's.
    const std::string command = "QB_TRACE_MARKS=1 ASAN_OPTIONS=detect_leaks=0 strace -f -y -qq -s 1024 -o '" + log +
                                "' /proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter=FilesTest.NothingInAClosedFolderIsListedOpenedOrStated "
                                "> /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "the traced test passes";
    std::ifstream lines(log);
    std::string line;
    std::string target;  // set between the marks
    int marked = 0;
    int calls = 0;
    while (std::getline(lines, line)) {
        const std::size_t on = line.find("QB-TRACE-ON ");
        const std::size_t off = line.find("QB-TRACE-OFF ");
        if (on != std::string::npos) {
            target = line.substr(on + 12, line.find('\\', on) - on - 12);
            ++marked;
            continue;
        }
        if (off != std::string::npos) {
            target.clear();
            continue;
        }
        if (target.empty()) {
            continue;
        }
        ++calls;
        const bool bUnder = line.find(target + "/") != std::string::npos;
        // A name looked up in the target; "" is a stat of the target itself (AT_EMPTY_PATH).
        const std::size_t in = line.find("<" + target + ">, \"");
        const bool bLookedUpIn = in != std::string::npos && line.compare(in + target.size() + 4, 2, "\"\"") != 0;
        const bool bRead = line.find("<" + target + ">") != std::string::npos &&
                           (line.find("getdents") != std::string::npos || line.find("read(") != std::string::npos);
        EXPECT_FALSE(bUnder || bLookedUpIn || bRead) << line;
    }
    EXPECT_EQ(marked, 2);
    EXPECT_GT(calls, 100) << "the tracer saw the calls";
}
