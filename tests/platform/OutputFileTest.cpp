#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <future>
#include <string>

#include "ScratchFolder.h"
#include "platform/win/OutputFile.h"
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

// What cannot take a file is refused with the host's reason, and nothing is made or removed.
TEST_F(OutputFileTest, NamesThatCannotTakeAFileAreRefusedWithTheReason)
{
    fs::create_directories("taken.json/inside");
    ScratchFolder::Write("plain.txt", "a file, not a folder");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", "socket.json");
    ASSERT_EQ(::bind(sock, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WriteThrough(c.name, "{}\n"), c.why);
        EXPECT_EQ(TypeAt(c.name), c.stays);
        EXPECT_FALSE(ScratchFolder::Exists(std::string(c.name) + ".tmp"));
    }
    ::close(sock);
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
    fs::create_directories("game");
    fs::current_path("game");
    EXPECT_EQ(WriteThrough(named, "{}\n"), "");
    EXPECT_EQ(TypeAt(named), fs::file_type::symlink);
    EXPECT_EQ(TypeAt(m_folder.Path() + "/null"), fs::file_type::character);
}

}  // namespace
