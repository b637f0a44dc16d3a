// The open and save file dialogs over a written folder tree, driven by the scripted chooser
// driver: the starting folder, the filter, sub-folders up and down, typed names with the default
// extension, the overwrite question, cancel, and a current folder that never changes; the 8-bit
// screen's palette entry 0 around a dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FileDialogs.h"
#include "app/SystemIni.h"
#include "core/TextHelpers.h"
#include "graphics/GraphicsTestSupport.h"
#include "platform/StandInFixture.h"
#include "platform/win/CodePage.h"
#include "platform/win/FileChooser.h"
#include "platform/win/FileChooserDriver.h"
#include "platform/win/Files.h"
#include "platform/win/HostLink.h"
#include "platform/win/Keyboard.h"
#include "support/GameFolder.h"

namespace {

using Step = FileChooserInput;

// Fixture shared by the chooser tests. SetUp writes a game folder tree, notes the working folder,
// resets SystemIni and installs the member driver. TearDown checks that the working folder did not
// move, then removes the driver and resets SystemIni again.
class FileDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* file :
             {"data\\stg4\\a.stg4_001", "data\\stg4\\B.STG4_002", "data\\stg4\\c.rpl4_720", "data\\stg4\\readme.txt",
              "data\\stg4\\world\\w.stg4_001", "data\\other.txt", "user_data\\rpl4\\x.rpl4_720",
              "user_data\\rpl4\\notes.txt", "user_data\\rpl4\\old\\y.rpl4_720"}) {
            folder.Write(file, "data");
        }
        // Taken before any chooser runs, so TearDown can show that no dialog left the process in
        // another folder.
        startFolder = std::filesystem::current_path();
        // Starts each test from a default SystemIni, so the English flag set in one test cannot
        // reach another.
        SystemIni = SYSTEMINI();
        // Tests later reset the driver by assignment rather than by a new object. Its address
        // stays the same, so this registration stays valid for the whole test.
        SetFileChooserDriver(&driver);
    }
    void TearDown() override
    {
        EXPECT_EQ(std::filesystem::current_path(), startFolder);
        // The member driver is destroyed with the fixture, so it is unregistered here, after the
        // last chooser call.
        SetFileChooserDriver(nullptr);
        // Resets SystemIni again, so a test's changes are gone before the next fixture starts.
        SystemIni = SYSTEMINI();
    }

    // The names of a view's entries, folders marked with a final '\'.
    static std::vector<std::string> Names(const FileChooserView& view)
    {
        std::vector<std::string> names;
        for (const FindEntry& entry : view.entries) {
            // A folder entry {name "world", bDirectory true} becomes "world\", so folders and
            // files compare in one list.
            names.push_back(entry.name + (entry.bDirectory ? "\\" : ""));
        }
        return names;
    }

    // Returns the lexically normal form without trailing '/', so "a/b/" and "a/b" compare equal.
    // The size check keeps a lone "/".
    static std::string Normal(const std::filesystem::path& path)
    {
        std::string text = path.lexically_normal().string();
        while (text.size() > 1 && text.back() == '/') {
            text.pop_back();
        }
        return text;
    }

    // Whether a chosen game path names the host file of a path relative to the game folder.
    ::testing::AssertionResult IsHostFile(const std::string& chosen, const char* relative) const
    {
        // Both paths go through Normal, so a trailing separator or a "." part does not cause a
        // mismatch. The failure message shows the chosen path and both host forms.
        const std::filesystem::path expected = folder.Host(relative);
        const std::filesystem::path host = HostPath(chosen.c_str());
        if (Normal(host) == Normal(expected)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << chosen << " is " << host << ", not " << expected;
    }

    testsupport::GameFolder folder;
    std::filesystem::path startFolder;
    ScriptedFileChooserDriver driver;
};

// One view per step plus the first view, so 7 steps give 8 views. Views: 0 is stg4, 1 is world, 2
// is stg4 again, 3 is data, 4 is stg4, 5 is data, 6 is after the typed name, 7 is after Accept.
// The name typed while in data reaches the file in world.
TEST_F(FileDialogTest, TheStageChooserListsFoldersAndMatchingFilesAndMovesBetweenFolders)
{
    driver.AddScript({Step::Activate("world"), Step::Up(), Step::Up(), Step::Activate("stg4"), Step::Up(),
                      Step::Type("stg4\\world\\w.stg4_001"), Step::Accept()});
    std::string path;
    ASSERT_TRUE(ChooseStageToLoad(nullptr, path));
    EXPECT_TRUE(IsHostFile(path, "data\\stg4\\world\\w.stg4_001"));

    const std::vector<FileChooserView>& views = driver.Views();
    // 7 scripted steps plus the starting view.
    ASSERT_EQ(views.size(), 8U);
    using List = std::vector<std::string>;
    // Folders first, then the files of either pattern, without regard to case; no readme.txt.
    EXPECT_EQ(Names(views[0]), (List{"world\\", "a.stg4_001", "B.STG4_002", "c.rpl4_720"}));
    EXPECT_EQ(Names(views[1]), (List{"w.stg4_001"}));
    EXPECT_EQ(Names(views[2]), Names(views[0]));
    EXPECT_EQ(Names(views[3]), (List{"stg4\\"}));
    // After Activate world, Up, Up, the third view's folder is data.
    EXPECT_TRUE(IsHostFile(views[3].folder, "data"));
    EXPECT_TRUE(IsHostFile(views[4].folder, "data\\stg4"));

    const FileChooserRequest& request = driver.Requests()[0];
    EXPECT_EQ(request.filterName, "StageFile ( *.stg4_*;*.rpl4_* )");
    EXPECT_EQ(request.title, Sjis("ステージファイルの読み込み"));
    EXPECT_EQ(request.defaultExt, "");  // the pattern-like default extension adds nothing
}

TEST_F(FileDialogTest, OpenTakesOnlyExistingFiles)
{
    struct Case {
        const char* what;
        std::vector<FileChooserInput> script;
        const char* chosen;  // nullptr: cancelled
    };
    // Each case runs with a new script. "chosen" is relative to the game folder.
    const std::vector<Case> cases = {
        {"double-click on a file", {Step::Activate("x.rpl4_720")}, "user_data\\rpl4\\x.rpl4_720"},
        {"a typed name without its case", {Step::Type("X.RPL4_720"), Step::Accept()}, "user_data\\rpl4\\x.rpl4_720"},
        {"a typed folder is entered, then a file in it",
         {Step::Type("old"), Step::Accept(), Step::Activate("y.rpl4_720")},
         "user_data\\rpl4\\old\\y.rpl4_720"},
        {"a missing file is refused", {Step::Type("none.rpl4_720"), Step::Accept()}, nullptr},
        {"a name in a missing folder is refused", {Step::Type("gone\\x.rpl4_720"), Step::Accept()}, nullptr},
        {"cancel", {Step::Cancel(), Step::Activate("x.rpl4_720")}, nullptr},
        {"the script ends", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Assignment clears the last case's scripts, views and requests while keeping the
        // registered address.
        driver = ScriptedFileChooserDriver();
        driver.AddScript(c.script);
        // Starts non-empty, so the cancelled cases prove that the chooser clears the output.
        std::string path = "stale";
        const bool chosen = ChooseReplayToLoad(nullptr, path);
        EXPECT_EQ(chosen, c.chosen != nullptr);
        if (c.chosen != nullptr) {
            EXPECT_TRUE(IsHostFile(path, c.chosen));
        } else {
            EXPECT_EQ(path, "");
        }
        // The replay chooser shows only replays.
        EXPECT_EQ(Names(driver.Views()[0]), (std::vector<std::string>{"old\\", "x.rpl4_720"}));
    }
    // Run separately, because the notice is checked on the last view after a refused name.
    driver = ScriptedFileChooserDriver();
    driver.AddScript({Step::Type("none.rpl4_720"), Step::Accept()});
    std::string path;
    ChooseReplayToLoad(nullptr, path);
    EXPECT_EQ(driver.Views().back().notice, FileChooserNotice::FileNotFound);
}

TEST_F(FileDialogTest, SaveProposesANameAddsTheExtensionAndAsksBeforeOverwriting)
{
    struct Case {
        const char* what;
        const char* proposed;
        std::vector<FileChooserInput> script;
        const char* chosen;  // nullptr: cancelled
        bool bAsked;
    };
    // "proposed" is the name the chooser starts with. bAsked tells whether any view showed the
    // overwrite question.
    const std::vector<Case> cases = {
        {"the proposed name", "st_00.rpl4_720", {Step::Accept()}, "user_data\\rpl4\\st_00.rpl4_720", false},
        {"a typed name gets the extension",
         "",
         {Step::Type("mine"), Step::Accept()},
         "user_data\\rpl4\\mine.rpl4_720",
         false},
        {"a name with an extension keeps it",
         "",
         {Step::Type("mine.bak"), Step::Accept()},
         "user_data\\rpl4\\mine.bak",
         false},
        {"overwrite: yes", "x.rpl4_720", {Step::Accept(), Step::Yes()}, "user_data\\rpl4\\x.rpl4_720", true},
        {"overwrite: no, then another name",
         "x.rpl4_720",
         {Step::Accept(), Step::No(), Step::Type("x2"), Step::Accept()},
         "user_data\\rpl4\\x2.rpl4_720",
         true},
        {"overwrite without the extension typed",
         "",
         {Step::Type("x"), Step::Accept(), Step::Yes()},
         "user_data\\rpl4\\x.rpl4_720",
         true},
        {"overwrite: no, then cancel", "x.rpl4_720", {Step::Accept(), Step::No(), Step::Cancel()}, nullptr, true},
        {"into a sub-folder",
         "",
         {Step::Activate("old"), Step::Type("new"), Step::Accept()},
         "user_data\\rpl4\\old\\new.rpl4_720",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver = ScriptedFileChooserDriver();
        driver.AddScript(c.script);
        std::string path;
        // The proposed name goes in as the starting name. It is checked against the first view
        // below.
        const bool chosen = ChooseReplayToSave(nullptr, c.proposed, path);
        EXPECT_EQ(chosen, c.chosen != nullptr);
        if (c.chosen != nullptr) {
            EXPECT_TRUE(IsHostFile(path, c.chosen));
        }
        EXPECT_EQ(driver.Views()[0].name, c.proposed);
        bool bAsked = false;
        // The question can come up in any view, so every view is scanned.
        for (const FileChooserView& view : driver.Views()) {
            bAsked = bAsked || view.bAskingOverwrite;
        }
        EXPECT_EQ(bAsked, c.bAsked);
        // Even after "Yes" the existing replay still holds "data". Choosing gives a path only.
        EXPECT_EQ(folder.Read("user_data\\rpl4\\x.rpl4_720"), "data");  // the chooser writes nothing
    }
    // The driver was reset per case, so this request is the last case's ("into a sub-folder").
    const FileChooserRequest& request = driver.Requests()[0];
    EXPECT_EQ(request.filterName, "ReplayFile ( *.rpl4_720 )");
    EXPECT_EQ(request.patterns, std::vector<std::string>{"*.rpl4_720"});
    EXPECT_EQ(request.title, Sjis("リプレイファイルの保存"));
}

TEST_F(FileDialogTest, CancelLeavesTheBufferEmptyAndEnglishTitles)
{
    SystemIni.English = 1;
    // Filled in beforehand, so the check below shows that cancelling empties it.
    char buffer[MAX_PATH] = "previous.stg4_001";
    // A name, a pattern, then an empty entry, each ending in '\0'. The string is built by parts so
    // the embedded terminators are kept.
    const std::string filter = std::string("ReplayFile ( *.rpl4_* )") + '\0' + "*.rpl4_*" + '\0' + '\0';
    driver.AddScript({Step::Cancel()});
    // 0 means cancelled. No driver step other than Cancel runs.
    EXPECT_EQ(OpenFileDialog(nullptr, buffer, MAX_PATH, "user_data\\rpl4", "t", filter.c_str(), "rpl4_*", 0, nullptr),
              0);
    EXPECT_EQ(std::string(buffer), "");

    // Without a driver every chooser is cancelled.
    SetFileChooserDriver(nullptr);
    // With no driver registered, this call adds no request to the driver. That is why 5 requests
    // are counted later rather than 6.
    std::string path;
    EXPECT_FALSE(ChooseStageToLoad(nullptr, path));

    // Queued scripts are used in order, one per chooser call.
    SetFileChooserDriver(&driver);
    std::vector<std::string> results;
    driver.AddScript({Step::Activate("x.rpl4_720")});
    ASSERT_EQ(OpenFileDialog(nullptr, buffer, MAX_PATH, "user_data\\rpl4", "t", filter.c_str(), "rpl4_*", 0, &results),
              1);
    ASSERT_EQ(results.size(), 1U);
    // With a results vector given, the single chosen path appears both there and in the buffer.
    EXPECT_EQ(results[0], std::string(buffer));
    EXPECT_TRUE(IsHostFile(results[0], "user_data\\rpl4\\x.rpl4_720"));

    // An empty script ends at once, which cancels each of the three choosers. Only their requests
    // are checked.
    driver.AddScript({});
    driver.AddScript({});
    driver.AddScript({});
    ChooseStageToLoad(nullptr, path);
    ChooseReplayToLoad(nullptr, path);
    ChooseReplayToSave(nullptr, "", path);
    const auto& requests = driver.Requests();
    // Requests: 0 is the first OpenFileDialog, 1 is the second, 2 to 4 are the three choosers in
    // English.
    ASSERT_EQ(requests.size(), 5U);
    EXPECT_EQ(requests[2].title, "Load stage file");
    EXPECT_EQ(requests[3].title, "Load replay file");
    EXPECT_EQ(requests[4].title, "Save replay file");
}

// F1 opened the save chooser and was let go inside it; the chooser, chosen or cancelled, gives the
// keyboard back with the keys as they are.
TEST_F(FileDialogTest, AfterTheChooserTheGameSeesTheKeysAsTheyAre)
{
    // The same chooser run ends once with a choice and once with a cancel. The key checks must
    // hold for both.
    for (const bool bChoose : {true, false}) {
        SCOPED_TRACE(bChoose ? "chosen" : "cancelled");
        CountingHost host;
        // The host reports Left as held the whole time. F1 is held only in the game's key state,
        // matching an F1 released while the chooser was open.
        host.heldKeys = {VK_LEFT};
        standin::UseHostForTest(&host);
        SetKeyState(VK_F1, true);
        driver.AddScript(bChoose ? std::vector<Step>{Step::Type("new"), Step::Accept()}
                                 : std::vector<Step>{Step::Cancel()});
        std::string path;
        EXPECT_EQ(ChooseReplayToSave(nullptr, "x_00.rpl4_720", path), bChoose);
        standin::UseHostForTest(nullptr);
        // The chooser takes the keyboard from the host exactly once per call.
        EXPECT_EQ(host.keyboardTakes.load(), 1);
        EXPECT_EQ(GetAsyncKeyState(VK_F1), 0);
        // 0x8000 is the held bit of GetAsyncKeyState. Left is still down, so held keys survive the
        // chooser.
        EXPECT_NE(GetAsyncKeyState(VK_LEFT) & 0x8000, 0);
        // Clears the key state so the second pass starts from nothing held.
        ReleaseAllKeys();
    }
}

}  // namespace

namespace {

TEST_F(FileDialogTest, TheChooserShowsItsFolderAsTheUsersOwnPathAndKeepsTheGamesFormInside)
{
    FileChooserRequest request;
    request.initialFolder = "data\\stg4\\world";
    // Built directly, without a driver or a call to a Choose function.
    const FileChooser chooser(request);
    // The shown folder is the host path in CP932 ending in '/'. Folder() keeps the game's form
    // ending in '\'.
    const std::string host = Normal(folder.Host("data\\stg4\\world")) + "/";
    std::string sjisHost;
    ASSERT_TRUE(Utf8ToCp932(host, sjisHost));
    EXPECT_EQ(chooser.ShownFolder(), sjisHost);
    EXPECT_TRUE(IsHostFile(chooser.Folder(), "data\\stg4\\world"));
    EXPECT_EQ(chooser.Folder().back(), '\\');
}

}  // namespace

namespace {

// A driver that notes the 8-bit screen's palette entry 0 while the chooser is open, then answers
// from its script.
class PaletteProbeDriver : public FileChooserDriver {
public:
    void Run(FileChooser& chooser) override
    {
        // With no 8-bit palette, nothing is read and "during" keeps its non-black start, so the
        // checks fail.
        if (lpDDPalette != nullptr) {
            lpDDPalette->GetEntries(0, 0, 1, &during);
        }
        // The palette is read before the script runs, while the dialog is still open.
        script.Run(chooser);
    }
    ScriptedFileChooserDriver script;
    // Starts non-black, so a probe that never reads cannot pass the black check by accident.
    PALETTEENTRY during{1, 1, 1, 0};
};

class FileDialogPaletteTest : public gfxtest::GraphicsTest {};

// Under DirectDraw at 8 bits per pixel palette entry 0 is black while a file dialog is open, and
// the shown palette's entry 0 comes back after it, chosen or cancelled.
TEST_F(FileDialogPaletteTest, EntryZeroIsBlackWhileADialogIsOpenOnThe8BitScreen)
{
    Write("user_data\\rpl4\\x.rpl4_720", "data");
    ASSERT_TRUE(Open(gfxtest::kConfigs[3]));  // DirectDraw, 8 bits, full screen
    ASSERT_NE(lpDDPalette, nullptr);
    // A colour that is not black, set in PaletteBackup and in the live palette, so the value after
    // each dialog can be told from the black shown during it.
    PaletteBackup[0] = PALETTEENTRY{200, 100, 50, 0};
    ASSERT_EQ(lpDDPalette->SetEntries(0, 0, 256, PaletteBackup), DD_OK);
    struct Case {
        const char* name;
        bool bSave;
        std::vector<FileChooserInput> script;
    };
    const Case cases[] = {
        {"open, chosen", false, {Step::Activate("x.rpl4_720")}},
        {"open, cancelled", false, {Step::Cancel()}},
        {"save, chosen", true, {Step::Type("new"), Step::Accept()}},
        {"save, cancelled", true, {Step::Cancel()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new probe for each case. It is unregistered before the end of the loop body destroys
        // it.
        PaletteProbeDriver driver;
        driver.script.AddScript(c.script);
        SetFileChooserDriver(&driver);
        std::string path;
        if (c.bSave) {
            ChooseReplayToSave(nullptr, "", path);
        } else {
            ChooseReplayToLoad(nullptr, path);
        }
        SetFileChooserDriver(nullptr);
        EXPECT_EQ(driver.during.peRed, 0);
        EXPECT_EQ(driver.during.peGreen, 0);
        EXPECT_EQ(driver.during.peBlue, 0);
        PALETTEENTRY after{};
        // Read after the dialog is closed. It must be the 200, 100, 50 set above, whether the
        // dialog was chosen or cancelled.
        lpDDPalette->GetEntries(0, 0, 1, &after);
        EXPECT_EQ(after.peRed, 200);
        EXPECT_EQ(after.peGreen, 100);
        EXPECT_EQ(after.peBlue, 50);
    }
}

}  // namespace
