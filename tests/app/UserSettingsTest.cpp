// The three user settings files: their defaults, byte layouts and what is made of the values a
// file holds.
#include <gtest/gtest.h>

#include <string>

#include "app/cBootData.h"
#include "app/cWindowData.h"
#include "core/TextHelpers.h"
#include "platform/win/Messages.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WorkArea.h"
#include "scenes/cOptionData.h"
#include "support/ByteWriter.h"
#include "support/RecordFileTest.h"

namespace {

using testsupport::ByteWriter;

class UserSettingsTest : public testsupport::RecordFileTest {
protected:
    // Each test starts from the current data version, whatever an earlier test left in
    // nDataVersion.
    void SetUp() override { nDataVersion = kCurrentDataVersion; }
    // Resets the work area and the system facts that the window test sets for each case, so that
    // later tests see neither.
    void TearDown() override
    {
        // An empty rectangle, as the window cases with {} use, leaves the desktop size from
        // SystemFacts as the bounds of the window's corner.
        SetWorkArea(RECT{});
        ResetSystemFacts();
    }

    // folder.Read returns a file's bytes as a string, so the expected bytes are compared in that
    // form.
    static std::string Bytes(const ByteWriter& w) { return std::string(w.Data().begin(), w.Data().end()); }
};

// With no file, LoadFile gives 0 and leaves every field at its constructor's value, such as volume
// 7 and the name "aaa".
TEST_F(UserSettingsTest, AFirstRunWithoutFilesKeepsTheDefaults)
{
    cBootData boot;
    cWindowData window;
    cOptionData option;
    EXPECT_EQ(boot.LoadFile("user_data\\Boot.dat"), 0);
    EXPECT_EQ(window.LoadFile("user_data\\Window.dat"), 0);
    EXPECT_EQ(option.LoadFile("user_data\\Option.dat"), 0);
    EXPECT_EQ(boot.nDrawMode, 1);
    EXPECT_EQ(boot.bNoDialog, 0);
    EXPECT_EQ(window.x, 0);
    EXPECT_EQ(window.bMaximized, 0);
    EXPECT_EQ(option.nPaletteSet, 0);
    EXPECT_EQ(option.bMusic, 1);
    EXPECT_EQ(option.nSoundVolume, 7);
    EXPECT_EQ(option.nRankingMode, 0);
    EXPECT_EQ(option.strRankingName, "aaa");
}

TEST_F(UserSettingsTest, FilesAreWrittenInTheirLayoutThroughATemporaryFile)
{
    // An existing Option.dat is there to be replaced; after the save, no ".tmp" file may remain
    // beside it.
    folder.Write("user_data\\Option.dat", "old");
    cBootData boot;
    boot.nDrawMode = 0;
    boot.bNoDialog = 1;
    cWindowData window;
    window.x = 10;
    window.y = 20;
    window.nWidth = 640;
    window.nHeight = 480;
    window.bMaximized = 1;
    cOptionData option;
    option.nPaletteSet = 5;
    option.bMusic = 0;
    option.nSoundVolume = 3;
    option.nRankingMode = 2;
    option.strRankingName = "ab";
    ASSERT_EQ(boot.SaveFile("user_data\\Boot.dat"), 1);
    ASSERT_EQ(window.SaveFile("user_data\\Window.dat"), 1);
    ASSERT_EQ(option.SaveFile("user_data\\Option.dat"), 1);

    // Each file holds the data version 720, the count of 32-bit values and the values in field
    // order, then the count of strings and the strings; Boot.dat and Window.dat hold no strings,
    // hence their final 0.
    EXPECT_EQ(folder.Read("user_data\\Boot.dat"), Bytes(ByteWriter().I32(720).I32(2).I32(0).I32(1).I32(0)));
    EXPECT_EQ(folder.Read("user_data\\Window.dat"),
              Bytes(ByteWriter().I32(720).I32(5).I32(10).I32(20).I32(640).I32(480).I32(1).I32(0)));
    // A two-character name: its length with the NUL (3), the two bytes and the NUL.
    EXPECT_EQ(folder.Read("user_data\\Option.dat"),
              Bytes(ByteWriter().I32(720).I32(4).I32(5).I32(0).I32(3).I32(2).I32(1).I32(3).Bytes("ab").U8(0)));
    EXPECT_FALSE(folder.Exists("user_data\\Option.dat.tmp"));
}

TEST_F(UserSettingsTest, OptionValuesOutsideTheirRangesAreClamped)
{
    const std::string fourWide = Sjis("あいうえ");
    struct Case {
        const char* name;
        int palette, music, volume, mode;
        std::string stored;
        int wantPalette, wantMusic, wantVolume, wantMode;
        std::string wantName;
    };
    // Palette is kept within 0..23, music 0..1, volume 0..10 and mode 0..3. The name keeps three
    // characters, a double-byte one counting as one: "abcd" gives "abc", and four wide characters
    // give their first six bytes.
    const Case cases[] = {
        {"in range", 23, 0, 10, 3, "xyz", 23, 0, 10, 3, "xyz"},
        {"above", 24, 2, 11, 4, "abcd", 23, 1, 10, 3, "abc"},
        {"below", -1, -5, -1, -7, "", 0, 0, 0, 0, ""},
        {"double-byte name", 0, 1, 7, 0, fourWide, 0, 1, 7, 0, fourWide.substr(0, 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteWriter bytes;
        // LoadBytes supplies the version, so the bytes begin with the count of values: four
        // values, then one string.
        bytes.I32(4).I32(c.palette).I32(c.music).I32(c.volume).I32(c.mode).I32(1).RecordString(c.stored);
        cOptionData option;
        // A load from bytes that succeeds returns 1, unlike the 0 that LoadFile gives for a file
        // that is absent.
        EXPECT_EQ(LoadBytes(option, 720, bytes), 1);
        EXPECT_EQ(option.nPaletteSet, c.wantPalette);
        EXPECT_EQ(option.bMusic, c.wantMusic);
        EXPECT_EQ(option.nSoundVolume, c.wantVolume);
        EXPECT_EQ(option.nRankingMode, c.wantMode);
        EXPECT_EQ(option.strRankingName, c.wantName);
    }
}

TEST_F(UserSettingsTest, BootValuesAreTakenAsStoredAndOlderVersionsReadTheSame)
{
    for (int version : {100, 720}) {
        SCOPED_TRACE(version);
        cBootData boot;
        // Boot values are not clamped: 7 and -3 are kept as they are, and versions 100 and 720
        // give the same result.
        EXPECT_EQ(LoadBytes(boot, version, ByteWriter().I32(2).I32(7).I32(-3).I32(0)), 1);
        EXPECT_EQ(boot.nDrawMode, 7);
        EXPECT_EQ(boot.bNoDialog, -3);
    }
}

TEST_F(UserSettingsTest, AShortFileKeepsTheDefaultsOfTheRest)
{
    cOptionData option;
    // Only two values and no strings are stored: palette and music are read, while volume and name
    // keep their defaults.
    EXPECT_EQ(LoadBytes(option, 720, ByteWriter().I32(2).I32(4).I32(0).I32(0)), 1);
    EXPECT_EQ(option.nPaletteSet, 4);
    EXPECT_EQ(option.bMusic, 0);
    EXPECT_EQ(option.nSoundVolume, 7);
    EXPECT_EQ(option.strRankingName, "aaa");
}

TEST_F(UserSettingsTest, TheWindowsCornerIsKeptOnTheScreenAndItsSizeAsStored)
{
    // The corner goes back within 0..the work area's width and 0..its height less a caption, the
    // client area of a full-screen window, so far that the title bar is on the screen; nothing
    // else of the record is changed.
    const int caption = GetSystemMetrics(SM_CYCAPTION);
    // The bottom limit for y is the screen height less caption and frame: on 1080 rows, y 100000
    // becomes 1080 - caption - frame.
    const int frame = GetSystemMetrics(SM_CYDLGFRAME);
    struct Case {
        const char* name;
        int screenWidth, screenHeight;
        RECT area;
        int x, y, width, height, maximized;
        int wantX, wantY, wantWidth, wantHeight, wantMaximized;
    };
    // The limits are 0 at the left and top, whatever the work area's left or top. At the right, x
    // stops 100 pixels short of the edge: 5000 becomes 1820 on 1920 columns. Size and the
    // maximized flag pass through unchanged, even 0, negative or 9.
    const Case cases[] = {
        {"inside stays", 1920, 1080, {}, 100, 200, 640, 480, 0, 100, 200, 640, 480, 0},
        // Beyond the right or bottom edge, the title bar comes back onto the screen, its whole
        // height and 100 pixels of its width.
        {"left and below", 1920, 1080, {}, -50, 100000, 640, 480, 1, 0, 1080 - caption - frame, 640, 480, 1},
        {"right of the screen", 1920, 1080, {}, 5000, 0, 640, 480, 0, 1920 - 100, 0, 640, 480, 0},
        {"a window passing the edges stays where it is",
         1920,
         1080,
         {},
         1800,
         900,
         640,
         480,
         0,
         1800,
         900,
         640,
         480,
         0},
        {"size larger than the screen", 800, 600, {}, 300, 300, 5000, 5000, 0, 300, 300, 5000, 5000, 0},
        {"size unknown", 1920, 1080, {}, 10, 10, 0, 0, 0, 10, 10, 0, 0, 0},
        {"tiny size and odd flag", 1920, 1080, {}, 10, 10, 3, -4, 9, 10, 10, 3, -4, 9},
        {"far left of the origin", 1280, 1024, {-1280, 0, 0, 1000}, -2000, 50, 640, 480, 0, 0, 50, 640, 480, 0},
        {"a panel above does not move it", 1920, 1080, {0, 40, 1920, 1080}, 100, 0, 640, 480, 0, 100, 0, 640, 480, 0},
        {"a panel below lowers the bottom limit",
         1920,
         1080,
         {0, 0, 1920, 1040},
         5000,
         100000,
         640,
         480,
         0,
         1920 - 100,
         1040 - caption - frame,
         640,
         480,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SystemFacts facts;
        facts.desktopWidth = c.screenWidth;
        facts.desktopHeight = c.screenHeight;
        // The desktop size applies when the case's work area is empty; a non-empty area replaces
        // it at the right and bottom, as in the "panel below" case.
        SetSystemFactsForTest(facts);
        SetWorkArea(c.area);
        cWindowData window;
        // The bytes are five values (x, y, width, height, maximized) followed by a count of zero
        // strings.
        EXPECT_EQ(LoadBytes(window, 720,
                            ByteWriter().I32(5).I32(c.x).I32(c.y).I32(c.width).I32(c.height).I32(c.maximized).I32(0)),
                  1);
        EXPECT_EQ(window.x, c.wantX);
        EXPECT_EQ(window.y, c.wantY);
        EXPECT_EQ(window.nWidth, c.wantWidth);
        EXPECT_EQ(window.nHeight, c.wantHeight);
        EXPECT_EQ(window.bMaximized, c.wantMaximized);
    }
}

}  // namespace
