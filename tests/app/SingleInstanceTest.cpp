// The single-instance rule: one lock per user for every game, in the user's runtime folder; the
// running copy closing in order, refusing to, and the user declining.
#include "app/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/TextHelpers.h"
#include "platform/win/MessageBox.h"
#include "platform/win/RuntimeFolder.h"
#include "support/GameFolder.h"

namespace {

// A running copy: holds the lock and, asked to close, counts the request and (when it is one
// that closes) ends a little later on a thread of its own, as the close sequence would; it counts
// the keyboard handed back to it too.
class RunningCopy {
public:
    RunningCopy(const std::string& lockPath, bool closes) : m_closes(closes)
    {
        m_outcome = TakeSingleInstance(
            m_lock, lockPath, [this] { ++m_requests; }, kInstanceWaitMs, [this] { ++m_keyboardBacks; });
        m_closer = std::thread([this] {
            while (!m_done && !(m_closes && m_requests > 0)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (m_closes && m_requests > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));  // saving its files
                m_lock.Release();
            }
        });
    }
    ~RunningCopy()
    {
        m_done = true;
        m_closer.join();
        m_lock.Release();
    }
    InstanceOutcome Outcome() const { return m_outcome; }
    int Requests() const { return m_requests; }
    int KeyboardBacks() const { return m_keyboardBacks; }

private:
    InstanceLock m_lock;
    bool m_closes;
    InstanceOutcome m_outcome = InstanceOutcome::Failed;
    std::atomic<int> m_requests{0};
    std::atomic<int> m_keyboardBacks{0};
    std::atomic<bool> m_done{false};
    std::thread m_closer;
};

// The runtime folder as the environment names it, put back afterwards.
class RuntimeFolderSetting {
public:
    RuntimeFolderSetting()
    {
        const char* value = std::getenv("XDG_RUNTIME_DIR");
        m_bWasSet = value != nullptr;
        m_saved = m_bWasSet ? value : "";
    }
    ~RuntimeFolderSetting()
    {
        if (m_bWasSet) {
            setenv("XDG_RUNTIME_DIR", m_saved.c_str(), 1);
        } else {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
    RuntimeFolderSetting(const RuntimeFolderSetting&) = delete;
    RuntimeFolderSetting& operator=(const RuntimeFolderSetting&) = delete;
    void Set(const std::string& value) const { setenv("XDG_RUNTIME_DIR", value.c_str(), 1); }
    void Unset() const { unsetenv("XDG_RUNTIME_DIR"); }

private:
    bool m_bWasSet = false;
    std::string m_saved;
};

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearRecordedMessageBoxes();
        std::filesystem::create_directories(runtime);
        setting.Set(runtime.string());
    }
    void TearDown() override
    {
        ScriptMessageBoxAnswers({});
        ClearRecordedMessageBoxes();
    }

    MessageBoxRecording boxRecording;
    testsupport::GameFolder folder;
    const std::filesystem::path runtime = folder.Root() / "runtime";
    const std::string lockPath = (runtime / kInstanceLockName).string();
    RuntimeFolderSetting setting;
    const std::string question =
        Sjis("既に起動しています。\n実行中のプログラムを閉じて再起動しますか？\n\nRunning this program now. Restart?");
    const std::string failed = Sjis("プログラムの終了に失敗しました。");
    const std::string caption = Sjis("二重起動");
};

TEST_F(SingleInstanceTest, TheLockLivesInTheUsersRuntimeFolderOrAPrivateFolderOfTheirs)
{
    EXPECT_EQ(InstanceLockPath(), lockPath);
    // Without a usable setting: a folder of the user's own under /tmp, reachable by them alone.
    const std::string fallBack = "/tmp/quillborn4-" + std::to_string(getuid());
    for (const char* value : {static_cast<const char*>(nullptr), "", "relative/run"}) {
        SCOPED_TRACE(value == nullptr ? "unset" : value);
        if (value == nullptr) {
            setting.Unset();
        } else {
            setting.Set(value);
        }
        EXPECT_EQ(UserRuntimeFolder(), fallBack);
        EXPECT_EQ(InstanceLockPath(), fallBack + "/" + kInstanceLockName);
        struct stat st {};
        ASSERT_EQ(lstat(fallBack.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
        EXPECT_EQ(st.st_uid, getuid());
        EXPECT_EQ(st.st_mode & 0777, 0700u);
    }
}

TEST_F(SingleInstanceTest, TheFirstCopyRunsWithoutAskingAndLeavesTheGameFolderAlone)
{
    InstanceLock lock;
    EXPECT_EQ(TakeSingleInstance(lock, InstanceLockPath(), [] {}), InstanceOutcome::Run);
    EXPECT_TRUE(lock.Held());
    EXPECT_TRUE(std::filesystem::exists(lockPath));
    EXPECT_FALSE(folder.Exists("user_data"));
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(SingleInstanceTest, WithoutALockFileTheCopyRunsUnlocked)
{
    struct Case {
        const char* name;
        std::string path;
    };
    std::filesystem::create_directories(runtime / "taken");
    const Case cases[] = {
        {"no runtime folder", ""},
        {"a missing folder", (runtime / "gone" / kInstanceLockName).string()},
        {"a folder in its place", (runtime / "taken").string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InstanceLock lock;
        EXPECT_EQ(TakeSingleInstance(lock, c.path, [] {}), InstanceOutcome::Run);
        EXPECT_FALSE(lock.Held());
    }
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

// The box took the keyboard from the running copy: on No it is handed back, as after the running
// copy's own dialogs, and the running copy goes on.
TEST_F(SingleInstanceTest, ASecondCopyAsksAndOnNoEndsHandingTheRunningOneItsKeyboardBack)
{
    RunningCopy running(lockPath, true);
    ASSERT_EQ(running.Outcome(), InstanceOutcome::Run);
    ScriptMessageBoxAnswers({IDNO});
    InstanceLock second;
    EXPECT_EQ(TakeSingleInstance(second, lockPath, [] {}), InstanceOutcome::Declined);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(running.Requests(), 0);
    EXPECT_EQ(running.KeyboardBacks(), 1);
    const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, question);
    EXPECT_EQ(boxes[0].caption, caption);
    EXPECT_EQ(boxes[0].type & 0x0F, MB_YESNO);
    EXPECT_EQ(boxes[0].owner, nullptr);
}

TEST_F(SingleInstanceTest, OnYesTheRunningCopyIsAskedToCloseAndTheNewOneWaitsForIt)
{
    RunningCopy running(lockPath, true);
    ASSERT_EQ(running.Outcome(), InstanceOutcome::Run);
    InstanceLock second;
    EXPECT_EQ(TakeSingleInstance(second, lockPath, [] {}), InstanceOutcome::Run);  // Yes by default
    EXPECT_TRUE(second.Held());
    EXPECT_EQ(running.Requests(), 1);
    EXPECT_EQ(running.KeyboardBacks(), 0);
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);

    // The new copy is now the running one: a third copy meets it.
    ScriptMessageBoxAnswers({IDNO});
    InstanceLock third;
    EXPECT_EQ(TakeSingleInstance(third, lockPath, [] {}), InstanceOutcome::Declined);
}

TEST_F(SingleInstanceTest, ARunningCopyThatDoesNotEndIsNeverForcedAndTheNewOneGivesUp)
{
    RunningCopy running(lockPath, false);
    ASSERT_EQ(running.Outcome(), InstanceOutcome::Run);
    InstanceLock second;
    EXPECT_EQ(TakeSingleInstance(
                  second, lockPath, [] {}, 300),
              InstanceOutcome::Failed);
    EXPECT_FALSE(second.Held());
    EXPECT_EQ(running.Requests(), 1);
    const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, failed);
    EXPECT_EQ(boxes[1].caption, caption);
}

// Copies of two different games meet (one lock for every game of the kit); a copy with another
// runtime folder (another user's) and copies after the first has ended run freely.
TEST_F(SingleInstanceTest, CopiesOfAnyGameMeetAndOnlyAnotherUsersCopyRunsBeside)
{
    {
        RunningCopy running(InstanceLockPath(), true);
        ASSERT_EQ(running.Outcome(), InstanceOutcome::Run);
        {
            testsupport::GameFolder otherGame;  // now the current folder
            ScriptMessageBoxAnswers({IDNO});
            InstanceLock second;
            EXPECT_EQ(TakeSingleInstance(second, InstanceLockPath(), [] {}), InstanceOutcome::Declined);
            EXPECT_EQ(RecordedMessageBoxes().size(), 1u);
        }
        testsupport::GameFolder otherUser;
        setting.Set(otherUser.Root().string());
        InstanceLock beside;
        EXPECT_EQ(TakeSingleInstance(beside, InstanceLockPath(), [] {}), InstanceOutcome::Run);
        EXPECT_TRUE(beside.Held());
        EXPECT_EQ(running.Requests(), 0);
        setting.Set(runtime.string());
    }
    ClearRecordedMessageBoxes();
    InstanceLock after;
    EXPECT_EQ(TakeSingleInstance(after, InstanceLockPath(), [] {}), InstanceOutcome::Run);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

}  // namespace
