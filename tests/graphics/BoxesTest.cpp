// Message and error boxes, recorded headless, and the dialog-box mode over the six configurations.
#include <atomic>

#include "GraphicsTestSupport.h"
#include "graphics/Boxes.h"
#include "platform/d3d9/IDirect3DDevice9.h"

namespace gfxtest {
namespace {

using BoxesTest = GraphicsMatrixTest;

TEST_P(BoxesTest, AnErrorBeforeTheBackEndIsOpenIsAPlainBoxEvenForFullScreen)
{
    // No Open call comes first, so the back-end is still closed. Even with full screen asked for,
    // the box is expected as a plain MB_OK error box owned by the fixture's window.
    bWindowMode = 0;  // full screen asked, the back-end not open yet
    ErrorBox("before");
    const auto boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "before");
    EXPECT_EQ(boxes[0].caption, Sjis("エラー"));
    EXPECT_EQ(boxes[0].type, MB_OK);
    EXPECT_EQ(boxes[0].owner, m_hWnd);  // the active window
}

TEST_P(BoxesTest, InFullScreenABoxIsShownInDialogBoxModeAndEndsTheOpenScene)
{
    const Config& c = GetParam();
    ASSERT_TRUE(Open(c));
    if (c.bDirect3D) {
        ASSERT_TRUE(DDBeginScene());
    }
    // The start values are the opposite of what full screen expects, so the full-screen checks
    // fail if the hook never runs.
    std::atomic<bool> bDialogModeWhileOpen{false};
    std::atomic<bool> bSceneWhileOpen{true};
    // The hook runs while the box is up. It samples the device's dialog-box mode and scene state,
    // then answers IDOK as the user's click would.
    SetMessageBoxOpenHook([&](const MessageBoxRecord&) {
        if (lpDevice != nullptr) {
            bDialogModeWhileOpen = lpDevice->DialogBoxMode();
            bSceneWhileOpen = lpDevice->InScene();
        }
        return IDOK;
    });
    // The format and its arguments come out as the box text "value 7".
    ErrorBoxF("%s %d", "value", 7);
    // The hook captures locals by reference, so it is cleared before they go out of scope and
    // before any later box could call it.
    SetMessageBoxOpenHook(nullptr);
    const auto boxes = RecordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "value 7");
    EXPECT_EQ(boxes[0].caption, Sjis("エラー"));
    // The checks below read lpDevice and lpDTCon, which only a Direct3D configuration opens.
    if (!c.bDirect3D) return;
    EXPECT_EQ(bDialogModeWhileOpen.load(), c.bWindowMode == 0);
    // In a window the open scene stays open through the box. In full screen it is ended for the
    // box and still closed afterwards (bInScene 0).
    EXPECT_EQ(bSceneWhileOpen.load(), c.bWindowMode != 0);
    EXPECT_FALSE(lpDevice->DialogBoxMode());
    EXPECT_EQ(lpDTCon->bInScene, c.bWindowMode != 0 ? 1 : 0);
    if (c.bWindowMode == 0) {
        // ShowCursor returns the new display count, so a result below -1 means the count was
        // already negative before this call.
        EXPECT_LT(ShowCursor(FALSE), -1);  // hidden again after the box
    }
}

TEST_P(BoxesTest, ABoxIsShownEvenWhenDialogBoxModeCannotBeHad)
{
    const Config& c = GetParam();
    ASSERT_TRUE(Open(c));
    // Denying the flip to the GDI surface keeps dialog-box mode from being entered, yet the error
    // box must still be recorded.
    DDrawSetFault(DDrawFault::FlipToGDISurface, true);
    ErrorBox("shown anyway");
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, "shown anyway");
}

TEST_P(BoxesTest, OutOfMemoryShowsItsBoxAndClosesTheProgram)
{
    ASSERT_TRUE(Open(GetParam()));
    OutOfMemory();
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, Sjis("メモリが不足しています！"));
    // Exactly one WM_CLOSE is expected in the posted messages after the out-of-memory box.
    EXPECT_EQ(TakePosted(WM_CLOSE), 1);
}

TEST_P(BoxesTest, DebugBoxesShowOnlyWhileTheTraceLogIsOn)
{
    ASSERT_TRUE(Open(GetParam()));
    // While the trace log is off the debug box is dropped. Only the second call, made with the log
    // on, records a box.
    DebugErrorBoxF("assert %d", 1);
    EXPECT_TRUE(RecordedMessageBoxes().empty());
    SetECLog(1, "EC_Game.txt");
    DebugErrorBoxF("assert %d", 2);
    SetECLog(0, "EC_Game.txt");
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, "assert 2");
}

TEST_P(BoxesTest, TheLogsShowTheirErrorBoxesThroughTheEngineOnceItIsOpen)
{
    ASSERT_TRUE(Open(GetParam()));
    // The percent sign sits in the argument and not in the format, so the text must arrive
    // unchanged.
    ReportLogECBox("%s", "100% broken");
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, "100% broken");
    EXPECT_EQ(RecordedMessageBoxes()[0].caption, Sjis("エラー"));
}

INSTANTIATE_TEST_SUITE_P(Matrix, BoxesTest, ::testing::ValuesIn(kConfigs), ConfigName);

// This runs outside the configuration matrix with nothing opened, only message recording. A
// 3000-byte text comes back as exactly 1023 bytes.
TEST(ErrorBoxFormatTest, LongTextsAreCutAt1023Bytes)
{
    ResetMessagesForTest();
    MessageBoxRecording boxRecording;
    const std::string text(3000, 'x');
    ErrorBoxF("%s", text.c_str());
    ASSERT_EQ(RecordedMessageBoxes().size(), 1u);
    EXPECT_EQ(RecordedMessageBoxes()[0].text, std::string(1023, 'x'));
}

}  // namespace
}  // namespace gfxtest
