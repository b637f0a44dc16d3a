// The user's own files: a damaged one is logged, set aside as "<name>.damaged" (or left, when the
// caller asks) and reported as damaged, and never asks the program to close, whatever the damage.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/FileReadScope.h"
#include "core/RecordFile.h"
#include "core/ReportLog.h"
#include "core/UserFiles.h"
#include "core/cDataRecord.h"
#include "support/ByteWriter.h"
#include "support/ChildProcess.h"
#include "support/GameFolder.h"
#include "support/NameSwapper.h"
#include "support/ScopeExit.h"
#include "support/TestMainWindow.h"

namespace {

using testsupport::ByteWriter;

// int32 a, int16 b and one string, as an options file might hold.
class SmallRecord : public cDataRecord {
public:
    std::int32_t a = 5;
    std::int16_t b = 6;
    std::string s = "def";

    SmallRecord() { RegisterMembers(nDataVersion); }
    void RegisterMembers(int) override
    {
        ClearMemberList();
        AddDwordMember(&a, 1);
        AddWordMember(&b, 1);
        AddStrMember(&s, 1);
    }
};

std::string Text(const ByteWriter& bytes)
{
    return std::string(bytes.Data().begin(), bytes.Data().end());
}

class UserFilesTest : public ::testing::Test {
protected:
    void SetUp() override { nDataVersion = kCurrentDataVersion; }
    testsupport::GameFolder folder;
};

TEST_F(UserFilesTest, DamagedFilesAreSetAsideAndNeverClose)
{
    const std::string good = Text(ByteWriter().I32(720).I32(2).I32(1).U8(2).U8(0).I32(1).I32(2).Bytes("x").U8(0));
    struct Case {
        const char* what;
        std::string bytes;
        UserFileRead want;
    };
    const Case cases[] = {
        {"whole", good, UserFileRead::kRead},
        {"a member too many", Text(ByteWriter().I32(720).I32(3).I32(1).U8(2).U8(0).I32(9).I32(0)),
         UserFileRead::kDamaged},
        {"a string too many", Text(ByteWriter().I32(720).I32(2).I32(1).U8(2).U8(0).I32(2).I32(1).I32(1)),
         UserFileRead::kDamaged},
        {"cut inside the members", good.substr(0, 10), UserFileRead::kDamaged},
        {"cut inside the string", good.substr(0, good.size() - 1), UserFileRead::kDamaged},
        {"a negative member count", Text(ByteWriter().I32(720).I32(-1)), UserFileRead::kDamaged},
        {"a string length of 0", Text(ByteWriter().I32(720).I32(2).I32(1).U8(2).U8(0).I32(1).I32(0)),
         UserFileRead::kDamaged},
        {"shorter than its version", "\x01\x02", UserFileRead::kDamaged},
        {"empty", "", UserFileRead::kDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TestMainWindow window;
        folder.Remove("user_data\\Small.dat.damaged");
        folder.Write("user_data\\Small.dat", c.bytes);
        SmallRecord record;
        EXPECT_EQ(ReadUserFile(record, "user_data\\Small.dat"), c.want);
        EXPECT_EQ(window.TakePosted(WM_CLOSE), 0);
        if (c.want == UserFileRead::kRead) {
            EXPECT_EQ(record.a, 1);
            EXPECT_EQ(record.b, 2);
            EXPECT_EQ(record.s, "x");
            EXPECT_TRUE(folder.Exists("user_data\\Small.dat"));
        } else {
            EXPECT_FALSE(folder.Exists("user_data\\Small.dat"));
            EXPECT_EQ(folder.Read("user_data\\Small.dat.damaged"), c.bytes);
        }
    }
}

TEST_F(UserFilesTest, AbsentFilesChangeNothingAndLeftFilesStay)
{
    testsupport::TestMainWindow window;
    SmallRecord record;
    EXPECT_EQ(ReadUserFile(record, "user_data\\None.dat"), UserFileRead::kAbsent);
    EXPECT_EQ(record.a, 5);
    EXPECT_EQ(record.s, "def");

    folder.Write("user_data\\Slot.dat", Text(ByteWriter().I32(720).I32(7)));
    EXPECT_EQ(ReadUserFile(record, "user_data\\Slot.dat", DamagedFile::kLeave), UserFileRead::kDamaged);
    EXPECT_TRUE(folder.Exists("user_data\\Slot.dat"));
    EXPECT_FALSE(folder.Exists("user_data\\Slot.dat.damaged"));

    // A folder in place of the file cannot be read: damaged, but a folder is not ours to move.
    std::filesystem::create_directories(folder.Root() / "user_data" / "Dir.dat");
    EXPECT_EQ(ReadUserFile(record, "user_data\\Dir.dat"), UserFileRead::kDamaged);
    EXPECT_TRUE(std::filesystem::is_directory(folder.Root() / "user_data" / "Dir.dat"));
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "user_data" / "Dir.dat.damaged"));
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 0);
}

// A file reached through a symbolic link (a linked user folder, or a link at the file's name) is
// another program's: neither read into the record nor set aside, however damaged it looks.
TEST_F(UserFilesTest, FilesReachedThroughALinkAreNotOurs)
{
    namespace fs = std::filesystem;
    const std::string good = Text(ByteWriter().I32(720).I32(2).I32(1).U8(2).U8(0).I32(1).I32(2).Bytes("x").U8(0));
    testsupport::GameFolder outside;
    fs::current_path(folder.Root());  // the game folder stays the current one
    struct Case {
        const char* what;
        const char* path;  // read by its game path
        const char* link;  // made a link to the outside folder, or to the file in it
        bool bFolder;
    };
    const Case cases[] = {
        {"a linked user folder", "user_data\\Small.dat", "user_data", true},
        {"a linked folder in it", "user_data\\story\\Small.dat", "user_data/story", true},
        {"a link at the file's name", "user_data\\Small.dat", "user_data/Small.dat", false},
    };
    for (const std::string& bytes : {good, std::string("damaged")}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (bytes == good ? ", whole" : ", damaged"));
            testsupport::TestMainWindow window;
            folder.Remove("user_data");
            outside.Write("Small.dat", bytes);
            const fs::path link = folder.Root() / c.link;
            fs::create_directories(link.parent_path());
            if (c.bFolder) {
                fs::create_directory_symlink(outside.Root(), link);
            } else {
                fs::create_symlink(outside.Root() / "Small.dat", link);
            }
            SmallRecord record;
            EXPECT_EQ(ReadUserFile(record, c.path), UserFileRead::kAbsent);
            EXPECT_EQ(record.a, 5);
            EXPECT_EQ(outside.Read("Small.dat"), bytes);
            EXPECT_FALSE(outside.Exists("Small.dat.damaged"));
            EXPECT_TRUE(fs::is_symlink(link));
        }
    }
}

// A link put at the file's name while it is read is not followed either: the read opens the very
// name it checked, along folders opened without following links.
TEST_F(UserFilesTest, ALinkSwappedInWhileReadingIsNotFollowed)
{
    namespace fs = std::filesystem;
    const std::string ours = Text(ByteWriter().I32(720).I32(2).I32(1).U8(2).U8(0).I32(1).I32(2).Bytes("x").U8(0));
    const std::string theirs = Text(ByteWriter().I32(720).I32(2).I32(77).U8(2).U8(0).I32(1).I32(2).Bytes("x").U8(0));
    testsupport::GameFolder outside;
    outside.Write("Small.dat", theirs);
    fs::current_path(folder.Root());
    folder.Write("user_data\\Small.dat", ours);
    testsupport::TestMainWindow window;
    int read = 0;
    int absent = 0;
    int followed = 0;
    {
        const testsupport::NameSwapper swapper(folder.Host("user_data/Small.dat"), ours, outside.Host("Small.dat"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int i = 0; (i < 3000 || read == 0 || absent == 0) && std::chrono::steady_clock::now() < end; ++i) {
            SmallRecord record;
            const UserFileRead result = ReadUserFile(record, "user_data\\Small.dat", DamagedFile::kLeave);
            read += result == UserFileRead::kRead && record.a == 1 ? 1 : 0;
            absent += result == UserFileRead::kAbsent ? 1 : 0;
            followed += record.a == 77 ? 1 : 0;
        }
    }
    EXPECT_EQ(followed, 0);
    EXPECT_GT(read, 0);
    EXPECT_GT(absent, 0);
    EXPECT_EQ(outside.Read("Small.dat"), theirs);
}

TEST_F(UserFilesTest, OutsideAReadScopeASurplusMemberStillClosesTheProgram)
{
    // Game data keep the rule of the record frame: a member too many asks the program to close.
    testsupport::TestMainWindow window;
    folder.Write("game.dat", Text(ByteWriter().I32(720).I32(3).I32(1).U8(2).U8(0).I32(9).I32(0)));
    SmallRecord record;
    EXPECT_EQ(record.LoadFile("game.dat"), 1);
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 1);
    FileReadScope scope;
    EXPECT_EQ(record.LoadFile("game.dat"), 0);
    EXPECT_EQ(scope.BadIndexCount(), 1);
    EXPECT_EQ(window.TakePosted(WM_CLOSE), 0);
}

// The saves of the user's files, with the report log's lines they leave.
class UserFileSavesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nDataVersion = kCurrentDataVersion;
        std::filesystem::create_directories(folder.Host("user_data"));
        ASSERT_EQ(CreateReportLog("Report_Game.txt"), 1);
    }

    // The report log's lines, without their line ends.
    std::vector<std::string> LogLines() const
    {
        std::vector<std::string> lines;
        const std::string text = folder.Read("Report_Game.txt");
        for (std::size_t start = 0, end; start < text.size(); start = end + 2) {
            end = text.find("\r\n", start);
            if (end == std::string::npos) {
                end = text.size();
            }
            lines.push_back(text.substr(start, end - start));
        }
        return lines;
    }
    // The stat of what stands at a path in the game folder (its link itself for a link).
    struct stat StatOf(const std::string& path) const
    {
        struct stat info {};
        ::lstat(folder.Host(path).c_str(), &info);
        return info;
    }
    static int Save(const char* szPath, std::int32_t a)
    {
        SmallRecord record;
        record.a = a;
        return record.SaveFile(szPath);
    }
    static std::int32_t Saved(const char* szPath)
    {
        SmallRecord record;
        record.a = -1;
        return record.LoadFile(szPath) != 0 ? record.a : -1;
    }

    testsupport::GameFolder folder;
};

// A save replaces the file with the bits the user gave it, whatever the umask (a new file gets the
// usual ones); a save by root keeps the owner and the group of the user's file, so that the user
// can still read it.
TEST_F(UserFileSavesTest, ASavedFileKeepsItsBitsAndItsOwner)
{
    const mode_t umask = ::umask(022);
    const testsupport::ScopeExit restore([umask] { ::umask(umask); });
    ASSERT_EQ(Save("user_data\\New.dat", 1), 1);
    EXPECT_EQ(StatOf("user_data/New.dat").st_mode & 07777, 0644u);
    for (const mode_t bits : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        SCOPED_TRACE(bits);
        ASSERT_EQ(Save("user_data\\Small.dat", 1), 1);
        ASSERT_EQ(::chmod(folder.Host("user_data/Small.dat").c_str(), bits), 0);
        ASSERT_EQ(Save("user_data\\Small.dat", static_cast<std::int32_t>(bits)), 1);
        EXPECT_EQ(Saved("user_data\\Small.dat"), static_cast<std::int32_t>(bits));
        EXPECT_EQ(StatOf("user_data/Small.dat").st_mode & 07777, bits);
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    ASSERT_EQ(::chown(folder.Host("user_data/Small.dat").c_str(), 4242, 4243), 0);
    ASSERT_EQ(::chmod(folder.Host("user_data/Small.dat").c_str(), 0600), 0);
    ASSERT_EQ(Save("user_data\\Small.dat", 7), 1);
    EXPECT_EQ(Saved("user_data\\Small.dat"), 7);
    const struct stat info = StatOf("user_data/Small.dat");
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_gid, 4243u);
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_FALSE(folder.Exists("user_data/Small.dat.tmp"));
}

// A temporary file left by a save of the player's own user that never ended is replaced; one that
// another user left is neither used nor removed, and the save fails as one that cannot be written.
TEST_F(UserFileSavesTest, OnlyTheUsersOwnStaleTemporaryFileIsReplaced)
{
    ASSERT_EQ(Save("user_data\\Small.dat", 1), 1);
    folder.Write("user_data/Small.dat.tmp", "a killed save");
    ASSERT_EQ(Save("user_data\\Small.dat", 2), 1);
    EXPECT_EQ(Saved("user_data\\Small.dat"), 2);
    EXPECT_FALSE(folder.Exists("user_data/Small.dat.tmp"));
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can leave a file of another user";
    }
    folder.Write("user_data/Small.dat.tmp", "theirs");
    ASSERT_EQ(::chown(folder.Host("user_data/Small.dat.tmp").c_str(), 4242, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(Save("user_data\\Small.dat", 3), 0);
    EXPECT_EQ(Saved("user_data\\Small.dat"), 2);
    EXPECT_EQ(folder.Read("user_data/Small.dat.tmp"), "theirs");
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Save failed (its temporary file user_data\\Small.dat.tmp cannot be "
                                                   "made: File exists) : user_data\\Small.dat"});
}

// A user folder renamed away while a save writes, and a link or another folder put in its place:
// the save takes nothing there and fails, and its temporary file is removed from the folder it was
// made in.
TEST_F(UserFileSavesTest, AFolderSwappedDuringASaveTakesNothingAndKeepsNoTemporaryFile)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        bool bLink;
        const char* why;
    };
    const Case cases[] = {
        {"a link", true, "a folder on the way is a symbolic link inside the game folder, which is never followed"},
        {"another folder", false, "its folder was moved while it was written"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Remove("user_data");
        folder.Remove("moved");
        folder.Remove("elsewhere");
        fs::create_directories(folder.Host("user_data"));
        ASSERT_EQ(Save("user_data\\Small.dat", 1), 1);
        fs::create_directories(folder.Host("elsewhere"));
        ASSERT_TRUE(CreateReportLog("Report_Game.txt"));
        SmallRecord record;
        record.a = 2;
        FILE* fp = OpenDatSave("user_data\\Small.dat");
        ASSERT_NE(fp, nullptr);
        ASSERT_EQ(record.Save(fp), 1);
        fs::rename(folder.Host("user_data"), folder.Host("moved"));
        if (c.bLink) {
            fs::create_directory_symlink("elsewhere", folder.Host("user_data"));
        } else {
            fs::create_directories(folder.Host("user_data"));
        }
        EXPECT_EQ(CloseDat(fp), 0);
        EXPECT_EQ(Saved("moved\\Small.dat"), 1);
        EXPECT_FALSE(folder.Exists("moved/Small.dat.tmp"));
        EXPECT_TRUE(fs::is_empty(folder.Host("elsewhere")));
        EXPECT_TRUE(fs::is_empty(folder.Host("user_data")));
        EXPECT_EQ(LogLines(),
                  std::vector<std::string>{std::string("Save failed (") + c.why + ") : user_data\\Small.dat"});
    }
}

// A user folder on a read-only file system: the save fails and says why.
TEST_F(UserFileSavesTest, AReadOnlyFileSystemIsTheReason)
{
    ASSERT_EQ(Save("user_data\\Small.dat", 1), 1);
    const std::string said = testsupport::RunInChild([this] {
        const std::string why = testsupport::MountReadOnly(folder.Host("user_data").string());
        return why.empty() ? std::to_string(Save("user_data\\Small.dat", 2)) : "skip: " + why;
    });
    if (said.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << said;
    }
    EXPECT_EQ(said, "0");
    EXPECT_EQ(Saved("user_data\\Small.dat"), 1);
    EXPECT_EQ(LogLines(), std::vector<std::string>{"Save failed (Read-only file system) : user_data\\Small.dat"});
}

}  // namespace
