// The key configuration file: read as untrusted input.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/ReportLog.h"
#include "input/KeyConfig.h"
#include "platform/win/Files.h"
#include "support/GameFolder.h"
#include "support/NameSwapper.h"
#include "support/ScopeExit.h"

namespace {

// The 108-byte image written field by field, little-endian.
std::string Image(int nKeyNum, int nJoyNum, int bUse, int firstDevice = 0)
{
    // Each of the 12 entries takes 8 bytes (a 4-byte device, a 2-byte code, 2 bytes of padding),
    // so entries fill bytes 0 to 95 and the three counts sit at 96, 100 and 104, for 108 bytes in
    // all.
    std::string bytes;
    // Writes the lowest byte first, so 10 becomes 0A 00 00 00.
    auto put32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        }
    };
    for (int i = 0; i < 12; ++i) {
        // Only entry 0 takes firstDevice, so a case can put a bad device there while every other
        // entry stays valid; -1 is written as FF FF FF FF.
        put32(static_cast<std::uint32_t>(i == 0 ? firstDevice : i % 9));
        const std::uint16_t code = static_cast<std::uint16_t>(0x100 * (i + 1) + i);
        bytes.push_back(static_cast<char>(code & 0xFF));
        // Entry 11, for example, gets the code 0x100 * 12 + 11 = 0x0C0B, written as 0B then 0C.
        bytes.push_back(static_cast<char>(code >> 8));
        bytes.append("\xAA\xAA", 2);  // padding
    }
    put32(static_cast<std::uint32_t>(nKeyNum));
    put32(static_cast<std::uint32_t>(nJoyNum));
    put32(static_cast<std::uint32_t>(bUse));
    return bytes;
}

class KeyConfigFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The random seed and the case's name give each case its own file, so no case reads a file
        // left by another.
        m_path = std::filesystem::temp_directory_path() /
                 ("qb_keyconfig_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".dat");
    }
    void TearDown() override { std::filesystem::remove(m_path); }
    std::string Write(const std::string& bytes)
    {
        // The temporary stream is flushed and closed at the end of this statement, before
        // LoadKeyConfig opens the file.
        std::ofstream(m_path, std::ios::binary) << bytes;
        return GamePath(m_path.string());
    }
    std::filesystem::path m_path;
};

void ExpectDefaults(const KEYCONFIG& c)
{
    const int codes[12] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(c.entries[i].nDevice, 8) << i;
        EXPECT_EQ(c.entries[i].wCode, codes[i]) << i;
    }
    EXPECT_EQ(c.nKeyNum, 12);
    EXPECT_EQ(c.nJoyNum, 1);
    EXPECT_EQ(c.bUseKeyConfig, 0);
}

TEST_F(KeyConfigFile, ValidAndOversizedFilesLoadTheirFirst108Bytes)
{
    // The second pass puts 50 more bytes after the 108, and the expectations stay the same, so
    // bytes past 108 are not read.
    for (const std::string& extra : {std::string(), std::string(50, '\x7F')}) {
        KEYCONFIG c;
        ASSERT_EQ(LoadKeyConfig(Write(Image(10, 8, 1) + extra).c_str(), c), 1);
        EXPECT_EQ(c.entries[0].nDevice, 0);
        EXPECT_EQ(c.entries[0].wCode, 0x100);
        EXPECT_EQ(c.entries[11].nDevice, 11 % 9);
        EXPECT_EQ(c.entries[11].wCode, 0x100 * 12 + 11);
        EXPECT_EQ(c.nKeyNum, 10);
        EXPECT_EQ(c.nJoyNum, 8);
        EXPECT_EQ(c.bUseKeyConfig, 1);
    }
}

TEST_F(KeyConfigFile, DamagedFilesAreTakenAsFarAsTheyGo)
{
    // Defaults before the read: arrow keys and Z X C V A S D F, 12 entries, 1 joystick, fixed
    // layout. Image gives entry i the device i % 9 (entry 0: firstDevice) and the code
    // 0x100 (i + 1) + i.
    struct Case {
        const char* what;
        std::string bytes;
        int takenEntries;   // entries 0 .. takenEntries - 1 come from the file
        bool firstRefused;  // entry 0 keeps its default
        int keyNum, joyNum, use;
    };
    // The counts 12 and 1 equal the defaults, so for these two counts only the last one, bUse,
    // shows whether it came from the file.
    const std::string good = Image(12, 1, 1);
    // Entry 6 starts at byte 48, so 50 bytes end inside its device and only entries 0 to 5 are
    // taken; 107 bytes end inside the bUse count at 104, so use stays 0.
    const Case cases[] = {
        {"empty", "", 0, false, 12, 1, 0},
        {"short by one byte: the last count is left", good.substr(0, 107), 12, false, 12, 1, 0},
        {"ends inside entry 6", good.substr(0, 50), 6, false, 12, 1, 0},
        {"device 9 refuses that entry alone", Image(12, 1, 1, 9), 12, true, 12, 1, 1},
        {"a negative device likewise", Image(12, 1, 1, -1), 12, true, 12, 1, 1},
        {"sixteen joysticks are kept", Image(12, 16, 1), 12, false, 12, 16, 1},
        {"counts beyond the entries are kept", Image(13, 0, 1), 12, false, 13, 0, 1},
        {"negative counts are kept", Image(-1, -2, 1), 12, false, -1, -2, 1},
    };
    const int defaults[12] = {37, 39, 38, 40, 90, 88, 67, 86, 65, 83, 68, 70};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KEYCONFIG config;
        // The defaults are set first, so anything the file does not supply is still visible as a
        // default afterwards.
        SetDefaultKeyConfig(config);
        EXPECT_EQ(LoadKeyConfig(Write(c.bytes).c_str(), config), 1);
        for (int i = 0; i < 12; ++i) {
            // An entry comes from the file when the bytes reached it, except entry 0 when its
            // device was refused.
            const bool fromFile = i < c.takenEntries && !(i == 0 && c.firstRefused);
            EXPECT_EQ(config.entries[i].nDevice, fromFile ? i % 9 : 8) << i;
            EXPECT_EQ(config.entries[i].wCode, fromFile ? 0x100 * (i + 1) + i : defaults[i]) << i;
        }
        EXPECT_EQ(config.nKeyNum, c.keyNum);
        EXPECT_EQ(config.nJoyNum, c.joyNum);
        EXPECT_EQ(config.bUseKeyConfig, c.use);
    }
}

TEST_F(KeyConfigFile, MissingFileReturnsZeroAndLeavesTheRecord)
{
    KEYCONFIG c;
    c.nKeyNum = 7;
    // A file that does not exist gives 0 and leaves the record untouched, so nKeyNum keeps the 7
    // set above.
    EXPECT_EQ(LoadKeyConfig(GamePath((m_path.string() + ".missing")).c_str(), c), 0);
    EXPECT_EQ(c.nKeyNum, 7);
    SetDefaultKeyConfig(c);
    ExpectDefaults(c);
}

// Something in the configuration's place that cannot be read is logged as any user file that
// cannot be read, the defaults stay, a FIFO holds up nothing, and the thing is left where it is
// (the player never writes this file).
TEST(KeyConfigUnreadable, WhatCannotBeReadIsLoggedAndLeft)
{
    namespace fs = std::filesystem;
    testsupport::GameFolder folder;
    ASSERT_EQ(CreateReportLog(GamePath(folder.Host("Report_Game.txt").string()).c_str()), 1);
    // Locals are destroyed in reverse order, and closeLog is declared after folder, so the log is
    // closed before the folder is removed.
    const testsupport::ScopeExit closeLog([] { CloseReportLog(); });  // before its folder goes
    const fs::path place = folder.Host("user_data/KeyConfig.dat");
    fs::create_directories(place.parent_path());
    struct Case {
        const char* what;
        fs::file_type type;
    };
    for (const Case& c : {Case{"a FIFO", fs::file_type::fifo}, Case{"a folder", fs::file_type::directory}}) {
        SCOPED_TRACE(c.what);
        // Removes whatever the previous pass left in that place before a new FIFO or folder is
        // made.
        fs::remove_all(place);
        if (c.type == fs::file_type::fifo) {
            ASSERT_EQ(::mkfifo(place.c_str(), 0644), 0);
        } else {
            fs::create_directory(place);
        }
        // The log's size before the load, so that substr(logged) holds only the line this load
        // writes.
        const std::size_t logged = folder.Read("Report_Game.txt").size();
        KEYCONFIG config;
        SetDefaultKeyConfig(config);
        EXPECT_EQ(LoadKeyConfig("user_data\\KeyConfig.dat", config), 0);
        ExpectDefaults(config);
        EXPECT_EQ(folder.Read("Report_Game.txt").substr(logged), "User file damaged : user_data\\KeyConfig.dat\r\n");
        // symlink_status does not follow links, so this checks that the FIFO or folder itself is
        // still in place.
        EXPECT_EQ(fs::symlink_status(place).type(), c.type);
    }
}

// The configuration in the game folder's user_data, while another program turns its name into a
// link to its own file and back: the link is never followed, however it is timed.
TEST(KeyConfigLinks, ALinkSwappedInWhileReadingIsNotFollowed)
{
    testsupport::GameFolder outside;
    outside.Write("KeyConfig.dat", Image(3, 1, 1));
    testsupport::GameFolder folder;
    const std::string ours = Image(12, 1, 1);
    folder.Write("user_data\\KeyConfig.dat", ours);
    int read = 0;
    int refused = 0;
    int followed = 0;
    {
        const testsupport::NameSwapper swapper(folder.Host("user_data/KeyConfig.dat"), ours,
                                               outside.Host("KeyConfig.dat"));
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // At least 3000 tries, and more until both a read and a refusal have been seen, but never
        // past 10 seconds.
        for (int i = 0; (i < 3000 || read == 0 || refused == 0) && std::chrono::steady_clock::now() < end; ++i) {
            KEYCONFIG config;
            SetDefaultKeyConfig(config);
            // nKeyNum is zeroed, so 12 afterwards means our file was read and 3 means the linked
            // file was read.
            config.nKeyNum = 0;
            const int opened = LoadKeyConfig("user_data\\KeyConfig.dat", config);
            read += opened == 1 && config.nKeyNum == 12 ? 1 : 0;
            refused += opened == 0 ? 1 : 0;
            followed += config.nKeyNum == 3 ? 1 : 0;
        }
    }
    // A single load of the linked file would have set nKeyNum to 3 and been counted here.
    EXPECT_EQ(followed, 0);
    // Both outcomes must have happened, which shows the swapper's timing reached the load in both
    // states.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
