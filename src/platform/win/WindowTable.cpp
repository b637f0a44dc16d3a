// Window classes, window creation and destruction, and the recorded window state.
#include "platform/win/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/hostapi/Host.h"
#include "platform/win/HostLink.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/WorkArea.h"

namespace standin {

namespace {

// Frame sizes in pixels: FrameForStyle adds them around the client, and GetSystemMetrics reports
// the same numbers, so the game's own sums agree with the table.
constexpr int kCaptionHeight = 23;
constexpr int kDialogFrame = 3;
constexpr int kSizingFrame = 4;

// Window messages carry coordinates in 16 bits; positions and sizes are kept within that range,
// which also keeps every sum below far from overflowing (sizes can come from a user's file).
constexpr int kMinCoordinate = -32768;
constexpr int kMaxCoordinate = 32767;

// ShowCursor's display count, shared by all threads; it starts at 0 and ResetMessagesForTest sets
// it back to 0.
std::atomic<int> g_cursorCounter{0};

// For example, 40000 becomes 32767 and -40000 becomes -32768.
int ClampPosition(int v)
{
    return std::clamp(v, kMinCoordinate, kMaxCoordinate);
}
// A size is never negative: -5 becomes 0.
int ClampSize(int v)
{
    return std::clamp(v, 0, kMaxCoordinate);
}

// Position and size are each clamped, so right and bottom stay at most 32767 + 32767 and cannot
// overflow. x = 100 with width -5 gives left = right = 100.
RECT OuterRect(int x, int y, int width, int height)
{
    x = ClampPosition(x);
    y = ClampPosition(y);
    return RECT{x, y, x + ClampSize(width), y + ClampSize(height)};
}

// Lock held. Forgets the windows of threads that have ended.
void PruneDeadWindowsLocked()
{
    // Called from CreateWindowExA before a new record is added. FindLiveWindowLocked already hides
    // these windows, so pruning only drops their records.
    std::erase_if(Windows().windows, [](const auto& entry) { return entry.second.owner->ended; });
}

// Only 'A' to 'Z' are changed; a null name gives an empty string, which matches no registered
// class.
std::string Lower(const char* text)
{
    std::string out = text != nullptr ? text : "";
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

// The client is the outer rect minus the frame. When the outer rect is smaller than the frame, the
// client becomes empty at its left and top rather than negative: an outer width of 5 with a
// 4-pixel sizing frame gives left + 4, with right raised to match.
RECT ClientInside(const RECT& outer, DWORD style)
{
    const RECT frame = FrameForStyle(style);
    RECT client{outer.left + frame.left, outer.top + frame.top, outer.right - frame.right, outer.bottom - frame.bottom};
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

// Full screen is a pop-up without a caption: the windowed main window is a pop-up too, but with
// caption and system menu.
bool IsFullScreenStyle(DWORD style)
{
    return (style & WS_POPUP) != 0 && (style & WS_CAPTION) == 0;
}

HostWindowSpec SpecFor(const Window& w)
{
    // The host is given the client area, not the outer rect: its position is the client's top-left
    // corner.
    HostWindowSpec spec;
    spec.titleSjis = w.title;
    spec.x = w.client.left;
    spec.y = w.client.top;
    spec.clientWidth = w.client.right - w.client.left;
    spec.clientHeight = w.client.bottom - w.client.top;
    spec.fullScreen = IsFullScreenStyle(w.style);
    spec.resizable = (w.style & WS_THICKFRAME) != 0;
    return spec;
}

// Runs fn on the window with the lock held; false for a dead window.
template <typename Fn>
bool WithWindow(HWND hWnd, Fn fn)
{
    // fn runs under StandInMutex, so it must not take the lock again or send messages; callers
    // copy out what they need and act once this returns.
    std::lock_guard<std::mutex> lock(StandInMutex());
    Window* w = FindLiveWindowLocked(hWnd);
    if (w == nullptr) {
        return false;
    }
    fn(*w);
    return true;
}

// Two 16-bit values in one lParam, as WM_MOVE and WM_SIZE carry them: lo in the low word.
LPARAM PackPoint(LONG lo, LONG hi)
{
    // Each value is masked to 16 bits: lo = -1 and hi = 2 give 0x2FFFF.
    return static_cast<LPARAM>((static_cast<std::uintptr_t>(lo) & 0xFFFF) |
                               ((static_cast<std::uintptr_t>(hi) & 0xFFFF) << 16));
}

// Called after the lock is released, because the window procedure may call back into the table;
// the move is sent before the size.
void SendIfChanged(HWND hWnd, bool moved, const RECT& client, bool sized)
{
    if (moved) {
        SendMessage(hWnd, WM_MOVE, 0, PackPoint(client.left, client.top));
    }
    if (sized) {
        SendMessage(hWnd, WM_SIZE, SIZE_RESTORED, PackPoint(client.right - client.left, client.bottom - client.top));
    }
}

}  // namespace

WindowTable& Windows()
{
    static WindowTable* table = new WindowTable;  // never destroyed, like the thread registry
    return *table;
}

// A window counts only while its owner thread has not ended. A window that DestroyWindow is
// working on still counts here until its record is erased.
Window* FindLiveWindowLocked(HWND hWnd)
{
    auto it = Windows().windows.find(hWnd);
    if (it == Windows().windows.end() || it->second.owner->ended) {
        return nullptr;
    }
    return &it->second;
}

std::shared_ptr<ThreadState> MainThreadLocked()
{
    return Windows().mainThread;
}

// The caption adds to the top only, and a sizing frame takes the place of a dialog frame.
// WS_CAPTION | WS_THICKFRAME gives left 4, right 4, top 27 and bottom 4.
RECT FrameForStyle(DWORD style)
{
    RECT frame{};
    if ((style & WS_CAPTION) != 0) {
        frame.top += kCaptionHeight;
    }
    int side = 0;
    if ((style & WS_THICKFRAME) != 0) {
        side = kSizingFrame;
    } else if ((style & WS_DLGFRAME) != 0) {
        side = kDialogFrame;
    }
    frame.left += side;
    frame.right += side;
    frame.top += side;
    frame.bottom += side;
    return frame;
}

}  // namespace standin

using namespace standin;

BOOL RegisterClassA(const char* szClassName, WNDPROC lpfnWndProc)
{
    if (szClassName == nullptr || szClassName[0] == '\0' || lpfnWndProc == nullptr) {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(StandInMutex());
    // Names are stored lowered, so registering a name that is already there in any case fails and
    // keeps the first procedure.
    return Windows().classes.emplace(Lower(szClassName), lpfnWndProc).second ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD dwExStyle, const char* szClassName, const char* szTitle, DWORD dwStyle, int x, int y,
                     int nWidth, int nHeight, HWND hWndParent)
{
    std::shared_ptr<ThreadState> self = CurrentThread();
    HWND hWnd = nullptr;
    WNDPROC proc = nullptr;
    bool opensHost = false;
    HostWindowSpec spec;
    {
        std::lock_guard<std::mutex> lock(StandInMutex());
        WindowTable& table = Windows();
        auto cls = table.classes.find(Lower(szClassName));
        // An unknown class returns null before anything in the table has changed.
        if (cls == table.classes.end()) {
            return nullptr;
        }
        proc = cls->second;
        PruneDeadWindowsLocked();
        // Handles come from a counter that grows by 0x10 and that ResetMessagesForTest does not
        // reset.
        hWnd = reinterpret_cast<HWND>(table.nextHandle);
        table.nextHandle += 0x10;

        Window w;
        w.handle = hWnd;
        w.proc = proc;
        w.className = szClassName;
        w.owner = self;
        w.parent = hWndParent;
        w.title = szTitle != nullptr ? szTitle : "";
        w.style = dwStyle;
        w.exStyle = dwExStyle;
        const RECT frame = FrameForStyle(dwStyle);
        // Here nWidth and nHeight are client sizes, and the frame is added around them. 640 x 480
        // with WS_CAPTION | WS_DLGFRAME gives an outer rect of 646 x 509 (3 + 640 + 3, 23 + 3 +
        // 480 + 3).
        w.outer = OuterRect(x, y, frame.left + ClampSize(nWidth) + frame.right,
                            frame.top + ClampSize(nHeight) + frame.bottom);
        w.client = ClientInside(w.outer, dwStyle);
        w.visible = (dwStyle & WS_VISIBLE) != 0;
        // Creating any window gives the creating thread a message queue.
        self->hasQueue = true;

        // The first thread to create a top-level window becomes the main thread and stays so until
        // ResetMessagesForTest.
        if (hWndParent == nullptr && table.mainThread == nullptr) {
            table.mainThread = self;
            self->isMain = true;
        }
        // Only a top-level window of the main thread, made while no main window is alive, becomes
        // the main window and opens the host window; other windows exist in the table only.
        if (hWndParent == nullptr && table.mainThread == self && FindLiveWindowLocked(table.mainWindow) == nullptr) {
            table.mainWindow = hWnd;
            opensHost = true;
            spec = SpecFor(w);
        }
        table.windows.emplace(hWnd, std::move(w));
    }
    // The host window is opened outside the lock. If that fails, the record is taken back and no
    // WM_CREATE is sent.
    if (opensHost && !LinkedHost().OpenWindow(hWnd, spec)) {
        std::lock_guard<std::mutex> lock(StandInMutex());
        Windows().windows.erase(hWnd);
        Windows().mainWindow = nullptr;
        return nullptr;
    }
    // WM_CREATE is sent once the record is in the table, so the procedure can already use the
    // handle. A -1 answer destroys the window, WM_DESTROY included, and gives null.
    if (proc(hWnd, WM_CREATE, 0, 0) == -1) {
        DestroyWindow(hWnd);
        return nullptr;
    }
    return hWnd;
}

BOOL DestroyWindow(HWND hWnd)
{
    std::shared_ptr<ThreadState> self = CurrentThread();
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(StandInMutex());
        Window* w = FindLiveWindowLocked(hWnd);
        // Only the owner thread may destroy a window, and only once: the destroying flag makes a
        // DestroyWindow from inside WM_DESTROY fail instead of recursing.
        if (w == nullptr || w->owner != self || w->destroying) {
            return FALSE;
        }
        w->destroying = true;
        w->visible = false;
        proc = w->proc;
    }
    // WM_DESTROY is sent while the hidden record is still in the table, so the procedure can still
    // query its window.
    proc(hWnd, WM_DESTROY, 0, 0);
    bool closesHost = false;
    {
        std::lock_guard<std::mutex> lock(StandInMutex());
        Windows().windows.erase(hWnd);
        if (Windows().mainWindow == hWnd) {
            Windows().mainWindow = nullptr;
            closesHost = true;
        }
    }
    // The host window is closed only after the lock is released.
    if (closesHost) {
        LinkedHost().CloseWindow();
    }
    return TRUE;
}

BOOL IsWindow(HWND hWnd)
{
    std::lock_guard<std::mutex> lock(StandInMutex());
    return FindLiveWindowLocked(hWnd) != nullptr ? TRUE : FALSE;
}

HWND FindWindowA(const char* szClassName, const char* szTitle)
{
    const std::string cls = Lower(szClassName);
    std::lock_guard<std::mutex> lock(StandInMutex());
    for (auto& [handle, w] : Windows().windows) {
        // Windows being destroyed are skipped, and a null title matches any title; among several
        // matches, the first in the table's order is returned.
        if (w.owner->ended || w.destroying || Lower(w.className.c_str()) != cls) {
            continue;
        }
        if (szTitle == nullptr || w.title == szTitle) {
            return handle;
        }
    }
    return nullptr;
}

LRESULT DefWindowProcA(HWND hWnd, UINT uMsg, WPARAM, LPARAM)
{
    // Only WM_CLOSE does anything here; every other message is answered with 0.
    if (uMsg == WM_CLOSE) {
        DestroyWindow(hWnd);
    }
    return 0;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    bool wasVisible = false;
    const bool found = WithWindow(hWnd, [&](Window& w) {
        wasVisible = w.visible;
        switch (nCmdShow) {
        case SW_HIDE: w.visible = false; break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            w.visible = true;
            w.minimized = false;
            w.maximized = false;
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
            w.visible = true;
            w.minimized = true;
            w.maximized = false;
            break;
        case SW_SHOWMAXIMIZED:
            w.visible = true;
            w.minimized = false;
            w.maximized = true;
            break;
        default:  // SW_SHOW and the other "show as it is" commands
            w.visible = true;
            break;
        }
    });
    // Like ShowWindow, the answer is whether the window was visible before the call; a dead window
    // also gives FALSE.
    return found && wasVisible ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND hWnd)
{
    // Nothing is painted: the answer is only whether the window is alive.
    return IsWindow(hWnd);
}

BOOL SetWindowTextA(HWND hWnd, const char* szText)
{
    const std::string text = szText != nullptr ? szText : "";
    bool isMain = false;
    const bool found = WithWindow(hWnd, [&](Window& w) {
        w.title = text;
        isMain = Windows().mainWindow == hWnd;
    });
    // The host title is set only for the main window, and outside the lock.
    if (isMain) {
        LinkedHost().SetTitle(text);
    }
    return found ? TRUE : FALSE;
}

int GetWindowTextA(HWND hWnd, char* szText, int nMaxCount)
{
    if (szText == nullptr || nMaxCount <= 0) {
        return 0;
    }
    int copied = 0;
    WithWindow(hWnd, [&](Window& w) {
        // The title is cut to nMaxCount - 1 bytes and always terminated: "Hello" with nMaxCount 3
        // gives "He" and 2. A dead window gives an empty string and 0.
        copied = static_cast<int>(std::min<std::size_t>(w.title.size(), static_cast<std::size_t>(nMaxCount - 1)));
        std::memcpy(szText, w.title.data(), static_cast<std::size_t>(copied));
    });
    szText[copied] = '\0';
    return copied;
}

BOOL GetClientRect(HWND hWnd, RECT* lpRect)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    // The client rect always starts at (0, 0); only its size is taken from the record.
    return WithWindow(hWnd,
                      [&](Window& w) {
                          *lpRect = RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
                      })
               ? TRUE
               : FALSE;
}

BOOL GetWindowRect(HWND hWnd, RECT* lpRect)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    return WithWindow(hWnd, [&](Window& w) { *lpRect = w.outer; }) ? TRUE : FALSE;
}

// Unlike GetWindowRect, this answers with what the host shows. Full screen gives the whole screen,
// and a main window with a frame gets the frame the host drew instead of the table's frame sizes.
BOOL GetShownWindowRect(HWND hWnd, RECT* lpRect)
{
    if (lpRect == nullptr) {
        return FALSE;
    }
    RECT outer{};
    RECT client{};
    bool bMain = false;
    bool bFramedMain = false;
    const bool found = WithWindow(hWnd, [&](Window& w) {
        outer = w.outer;
        client = w.client;
        const RECT frame = FrameForStyle(w.style);
        bMain = Windows().mainWindow == hWnd;
        bFramedMain = bMain && (frame.left != 0 || frame.top != 0);
    });
    if (!found) {
        return FALSE;
    }
    *lpRect = outer;
    // The host reads the display outside the stand-in's lock. Shown full screen, the main window
    // covers the screen, while its record keeps the place it goes back to as a window.
    if (bMain && LinkedHost().ShowsFullScreen()) {
        *lpRect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    }
    FrameSides drawn;
    if (bFramedMain && LinkedHost().DrawnFrame(drawn)) {
        // A host that draws no frame shows only the client, so the recorded client rect is what
        // shows.
        if (drawn == FrameSides{}) {
            *lpRect = client;
        } else {
            // Left and top stay at the recorded outer corner: outer.left 100, drawn sides of 2 and
            // 2 and a client 640 wide give right = 744.
            lpRect->right = outer.left + drawn.left + (client.right - client.left) + drawn.right;
            lpRect->bottom = outer.top + drawn.top + (client.bottom - client.top) + drawn.bottom;
        }
    }
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, POINT* lpPoint)
{
    if (lpPoint == nullptr) {
        return FALSE;
    }
    return WithWindow(hWnd,
                      [&](Window& w) {
                          // The client's top-left corner is added to the point; a dead window
                          // leaves the point as it was.
                          lpPoint->x += w.client.left;
                          lpPoint->y += w.client.top;
                      })
               ? TRUE
               : FALSE;
}

// Unlike CreateWindowExA, nWidth and nHeight are outer sizes here, so the client shrinks by the
// frame. WM_MOVE and WM_SIZE are sent only for what changed, and the repaint flag is ignored.
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL)
{
    bool moved = false;
    bool sized = false;
    bool isMain = false;
    RECT client{};
    const bool found = WithWindow(hWnd, [&](Window& w) {
        const RECT before = w.client;
        w.outer = OuterRect(x, y, nWidth, nHeight);
        w.client = ClientInside(w.outer, w.style);
        client = w.client;
        moved = client.left != before.left || client.top != before.top;
        sized = client.right - client.left != before.right - before.left ||
                client.bottom - client.top != before.bottom - before.top;
        isMain = Windows().mainWindow == hWnd;
    });
    if (!found) {
        return FALSE;
    }
    // The host is told only about the main window, and only when something changed.
    if (isMain && (moved || sized)) {
        LinkedHost().PlaceWindow(client.left, client.top, client.right - client.left, client.bottom - client.top);
    }
    SendIfChanged(hWnd, moved, client, sized);
    return TRUE;
}

void NoteWindowMoved(HWND hWnd, int clientX, int clientY)
{
    RECT client{};
    bool moved = false;
    WithWindow(hWnd, [&](Window& w) {
        const RECT frame = FrameForStyle(w.style);
        // The host reports the client's top-left corner, so the outer rect is placed the frame's
        // left and top before it and keeps its size.
        const RECT outer = OuterRect(clientX - frame.left, clientY - frame.top, w.outer.right - w.outer.left,
                                     w.outer.bottom - w.outer.top);
        moved = outer.left != w.outer.left || outer.top != w.outer.top;
        w.outer = outer;
        w.client = ClientInside(w.outer, w.style);
        client = w.client;
    });
    if (moved) {
        // This is posted, whereas MoveWindow and NoteWindowSized send their messages.
        PostMessage(hWnd, WM_MOVE, 0, PackPoint(client.left, client.top));
    }
}

void NoteWindowSized(HWND hWnd, int clientWidth, int clientHeight)
{
    RECT client{};
    bool sized = false;
    WithWindow(hWnd, [&](Window& w) {
        const RECT frame = FrameForStyle(w.style);
        // The host reports a client size; the outer rect keeps its top-left corner and grows by
        // the frame.
        const RECT outer = OuterRect(w.outer.left, w.outer.top, frame.left + ClampSize(clientWidth) + frame.right,
                                     frame.top + ClampSize(clientHeight) + frame.bottom);
        // With left and top unchanged, comparing right and bottom is the same as comparing the
        // sizes.
        sized = outer.right != w.outer.right || outer.bottom != w.outer.bottom;
        w.outer = outer;
        w.client = ClientInside(w.outer, w.style);
        client = w.client;
    });
    SendIfChanged(hWnd, false, client, sized);
}

DWORD GetWindowStyle(HWND hWnd)
{
    DWORD style = 0;
    WithWindow(hWnd, [&](Window& w) { style = w.style; });
    return style;
}

void SetWindowStyle(HWND hWnd, DWORD dwStyle, DWORD dwExStyle)
{
    bool fullScreenChanged = false;
    bool thickFrameChanged = false;
    WithWindow(hWnd, [&](Window& w) {
        const bool isMain = Windows().mainWindow == hWnd;
        fullScreenChanged = isMain && IsFullScreenStyle(w.style) != IsFullScreenStyle(dwStyle);
        thickFrameChanged = isMain && ((w.style ^ dwStyle) & WS_THICKFRAME) != 0;
        w.style = dwStyle;
        w.exStyle = dwExStyle;
        // The outer rect stays and the client is computed again for the new frame, so adding a
        // caption shrinks the client by 23. No WM_SIZE is sent.
        w.client = ClientInside(w.outer, dwStyle);
    });
    // Only changes the host acts on, and only for the main window, are passed to it.
    if (fullScreenChanged) {
        LinkedHost().SetFullScreen(IsFullScreenStyle(dwStyle));
    }
    if (thickFrameChanged) {
        LinkedHost().SetResizable((dwStyle & WS_THICKFRAME) != 0);
    }
}

BOOL IsIconic(HWND hWnd)
{
    bool minimized = false;
    // A dead window gives FALSE, here and in IsZoomed.
    WithWindow(hWnd, [&](Window& w) { minimized = w.minimized; });
    return minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    bool maximized = false;
    WithWindow(hWnd, [&](Window& w) { maximized = w.maximized; });
    return maximized ? TRUE : FALSE;
}

HWND GetActiveWindow()
{
    std::shared_ptr<ThreadState> self = CurrentThread();
    std::lock_guard<std::mutex> lock(StandInMutex());
    const HWND main = Windows().mainWindow;
    // Only the main thread has an active window, and only while the main window is alive.
    if (Windows().mainThread != self || FindLiveWindowLocked(main) == nullptr) {
        return nullptr;
    }
    return main;
}

BOOL SetForegroundWindow(HWND hWnd)
{
    bool isMain = false;
    const bool found = WithWindow(hWnd, [&](Window&) { isMain = Windows().mainWindow == hWnd; });
    if (isMain) {
        LinkedHost().RaiseWindow();
    }
    return found ? TRUE : FALSE;
}

namespace {

// The usable area of the desktop: a full-screen window's client area is measured on it.
RECT UsableArea()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace

int GetSystemMetrics(int nIndex)
{
    switch (nIndex) {
    case SM_CXSCREEN: return GetSystemFacts().desktopWidth;
    case SM_CXFULLSCREEN: {
        const RECT area = UsableArea();
        return std::max<int>(area.right - area.left, 0);
    }
    case SM_CYSCREEN: return GetSystemFacts().desktopHeight;
    case SM_CYFULLSCREEN: {
        const RECT area = UsableArea();
        // One caption height is taken from the work area: a work area 1040 tall gives 1017. The
        // result never goes below 0.
        return std::max<int>(area.bottom - area.top - kCaptionHeight, 0);
    }
    case SM_CYCAPTION: return kCaptionHeight;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    default: return 0;
    }
}

int ShowCursor(BOOL bShow)
{
    // fetch_add gives the old value, so the change is added again to return the new count.
    // Starting from 0, FALSE gives -1 and TRUE then gives 0.
    return g_cursorCounter.fetch_add(bShow ? 1 : -1) + (bShow ? 1 : -1);
}

// Empties the whole table and the calling thread's queue; other threads' queues stay as they are.
// Calls sent to this thread that are still waiting are completed with 0, so their senders stop
// waiting. The host window is closed last, outside the lock.
void ResetMessagesForTest()
{
    std::shared_ptr<ThreadState> self = CurrentThread();
    bool hadMainWindow = false;
    {
        std::lock_guard<std::mutex> lock(StandInMutex());
        WindowTable& table = Windows();
        hadMainWindow = FindLiveWindowLocked(table.mainWindow) != nullptr;
        if (table.mainThread) {
            // The old main thread loses its flag, so the next thread to create a top-level window
            // can become the main thread.
            table.mainThread->isMain = false;
        }
        table.mainThread.reset();
        table.mainWindow = nullptr;
        table.windows.clear();
        table.classes.clear();
        self->posted.clear();
        for (const std::shared_ptr<SentCall>& call : self->inbox) {
            CompleteCallLocked(*call, 0);
        }
        self->inbox.clear();
        self->hasQueue = false;
        self->postSerial = 0;
        self->seenSerial = 0;
    }
    g_cursorCounter = 0;
    ClearCloseSequenceForTest();
    if (hadMainWindow) {
        LinkedHost().CloseWindow();
    }
}
