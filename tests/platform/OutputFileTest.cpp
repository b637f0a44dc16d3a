#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ScratchFolder.h"
#include "platform/win/Files.h"
#include "platform/win/GivenDescriptors.h"
#include "platform/win/OutputFile.h"
#include "support/ChildProcess.h"
#include "support/ScriptNodes.h"

namespace {

namespace fs = std::filesystem;

// Writes text through a HostOutputFile at name and commits it; the file's WhyNot on failure, ""
// on success.
std::string WriteThrough(const std::string& name, const std::string& text)
{
    HostOutputFile file(name);
    if (file.Stream() == nullptr) {
        return file.WhyNot();
    }
    if (std::fwrite(text.data(), 1, text.size(), file.Stream()) != text.size()) {
        file.Abandon(errno);
        return file.WhyNot();
    }
    return file.Commit() ? "" : file.WhyNot();
}

fs::file_type TypeAt(const std::string& name)
{
    std::error_code ignored;
    return fs::symlink_status(name, ignored).type();
}

class OutputFileTest : public ::testing::Test {
protected:
    // The test's files are in the scratch folder; the game folder is "game" in it, the current
    // folder, so that every name given as m_folder.Path() + "/..." is outside the game folder.
    void EnterGameFolder()
    {
        fs::create_directories("game");
        fs::current_path("game");
    }
    std::string Outside(const std::string& name) const { return m_folder.Path() + "/" + name; }

    ScratchFolder m_folder;
};

// Nothing, a file or a link at the name: a whole new regular file stands there afterwards, the
// temporary file gone, and what a link pointed at untouched.
TEST_F(OutputFileTest, ARegularFileOrALinkIsReplacedWhole)
{
    ScratchFolder::Write("old.json", "the old text, longer than the new one");
    ScratchFolder::Write("elsewhere.txt", "not ours");
    fs::create_symlink("elsewhere.txt", "linked.json");
    for (const char* name : {"new.json", "old.json", "linked.json"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(WriteThrough(name, "{}\n"), "");
        EXPECT_EQ(TypeAt(name), fs::file_type::regular);
        EXPECT_EQ(ScratchFolder::Read(name), "{}\n");
        EXPECT_FALSE(ScratchFolder::Exists(std::string(name) + ".tmp"));
    }
    EXPECT_EQ(ScratchFolder::Read("elsewhere.txt"), "not ours");
}

// A write that fails leaves the old file as it was and no temporary file.
TEST_F(OutputFileTest, AnAbandonedWriteKeepsTheOldFile)
{
    ScratchFolder::Write("state.json", "old");
    {
        HostOutputFile file("state.json");
        ASSERT_NE(file.Stream(), nullptr);
        std::fputs("half", file.Stream());
        file.Abandon(ENOSPC);
        EXPECT_EQ(file.WhyNot(), "No space left on device");
    }
    EXPECT_EQ(ScratchFolder::Read("state.json"), "old");
    EXPECT_FALSE(ScratchFolder::Exists("state.json.tmp"));
}

// What cannot take a file is refused with the host's reason, and nothing is made or removed. A
// name that ends with '/' names a folder, as the shell's `>` takes it: nothing there, a link or a
// file is never made, replaced or written for it.
TEST_F(OutputFileTest, NamesThatCannotTakeAFileAreRefusedWithTheReason)
{
    fs::create_directories("taken.json/inside");
    ScratchFolder::Write("plain.txt", "a file, not a folder");
    ASSERT_TRUE(testsupport::MakeSocketFile("socket.json"));
    ScratchFolder::Write("elsewhere.txt", "not ours");
    fs::create_symlink("elsewhere.txt", "linked.json");

    struct Case {
        const char* name;
        const char* why;
        fs::file_type stays;
    };
    const Case cases[] = {
        {"missing/state.json", "No such file or directory", fs::file_type::not_found},
        {"plain.txt/state.json", "Not a directory", fs::file_type::not_found},
        {"taken.json", "Is a directory", fs::file_type::directory},
        {"socket.json", "it is a socket, which cannot be written as a file", fs::file_type::socket},
        {"new.json/", "Is a directory", fs::file_type::not_found},
        {"taken.json/", "Is a directory", fs::file_type::directory},
        {"linked.json/", "Is a directory", fs::file_type::symlink},
        {"plain.txt/", "Not a directory", fs::file_type::regular},
        {"missing/new.json/", "No such file or directory", fs::file_type::not_found},
        // A last component "." or ".." names a folder too; where nothing stands, the kernel's
        // lookup of the name before it finds nothing.
        {"new.json/.", "No such file or directory", fs::file_type::not_found},
        {"taken.json/.", "Is a directory", fs::file_type::directory},
        {"plain.txt/.", "Not a directory", fs::file_type::regular},
        {"linked.json/.", "Is a directory", fs::file_type::symlink},
        {"taken.json/inside/..", "Is a directory", fs::file_type::directory},
        {"plain.txt/..", "Not a directory", fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteThrough(c.name, "{}\n"), c.why);
        std::string name = c.name;
        name.erase(name.find_last_not_of("/.") + 1);  // the name the last component stands after
        EXPECT_EQ(TypeAt(name), c.stays);
        EXPECT_FALSE(ScratchFolder::Exists(name + ".tmp"));
    }
    EXPECT_EQ(ScratchFolder::Read("plain.txt"), "a file, not a folder");
    EXPECT_EQ(ScratchFolder::Read("elsewhere.txt"), "not ours");
}

// A character device is written as it stands: it is neither replaced by a file nor removed, and
// what the device does with the write (a full disk for the one like /dev/full) is the answer.
TEST_F(OutputFileTest, ADeviceIsWrittenAsItStands)
{
    const std::string reason =
        testsupport::MakeMemoryDevice("null.json", 3) + testsupport::MakeMemoryDevice("full.json", 7);
    if (!reason.empty()) {
        GTEST_SKIP() << reason;
    }
    EXPECT_EQ(WriteThrough("null.json", "{}\n"), "");
    EXPECT_EQ(WriteThrough("full.json", "{}\n"), "No space left on device");
    for (const char* name : {"null.json", "full.json"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(TypeAt(name), fs::file_type::character);
        EXPECT_FALSE(ScratchFolder::Exists(std::string(name) + ".tmp"));
    }
}

// A FIFO with a reader gets everything, more than the pipe holds at once (so the writes wait for
// the reader as usual), and stays a FIFO.
TEST_F(OutputFileTest, AFifoWithAReaderGetsEverything)
{
    ASSERT_EQ(::mkfifo("state.json", 0600), 0);
    testsupport::FifoReader reader("state.json");
    ASSERT_TRUE(reader.IsOpen());
    const std::string text(300 * 1024, 'x');
    EXPECT_EQ(WriteThrough("state.json", text), "");
    EXPECT_EQ(reader.Text(), text);
    EXPECT_EQ(TypeAt("state.json"), fs::file_type::fifo);
    EXPECT_FALSE(ScratchFolder::Exists("state.json.tmp"));
}

// A FIFO that nobody reads is refused at once, not waited on, and stays a FIFO.
TEST_F(OutputFileTest, AFifoWithoutAReaderIsRefused)
{
    ASSERT_EQ(::mkfifo("state.json", 0600), 0);
    std::future<std::string> why = std::async(std::launch::async, [] { return WriteThrough("state.json", "{}\n"); });
    if (why.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "the open waits for a reader";
        const int unblock = ::open("state.json", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        why.wait();
        ::close(unblock);
        return;
    }
    EXPECT_EQ(why.get(), "no program reads the FIFO");
    EXPECT_EQ(TypeAt("state.json"), fs::file_type::fifo);
    EXPECT_FALSE(ScratchFolder::Exists("state.json.tmp"));
}

// A link the user named outside the game folder that leads to a device (as /dev/stdout does) is
// written through to the device; the link stays.
TEST_F(OutputFileTest, AUsersLinkToADeviceOutsideTheGameFolderIsWrittenThrough)
{
    const std::string reason = testsupport::MakeMemoryDevice("null", 3);
    if (!reason.empty()) {
        GTEST_SKIP() << reason;
    }
    fs::create_symlink(m_folder.Path() + "/null", "stdout");
    const std::string named = m_folder.Path() + "/stdout";
    EnterGameFolder();
    EXPECT_EQ(WriteThrough(named, "{}\n"), "");
    EXPECT_EQ(TypeAt(named), fs::file_type::symlink);
    EXPECT_EQ(TypeAt(m_folder.Path() + "/null"), fs::file_type::character);
}

// A link the user made outside the game folder to one of the player's own descriptors (as
// /dev/stdout is) is written to that descriptor, whatever it is: a file at the offset its opener
// left (appended to when opened for appending), a pipe, a socket. The link stays a link, and no
// file is made beside it.
TEST_F(OutputFileTest, AUsersLinkToAnOwnDescriptorIsWrittenToThatDescriptor)
{
    enum class Kind { kFileAtItsOffset, kFileForAppending, kPipe, kSocket };
    struct Case {
        const char* what;
        Kind kind;
        const char* form;  // the link's target, %d the descriptor
        bool bSecondLink;  // named through a link to the link
    };
    const Case cases[] = {
        {"a file at its offset, by /proc/self/fd", Kind::kFileAtItsOffset, "/proc/self/fd/%d", false},
        {"a file opened for appending, by /dev/fd", Kind::kFileForAppending, "/dev/fd/%d", false},
        {"a pipe, through a second link", Kind::kPipe, "/proc/self/fd/%d", true},
        {"a socket, by /proc/thread-self/fd", Kind::kSocket, "/proc/thread-self/fd/%d", false},
    };
    EnterGameFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int ends[2] = {-1, -1};  // [0] is read by the test, [1] named by the link
        const std::string file = Outside("captured.txt");
        if (c.kind == Kind::kFileAtItsOffset || c.kind == Kind::kFileForAppending) {
            ScratchFolder::Write(file, "before\n");
            const int append = c.kind == Kind::kFileForAppending ? O_APPEND : 0;
            ends[1] = ::open(file.c_str(), O_WRONLY | O_CLOEXEC | append);
            ASSERT_GE(ends[1], 0);
            ASSERT_EQ(::lseek(ends[1], 4, SEEK_SET), 4);  // appending writes at the end all the same
        } else if (c.kind == Kind::kPipe) {
            ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
        } else {
            ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends), 0);
        }
        char target[64];
        std::snprintf(target, sizeof target, c.form, ends[1]);
        fs::remove(Outside("out"));
        fs::remove(Outside("second"));
        fs::create_symlink(target, Outside("out"));
        if (c.bSecondLink) {
            fs::create_symlink("out", Outside("second"));
        }
        const std::string named = Outside(c.bSecondLink ? "second" : "out");
        NoteGivenDescriptors();  // as if the player had been started with it
        EXPECT_EQ(WriteThrough(named, "{}\n"), "");
        ::close(ends[1]);
        if (ends[0] >= 0) {
            EXPECT_EQ(testsupport::ReadToTheEnd(ends[0]), "{}\n");
        } else {
            EXPECT_EQ(ScratchFolder::Read(file), c.kind == Kind::kFileForAppending ? "before\n{}\n" : "befo{}\n");
        }
        EXPECT_EQ(TypeAt(Outside("out")), fs::file_type::symlink);
        EXPECT_EQ(TypeAt(named), fs::file_type::symlink);
        EXPECT_FALSE(ScratchFolder::Exists(named + ".tmp"));
    }
}

// Any other link the user made outside the game folder leads to what it names, which is written as
// if it were named there: a file or nothing is replaced or made there (the link stays), a folder,
// a socket or a block device is refused with where the link leads, and a way into the game folder
// does not pass a link there.
TEST_F(OutputFileTest, AUsersOtherLinkLeadsToWhatItNames)
{
    ScratchFolder::Write("file.json", "the old text");
    fs::create_directories("folder");
    ASSERT_TRUE(testsupport::MakeSocketFile("socket"));
    const bool bBlockDevice = ::mknod("block", S_IFBLK | 0600, makedev(7, 0)) == 0;
    fs::create_directories("elsewhere");
    fs::create_directories("game");
    fs::create_directory_symlink("../elsewhere", "game/linked");
    struct Case {
        const char* link;
        const char* target;   // relative to the scratch folder
        const char* why;      // after "it leads to <target>: "; "" for written
        fs::file_type after;  // at the target
    };
    const Case cases[] = {
        {"to-file", "file.json", "", fs::file_type::regular},
        {"to-nothing", "made.json", "", fs::file_type::regular},
        {"to-folder", "folder", "Is a directory", fs::file_type::directory},
        {"to-socket", "socket", "it is a socket, which cannot be written as a file", fs::file_type::socket},
        {"to-block", "block", "it is a block device, which is never written", fs::file_type::block},
    };
    EnterGameFolder();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        if (std::string(c.target) == "block" && !bBlockDevice) {
            continue;  // not allowed to make a device node here
        }
        fs::create_symlink(Outside(c.target), Outside(c.link));
        const std::string why = *c.why != 0 ? "it leads to " + Outside(c.target) + ": " + c.why : "";
        EXPECT_EQ(WriteThrough(Outside(c.link), "{}\n"), why);
        EXPECT_EQ(TypeAt(Outside(c.link)), fs::file_type::symlink);
        EXPECT_EQ(TypeAt(Outside(c.target)), c.after);
        if (*c.why == 0) {
            EXPECT_EQ(ScratchFolder::Read(Outside(c.target)), "{}\n");
        }
        EXPECT_FALSE(ScratchFolder::Exists(Outside(c.link) + ".tmp"));
        EXPECT_FALSE(ScratchFolder::Exists(Outside(c.target) + ".tmp"));
    }
    fs::create_symlink("game/linked/state.json", Outside("into-game"));
    EXPECT_EQ(WriteThrough(Outside("into-game"), "{}\n"),
              "a folder on the way is a symbolic link inside the game folder, which is never followed");
    EXPECT_FALSE(ScratchFolder::Exists(Outside("elsewhere/state.json")));
    if (!bBlockDevice) {
        GTEST_SKIP() << "a block device node cannot be made here";
    }
}

// A refusal names what is really in the way: a link on the way inside the game folder (however the
// name reaches it), a folder at the temporary file's name.
TEST_F(OutputFileTest, ARefusalNamesWhatIsInTheWay)
{
    fs::create_directories("elsewhere");
    EnterGameFolder();
    fs::create_directory_symlink("../elsewhere", "linked");
    fs::create_directories("s2.json.tmp");
    const std::string linkOnTheWay =
        "a folder on the way is a symbolic link inside the game folder, which is never followed";
    struct Case {
        std::string name;
        std::string why;
    };
    const Case cases[] = {
        {"linked/state.json", linkOnTheWay},
        {"../game/linked/state.json", linkOnTheWay},
        {m_folder.Path() + "/game/linked/state.json", linkOnTheWay},
        {"s2.json", "its temporary file s2.json.tmp cannot be made: Is a directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteThrough(c.name, "{}\n"), c.why);
    }
    EXPECT_FALSE(ScratchFolder::Exists(Outside("elsewhere/state.json")));
    EXPECT_FALSE(ScratchFolder::Exists("s2.json"));
    EXPECT_EQ(TypeAt("s2.json.tmp"), fs::file_type::directory);
}

}  // namespace

namespace {

// Sets the owner of a link itself (not of what it names); false when this user may not.
bool OwnLink(const std::string& link, uid_t owner)
{
    return ::lchown(link.c_str(), owner, static_cast<gid_t>(-1)) == 0;
}

// The permission bits of what stands at name.
mode_t BitsOf(const std::string& name)
{
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace

// Where fs.protected_symlinks is on, the kernel follows a link in a sticky folder that everyone
// may write only for the link's owner, or when the folder's owner owns the link too; the player
// applies the same rule itself, whatever the system's setting, so that a link another user left
// in /tmp never turns a write (as root above all) against a file of theirs choosing.
TEST_F(OutputFileTest, AnotherUsersLinkInAStickyFolderIsNeverFollowed)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a link to another user";
    }
    constexpr uid_t kFolderOwner = 4243;
    constexpr uid_t kStranger = 4242;
    ScratchFolder::Write("rootonly/precious.conf", "precious");
    ASSERT_EQ(::chmod("rootonly/precious.conf", 0600), 0);
    fs::create_directories("sticky");
    ASSERT_EQ(::chmod("sticky", 01777), 0);
    ASSERT_EQ(::chown("sticky", kFolderOwner, static_cast<gid_t>(-1)), 0);
    fs::create_symlink(Outside("rootonly/precious.conf"), "sticky/state.json");
    EnterGameFolder();
    const std::string link = Outside("sticky/state.json");

    ASSERT_TRUE(OwnLink(link, kStranger));
    EXPECT_EQ(WriteThrough(link, "{}\n"), "it is another user's link in a sticky folder, which is never followed");
    FILE* read = FOpen(("Z:" + link).c_str(), "rb");  // nor read through
    EXPECT_EQ(read, nullptr);
    if (read != nullptr) {
        std::fclose(read);
    }
    EXPECT_EQ(ScratchFolder::Read(Outside("rootonly/precious.conf")), "precious");
    EXPECT_EQ(BitsOf(Outside("rootonly/precious.conf")), 0600u);
    EXPECT_FALSE(ScratchFolder::Exists(Outside("rootonly/precious.conf.tmp")));

    // The same link owned by the folder's owner is followed, and the file it names keeps its bits.
    ASSERT_TRUE(OwnLink(link, kFolderOwner));
    EXPECT_EQ(WriteThrough(link, "{}\n"), "");
    EXPECT_EQ(ScratchFolder::Read(Outside("rootonly/precious.conf")), "{}\n");
    EXPECT_EQ(BitsOf(Outside("rootonly/precious.conf")), 0600u);
    EXPECT_EQ(TypeAt(link), fs::file_type::symlink);
}

// A regular file replaced keeps its permission bits, whatever the umask; a temporary file another
// user left beside it is neither used nor removed.
TEST_F(OutputFileTest, AReplacedFileKeepsItsBitsAndAnotherUsersTemporaryFileStays)
{
    const mode_t umask = ::umask(022);
    for (const mode_t bits : {mode_t{0600}, mode_t{0666}, mode_t{0640}}) {
        SCOPED_TRACE(bits);
        ScratchFolder::Write("state.json", "old");
        ASSERT_EQ(::chmod("state.json", bits), 0);
        EXPECT_EQ(WriteThrough("state.json", "{}\n"), "");
        EXPECT_EQ(ScratchFolder::Read("state.json"), "{}\n");
        EXPECT_EQ(BitsOf("state.json"), bits);
    }
    ::umask(umask);
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can leave a file of another user";
    }
    ScratchFolder::Write("state.json.tmp", "theirs");
    ASSERT_EQ(::chown("state.json.tmp", 4242, static_cast<gid_t>(-1)), 0);
    EXPECT_EQ(WriteThrough("state.json", "new"), "its temporary file state.json.tmp cannot be made: File exists");
    EXPECT_EQ(ScratchFolder::Read("state.json.tmp"), "theirs");
    EXPECT_EQ(ScratchFolder::Read("state.json"), "{}\n");
}

namespace {

// The owner and the group of what stands at name.
std::pair<uid_t, gid_t> OwnerOf(const std::string& name)
{
    struct stat info {};
    return ::lstat(name.c_str(), &info) == 0 ? std::make_pair(info.st_uid, info.st_gid) : std::make_pair(~0u, ~0u);
}

}  // namespace

// A file replaced keeps its owner and group where the player may give them (a run as root); a user
// who may not give a file away replaces it as a file of their own (owner and group as a new file
// gets them), their own file and another user's in a folder they share alike.
TEST_F(OutputFileTest, AReplacedFileKeepsItsOwnerWhereThePlayerMayGiveIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user, or take another user's identity";
    }
    constexpr uid_t kUser = 4242;
    constexpr uid_t kOther = 4243;
    constexpr gid_t kGroup = 4244;  // not one of kUser's groups
    ScratchFolder::Write("state.json", "old");
    ASSERT_EQ(::chmod("state.json", 0640), 0);
    ASSERT_EQ(::chown("state.json", kUser, kGroup), 0);
    EXPECT_EQ(WriteThrough("state.json", "{}\n"), "");
    EXPECT_EQ(OwnerOf("state.json"), std::make_pair(kUser, kGroup));
    EXPECT_EQ(BitsOf("state.json"), 0640u);

    struct Case {
        uid_t owner;
        const char* why;
        std::pair<uid_t, gid_t> after;
    };
    const Case cases[] = {
        {kUser, "", {kUser, kUser}},
        {kOther, "", {kUser, kUser}},
    };
    ASSERT_EQ(::chmod(m_folder.Path().c_str(), 0777), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        ScratchFolder::Write("state.json", "old");
        ASSERT_EQ(::chown("state.json", c.owner, kGroup), 0);
        const std::string said = testsupport::RunInChild([] {
            const gid_t group = kUser;
            if (::setgroups(1, &group) != 0 || ::setresgid(kUser, kUser, kUser) != 0 ||
                ::setresuid(kUser, kUser, kUser) != 0) {
                return std::string("no identity of the user's");
            }
            return WriteThrough("state.json", "{}\n");
        });
        EXPECT_EQ(said, c.why);
        EXPECT_EQ(OwnerOf("state.json"), c.after);
        EXPECT_EQ(ScratchFolder::Read("state.json"), *c.why == 0 ? "{}\n" : "old");
        EXPECT_FALSE(ScratchFolder::Exists("state.json.tmp"));
    }
}

// A folder on a read-only file system refuses a file there with that reason, for a new name and
// for a file to replace alike.
TEST_F(OutputFileTest, AReadOnlyFileSystemIsTheReason)
{
    ScratchFolder::Write("ro/state.json", "old");
    const std::string said = testsupport::RunInChild([this] {
        const std::string why = testsupport::MountReadOnly(m_folder.Path() + "/ro");
        return why.empty() ? WriteThrough("ro/state.json", "{}\n") + "|" + WriteThrough("ro/new.json", "{}\n")
                           : "skip: " + why;
    });
    if (said.rfind("skip: ", 0) == 0) {
        GTEST_SKIP() << said;
    }
    EXPECT_EQ(said, "Read-only file system|Read-only file system");
    EXPECT_EQ(ScratchFolder::Read("ro/state.json"), "old");
}

// A name below one of the player's own descriptors (/proc/self/fd/3/state.json) is never followed,
// and the reason says what stands in the way; a descriptor the player was given is the user's
// whatever its number, also far above the numbers a start usually gives.
TEST_F(OutputFileTest, DescriptorsOfAnyNumberAndPathsBelowThemSayTheTrueReason)
{
    EnterGameFolder();
    ScratchFolder::Write(Outside("file"), "");
    const int file = ::open(Outside("file").c_str(), O_WRONLY | O_CLOEXEC);
    const int folder = ::open(m_folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    ASSERT_GE(folder, 0);
    // A descriptor numbered as the shell's `5000> file` numbers it, where the limit allows one.
    struct rlimit limit {};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    const struct rlimit raised = {std::max<rlim_t>(limit.rlim_cur, std::min<rlim_t>(limit.rlim_max, 5001)),
                                  limit.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &raised), 0);
    const int high = ::fcntl(file, F_DUPFD_CLOEXEC, 5000);
    NoteGivenDescriptors();
    const int afterNote = ::dup(folder);
    struct Case {
        std::string name;
        std::string why;
    };
    const std::string n = std::to_string(folder);
    std::vector<Case> cases = {
        {"/proc/self/fd/" + n + "/state.json",
         "descriptor " + n + " is a folder, and a path below a descriptor is never followed"},
        {"/dev/fd/" + std::to_string(file) + "/state.json", "Not a directory"},
        {"/dev/fd/" + std::to_string(afterNote) + "/state.json",
         "descriptor " + std::to_string(afterNote) + " was not given to the player"},
    };
    if (high >= 0) {
        cases.push_back({"/dev/fd/" + std::to_string(high), ""});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteThrough(c.name, "{}\n"), c.why);
    }
    EXPECT_FALSE(ScratchFolder::Exists(Outside("state.json")));
    for (const int fd : {file, folder, high, afterNote}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    ::setrlimit(RLIMIT_NOFILE, &limit);
    NoteGivenDescriptors();
    if (high < 0) {
        GTEST_SKIP() << "descriptor 5000 is above this process's limit";
    }
    EXPECT_EQ(ScratchFolder::Read(Outside("file")), "{}\n");
}

// /proc/self/fd/N and /dev/fd/N are the user's only for a descriptor the player was started with:
// another number is one of the player's own files. A descriptor that cannot be written says what
// it is; another process's pipe is written as the kernel's own open of the link reaches it.
TEST_F(OutputFileTest, OwnDescriptorsAreTheUsersOnlyWhenGivenAndSayWhatTheyAre)
{
    EnterGameFolder();
    ScratchFolder::Write(Outside("lock"), "1234\n");
    const int readOnly = ::open(Outside("lock").c_str(), O_RDONLY | O_CLOEXEC);
    const int onlyPath = ::open(Outside("lock").c_str(), O_PATH | O_CLOEXEC);
    const int folder = ::open(m_folder.Path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    NoteGivenDescriptors();
    // Opened after the start, as the player's own lock file is: never the user's.
    const int afterNote = ::open(Outside("lock").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(afterNote, 0);
    struct Case {
        int descriptor;
        const char* form;
        std::string why;
    };
    const std::string n = std::to_string(afterNote);
    const Case cases[] = {
        {afterNote, "/proc/self/fd/%d", "descriptor " + n + " was not given to the player"},
        {afterNote, "/dev/fd/%d", "descriptor " + n + " was not given to the player"},
        {readOnly, "/proc/self/fd/%d", "descriptor " + std::to_string(readOnly) + " is open only for reading"},
        {onlyPath, "/dev/fd/%d",
         "descriptor " + std::to_string(onlyPath) + " is open only to name a file (O_PATH), not to write it"},
        {folder, "/proc/self/fd/%d", "descriptor " + std::to_string(folder) + " is a folder"},
    };
    // A thread's own folder names the process's descriptors too.
    std::promise<pid_t> threadId;
    std::promise<void> done;
    std::thread thread([&threadId, finished = done.get_future()] {
        threadId.set_value(static_cast<pid_t>(::syscall(SYS_gettid)));
        finished.wait();
    });
    const std::string byThread = "/proc/" + std::to_string(threadId.get_future().get()) + "/fd/%d";
    for (const Case& c : cases) {
        char target[64];
        std::snprintf(target, sizeof target, c.form, c.descriptor);
        SCOPED_TRACE(target);
        fs::remove(Outside("out"));
        fs::create_symlink(target, Outside("out"));
        EXPECT_EQ(WriteThrough(Outside("out"), "{}\n"), c.why);
        EXPECT_EQ(WriteThrough(target, "{}\n"), c.why);
        std::snprintf(target, sizeof target, byThread.c_str(), c.descriptor);
        EXPECT_EQ(WriteThrough(target, "{}\n"), c.why) << target;
    }
    done.set_value();
    thread.join();
    EXPECT_EQ(ScratchFolder::Read(Outside("lock")), "1234\n");
    for (const int fd : {readOnly, onlyPath, folder, afterNote}) {
        ::close(fd);
    }

    // A standard stream the player was started without is the /dev/null it opened in its place:
    // what a script would read from it or write to it is not the user's.
    NoteGivenDescriptors(0b111);
    const std::pair<const char*, const char*> streams[] = {
        {"/dev/stdin", "standard input was closed when the player started"},
        {"/dev/stdout", "standard output was closed when the player started"},
        {"/proc/self/fd/2", "standard error was closed when the player started"},
    };
    for (const auto& [name, why] : streams) {
        SCOPED_TRACE(name);
        fs::remove(Outside("out"));
        fs::create_symlink(name, Outside("out"));
        EXPECT_EQ(WriteThrough(Outside("out"), "{}\n"), why);
        EXPECT_EQ(WriteThrough(name, "{}\n"), why);
    }
    NoteGivenDescriptors();

    // Another process's standard output, a pipe this test reads.
    int ends[2] = {-1, -1};
    int ready[2] = {-1, -1};  // the child says when its standard output is the pipe
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(ready, O_CLOEXEC), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(ends[1], 1);
        static_cast<void>(::write(ready[1], "!", 1));
        ::pause();
        ::_exit(0);
    }
    ::close(ends[1]);
    ::close(ready[1]);
    char said = 0;
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    const std::string other = "/proc/" + std::to_string(child) + "/fd/1";
    fs::remove(Outside("out"));
    fs::create_symlink(other, Outside("out"));
    EXPECT_EQ(WriteThrough(Outside("out"), "{}\n"), "");
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(testsupport::ReadToTheEnd(ends[0]), "{}\n");
    ::close(ends[0]);
    EXPECT_EQ(TypeAt(Outside("out")), fs::file_type::symlink);
}
