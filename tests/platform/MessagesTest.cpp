/*
 * Tests for the window-message layer: how posts queue and are filtered, how sends run procedures
 * across threads, how windows are destroyed, and how the main window's frame, place, title and
 * state reach the host window. Each test installs the body that WindowProc<N> runs through
 * Handler<N>(). Workers are run with Start and joined with Finish, which returns the worker's
 * unsigned result, and Eventually polls a condition. The shared host object counts opens, closes,
 * pumps, waits, wakes and raises, and records places and the host window's spec, so tests read it
 * after calling the message functions.
 */
#include <latch>
#include <string>

#include "StandInFixture.h"
#include "platform/win/Keyboard.h"
#include "platform/win/SystemInfo.h"

namespace {

using MessagesTest = StandInTest;

// Four posts land in one queue per thread, whatever their target, and PeekMessage can either look
// without taking or take by a message range.
TEST_F(MessagesTest, PostedMessagesKeepTheirOrderAndDispatchReachesTheProcedure)
{
    std::vector<UINT> dispatched;
    // Only messages at or above WM_USER are recorded, so any message a window receives while it is
    // created cannot spoil the expected list.
    Handler<0>() = [&](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m >= WM_USER) {
            dispatched.push_back(m);
        }
        return 0;
    };
    HWND w = MakeWindow("Ordered", WindowProc<0>);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(PostMessage(w, WM_USER + 1, 0, 0));
    EXPECT_TRUE(PostMessage(w, WM_USER + 2, 0, 0));
    EXPECT_TRUE(PostMessage(nullptr, WM_USER + 3, 0, 0));  // the calling thread's own queue
    EXPECT_TRUE(PostMessage(w, WM_USER + 4, 0, 0));
    // QueuedMessages reads the thread's queue without taking anything; the thread post sits at
    // index 2, between the window posts, in the order of posting.
    const std::vector<MSG> queued = QueuedMessages(GetCurrentThreadId());
    ASSERT_EQ(queued.size(), 4u);
    EXPECT_EQ(queued[2].hwnd, nullptr);
    EXPECT_EQ(queued[3].message, WM_USER + 4u);

    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u);
    EXPECT_EQ(m.hwnd, w);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1u) << "PM_NOREMOVE must leave the message in the queue";
    // With both range bounds set to WM_USER + 4, only that message matches, so it is taken past
    // the three that wait ahead of it.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 4, WM_USER + 4, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 4u) << "a filter takes the matching message out of the middle";

    std::vector<UINT> taken;
    // Once WM_USER + 4 is gone, the drain receives +1, +2 and +3 in posting order and passes each
    // to DispatchMessage.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        taken.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(taken, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
    // The thread message has no window and is not dispatched.
    EXPECT_EQ(dispatched, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
}

// A post unless queued leaves out only the very message that still waits: another window, number
// or parameter is queued, and once the waiting one was taken the next is queued again.
TEST_F(MessagesTest, APostUnlessQueuedQueuesAMessageOnlyWhileItDoesNotWait)
{
    HWND w = MakeWindow("Once", DefWindowProcA);
    HWND other = CreateWindowExA(0, "Once", "other", WS_OVERLAPPEDWINDOW, 0, 0, 64, 48, nullptr);
    ASSERT_NE(other, nullptr);
    // Every one of the 1000 identical posts returns TRUE, but only the first is queued; TRUE means
    // the message waits, not that a new copy was added.
    for (int i = 0; i < 1000; ++i) {
        EXPECT_TRUE(PostMessageUnlessQueued(w, WM_CLOSE, 0, 0));
    }
    EXPECT_TRUE(PostMessageUnlessQueued(other, WM_CLOSE, 0, 0));
    EXPECT_TRUE(PostMessageUnlessQueued(w, WM_USER, 0, 0));
    EXPECT_TRUE(PostMessageUnlessQueued(w, WM_CLOSE, 1, 0));
    EXPECT_TRUE(PostMessageUnlessQueued(w, WM_CLOSE, 0, 1));
    EXPECT_TRUE(PostMessageUnlessQueued(w, WM_CLOSE, 0, 0));
    EXPECT_EQ(QueuedMessages(GetCurrentThreadId()).size(), 5u);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, w, WM_CLOSE, WM_CLOSE, PM_REMOVE));
    EXPECT_EQ(m.wParam, 0u);
    EXPECT_EQ(m.lParam, 0);
    EXPECT_TRUE(PostMessageUnlessQueued(w, WM_CLOSE, 0, 0));
    const std::vector<MSG> queued = QueuedMessages(GetCurrentThreadId());
    ASSERT_EQ(queued.size(), 5u);
    EXPECT_EQ(queued.back().hwnd, w);
    EXPECT_EQ(queued.back().message, static_cast<UINT>(WM_CLOSE));
    // A plain post queues every copy, as before.
    EXPECT_TRUE(PostMessage(w, WM_CLOSE, 0, 0));
    EXPECT_EQ(QueuedMessages(GetCurrentThreadId()).size(), 6u);
    EXPECT_TRUE(DestroyWindow(other));
    // Once other is destroyed, the conditional post fails just as a plain post to a dead window
    // does.
    EXPECT_FALSE(PostMessageUnlessQueued(other, WM_CLOSE, 0, 0));
}

TEST_F(MessagesTest, ADestroyedWindowRefusesPostsAndSends)
{
    int destroys = 0;
    // WM_USER answers 5, so a result of 0 after destruction shows that the procedure was not
    // reached; other messages go to the default procedure, so WM_CLOSE destroys the window.
    Handler<0>() = [&](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_DESTROY) {
            ++destroys;
        }
        if (m == WM_USER) {
            return 5;
        }
        return DefWindowProcA(h, m, w, l);
    };
    HWND w = MakeWindow("Doomed", WindowProc<0>);
    ASSERT_TRUE(IsWindow(w));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 5);
    EXPECT_TRUE(DestroyWindow(w));
    EXPECT_EQ(destroys, 1);
    EXPECT_EQ(host.closes.load(), 1) << "destroying the main window closes the host's window";
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    // A send to a destroyed handle returns 0 without calling the procedure.
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    // A second DestroyWindow fails and sends no second WM_DESTROY, so destroys stays at 1.
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_EQ(destroys, 1);

    // The default procedure answers WM_CLOSE by destroying the window.
    HWND again = CreateWindowExA(0, "Doomed", "again", WS_OVERLAPPEDWINDOW, 0, 0, 64, 48, nullptr);
    ASSERT_NE(again, nullptr);
    // If the new window took w's handle, the stale w would reach it again and the earlier IsWindow
    // and post checks would lose their meaning.
    EXPECT_NE(again, w) << "handles are not reused";
    SendMessage(again, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(again));
    EXPECT_EQ(destroys, 2);
}

// A thread has no queue until it calls a message function, so thread posts fail before then and
// fail again once the thread has ended.
TEST_F(MessagesTest, ThreadPostsFailUntilTheWorkerReadsItsQueueAndAfterItEnded)
{
    // The latch stops the worker from touching its queue until the first post has been shown to
    // fail.
    std::latch mayRead(1);
    DWORD id = 0;
    HANDLE h = Start(
        [&]() -> unsigned {
            mayRead.wait();
            MSG m;
            PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists from here on
            unsigned starts = 0;
            // The worker counts WM_APP arrivals and returns count * 100 plus the quit code, so one
            // accepted WM_APP and code 7 give 107.
            while (GetMessage(&m, nullptr, 0, 0)) {
                if (m.message == WM_APP) {
                    ++starts;
                }
            }
            // WM_QUIT ended the loop; its wParam is the code given to PostThreadMessage.
            return starts * 100 + static_cast<unsigned>(m.wParam);
        },
        &id);
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(PostThreadMessage(id, WM_APP, 0, 0)) << "the worker has not read its queue yet";
    mayRead.count_down();

    // The start handshake: post until accepted.
    bool accepted = false;
    // Failed posts are not queued, so only the accepted WM_APP reaches the worker; Sleep(0) yields
    // between tries, and the limit of tries stops the loop from running forever if the queue never
    // appears.
    for (int tries = 0; tries < 100000 && !accepted; ++tries) {
        accepted = PostThreadMessage(id, WM_APP, 0, 0) != FALSE;
        if (!accepted) {
            Sleep(0);
        }
    }
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(PostThreadMessage(id, WM_QUIT, 7, 0));
    EXPECT_EQ(Finish(h), 107u);
    EXPECT_FALSE(PostThreadMessage(id, WM_APP, 0, 0)) << "the worker has ended";
    // The made-up thread id has no thread behind it, so the post fails.
    EXPECT_FALSE(PostThreadMessage(0xFFFFFFF0u, WM_APP, 0, 0)) << "no such thread";
}

// PostQuitMessage queues behind the earlier post: GetMessage first returns TRUE with WM_USER, then
// FALSE with WM_QUIT and wParam 3 filled in.
TEST_F(MessagesTest, WmQuitEndsGetMessageAfterTheMessagesBeforeIt)
{
    PostMessage(nullptr, WM_USER, 0, 0);
    PostQuitMessage(3);
    MSG m;
    EXPECT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER);
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
}

// A send to a window of the calling thread runs the procedure directly on that thread: 21 * 2
// returns 42 and nothing is queued.
TEST_F(MessagesTest, SendingToOwnWindowCallsTheProcedureAtOnce)
{
    DWORD ranOn = 0;
    Handler<0>() = [&](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == WM_USER) {
            ranOn = GetCurrentThreadId();
            return static_cast<LRESULT>(w * 2);
        }
        return 0;
    };
    HWND w = MakeWindow("Direct", WindowProc<0>);
    EXPECT_EQ(SendMessage(w, WM_USER, 21, 0), 42);
    EXPECT_EQ(ranOn, GetCurrentThreadId());
    EXPECT_TRUE(QueuedMessages(GetCurrentThreadId()).empty()) << "a send does not go through the queue";
}

// The main thread waits in different ways while a worker sends to the main window; in each, it
// must run the worker's message, or the worker (and with it the wait) would never end.
TEST_F(MessagesTest, EveryWayOfWaitingServesMessagesSentByOtherThreads)
{
    // Atomic, because the procedure writes it and the main thread reads it after joining a worker,
    // and each round resets it.
    std::atomic<DWORD> ranOn{0};
    Handler<0>() = [&](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == WM_USER) {
            ranOn = GetCurrentThreadId();
            return static_cast<LRESULT>(w * 2);
        }
        return 0;
    };
    HWND mainWnd = MakeWindow("Served", WindowProc<0>);
    ASSERT_NE(mainWnd, nullptr);

    // The main thread waits by joining in Finish, by blocking in GetMessage, or by blocking in
    // WaitMessage; the worker's send blocks until one of these serves it.
    enum class Wait { ForThread, InGetMessage, InWaitMessage };
    for (Wait how : {Wait::ForThread, Wait::InGetMessage, Wait::InWaitMessage}) {
        SCOPED_TRACE(static_cast<int>(how));
        ranOn = 0;
        HANDLE h = Start([&]() -> unsigned {
            // The send returns 42 only after the main thread has run the procedure; the result is
            // then posted back as WM_USER + 1, so the GetMessage wait has a posted message to
            // return.
            const LRESULT r = SendMessage(mainWnd, WM_USER, 21, 0);
            PostMessage(mainWnd, WM_USER + 1, static_cast<WPARAM>(r), 0);
            return static_cast<unsigned>(r);
        });
        MSG m;
        switch (how) {
        case Wait::ForThread: break;  // Finish below waits for the thread
        case Wait::InGetMessage:
            // GetMessage serves the send inside itself and returns only the later post, which
            // carries 42.
            ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
            EXPECT_EQ(m.message, WM_USER + 1u);
            EXPECT_EQ(m.wParam, 42u);
            break;
        case Wait::InWaitMessage: EXPECT_TRUE(WaitMessage()); break;
        }
        EXPECT_EQ(Finish(h), 42u);
        EXPECT_EQ(ranOn.load(), GetCurrentThreadId()) << "the procedure runs on the window's thread";
        // Drains the WM_USER + 1 left by rounds that did not take it, so the next round's
        // GetMessage cannot return a stale one.
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        }
    }
}

// While blocked in its own send, the main thread must serve the worker's send back to it: the main
// window answers 4 * 10 + 1 = 41 and the worker adds 1000, which gives 1041.
TEST_F(MessagesTest, ASenderServesMessagesSentBackToItWhileItWaits)
{
    Handler<0>() = [](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT { return m == WM_USER + 5 ? w + 1 : 0; };
    HWND mainWnd = MakeWindow("Outer", WindowProc<0>);
    std::atomic<HWND> workerWnd{nullptr};
    // The worker's procedure, while it handles the main thread's send, sends back to the main window.
    Handler<1>() = [&](HWND, UINT m, WPARAM w, LPARAM) -> LRESULT {
        if (m == WM_USER) {
            return SendMessage(mainWnd, WM_USER + 5, w * 10, 0) + 1000;
        }
        return 0;
    };
    DWORD workerId = 0;
    HANDLE h = Start(
        [&]() -> unsigned {
            // The class is registered and the window created on the worker, so the window belongs
            // to that thread and its procedure runs there.
            RegisterClassA("Inner", WindowProc<1>);
            workerWnd = CreateWindowExA(0, "Inner", "inner", WS_OVERLAPPEDWINDOW, 0, 0, 64, 48, nullptr);
            MSG m;
            while (GetMessage(&m, nullptr, 0, 0)) {
                DispatchMessage(&m);
            }
            return 0;
        },
        &workerId);
    // Polls until the worker has created its window, since the main thread cannot send before
    // that.
    ASSERT_TRUE(Eventually([&] { return workerWnd.load() != nullptr; }));
    EXPECT_EQ(SendMessage(workerWnd, WM_USER, 4, 0), 1041);
    EXPECT_TRUE(PostThreadMessage(workerId, WM_QUIT, 0, 0));
    EXPECT_EQ(Finish(h), 0u);
    EXPECT_FALSE(IsWindow(workerWnd)) << "a window dies with its thread";
}

TEST_F(MessagesTest, TheCloseSequenceReleasesBlockedAndLaterSendersWithZero)
{
    std::atomic<int> runs{0};
    Handler<0>() = [&](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
        if (m == WM_USER) {
            ++runs;
            return 7;
        }
        return 0;
    };
    HWND mainWnd = MakeWindow("Closing", WindowProc<0>);
    std::atomic<LRESULT> second{-1};
    HANDLE h = Start([&]() -> unsigned {
        const LRESULT first = SendMessage(mainWnd, WM_USER, 0, 0);  // blocks: nobody serves it
        second = SendMessage(mainWnd, WM_USER, 0, 0);               // after the close: at once
        return static_cast<unsigned>(first);
    });
    // PendingSentMessages counts sends waiting on the main thread; waiting for 1 ensures that the
    // first send is already blocked before the close sequence begins.
    ASSERT_TRUE(Eventually([&] { return PendingSentMessages(GetCurrentThreadId()) == 1; }));
    EXPECT_FALSE(IsCloseSequenceBegun());
    BeginCloseSequence();
    EXPECT_TRUE(IsCloseSequenceBegun());
    // The first send was released with 0 instead of the procedure's 7, and the second send
    // returned 0 at once.
    EXPECT_EQ(Finish(h), 0u);
    EXPECT_EQ(second.load(), 0);
    EXPECT_EQ(runs.load(), 0) << "the pending message was dropped, not run";
    // After the close sequence, a send from the window's own thread still calls the procedure
    // directly.
    EXPECT_EQ(SendMessage(mainWnd, WM_USER, 0, 0), 7) << "a send on the same thread never waits";
}

TEST_F(MessagesTest, TheMainThreadWaitsInTheHostAndPostsWakeIt)
{
    HWND mainWnd = nullptr;
    std::atomic<bool> keyPosted{false};
    // onPump runs on each host pump; exchange makes only the first pump post the key.
    host.onPump = [&] {
        if (!keyPosted.exchange(true)) {
            PostMessage(mainWnd, WM_KEYDOWN, VK_SPACE, 0);
        }
    };
    mainWnd = MakeWindow("Hosted", WindowProc<0>);
    ASSERT_NE(mainWnd, nullptr);
    EXPECT_EQ(host.opens.load(), 1);
    EXPECT_EQ(host.openedFor, mainWnd);

    MSG m;
    // The queue is empty, so GetMessage pumps the host, and the pump posts the WM_KEYDOWN that
    // GetMessage then returns.
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_KEYDOWN) << "GetMessage pumps the host, which posts its events";
    EXPECT_TRUE(TranslateMessage(&m));

    // A worker posts only once the main thread blocks in the host; the post must wake it.
    HANDLE h = Start([&]() -> unsigned {
        // The worker waits until the main thread counts a wait in the host, and returns 1 if that
        // never happens, so the test fails rather than hangs.
        if (!Eventually([&] { return host.waits.load() > 0; })) {
            return 1;
        }
        PostMessage(mainWnd, WM_USER + 9, 0, 0);
        return 0;
    });
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, WM_USER + 9u);
    // The cross-thread post must wake the host's wait; the wakes counter records that it did.
    EXPECT_GE(host.wakes.load(), 1);
    EXPECT_EQ(Finish(h), 0u);

    // Another thread's message functions never touch the host.
    const int pumps = host.pumps.load();
    const int waits = host.waits.load();
    HANDLE other = Start([]() -> unsigned {
        PostMessage(nullptr, WM_USER, 0, 0);
        MSG mm;
        // The worker's own post makes GetMessage return at once, and the now empty queue makes
        // PeekMessage FALSE; both give 0.
        return GetMessage(&mm, nullptr, 0, 0) && PeekMessage(&mm, nullptr, 0, 0, PM_REMOVE) == FALSE ? 0 : 1;
    });
    EXPECT_EQ(Finish(other), 0u);
    EXPECT_EQ(host.pumps.load(), pumps);
    EXPECT_EQ(host.waits.load(), waits);
}

// The main window's thick frame lets the user resize it on the screen; a size the user gives keeps
// the window's corner and reaches the window as WM_SIZE, once.
TEST_F(MessagesTest, TheThickFrameMakesTheMainWindowResizableAndAUsersSizeReachesIt)
{
    std::vector<LPARAM> sizes;
    Handler<0>() = [&](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m == WM_SIZE) {
            sizes.push_back(l);
        }
        return 0;
    };
    RegisterClassA("Sized", WindowProc<0>);
    const DWORD style = WS_POPUP | WS_CAPTION;
    HWND w = CreateWindowExA(0, "Sized", "", style, 100, 100, 640, 480, nullptr);
    ASSERT_NE(w, nullptr);
    SetWindowStyle(w, style | WS_THICKFRAME, 0);
    EXPECT_TRUE(host.resizable.load());
    RECT before{};
    ASSERT_TRUE(GetWindowRect(w, &before));
    sizes.clear();
    // The second, identical size changes nothing, so the procedure gets one WM_SIZE, with width
    // 1280 in the low 16 bits and height 960 in the high 16 bits.
    NoteWindowSized(w, 1280, 960);
    NoteWindowSized(w, 1280, 960);
    RECT r{};
    ASSERT_TRUE(GetClientRect(w, &r));
    EXPECT_EQ((std::vector<LONG>{r.right - r.left, r.bottom - r.top}), (std::vector<LONG>{1280, 960}));
    ASSERT_TRUE(GetWindowRect(w, &r));
    // The user's resize grows the client area but keeps the outer top-left corner.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top}), (std::vector<LONG>{before.left, before.top}));
    EXPECT_EQ(sizes, (std::vector<LPARAM>{static_cast<LPARAM>(1280 | (960 << 16))}));
    SetWindowStyle(w, style, 0);
    EXPECT_FALSE(host.resizable.load());
}

TEST_F(MessagesTest, WindowsAreCreatedWithTheFrameOfTheirStyle)
{
    bool createdBeforeReturn = false;
    std::vector<std::pair<UINT, LPARAM>> moves;
    Handler<0>() = [&](HWND, UINT m, WPARAM, LPARAM l) -> LRESULT {
        if (m == WM_CREATE) {
            createdBeforeReturn = true;
        }
        if (m == WM_MOVE || m == WM_SIZE) {
            moves.emplace_back(m, l);
        }
        return 0;
    };
    RegisterClassA("Framed", WindowProc<0>);
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    HWND w = CreateWindowExA(0, "Framed", "title", style, 100, 100, 640, 480, nullptr);
    ASSERT_NE(w, nullptr);
    // WM_CREATE reaches the procedure inside CreateWindowExA, before it returns.
    EXPECT_TRUE(createdBeforeReturn);

    // Outer size = client + two dialog frames, and the caption on top.
    const int fx = GetSystemMetrics(SM_CXDLGFRAME);
    const int fy = GetSystemMetrics(SM_CYDLGFRAME);
    const int cap = GetSystemMetrics(SM_CYCAPTION);
    EXPECT_GT(fx, 0);
    EXPECT_GT(cap, 0);
    RECT r;
    ASSERT_TRUE(GetClientRect(w, &r));
    // The width and height given to CreateWindowExA become the client size and the outer rectangle
    // grows by the frame, while MoveWindow below takes an outer size.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 640, 480}));
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{100, 100, 100 + 640 + 2 * fx, 100 + 480 + cap + 2 * fy}));
    POINT p{};
    ASSERT_TRUE(ClientToScreen(w, &p));
    EXPECT_EQ(p.x, 100 + fx);
    EXPECT_EQ(p.y, 100 + cap + fy);

    // The host opens its window over the client area.
    const HostWindowSpec spec = host.Spec();
    EXPECT_EQ(spec.x, 100 + fx);
    EXPECT_EQ(spec.y, 100 + cap + fy);
    EXPECT_EQ(spec.clientWidth, 640);
    EXPECT_EQ(spec.clientHeight, 480);
    EXPECT_EQ(spec.titleSjis, "title");
    EXPECT_FALSE(spec.fullScreen);
    EXPECT_FALSE(spec.resizable);

    // MoveWindow sets the outer rectangle and tells the window where its client area went.
    ASSERT_TRUE(MoveWindow(w, 10, 20, 700, 500, TRUE));
    // pack puts lo in the low 16 bits of the LPARAM and hi in the high 16 bits.
    const auto pack = [](int lo, int hi) { return static_cast<LPARAM>(lo | (hi << 16)); };
    // WM_MOVE carries the client's screen origin and then WM_SIZE the client size, which is the
    // outer 700x500 less both frames and the caption.
    EXPECT_EQ(moves, (std::vector<std::pair<UINT, LPARAM>>{{WM_MOVE, pack(10 + fx, 20 + cap + fy)},
                                                           {WM_SIZE, pack(700 - 2 * fx, 500 - cap - 2 * fy)}}));
    moves.clear();
    // A move to the same rectangle still succeeds but sends neither message.
    EXPECT_TRUE(MoveWindow(w, 10, 20, 700, 500, TRUE));
    EXPECT_TRUE(moves.empty()) << "nothing changed, nothing sent";

    // Sizes from a damaged settings file cannot overflow the rectangle.
    ASSERT_TRUE(MoveWindow(w, 0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFFF, 0x7FFFFFFF, TRUE));
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}),
              (std::vector<LONG>{32767, -32768, 32767 + 32767, -32768 + 32767}));
    // Restores the 700x500 outer rectangle that the style checks below measure from.
    ASSERT_TRUE(MoveWindow(w, 10, 20, 700, 500, TRUE));

    // A sizing frame uses its own metrics; a popup has no frame and is the host's full screen.
    const int sx = GetSystemMetrics(SM_CXFRAME);
    // The outer width stays 700; the client width is recomputed with SM_CXFRAME on each side.
    SetWindowStyle(w, WS_OVERLAPPEDWINDOW, 0);
    ASSERT_TRUE(GetClientRect(w, &r));
    EXPECT_EQ(r.right, 700 - 2 * sx);
    EXPECT_FALSE(host.fullScreen.load());
    // A popup has no frame, so the client equals the outer 700x500; GetWindowStyle shows that
    // WS_EX_TOPMOST is kept apart from the style.
    SetWindowStyle(w, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
    EXPECT_EQ(GetWindowStyle(w), WS_POPUP | WS_VISIBLE);
    ASSERT_TRUE(GetClientRect(w, &r));
    EXPECT_EQ((std::vector<LONG>{r.right, r.bottom}), (std::vector<LONG>{700, 500}));
    EXPECT_TRUE(host.fullScreen.load());
}

TEST_F(MessagesTest, TheMainWindowsPlaceGoesToTheHostAndComesBackFromIt)
{
    const DWORD style = WS_CAPTION | WS_SYSMENU;
    HWND w = MakeWindow("Placed", WindowProc<0>, "main", style);
    HWND other = MakeWindow("PlacedOther", WindowProc<1>, "other", style);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(other, nullptr);
    const int fx = GetSystemMetrics(SM_CXDLGFRAME);
    // top is the distance from the outer top edge to the client's: caption plus one dialog frame;
    // outerH adds the bottom frame as well.
    const int top = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYDLGFRAME);
    const int outerW = 640 + 2 * fx;
    const int outerH = 480 + top + GetSystemMetrics(SM_CYDLGFRAME);
    const auto asList = [](const RECT& r) { return std::vector<LONG>{r.left, r.top, r.right, r.bottom}; };

    // The program's moves of its main window reach the screen as the client area's place; a move
    // that changes nothing, and the moves of other windows, do not.
    ASSERT_TRUE(MoveWindow(w, 317, 257, outerW, outerH, TRUE));
    // The repeated move and the move of the other window add no place, so the host sees exactly
    // one.
    ASSERT_TRUE(MoveWindow(w, 317, 257, outerW, outerH, TRUE));
    ASSERT_TRUE(MoveWindow(other, 5, 5, outerW, outerH, TRUE));
    std::vector<RECT> places = host.Places();
    ASSERT_EQ(places.size(), 1u);
    // The host gets the client rectangle: outer corner plus fx and top, with size 640x480.
    EXPECT_EQ(asList(places[0]), (std::vector<LONG>{317 + fx, 257 + top, 317 + fx + 640, 257 + top + 480}));

    // Where the user moved it is where the program finds it, told by WM_MOVE with the client
    // corner; the host is not asked to move the window there again.
    MSG m;
    // Empties the queue, so the next PeekMessage can see only what NoteWindowMoved posts.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    // NoteWindowMoved gives the client corner; the outer rectangle is found by subtracting the
    // frames, so left = 500 - fx and top = 400 - top.
    NoteWindowMoved(w, 500, 400);
    RECT r;
    ASSERT_TRUE(GetWindowRect(w, &r));
    EXPECT_EQ(asList(r), (std::vector<LONG>{500 - fx, 400 - top, 500 - fx + outerW, 400 - top + outerH}));
    POINT corner{};
    ASSERT_TRUE(ClientToScreen(w, &corner));
    EXPECT_EQ(corner.x, 500);
    EXPECT_EQ(corner.y, 400);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(m.message, WM_MOVE);
    EXPECT_EQ(m.lParam, static_cast<LPARAM>(500 | (400 << 16)));
    // The user's move is not echoed back to the host as a new place.
    EXPECT_EQ(host.Places().size(), 1u);

    // The same place again changes nothing and says nothing.
    NoteWindowMoved(w, 500, 400);
    // The same corner again posts no WM_MOVE.
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessagesTest, WindowStateIsRecordedAndTheTitleReachesTheHost)
{
    HWND w = MakeWindow("Stateful", WindowProc<0>, "\x83\x51\x81\x5B\x83\x80");  // Shift-JIS bytes
    ASSERT_NE(w, nullptr);
    // Class names match without regard to case, while the title is compared byte for byte.
    EXPECT_EQ(FindWindowA("STATEFUL", nullptr), w) << "class names ignore case";
    EXPECT_EQ(FindWindowA("Stateful", "\x83\x51\x81\x5B\x83\x80"), w);
    EXPECT_EQ(FindWindowA("Stateful", "other"), nullptr);

    EXPECT_TRUE(SetWindowTextA(w, "New title"));
    EXPECT_EQ(host.Title(), "New title");
    char small[4];
    // A 4-byte buffer takes 3 characters and the terminator, and 3 is returned.
    EXPECT_EQ(GetWindowTextA(w, small, 4), 3);
    EXPECT_EQ(std::string(small), "New");

    struct Step {
        int cmd;
        BOOL wasVisible;
        BOOL iconic;
        BOOL zoomed;
    };
    // ShowWindow returns whether the window was visible before the call: after SW_HIDE,
    // SW_SHOWNORMAL returns FALSE; SW_RESTORE clears the maximized state and SW_SHOWMINNOACTIVE
    // sets the minimized one.
    const Step steps[] = {
        {SW_SHOW, FALSE, FALSE, FALSE},        {SW_SHOWMINNOACTIVE, TRUE, TRUE, FALSE},
        {SW_SHOWMAXIMIZED, TRUE, FALSE, TRUE}, {SW_RESTORE, TRUE, FALSE, FALSE},
        {SW_HIDE, TRUE, FALSE, FALSE},         {SW_SHOWNORMAL, FALSE, FALSE, FALSE},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.cmd);
        EXPECT_EQ(ShowWindow(w, s.cmd), s.wasVisible);
        EXPECT_EQ(IsIconic(w), s.iconic);
        EXPECT_EQ(IsZoomed(w), s.zoomed);
    }

    // The cursor counter starts at 0 here; each FALSE lowers it and each TRUE raises it, and the
    // new count is returned.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);

    // Overrides the desktop size; SM_CYFULLSCREEN is that height less one caption.
    // ResetSystemFacts restores the values for later tests.
    SystemFacts facts;
    facts.desktopWidth = 1280;
    facts.desktopHeight = 1024;
    SetSystemFactsForTest(facts);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CXFULLSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 1024 - GetSystemMetrics(SM_CYCAPTION));
    ResetSystemFacts();

    // The active window is per thread: the main thread sees w, while a new worker sees null.
    EXPECT_EQ(GetActiveWindow(), w);
    std::atomic<HWND> seenByWorker{w};
    HANDLE h = Start([&]() -> unsigned {
        seenByWorker = GetActiveWindow();
        // The worker minimizes a window owned by the main thread.
        return ShowWindow(w, SW_MINIMIZE) ? 0 : 1;  // callable from any thread
    });
    EXPECT_EQ(Finish(h), 0u);
    EXPECT_EQ(seenByWorker.load(), nullptr);
    EXPECT_TRUE(IsIconic(w));

    // Bringing the main window to the front (and giving it the keyboard) reaches the screen, from
    // any thread; another window has nothing there to bring forward.
    HWND other = MakeWindow("StatefulOther", WindowProc<1>, "other");
    ASSERT_NE(other, nullptr);
    // Only the main window is raised on the host: bringing other forward succeeds without a raise,
    // while raising w from a worker counts one raise.
    EXPECT_TRUE(SetForegroundWindow(other));
    EXPECT_EQ(host.raises.load(), 0);
    h = Start([&]() -> unsigned { return SetForegroundWindow(w) ? 0 : 1; });
    EXPECT_EQ(Finish(h), 0u);
    EXPECT_EQ(host.raises.load(), 1);
}

TEST_F(MessagesTest, CreationFailsForUnknownClassesRefusedCreatesAndAHostWithoutWindow)
{
    EXPECT_EQ(CreateWindowExA(0, "Nobody", "", 0, 0, 0, 10, 10, nullptr), nullptr);
    EXPECT_TRUE(RegisterClassA("Twice", WindowProc<0>));
    // Class names ignore case, so "TWICE" collides with "Twice" and the registration fails.
    EXPECT_FALSE(RegisterClassA("TWICE", WindowProc<1>));

    // A WM_CREATE answer of -1 makes CreateWindowExA return null, and no window is left for
    // FindWindowA to find.
    Handler<0>() = [](HWND, UINT m, WPARAM, LPARAM) -> LRESULT { return m == WM_CREATE ? -1 : 0; };
    EXPECT_EQ(CreateWindowExA(0, "Twice", "", 0, 0, 0, 10, 10, nullptr), nullptr);
    EXPECT_EQ(FindWindowA("Twice", nullptr), nullptr);

    // With the handler cleared, WM_CREATE no longer refuses; the host now fails to open its
    // window, and creation fails for that reason alone.
    Handler<0>() = nullptr;
    host.openSucceeds = false;
    EXPECT_EQ(CreateWindowExA(0, "Twice", "", 0, 0, 0, 10, 10, nullptr), nullptr);
    EXPECT_EQ(FindWindowA("Twice", nullptr), nullptr);
}

}  // namespace
