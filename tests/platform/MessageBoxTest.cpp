#include <algorithm>
#include <latch>
#include <stdexcept>

#include "StandInFixture.h"
#include "platform/host/DialogPainter.h"
#include "platform/win/CodePage.h"
#include "platform/win/Files.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBoxDialog.h"
#include "platform/win/ScriptedDialogDriver.h"
#include "platform/win/WorkArea.h"

namespace {

class MessageBoxTest : public StandInTest {
protected:
    // On a screen of 1280 x 1024 pixels: the game window, as large as the program makes it, shown
    // with its outer corner at (x, y).
    HWND ShowGameWindowOnScreen(const char* cls, int x, int y)
    {
        host.headless = false;
        SetWorkArea(RECT{0, 0, 1280, 1024});
        const HWND hWnd = MakeWindow(cls, WindowProc<1>);
        MoveWindow(hWnd, x, y, 646, 509, FALSE);
        ShowWindow(hWnd, SW_SHOW);
        return hWnd;
    }
};

// The program itself never records: a box shown while no test records is not kept, so that a long
// run keeps nothing; the end of a recording forgets what it kept.
TEST_F(MessageBoxTest, BoxesAreKeptOnlyWhileATestRecords)
{
    boxRecording.reset();
    ::testing::internal::CaptureStderr();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(MessageBoxA(nullptr, "unrecorded", "caption", MB_OK), IDOK);
    }
    EXPECT_THROW(RecordedMessageBoxes(), std::logic_error) << "a read without a recording would see nothing";
    {
        MessageBoxRecording recording;
        EXPECT_TRUE(RecordedMessageBoxes().empty());
        MessageBoxA(nullptr, "recorded", "caption", MB_OK);
        MessageBoxRecording nested;
        MessageBoxA(nullptr, "nested", "caption", MB_OK);
        EXPECT_EQ(RecordedMessageBoxes().size(), 2u);
    }
    MessageBoxRecording later;
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    ::testing::internal::GetCapturedStderr();
}

TEST_F(MessageBoxTest, HeadlessBoxesAreRecordedAndAnsweredByScriptThenByDefault)
{
    ScriptMessageBoxAnswers({IDNO, IDCANCEL});
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO | MB_ICONQUESTION, IDNO},  // from the script
        {MB_OKCANCEL, IDCANCEL},             // from the script
        {MB_YESNO, IDYES},                   // defaults from here on
        {MB_OK | MB_ICONERROR, IDOK},
        {MB_OKCANCEL, IDOK},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.answer) << c.type;
    }
    const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), std::size(cases));
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        EXPECT_EQ(boxes[i].type, cases[i].type);
        EXPECT_EQ(boxes[i].threadId, GetCurrentThreadId());
    }
    EXPECT_EQ(boxes[0].text, "text");
    EXPECT_EQ(boxes[0].caption, "caption");
    EXPECT_TRUE(host.BoxTexts().empty()) << "headless boxes never reach the host";
    ClearRecordedMessageBoxes();
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

TEST_F(MessageBoxTest, HeadlessBoxesGoToStandardErrorInUtf8AndAnswerTheirDefaultButton)
{
    std::string caption;
    std::string text;
    ASSERT_TRUE(Utf8ToCp932("二重起動", caption));
    ASSERT_TRUE(Utf8ToCp932("既に起動しています。\nRestart?", text));
    struct Case {
        UINT type;
        int answer;
    };
    const Case cases[] = {
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO | MB_DEFBUTTON1, IDYES},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        const int answer = MessageBoxA(nullptr, text.c_str(), caption.c_str(), c.type);
        const std::string echoed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer) << c.type;
        EXPECT_EQ(echoed, "二重起動: 既に起動しています。\nRestart?\n");
    }
}

// A path the stand-in made absolute carries a drive letter the user never saw: boxes show the
// host path instead, on standard error, in the record and on a screen alike. Relative paths (the
// game's own form) and drives the stand-in did not make stay as they are.
TEST_F(MessageBoxTest, AbsolutePathsShowAsTheHostPathsTheUserKnows)
{
    struct Case {
        const char* name;
        std::string text;   // Shift-JIS, as the program builds it
        const char* shown;  // UTF-8
    };
    const auto sjis = [](const char* szUtf8) {
        std::string out;
        EXPECT_TRUE(Utf8ToCp932(szUtf8, out)) << szUtf8;
        return out;
    };
    // "ソ" ends in the byte of '\': it is a letter of the folder's name, not a separator.
    const std::string folder = GamePath("/tmp/qb games/ソフト");
    const Case cases[] = {
        {"in brackets", sjis("「") + folder + "\\play.rpl4_000" + sjis("」の読み込みに失敗しました！"),
         "「/tmp/qb games/ソフト/play.rpl4_000」の読み込みに失敗しました！"},
        {"before a space", sjis("ステージファイル ") + folder + "\\a.stg4_000" + sjis(" が破損しています！"),
         "ステージファイル /tmp/qb games/ソフト/a.stg4_000 が破損しています！"},
        {"to the end of its line", GamePath("/srv/x.bmp") + "\n" + sjis("bmp\\Title.bmp の読み込みに失敗！"),
         "/srv/x.bmp\nbmp\\Title.bmp の読み込みに失敗！"},
        {"lower-case drive, the root", "z:\\ and z:\\a\\b", "/ and /a/b"},
        {"relative", sjis("bmp\\Title.bmp の読み込みに失敗！"), "bmp\\Title.bmp の読み込みに失敗！"},
        {"a drive from the game's data", "C:\\game\\a.bmp", "C:\\game\\a.bmp"},
        {"no drive at all", "XZ:\\a\\b", "XZ:\\a\\b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearRecordedMessageBoxes();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(nullptr, c.text.c_str(), "cap", MB_OK), IDOK);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), std::string("cap: ") + c.shown + "\n");
        const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, sjis(c.shown));
    }
    host.headless = false;
    host.screenAnswer = IDOK;
    EXPECT_EQ(MessageBoxA(nullptr, cases[0].text.c_str(), "cap", MB_OK), IDOK);
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{sjis(cases[0].shown)});
}

TEST_F(MessageBoxTest, OnAScreenWithoutADialogDriverTheHostShowsTheBox)
{
    host.headless = false;
    host.screenAnswer = IDNO;
    EXPECT_EQ(MessageBoxA(nullptr, "\x93\xf1\x8f\x64\x8b\x4e\x93\xae", "cap", MB_YESNO), IDNO);
    EXPECT_EQ(host.BoxTexts(), std::vector<std::string>{"\x93\xf1\x8f\x64\x8b\x4e\x93\xae"});
}

// Installs a dialog driver for one test.
class DriverInUse {
public:
    explicit DriverInUse(DialogDriver* driver) { SetDialogDriver(driver); }
    ~DriverInUse() { SetDialogDriver(nullptr); }
    DriverInUse(const DriverInUse&) = delete;
    DriverInUse& operator=(const DriverInUse&) = delete;
};

TEST_F(MessageBoxTest, OnAScreenTheProgramDrawsTheBoxAsItsOwnDialogAndNeverAsksTheHost)
{
    host.headless = false;
    host.screenAnswer = IDCANCEL;  // an answer no case expects: a box shown by the host would show
    struct Case {
        const char* name;
        UINT type;
        std::vector<DialogInput> script;
        int answer;
        std::vector<std::string> buttons;  // labels, in order
    };
    const Case cases[] = {
        {"No clicked", MB_YESNO, {DialogInput::Click(IDNO)}, IDNO, {"Yes", "No"}},
        {"Enter on the default", MB_YESNO | MB_ICONQUESTION, {DialogInput::Key(VK_RETURN)}, IDYES, {"Yes", "No"}},
        {"Enter on the second default", MB_YESNO | MB_DEFBUTTON2, {DialogInput::Key(VK_RETURN)}, IDNO, {"Yes", "No"}},
        {"OK/Cancel closed", MB_OKCANCEL, {DialogInput::Close()}, IDCANCEL, {"OK", "Cancel"}},
        {"OK closed", MB_OK | MB_ICONERROR, {DialogInput::Close()}, IDOK, {"OK"}},
        {"OK by Enter", MB_OK, {DialogInput::Key(VK_RETURN)}, IDOK, {"OK"}},
        // Esc answers as closing does, before the Enter that would press the default button.
        {"Esc answers Cancel",
         MB_OKCANCEL,
         {DialogInput::Key(VK_ESCAPE), DialogInput::Key(VK_RETURN)},
         IDCANCEL,
         {"OK", "Cancel"}},
        {"Esc answers No", MB_YESNO, {DialogInput::Key(VK_ESCAPE), DialogInput::Key(VK_RETURN)}, IDNO, {"Yes", "No"}},
        {"Right then Enter answers No",
         MB_YESNO,
         {DialogInput::Key(VK_RIGHT), DialogInput::Key(VK_RETURN)},
         IDNO,
         {"Yes", "No"}},
        {"Right past the last button stays on it",
         MB_YESNO,
         {DialogInput::Key(VK_RIGHT), DialogInput::Key(VK_RIGHT), DialogInput::Key(VK_RETURN)},
         IDNO,
         {"Yes", "No"}},
        {"Left from the second default answers Yes",
         MB_YESNO | MB_DEFBUTTON2,
         {DialogInput::Key(VK_LEFT), DialogInput::Key(VK_RETURN)},
         IDYES,
         {"Yes", "No"}},
        {"Right then Space presses Cancel",
         MB_OKCANCEL,
         {DialogInput::Key(VK_RIGHT), DialogInput::Key(VK_SPACE)},
         IDCANCEL,
         {"OK", "Cancel"}},
    };
    std::string text;
    std::string caption;
    ASSERT_TRUE(Utf8ToCp932("既に起動しています。\r\n\nRunning this program now. Restart?", text));
    ASSERT_TRUE(Utf8ToCp932("二重起動", caption));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogDriver driver;
        driver.AddScript(c.script);
        const DriverInUse inUse(&driver);
        EXPECT_EQ(MessageBoxA(nullptr, text.c_str(), caption.c_str(), c.type), c.answer);
        ASSERT_EQ(driver.Shown().size(), 1u);
        const DialogSnapshot& shown = driver.Shown()[0];
        EXPECT_EQ(shown.caption, caption);
        std::string first;
        ASSERT_TRUE(Utf8ToCp932("既に起動しています。", first));
        EXPECT_EQ(shown.Text(kMessageBoxFirstLineId), first);
        EXPECT_EQ(shown.Text(kMessageBoxFirstLineId + 1), "");
        EXPECT_EQ(shown.Text(kMessageBoxFirstLineId + 2), "Running this program now. Restart?");
        std::vector<std::string> labels;
        for (const auto& [id, label] : shown.itemTexts) {
            if (id < kMessageBoxFirstLineId) {
                labels.push_back(label);
            }
        }
        EXPECT_EQ(labels, c.buttons);
    }
    EXPECT_TRUE(host.BoxTexts().empty());
    EXPECT_EQ(RecordedMessageBoxes().size(), std::size(cases)) << "boxes drawn by the program are recorded too";
    EXPECT_EQ(host.keyboardTakes.load(), static_cast<int>(std::size(cases)))
        << "the game window gets the keyboard back";
}

// A box drawn on a screen goes to standard error too, so that a user who started the program from
// a terminal reads it there after closing it; it opens centred over the game window wherever that
// window is, kept on the screen, and centred on the screen while no game window is shown.
TEST_F(MessageBoxTest, OnAScreenTheBoxIsEchoedAndCentredOverTheGameWindowKeptOnTheScreen)
{
    host.headless = false;
    SetWorkArea(RECT{0, 0, 1280, 1024});
    struct Case {
        const char* name;
        bool bShown;
        RECT place;  // of the main window's outer frame
    };
    const Case cases[] = {
        {"game window hidden", false, {0, 0, 646, 509}},
        {"at the top left", true, {0, 0, 646, 509}},
        {"in the middle", true, {300, 200, 946, 709}},
        {"half off the bottom right", true, {1000, 900, 1646, 1409}},
        {"half off the top left", true, {-500, -400, 146, 109}},
    };
    const HWND hWnd = MakeWindow("BoxOwner", WindowProc<1>);
    const DlgTemplate tpl = MessageBoxTemplate("Stage 1 is damaged.", MB_OK);
    const int width = DialogUnitsToPixelsX(tpl.cx) + 2 * GetSystemMetrics(SM_CXDLGFRAME);
    const int height =
        DialogUnitsToPixelsY(tpl.cy) + 2 * GetSystemMetrics(SM_CYDLGFRAME) + GetSystemMetrics(SM_CYCAPTION);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MoveWindow(hWnd, c.place.left, c.place.top, c.place.right - c.place.left, c.place.bottom - c.place.top, FALSE);
        ShowWindow(hWnd, c.bShown ? SW_SHOW : SW_HIDE);
        ScriptedDialogDriver driver;
        driver.AddScript({DialogInput::Key(VK_RETURN)});
        const DriverInUse inUse(&driver);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(hWnd, "Stage 1 is damaged.", "Error", MB_OK), IDOK);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Error: Stage 1 is damaged.\n");
        ASSERT_EQ(driver.Shown().size(), 1u);
        const POINT at = driver.Shown()[0].position;
        const RECT over = c.bShown ? c.place : RECT{0, 0, 1280, 1024};
        EXPECT_EQ(at.x, std::clamp<LONG>((over.left + over.right - width) / 2, 0, 1280 - width));
        EXPECT_EQ(at.y, std::clamp<LONG>((over.top + over.bottom - height) / 2, 0, 1024 - height));
    }
    SetWorkArea(RECT{});
}

// Where the display says what it draws around the game window, the box is centred on what it
// shows of that window: frame on frame under a window manager (the box gets the game window's
// frame, its corner at the box's outer corner), and on the client area alone where nothing is
// drawn (the box's picture then lies in the middle of its outer rectangle).
TEST_F(MessageBoxTest, OnAScreenTheBoxIsCentredOnWhatTheDisplayShowsOfTheGameWindow)
{
    const HWND hWnd = ShowGameWindowOnScreen("BoxOwner", 300, 200);
    RECT client{};
    GetClientRect(hWnd, &client);
    POINT clientCorner{0, 0};
    ClientToScreen(hWnd, &clientCorner);
    const DlgTemplate tpl = MessageBoxTemplate("Stage 1 is damaged.", MB_OK);
    const int boxWidth = DialogUnitsToPixelsX(tpl.cx);
    const int boxHeight = DialogUnitsToPixelsY(tpl.cy);
    struct Case {
        const char* name;
        FrameSides drawn;
        RECT shownGame;  // what the display shows of the game window
        int shownWidth;  // and of the box, from its outer corner
        int shownHeight;
    };
    const int outerWidth = boxWidth + 2 * 3;
    const int outerHeight = boxHeight + 2 * 3 + 23;
    const Case cases[] = {
        {"a window manager's frame",
         {1, 20, 1, 4},
         {300, 200, 300 + 1 + client.right + 1, 200 + 20 + client.bottom + 4},
         boxWidth + 2,
         boxHeight + 24},
        {"no frame drawn",
         {0, 0, 0, 0},
         {clientCorner.x, clientCorner.y, clientCorner.x + client.right, clientCorner.y + client.bottom},
         outerWidth,
         outerHeight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.drawnFrame = c.drawn;
        ScriptedDialogDriver driver;
        driver.AddScript({DialogInput::Key(VK_RETURN)});
        const DriverInUse inUse(&driver);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(MessageBoxA(hWnd, "Stage 1 is damaged.", "Error", MB_OK), IDOK);
        ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(driver.Shown().size(), 1u);
        const POINT at = driver.Shown()[0].position;
        // Twice the centres, which the whole pixels of the corner keep within one pixel.
        EXPECT_LE(std::abs(2 * at.x + c.shownWidth - (c.shownGame.left + c.shownGame.right)), 1) << at.x;
        EXPECT_LE(std::abs(2 * at.y + c.shownHeight - (c.shownGame.top + c.shownGame.bottom)), 1) << at.y;
    }
    host.drawnFrame.reset();
    SetWorkArea(RECT{});
}

// Over the game window shown full screen the box is centred on the screen, whatever place the
// window keeps for going back to a window and whatever frame it would have there: full screen
// made from a pop-up window without a caption, or asked of the host for a window that keeps its
// caption.
TEST_F(MessageBoxTest, OverTheFullScreenGameWindowTheBoxIsCentredOnTheScreen)
{
    const HWND hWnd = ShowGameWindowOnScreen("FullScreenOwner", 317, 246);
    const int boxWidth = 200;
    const int boxHeight = 100;
    struct Case {
        const char* name;
        bool bPopUp;  // else the host is asked for full screen directly
        std::optional<FrameSides> gameDrawn;
    };
    const Case cases[] = {
        {"pop-up, nothing drawn", true, FrameSides{}},
        {"pop-up, the display cannot tell", true, std::nullopt},
        {"captioned, asked of the host", false, std::nullopt},
    };
    const DialogFrame frame{true, FrameSides{2, 21, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.drawnFrame = c.gameDrawn;
        const DWORD windowed = GetWindowStyle(hWnd);
        if (c.bPopUp) {
            SetWindowStyle(hWnd, WS_POPUP, 0);
        } else {
            host.SetFullScreen(true);
        }
        RECT shown{};
        EXPECT_TRUE(GetShownWindowRect(hWnd, &shown));
        const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        EXPECT_EQ(std::make_pair(shown.left, shown.top), std::make_pair(screen.left, screen.top));
        EXPECT_EQ(std::make_pair(shown.right, shown.bottom), std::make_pair(screen.right, screen.bottom));
        const POINT at = CentredOverMainWindow(boxWidth, boxHeight, frame);
        EXPECT_LE(std::abs(2 * at.x + boxWidth + 4 - shown.right), 1) << at.x;
        EXPECT_LE(std::abs(2 * at.y + boxHeight + 23 - shown.bottom), 1) << at.y;
        // As a window again, the place it kept.
        if (c.bPopUp) {
            SetWindowStyle(hWnd, windowed, 0);
        } else {
            host.SetFullScreen(false);
        }
        RECT outer{};
        GetWindowRect(hWnd, &outer);
        EXPECT_EQ(std::make_pair(outer.left, outer.top), std::make_pair(LONG{317}, LONG{246}));
    }
    host.drawnFrame.reset();
    SetWorkArea(RECT{});
}

// The frame a new box gets is one answer, for its size and its place: what the display announces
// for the box's own window wins over the game window's frame (a window manager that frames dialogs
// thinner than the game window), the game window's frame stands where nothing is announced, the
// metrics' frame where that is not known either (full screen under a window manager), and an
// announced frame of nothing means none is drawn. The box is centred on what the display shows
// of the game window in every case.
TEST_F(MessageBoxTest, ABoxIsCentredInTheFrameAnnouncedForItsOwnWindow)
{
    const HWND hWnd = ShowGameWindowOnScreen("FrameOwner", 300, 200);
    RECT client{};
    GetClientRect(hWnd, &client);
    const int boxWidth = 200;
    const int boxHeight = 100;
    const FrameSides gameFrame{5, 24, 5, 5};
    const RECT shownGame{300, 200, 300 + 5 + client.right + 5, 200 + 24 + client.bottom + 5};
    struct Case {
        const char* name;
        std::optional<FrameSides> gameDrawn;  // what the display says of the game window
        std::optional<FrameSides> announced;  // what it announces for the box's window
        bool bDrawn;                          // the box's frame is drawn by the display
        int shownWidth;                       // what it shows of the box, from its outer corner
        int shownHeight;
        RECT over;  // centred over this
    };
    const Case cases[] = {
        {"thinner than the game window's", gameFrame, FrameSides{2, 21, 2, 2}, true, boxWidth + 4, boxHeight + 23,
         shownGame},
        {"none announced: the game window's", gameFrame, std::nullopt, true, boxWidth + 10, boxHeight + 29, shownGame},
        {"nothing known: the metrics'", std::nullopt, std::nullopt, true, boxWidth + 6, boxHeight + 29, RECT{}},
        {"announced over an unknown game frame", std::nullopt, FrameSides{2, 21, 2, 2}, true, boxWidth + 4,
         boxHeight + 23, RECT{}},
        {"none drawn", gameFrame, FrameSides{}, false, boxWidth + 6, boxHeight + 29, shownGame},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host.drawnFrame = c.gameDrawn;
        const DialogFrame frame = NewDialogFrame(c.announced);
        EXPECT_EQ(frame.bDrawn, c.bDrawn);
        RECT over = c.over;
        if (over.right == 0) {
            GetWindowRect(hWnd, &over);  // the outer rectangle where the display does not say
        }
        const POINT at = CentredOverMainWindow(boxWidth, boxHeight, frame);
        EXPECT_LE(std::abs(2 * at.x + c.shownWidth - (over.left + over.right)), 1) << at.x;
        EXPECT_LE(std::abs(2 * at.y + c.shownHeight - (over.top + over.bottom)), 1) << at.y;
    }
    host.drawnFrame.reset();
    SetWorkArea(RECT{});
}

// The ink (black) columns of the picture's rows [top, top + height), as the first and last
// column holding any; {-1, -1} when none does.
std::pair<int, int> InkColumns(const HostFrame& picture, int top, int height)
{
    std::pair<int, int> columns{-1, -1};
    for (int y = top; y < top + height && y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.At(x, y) == 0x000000) {
                columns.first = columns.first < 0 ? x : std::min(columns.first, x);
                columns.second = std::max(columns.second, x);
            }
        }
    }
    return columns;
}

TEST_F(MessageBoxTest, TheDrawnBoxShowsEveryLineWholeAndWrapsALineTooWideForIt)
{
    const std::string longLine(200, 'W');
    struct Case {
        const char* name;
        std::string text;
        std::size_t lines;
    };
    const Case cases[] = {
        {"two lines", "Short\nA second line, longer than the first one", 2},
        {"one line too wide", longLine, 0},  // as many as it takes
        {"words too wide", "data\\stg4\\" + std::string(60, 'a') + " and then a few words " + std::string(60, 'b'), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DlgTemplate tpl = MessageBoxTemplate(c.text, MB_OK);
        DialogRun box(tpl);
        box.SetCaption("caption");
        const HostFrame picture = PaintDialog(box);
        std::string joined;
        std::size_t lines = 0;
        for (const DlgItemTemplate& item : tpl.items) {
            if (item.id < kMessageBoxFirstLineId) {
                continue;
            }
            ++lines;
            joined += item.text;
            const int top = kCaptionHeight + DialogUnitsToPixelsY(item.y);
            const std::pair<int, int> ink = InkColumns(picture, top, DialogUnitsToPixelsY(item.cy));
            EXPECT_GE(ink.first, 1) << item.text;
            // The line's last character is drawn inside the box, clear of its right edge.
            EXPECT_LT(ink.second, picture.width - 4) << item.text;
            EXPECT_LE(DialogUnitsToPixelsX(item.cx), kMessageBoxTextWidth + 2) << item.text;
        }
        if (c.lines != 0) {
            EXPECT_EQ(lines, c.lines);
        } else {
            EXPECT_GT(lines, 1u);
        }
        // Wrapping keeps every character, and drops only the spaces it breaks at.
        std::string expected = c.text;
        expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
        std::string kept = joined;
        expected.erase(std::remove(expected.begin(), expected.end(), ' '), expected.end());
        kept.erase(std::remove(kept.begin(), kept.end(), ' '), kept.end());
        EXPECT_EQ(kept, expected);
        // The OK button's label is drawn below the text.
        const DlgItemTemplate& ok = tpl.items.back();
        ASSERT_EQ(ok.id, IDOK);
        const std::pair<int, int> label =
            InkColumns(picture, kCaptionHeight + DialogUnitsToPixelsY(ok.y) + 3, DialogUnitsToPixelsY(ok.cy) - 6);
        EXPECT_GT(label.first, DialogUnitsToPixelsX(ok.x));
        EXPECT_LT(label.second, DialogUnitsToPixelsX(ok.x + ok.cx));
    }
}

TEST_F(MessageBoxTest, TheMainThreadServesAWorkersSendWhileItsBoxIsOpen)
{
    Handler<0>() = [](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT { return m == WM_USER ? w + 1 : 0; };
    HWND mainWnd = MakeWindow("BoxOwner", WindowProc<0>);
    std::atomic<LRESULT> sent{0};
    HANDLE worker = nullptr;
    // The box stays open until the worker's send has been answered, which needs the main thread.
    SetMessageBoxOpenHook([&](const MessageBoxRecord&) {
        if (worker == nullptr) {
            worker = Start([&]() -> unsigned {
                sent = SendMessage(mainWnd, WM_USER, 41, 0);
                return 0;
            });
        }
        return WaitForSingleObject(worker, 0) == WAIT_OBJECT_0 ? IDOK : 0;
    });
    EXPECT_EQ(MessageBoxA(mainWnd, "open", "box", MB_OK), IDOK);
    EXPECT_EQ(sent.load(), 42);
}

TEST_F(MessageBoxTest, AWorkersBoxIsShownByTheMainThreadWhileTheWorkerServesSends)
{
    Handler<0>() = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    Handler<1>() = [](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT { return m == WM_USER ? w * 3 : 0; };
    HWND mainWnd = MakeWindow("Main", WindowProc<0>);
    std::atomic<HWND> workerWnd{nullptr};
    DWORD workerId = 0;
    HANDLE h = Start(
        [&]() -> unsigned {
            RegisterClassA("WorkerWnd", WindowProc<1>);
            workerWnd = CreateWindowExA(0, "WorkerWnd", "", 0, 0, 0, 10, 10, nullptr);
            const int answer = MessageBoxA(nullptr, "from the worker", "box", MB_YESNO);
            PostMessage(mainWnd, WM_USER + 1, static_cast<WPARAM>(answer), 0);
            return 0;
        },
        &workerId);

    std::atomic<DWORD> shownOn{0};
    std::atomic<LRESULT> replyFromWorker{0};
    SetMessageBoxOpenHook([&](const MessageBoxRecord&) {
        shownOn = GetCurrentThreadId();
        // The worker waits for this box; it must still run what is sent to it.
        replyFromWorker = SendMessage(workerWnd, WM_USER, 5, 0);
        return IDNO;
    });
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) && m.message != WM_USER + 1) {
    }
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_EQ(m.wParam, static_cast<WPARAM>(IDNO));
    EXPECT_EQ(shownOn.load(), GetCurrentThreadId());
    EXPECT_EQ(replyFromWorker.load(), 15);
    const std::vector<MessageBoxRecord> boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].threadId, workerId) << "the record names the thread that asked";
    EXPECT_EQ(boxes[0].text, "from the worker");
    EXPECT_EQ(Finish(h), 0u);
}

TEST_F(MessageBoxTest, AfterTheCloseBeganAWorkersBoxDoesNotWaitForTheMainThread)
{
    MakeWindow("Closing", WindowProc<0>);
    BeginCloseSequence();
    HANDLE h = Start([]() -> unsigned { return static_cast<unsigned>(MessageBoxA(nullptr, "late", "", MB_OK)); });
    EXPECT_EQ(Finish(h), 0u);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
}

}  // namespace
