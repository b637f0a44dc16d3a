#include "platform/host/SdlHost.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "platform/host/DialogWindowHints.h"
#include "platform/host/DisplayProbe.h"
#include "platform/host/FrameScaling.h"
#include "platform/host/HostWindowTitle.h"
#include "platform/host/SdlKeyMap.h"
#include "platform/host/X11ErrorGuard.h"
#include "platform/host/X11FullScreen.h"
#include "platform/win/CodePage.h"
#include "platform/win/Keyboard.h"
#include "platform/win/MessageBox.h"
#include "platform/win/Messages.h"
#include "platform/win/ProcessSetup.h"
#include "platform/win/SystemInfo.h"
#include "platform/win/Threads.h"

namespace {

// How often, and how far apart, a display named by the environment is tried before the run is
// refused: about three seconds in all.
constexpr int kDisplayAttempts = 16;
constexpr int kDisplayRetryMs = 200;

// How long a display's server may take to answer its first request before the run is refused. A
// server that has just been started (weston starts Xwayland when its first X program connects)
// answers well within it, also on a busy machine.
constexpr int kDisplayAnswerSeconds = 10;

// How long a window opened through Xwayland is watched for where its window manager puts its frame:
// it does within moments, but a loaded machine may keep the compositor from running for a while.
constexpr Uint32 kMapWatchMs = 5000;
constexpr Uint32 kMapLookMs = 20;

// UTF-8 for SDL from the game's Shift-JIS; "\r\n" line ends become "\n".
std::string ToHostText(const std::string& sjis)
{
    std::string utf8 = Cp932ToUtf8(sjis);
    utf8.erase(std::remove(utf8.begin(), utf8.end(), '\r'), utf8.end());
    return utf8;
}

// Key message lParam as Windows builds it: repeat count 1, bit 30 = the key was down before,
// bit 31 = the key is being released.
LPARAM KeyLParam(bool bDown, bool bRepeat)
{
    const std::uintptr_t wasDown = (!bDown || bRepeat) ? 1u : 0u;
    const std::uintptr_t released = bDown ? 0u : 1u;
    return static_cast<LPARAM>(1u | (wasDown << 30) | (released << 31));
}

Uint32 MessageBoxIconFlags(UINT uType)
{
    switch (uType & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    case MB_ICONQUESTION:
    case MB_ICONINFORMATION: return SDL_MESSAGEBOX_INFORMATION;
    default: return 0;
    }
}

// True when SDL fell back to a driver that shows nothing (no X11 or Wayland display was found)
// without being asked for it in SDL_VIDEODRIVER: nobody could see the window or close it.
bool IsInvisibleDriverByDefault()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr) {
        return true;
    }
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
        return false;
    }
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || std::strcmp(asked, driver) != 0;
}

// Hands the first display's desktop mode to the system queries. X11 and Wayland desktops report
// 24 bits where Windows would say 32; the screen-mode rules accept only 32, 16 or 8, so 24 counts
// as 32.
void ReportDesktopMode()
{
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
        return;  // the defaults stay
    }
    int bits = static_cast<int>(SDL_BITSPERPIXEL(mode.format));
    if (bits == 24) {
        bits = 32;
    }
    SetDisplayFacts(mode.w, mode.h, bits, mode.refresh_rate);
}

// A display the environment names: the variable and its value.
struct NamedDisplay {
    const char* variable;
    std::string value;
};

// The displays the environment names, Wayland's first (SDL tries it first).
std::vector<NamedDisplay> NamedDisplayList()
{
    std::vector<NamedDisplay> displays;
    for (const char* variable : {"WAYLAND_DISPLAY", "DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] != '\0') {
            displays.push_back({variable, value});
        }
    }
    return displays;
}

// Whether the environment names a display at all: only then is a failed connection worth trying
// again.
bool DisplayNamed()
{
    return !NamedDisplayList().empty();
}

// The displays the environment names, as written there (":199", or "wayland-0 or :199").
std::string DisplayValues()
{
    std::string values;
    for (const NamedDisplay& display : NamedDisplayList()) {
        values += (values.empty() ? "" : " or ") + display.value;
    }
    return values;
}

// Whether SDL's video tries its driver of that name: SDL_VIDEODRIVER names it, or no driver at all.
bool DriverTried(const char* driver)
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked == nullptr || asked[0] == '\0' || std::strcmp(asked, driver) == 0;
}

// Asks the displays that SDL's video tries whether their servers answer, in SDL's order (X before
// Wayland): kAnswers or kNoConnection where SDL may go on to open them (the first that answers is
// the one it opens; where none could be reached, SDL says so itself), kSilent with the reason in
// why for one that does not answer (SDL would wait for it without limit), kStopped when a close
// signal came meanwhile.
DisplayAnswer ProbeNamedDisplays(std::string& why)
{
    const auto closing = [] { return CloseSignalPending(); };
    const int boundMs = kDisplayAnswerSeconds * 1000;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    DisplayAnswer answer = DisplayAnswer::kNoConnection;
    std::string asked;
    if (x != nullptr && x[0] != '\0' && DriverTried("x11")) {
        asked = x;
        answer = ProbeXDisplay(asked, boundMs, closing);
    }
    if (answer == DisplayAnswer::kNoConnection && wayland != nullptr && wayland[0] != '\0' && DriverTried("wayland")) {
        asked = wayland;
        answer = ProbeWaylandDisplay(asked, runtime != nullptr ? runtime : "", boundMs, closing);
    }
    if (answer == DisplayAnswer::kSilent) {
        why = "the server at " + asked + " took the connection but did not answer within " +
              std::to_string(kDisplayAnswerSeconds) + " seconds";
    }
    return answer;
}

// Starts SDL's video on a display that can be seen; false with the reason in error otherwise. On
// success, error says what of the display the program cannot use ("" for nothing).
bool StartVisibleVideo(std::string& error)
{
    error.clear();
    const bool bGuarded = GuardX11Errors();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    if (IsInvisibleDriverByDefault()) {
        // SDL falls back to a driver that shows nothing when no display it knows answers.
        error = DisplayNamed() ? "no display answers at " + DisplayValues()
                               : std::string("only SDL's \"") + SDL_GetCurrentVideoDriver() + "\" video driver";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if (!bGuarded && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
        error = "Xlib is not in the program's global symbol scope: X errors are not guarded";
    }
    return true;
}

// The displays the environment names, for a user told that they cannot be opened: which display,
// and which variable to change ("the display \":1\" that DISPLAY names").
std::string NamedDisplays()
{
    const std::vector<NamedDisplay> displays = NamedDisplayList();
    std::string values;
    std::string variables;
    for (const NamedDisplay& display : displays) {
        values += (values.empty() ? "\"" : " and \"") + display.value + "\"";
        variables += (variables.empty() ? "" : " and ") + std::string(display.variable);
    }
    if (displays.empty()) {
        return "no display named in DISPLAY or WAYLAND_DISPLAY";
    }
    return displays.size() == 1 ? "the display " + values + " that " + variables + " names"
                                : "the displays " + values + " that " + variables + " name";
}

// The frame a window manager draws around the window, as it publishes it (all zero where it
// publishes none, or has not yet). SDL knows this frame: it puts the client area, not the frame, at
// a place it is given.
FrameSides PublishedFrame(SDL_Window* window)
{
    FrameSides sides;
    if (SDL_GetWindowBordersSize(window, &sides.top, &sides.left, &sides.bottom, &sides.right) != 0) {
        return {};
    }
    return sides;
}

bool HasFrame(const FrameSides& frame)
{
    return frame.left != 0 || frame.top != 0;
}

// Whether a client that landed `offset` away from where SDL was asked to put it was moved there
// by the window manager's frame or its reading of the place asked for (no more than a frame's
// size or two), rather than put elsewhere by its own placement or by the user.
bool LooksLikeFrameOffset(const SDL_Point& offset)
{
    constexpr int kMost = 128;
    return std::abs(offset.x) <= kMost && std::abs(offset.y) <= kMost;
}

// Whether a window shown at `shown`, its title bar the top titleHeight rows, keeps that title bar
// within the area's height and more than half of itself on the area.
bool MostlyOn(const SDL_Rect& shown, int titleHeight, const SDL_Rect& area)
{
    SDL_Rect on{};
    if (shown.y < area.y || shown.y + titleHeight > area.y + area.h ||
        SDL_IntersectRect(&shown, &area, &on) != SDL_TRUE) {
        return false;
    }
    return 2LL * on.w * on.h > static_cast<long long>(shown.w) * shown.h;
}

// The client area moved where the window would not show whole: the frame around it (the client
// alone without one) goes into area, as near as it can to where it was, as far as it fits. Under
// a window manager, a place that keeps the title bar and more than half of the window on the area
// stays as it is: the user may have left the window there, and can take it back by its title bar.
// Without one, nothing but the client area could be taken hold of, and it always goes in whole.
SDL_Rect OnScreen(SDL_Rect client, const FrameSides& frame, const SDL_Rect& area)
{
    const SDL_Rect shown{client.x - frame.left, client.y - frame.top, client.w + frame.left + frame.right,
                         client.h + frame.top + frame.bottom};
    if (frame.top > 0 && MostlyOn(shown, frame.top, area)) {
        return client;
    }
    client.x = std::clamp(shown.x, area.x, std::max(area.x, area.x + area.w - shown.w)) + frame.left;
    client.y = std::clamp(shown.y, area.y, std::max(area.y, area.y + area.h - shown.h)) + frame.top;
    return client;
}

}  // namespace

std::unique_ptr<SdlHost> SdlHost::Create(std::string& error)
{
    // Ctrl+C and SIGTERM are the program's own (ProcessSetup.h: a close, as by the close box), and
    // closing the window is a WM_CLOSE for the game to handle, not a quit event.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Presenting must never block the main thread's message loop on the vertical blank.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // A click that comes with a change of focus still counts, as on Windows: SDL would drop it,
    // and with it the click that gives the game window the keyboard back.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Audio is started separately by the audio output, with SDL_InitSubSystem(SDL_INIT_AUDIO).
    // A display server that is slow to accept (a loaded machine, many clients starting at once)
    // refuses a connection at once when its queue of pending connections is full: the client
    // library does not wait for room, and SDL then falls back to a driver that shows nothing. A
    // display that the environment names is therefore tried again for a while before the run is
    // refused, and a close signal ends those tries. A display whose server takes the connection and
    // never answers would hold SDL for good: it is asked first, with a bound (ProbeNamedDisplays).
    // Without a display named (and no driver asked for) there is nothing to try; SDL's probes
    // would only add their own lines to standard error.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!DisplayNamed() && (asked == nullptr || asked[0] == '\0')) {
        error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    std::string silent;
    switch (ProbeNamedDisplays(silent)) {
    case DisplayAnswer::kSilent: error = NamedDisplays() + ": " + silent; return nullptr;
    case DisplayAnswer::kStopped: error = "a close signal came while the display was being opened"; return nullptr;
    case DisplayAnswer::kAnswers:
    case DisplayAnswer::kNoConnection: break;
    }
    bool bStarted = StartVisibleVideo(error);
    for (int attempt = 1; !bStarted && attempt < kDisplayAttempts && DisplayNamed() && !CloseSignalPending();
         ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(kDisplayRetryMs));
        bStarted = StartVisibleVideo(error);
    }
    if (!bStarted) {
        error = NamedDisplays() + ": " + error;
        return nullptr;
    }
    const Uint32 wakeType = SDL_RegisterEvents(1);
    if (wakeType == static_cast<Uint32>(-1)) {
        error = "no SDL user event left";
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    ReportDesktopMode();
    std::unique_ptr<SdlHost> host(new SdlHost(wakeType));
    host->m_startNote = error;  // what the start could not do, the run going on all the same
    return host;
}

SdlHost::SdlHost(Uint32 wakeEventType) : m_wakeEventType(wakeEventType), m_mainThread(std::this_thread::get_id())
{}

SdlHost::~SdlHost()
{
    CloseWindow();
    // SDL's video is left as it is once the connection to the X server was lost: its close asks
    // the server through each connection it opened, and Xlib ends the process (exit 1) at the
    // first one that meets the loss without an exit handler of the program's: SDL's second
    // connection, on which other threads wake the main thread's wait for events. The process is
    // ending; the program's own close has been made.
    if (X11LossSeen() == X11Loss::kDisplay) {
        return;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

bool SdlHost::OpenWindow(HWND hWnd, const HostWindowSpec& spec)
{
    CloseWindow();
    m_mainThread = std::this_thread::get_id();
    {
        // The spec is newer than any change asked for while no window was open.
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingTitle.reset();
        m_pendingFullScreen.reset();
        m_pendingResizable.reset();
        m_pendingPlace.reset();
        m_pendingKeyboard = false;
    }
    Uint32 flags = SDL_WINDOW_SHOWN;
    if (spec.resizable) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    if (spec.fullScreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    const int x = spec.x == -1 ? SDL_WINDOWPOS_CENTERED : spec.x;
    const int y = spec.y == -1 ? SDL_WINDOWPOS_CENTERED : spec.y;
    const std::string title = ToHostText(spec.titleSjis);
    m_window.reset(SDL_CreateWindow(title.c_str(), x, y, spec.clientWidth, spec.clientHeight, flags));
    if (!m_window) {
        std::fprintf(stderr, "SDL: the window could not be opened: %s\n", SDL_GetError());
        return false;
    }
    // Where SDL asked to map the window, before the window manager's word changes SDL's own idea.
    SDL_Point asked{};
    SDL_GetWindowPosition(m_window.get(), &asked.x, &asked.y);
    m_renderer.reset(CreateWindowRenderer(m_window.get()));
    if (!m_renderer) {
        std::fprintf(stderr, "SDL: no renderer for the window: %s\n", SDL_GetError());
        m_window.reset();
        return false;
    }
    // After the renderer: making one may give the window a new X window with SDL's own title.
    SetHostWindowTitle(m_window.get(), title);
    WatchX11GameWindow(m_window.get());
    m_onXwayland = ServedByXwayland(m_window.get());
    m_coveredByHand = spec.fullScreen && CoverScreenWhereUnmanaged(m_window.get());
    // The game reads keys, not text: keep an input method from taking key presses.
    SDL_StopTextInput();
    m_hWnd = hWnd;
    m_fullScreen = spec.fullScreen;
    m_lastPlace.reset();
    m_movingFrom.reset();
    m_managerHoldsPlace = false;
    m_remapShift.reset();
    m_mapWatch.reset();
    if (m_onXwayland && !spec.fullScreen) {
        m_mapWatch = MapWatch{asked, SDL_GetTicks() + kMapWatchMs, SDL_GetTicks()};
    }
    m_placedFrame = FrameSides{};
    m_checkFrame = false;
    if (!spec.fullScreen && spec.x != -1 && spec.y != -1) {
        m_lastPlace = SDL_Rect{spec.x, spec.y, spec.clientWidth, spec.clientHeight};
        // A window manager has framed the shown window where it was asked to be, which puts the
        // client that far off: it is placed again, now with the frame.
        if (HasFrame(CurrentFrame())) {
            ApplyPlace(*m_lastPlace);
        }
    }
    // Windows activates a window when it is shown; announce it at the first Pump, when the
    // window's message queue surely exists. Focus events correct it from then on.
    m_active = true;
    m_announceActive = true;
    m_shownCount = 0;
    Present(true);
    return true;
}

void SdlHost::CloseWindow()
{
    // The program destroys its window itself from here: that is no loss.
    UnwatchX11GameWindow();
    AnswerUnmapWait(m_window.get());
    m_texture.reset();
    m_renderer.reset();
    m_window.reset();
    m_textureW = 0;
    m_textureH = 0;
    m_hWnd = nullptr;
    m_fullScreen = false;
}

void SdlHost::SetTitle(const std::string& titleSjis)
{
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingTitle = titleSjis;
    }
    if (IsMainThread()) {
        ApplyPendingWindowState();
    } else {
        Wake();
    }
}

void SdlHost::SetFullScreen(bool bFullScreen)
{
    m_fullScreen = bFullScreen;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingFullScreen = bFullScreen;
    }
    if (IsMainThread()) {
        ApplyPendingWindowState();
    } else {
        Wake();
    }
}

void SdlHost::SetResizable(bool bResizable)
{
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingResizable = bResizable;
    }
    if (IsMainThread()) {
        ApplyPendingWindowState();
    } else {
        Wake();
    }
}

void SdlHost::PlaceWindow(int clientX, int clientY, int clientWidth, int clientHeight)
{
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingPlace = SDL_Rect{clientX, clientY, clientWidth, clientHeight};
    }
    if (IsMainThread()) {
        ApplyPendingWindowState();
    } else {
        Wake();
    }
}

void SdlHost::Pump()
{
    if (DisplayGone()) {
        return;
    }
    ApplyPendingWindowState();
    if (m_announceActive) {
        m_announceActive = false;
        PostToWindow(WM_ACTIVATEAPP, m_active ? 1 : 0, 0);
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        HandleEvent(ev);
    }
    if (DisplayGone()) {
        return;
    }
    WatchFirstMap();
    // The window was placed before its window manager framed it (one that maps a window first and
    // frames it then): placed again, now with the frame, so that its corner is the window's.
    // A window manager also moves a window without SDL passing it on (to where SDL had it
    // already): the place is read again after every change to the window.
    if (m_window && m_checkFrame) {
        m_checkFrame = false;
        if (m_lastPlace && !HasFrame(m_placedFrame) && HasFrame(CurrentFrame())) {
            ApplyPlace(*m_lastPlace);
        } else {
            NotePlace();
        }
    }
    Present(false);
}

void SdlHost::WaitForEvents(DWORD timeoutMs)
{
    if (DisplayGone()) {
        // Nothing comes from the display any more; the caller looks at its messages again soon.
        constexpr DWORD kLostWaitMs = 5;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(timeoutMs, kLostWaitMs)));
        return;
    }
    SDL_Event ev;
    const int got = timeoutMs == INFINITE
                        ? SDL_WaitEvent(&ev)
                        : SDL_WaitEventTimeout(&ev, static_cast<int>(std::min<DWORD>(timeoutMs, INT_MAX)));
    if (got) {
        HandleEvent(ev);
    }
    Present(false);
}

void SdlHost::Wake()
{
    // Without a display the main thread waits only moments (WaitForEvents); SDL's wake-up would go
    // to the display.
    if (X11LossSeen() != X11Loss::kNone) {
        return;
    }
    // One wake event in the queue is enough; it is cleared when the main thread takes it, before
    // the caller looks at its message queue again, so no wake-up is lost.
    if (m_wakePending.exchange(true)) {
        return;
    }
    SDL_Event ev{};
    ev.type = m_wakeEventType;
    if (SDL_PushEvent(&ev) <= 0) {
        m_wakePending.store(false);
    }
}

bool SdlHost::WriteFrame(int width, int height, const FrameWriter& write)
{
    if (!m_frames.Write(width, height, write)) {
        return false;
    }
    Wake();
    return true;
}

HostFrame SdlHost::LastFrame() const
{
    return m_frames.Last();
}

unsigned SdlHost::FrameCount() const
{
    return m_frames.Count();
}

int SdlHost::ShowMessageBox(const std::string& textSjis, const std::string& captionSjis, UINT uType)
{
    const std::string text = ToHostText(textSjis);
    const std::string caption = ToHostText(captionSjis);
    const Uint32 both = SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
    SDL_MessageBoxButtonData buttons[2] = {{both, IDOK, "OK"}, {}};
    int count = 1;
    int closed = IDOK;  // the answer when the box is closed without a button, or cannot be shown
    if ((uType & 0x0F) == MB_YESNO) {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDYES, "Yes"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDNO, "No"};
        count = 2;
        closed = IDNO;
    } else if ((uType & 0x0F) == MB_OKCANCEL) {
        buttons[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, IDOK, "OK"};
        buttons[1] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, IDCANCEL, "Cancel"};
        count = 2;
        closed = IDCANCEL;
    }
    SDL_MessageBoxData data{};
    data.flags = MessageBoxIconFlags(uType) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    data.window = m_window.get();
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = count;
    data.buttons = buttons;
    int hit = -1;
    if (X11LossSeen() != X11Loss::kNone) {
        std::fprintf(stderr, "SDL: a message box could not be shown (the display went away): %s\n", text.c_str());
    } else if (SDL_ShowMessageBox(&data, &hit) != 0) {
        std::fprintf(stderr, "SDL: a message box could not be shown (%s): %s\n", SDL_GetError(), text.c_str());
        hit = -1;
    }
    // The box had the keyboard; the main thread hands it back to the game window.
    RaiseWindow();
    return hit < 0 ? closed : hit;
}

void SdlHost::RaiseWindow()
{
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingKeyboard = true;
    }
    if (IsMainThread()) {
        ApplyPendingWindowState();
    } else {
        Wake();
    }
}

void SdlHost::HandleEvent(const SDL_Event& ev)
{
    if (ev.type == m_wakeEventType) {
        m_wakePending.store(false);
        return;
    }
    switch (ev.type) {
    case SDL_QUIT: PostToWindow(WM_CLOSE, 0, 0); break;
    case SDL_SYSWMEVENT: NoteX11Event(ev.syswm.msg); break;
    case SDL_WINDOWEVENT:
        if (m_window && ev.window.windowID == SDL_GetWindowID(m_window.get())) {
            HandleWindowEvent(ev.window);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(ev.key); break;
    case SDL_MOUSEBUTTONDOWN: HandleMouseButton(ev.button); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
        // The texture's contents are gone; upload the shown frame again.
        m_texture.reset();
        Present(true);
        break;
    default: break;
    }
}

void SdlHost::HandleWindowEvent(const SDL_WindowEvent& ev)
{
    m_checkFrame = true;
    switch (ev.event) {
    case SDL_WINDOWEVENT_CLOSE: PostToWindow(WM_CLOSE, 0, 0); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: SetActive(true); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: SetActive(false); break;
    case SDL_WINDOWEVENT_MOVED: NoteWindowChange(ev); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        NoteWindowChange(ev);
        Present(true);
        break;
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED: Present(true); break;
    default: break;
    }
}

void SdlHost::NoteWindowChange(const SDL_WindowEvent& ev)
{
    if (ev.event == SDL_WINDOWEVENT_MOVED) {
        // The event's place may be older than one the program has given since (a window
        // manager's first move waits in the queue while the program places the window): the
        // place is read from the display.
        NotePlace();
    } else if (ev.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        NoteSize(ev.data1, ev.data2);
    }
}

void SdlHost::HandleKey(const SDL_KeyboardEvent& key)
{
    const int vk = SdlScancodeToVk(key.keysym.scancode);
    if (vk == 0) {
        return;
    }
    const bool down = key.type == SDL_KEYDOWN;
    SetKeyState(vk, down);
    const int generic = GenericVk(vk);
    if (generic != vk) {
        // Shift, Ctrl and Alt stay down while either side is held.
        SetKeyState(generic, down || (GetAsyncKeyState(OtherSideVk(vk)) & 0x8000) != 0);
    }
    PostToWindow(down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(generic), KeyLParam(down, key.repeat != 0));
}

void SdlHost::HandleMouseButton(const SDL_MouseButtonEvent& button)
{
    // A click into the game window gives it the keyboard, also where no window manager does.
    // SDL hears of a lost focus only a moment later, so its own view is not asked: taking the
    // focus a window already has changes nothing.
    if (m_window && button.windowID == SDL_GetWindowID(m_window.get())) {
        GiveKeyboard();
    }
}

void SdlHost::GiveKeyboard()
{
    if (!m_window || X11LossSeen() != X11Loss::kNone) {
        return;
    }
    SDL_RaiseWindow(m_window.get());
    // A compositor that serves X through Xwayland undoes a focus that an X program sets itself
    // (the X focus goes back where it had it, and the window hears it gained and lost the
    // keyboard): it gives the keyboard to the window it maps, or the one the user clicks.
    if (m_onXwayland) {
        return;
    }
    if (SDL_SetWindowInputFocus(m_window.get()) != 0) {
        std::fprintf(stderr, "SDL: the keyboard focus could not be set: %s\n", SDL_GetError());
    }
}

void SdlHost::SetActive(bool bActive)
{
    if (!bActive) {
        ReleaseAllKeys();
    }
    if (bActive != m_active) {
        m_active = bActive;
        PostToWindow(WM_ACTIVATEAPP, bActive ? 1 : 0, 0);
    }
}

void SdlHost::PostToWindow(UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (m_hWnd != nullptr) {
        PostMessage(m_hWnd, uMsg, wParam, lParam);
    }
}

bool SdlHost::IsMainThread() const
{
    return std::this_thread::get_id() == m_mainThread;
}

bool SdlHost::DisplayGone()
{
    if (X11LossSeen() == X11Loss::kNone) {
        return false;
    }
    if (!m_lossTold) {
        m_lossTold = true;
        PostToWindow(WM_CLOSE, 0, 0);
    }
    return true;
}

std::string SdlHost::DisplayLoss() const
{
    switch (X11LossSeen()) {
    case X11Loss::kWindow: return "the game window was destroyed from outside";
    case X11Loss::kDialogWindow: return "a dialog's window was destroyed from outside";
    case X11Loss::kDisplay: return "the connection to the display was lost";
    case X11Loss::kNone: break;
    }
    return "";
}

void SdlHost::ApplyPendingWindowState()
{
    if (!m_window || X11LossSeen() != X11Loss::kNone) {
        return;  // OpenWindow drops it: the spec it gets is newer
    }
    std::optional<std::string> title;
    std::optional<bool> fullScreen;
    std::optional<SDL_Rect> place;
    std::optional<bool> resizable;
    bool bKeyboard = false;
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        title.swap(m_pendingTitle);
        resizable.swap(m_pendingResizable);
        fullScreen.swap(m_pendingFullScreen);
        place.swap(m_pendingPlace);
        std::swap(bKeyboard, m_pendingKeyboard);
    }
    if (place) {
        ApplyPlace(*place);
    }
    if (bKeyboard) {
        GiveKeyboard();
    }
    if (title) {
        SetHostWindowTitle(m_window.get(), ToHostText(*title));
    }
    if (resizable) {
        SDL_SetWindowResizable(m_window.get(), *resizable ? SDL_TRUE : SDL_FALSE);
        AwaitSdlMove();
        // Where the program has the client now: a frame of another style around the same outer
        // corner.
        RECT inner{};
        POINT corner{0, 0};
        if (m_lastPlace && (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) == 0 &&
            GetClientRect(m_hWnd, &inner) && ClientToScreen(m_hWnd, &corner)) {
            ApplyPlace(SDL_Rect{corner.x, corner.y, inner.right, inner.bottom});
        }
    }
    if (fullScreen) {
        SwitchFullScreen(*fullScreen);
    }
}

void SdlHost::SwitchFullScreen(bool bFullScreen)
{
    if (SDL_SetWindowFullscreen(m_window.get(), bFullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        std::fprintf(stderr, "SDL: full screen could not be switched: %s\n", SDL_GetError());
        return;
    }
    if (bFullScreen) {
        m_coveredByHand = CoverScreenWhereUnmanaged(m_window.get()) || m_coveredByHand;
        return;
    }
    if (m_coveredByHand) {
        m_coveredByHand = false;
        HandBackToManager(m_window.get());
    }
    if (m_lastPlace) {
        // Where no window manager took the window full screen, nobody gives it its place back.
        ApplyPlace(*m_lastPlace);
    }
}

void SdlHost::ApplyPlace(const SDL_Rect& place)
{
    // A window manager tells the size of its frame once it has framed the window; the word may be
    // waiting among the events, and SDL needs it to put the client area, not the frame, at the
    // place it is given.
    SDL_PumpEvents();
    m_lastPlace = place;
    const FrameSides frame = CurrentFrame();
    m_placedFrame = frame;
    const SDL_Point shift = ClientShift(frame);
    // The size is taken as asked (the user's stored size may pass the display's edges; a window
    // manager may still limit it); only a size below one pixel, which SDL refuses, is raised.
    SDL_Rect client{place.x + shift.x, place.y + shift.y, std::max(place.w, 1), std::max(place.h, 1)};
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(m_window.get()), 0), &area) == 0 && area.w > 0 &&
        area.h > 0) {
        client = OnScreen(client, frame, area);
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(m_window.get(), &width, &height);
    if (width != client.w || height != client.h) {
        // Only a window the user cannot size is moved by SDL with its new size.
        const bool bFixed = (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_RESIZABLE) == 0;
        SDL_SetWindowSize(m_window.get(), client.w, client.h);
        if (bFixed) {
            AwaitSdlMove();
        }
    }
    // SDL puts the client where it is asked when it knows the frame; a frame it does not know (one
    // that is not published) pushes the client that far from there, or as far as the window
    // manager's own reading of a place asked for goes, once it is known.
    const FrameSides known = PublishedFrame(m_window.get());
    SDL_Point asked{client.x - (frame.left - known.left), client.y - (frame.top - known.top)};
    if (m_requestOffset) {
        asked = SDL_Point{client.x - m_requestOffset->x, client.y - m_requestOffset->y};
    }
    m_movingFrom.reset();
    SDL_Point before{};
    if (!ClientCornerNow(m_window.get(), before)) {
        SDL_SetWindowPosition(m_window.get(), asked.x, asked.y);
        NotePlace();
        return;
    }
    if (before.x != client.x || before.y != client.y) {
        // The window manager's answer is waited for, and where it put the client tells how it reads
        // a place: asked again once where that was not the place, so that the place never depends
        // on how fast it answers.
        SDL_SetWindowPosition(m_window.get(), asked.x, asked.y);
        SDL_Point landed{};
        if (m_managerHoldsPlace || !WaitForMoveFrom(m_window.get(), before, landed)) {
            // Until the window has left where it was, a place read from it is the old one, and the
            // program's own record, the place it gave, stands. A window manager that left it
            // there (one that lays windows out itself) is not waited for again until it is seen to
            // move the window: each wait would hold the game for the whole bound.
            m_movingFrom = before;
            m_managerHoldsPlace = true;
        } else if (landed.x != client.x || landed.y != client.y) {
            const SDL_Point offset{landed.x - asked.x, landed.y - asked.y};
            if (LooksLikeFrameOffset(offset)) {
                m_requestOffset = offset;
                SDL_SetWindowPosition(m_window.get(), client.x - offset.x, client.y - offset.y);
                const SDL_Point first = landed;
                WaitForMoveFrom(m_window.get(), first, landed);
            }
        }
    }
    NotePlace();
}

void SdlHost::ShowAfresh()
{
    SDL_Window* const window = m_window.get();
    if (window == nullptr || X11LossSeen() != X11Loss::kNone ||
        (SDL_GetWindowFlags(window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    if (m_mapWatch) {
        m_mapWatch->nextLook = SDL_GetTicks();  // a last look before the place is needed
        WatchFirstMap();
    }
    const FrameSides frame = MeasuredFrame(window);
    SDL_Point client{};
    if (!m_onXwayland || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0 || !HasFrame(frame) ||
        !ClientCornerNow(window, client)) {
        SDL_HideWindow(window);
        SDL_ShowWindow(window);
        return;
    }
    Remap(SDL_Point{client.x - frame.left, client.y - frame.top});
}

void SdlHost::Remap(const SDL_Point& corner)
{
    SDL_Window* const window = m_window.get();
    SDL_HideWindow(window);
    const SDL_Point shift = m_remapShift.value_or(SDL_Point{0, 0});
    AnnounceFrameCorner(window, SDL_Point{corner.x + shift.x, corner.y + shift.y});
    SDL_ShowWindow(window);
}

void SdlHost::WatchFirstMap()
{
    // The pump runs far more often than the window manager moves a frame: a look every few
    // hundredths of a second is enough, and costs the display a handful of requests.
    if (!m_mapWatch || !m_window || !SDL_TICKS_PASSED(SDL_GetTicks(), m_mapWatch->nextLook)) {
        return;
    }
    m_mapWatch->nextLook = SDL_GetTicks() + kMapLookMs;
    const bool bLate = SDL_TICKS_PASSED(SDL_GetTicks(), m_mapWatch->until);
    const FrameSides frame = MeasuredFrame(m_window.get());
    SDL_Point client{};
    if (!HasFrame(frame) || !ClientCornerNow(m_window.get(), client)) {
        if (bLate) {
            m_mapWatch.reset();
        }
        return;
    }
    // weston's window manager makes the frame at the screen's corner, and moves it where the
    // compositor shows the window once the compositor has placed it (the corner itself only for a
    // window asked for one shadow's width from it, which the bound then shows).
    const SDL_Point corner{client.x - frame.left, client.y - frame.top};
    if (corner.x == 0 && corner.y == 0 && !bLate) {
        return;
    }
    const SDL_Point shift{m_mapWatch->asked.x - corner.x, m_mapWatch->asked.y - corner.y};
    m_mapWatch.reset();
    if (LooksLikeFrameOffset(shift)) {
        m_remapShift = shift;
    }
}

void SdlHost::AwaitSdlMove()
{
    if (!m_requestOffset || m_managerHoldsPlace) {
        return;  // the window manager puts the window where SDL asks, or leaves it where it is
    }
    SDL_Point asked{};
    SDL_GetWindowPosition(m_window.get(), &asked.x, &asked.y);
    const SDL_Point lands{asked.x + m_requestOffset->x, asked.y + m_requestOffset->y};
    SDL_Point now{};
    if (ClientCornerNow(m_window.get(), now) && (now.x != lands.x || now.y != lands.y)) {
        WaitUntilAt(m_window.get(), lands);
    }
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool bX11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
    SDL_Renderer* renderer = bX11 ? nullptr : SDL_CreateRenderer(window, -1, 0);
    return renderer != nullptr ? renderer : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

bool OnWaylandDisplay()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver != nullptr && std::strcmp(driver, "wayland") == 0;
}

bool SdlHost::KnowsWindowPlace() const
{
    return X11LossSeen() == X11Loss::kNone && !OnWaylandDisplay() && !m_onXwayland.load();
}

bool SdlHost::DrawnFrame(FrameSides& sides) const
{
    if (!m_window || !IsMainThread() || X11LossSeen() != X11Loss::kNone) {
        return false;
    }
    if (!DisplayFramesWindow(m_window.get())) {
        sides = FrameSides{};
        return true;
    }
    const FrameSides frame = CurrentFrame();
    if (!HasFrame(frame)) {
        return false;  // not framed yet, or full screen
    }
    sides = frame;
    return true;
}

void SdlHost::NotePlace()
{
    // A full screen sits at the screen's corner: the window's own place is where it goes back to.
    // Where the place cannot be read, the window keeps the one the program gave it.
    if (!m_window || m_hWnd == nullptr || (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) != 0 ||
        !KnowsWindowPlace()) {
        return;
    }
    SDL_Point corner{};
    if (!ClientCornerNow(m_window.get(), corner)) {
        SDL_GetWindowPosition(m_window.get(), &corner.x, &corner.y);
    }
    if (m_movingFrom) {
        if (corner.x == m_movingFrom->x && corner.y == m_movingFrom->y) {
            return;
        }
        m_movingFrom.reset();
        m_managerHoldsPlace = false;
    }
    const SDL_Point shift = ClientShift(CurrentFrame());
    NoteWindowMoved(m_hWnd, corner.x - shift.x, corner.y - shift.y);
}

void SdlHost::NoteSize(int width, int height)
{
    // Only a size the user can give: a full screen's size is the screen's, and a fixed window's
    // is the program's.
    const Uint32 flags = SDL_GetWindowFlags(m_window.get());
    if (m_hWnd == nullptr || (flags & SDL_WINDOW_FULLSCREEN) != 0 || (flags & SDL_WINDOW_RESIZABLE) == 0) {
        return;
    }
    NoteWindowSized(m_hWnd, width, height);
}

FrameSides SdlHost::CurrentFrame() const
{
    const FrameSides published = PublishedFrame(m_window.get());
    return HasFrame(published) ? published : MeasuredFrame(m_window.get());
}

SDL_Point SdlHost::ClientShift(const FrameSides& manager) const
{
    if (!HasFrame(manager)) {
        return SDL_Point{0, 0};
    }
    RECT outer{};
    POINT client{0, 0};
    if (!GetWindowRect(m_hWnd, &outer) || !ClientToScreen(m_hWnd, &client)) {
        return SDL_Point{0, 0};
    }
    return SDL_Point{manager.left - (client.x - outer.left), manager.top - (client.y - outer.top)};
}

void SdlHost::Present(bool bAlways)
{
    if (!m_renderer || X11LossSeen() != X11Loss::kNone) {
        return;
    }
    if (!UploadFrame() && !bAlways) {
        return;
    }
    int outW = 0;
    int outH = 0;
    SDL_GetRendererOutputSize(m_renderer.get(), &outW, &outH);
    // Full screen keeps whole-number scales and black bars; a window the user sizes is filled as
    // far as the aspect lets, smoothed where the scale is not a whole number (nearest-pixel
    // scaling would make some of the game's pixels wider than others).
    const bool bFullScreen = (SDL_GetWindowFlags(m_window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
    const HostRect r = m_texture ? ScaledRect(outW, outH, m_textureW, m_textureH,
                                              bFullScreen ? FrameFit::WholeSteps : FrameFit::AnySize)
                                 : HostRect{};
    // The black bars only where the picture leaves some: a picture filling the window covers it.
    if (!m_texture || r.x != 0 || r.y != 0 || r.w != outW || r.h != outH) {
        SDL_SetRenderDrawColor(m_renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(m_renderer.get());
    }
    if (m_texture) {
        SDL_SetTextureScaleMode(m_texture.get(),
                                IsWholeStep(r, m_textureW, m_textureH) ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        const SDL_Rect dst{r.x, r.y, r.w, r.h};
        SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, &dst);
    }
    SDL_RenderPresent(m_renderer.get());
}

bool SdlHost::UploadFrame()
{
    // Straight from the store into the texture: one copy of the pixels on this side.
    bool uploaded = false;
    m_frames.ReadIfNewer(m_shownCount, [this, &uploaded](const HostFrame& frame) { uploaded = Upload(frame); });
    return uploaded;
}

bool SdlHost::Upload(const HostFrame& frame)
{
    if (frame.pixels.empty()) {
        return false;
    }
    if (!m_texture || m_textureW != frame.width || m_textureH != frame.height) {
        m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          frame.width, frame.height));
        m_textureW = m_texture ? frame.width : 0;
        m_textureH = m_texture ? frame.height : 0;
        if (!m_texture) {
            if (!m_textureFailureLogged) {
                m_textureFailureLogged = true;
                std::fprintf(stderr, "SDL: no %dx%d texture: %s\n", frame.width, frame.height, SDL_GetError());
            }
            return false;
        }
    }
    SDL_UpdateTexture(m_texture.get(), nullptr, frame.pixels.data(), frame.width * 4);
    return true;
}

HostFrame SdlHost::ShownPicture() const
{
    HostFrame shown;
    if (!m_renderer || SDL_GetRendererOutputSize(m_renderer.get(), &shown.width, &shown.height) != 0 ||
        shown.width <= 0 || shown.height <= 0) {
        return {};
    }
    shown.pixels.resize(static_cast<size_t>(shown.width) * shown.height);
    if (SDL_RenderReadPixels(m_renderer.get(), nullptr, SDL_PIXELFORMAT_RGB888, shown.pixels.data(), shown.width * 4) !=
        0) {
        return {};
    }
    for (std::uint32_t& p : shown.pixels) {
        p &= 0x00FFFFFFu;
    }
    return shown;
}

std::unique_ptr<Host> CreateSdlHost(std::string& error)
{
    return SdlHost::Create(error);
}

std::vector<int> SdlHost::TakeBackKeyboard()
{
    GiveKeyboard();
    // SDL's own key table: keys let go while a dialog window had the focus read as up there,
    // though the main window never heard of it.
    int count = 0;
    const Uint8* held = SDL_GetKeyboardState(&count);
    std::vector<int> keys;
    for (int scancode = 0; held != nullptr && scancode < count; ++scancode) {
        const int vk = held[scancode] != 0 ? SdlScancodeToVk(static_cast<SDL_Scancode>(scancode)) : 0;
        if (vk == 0) {
            continue;
        }
        keys.push_back(vk);
        if (GenericVk(vk) != vk) {
            keys.push_back(GenericVk(vk));
        }
    }
    return keys;
}
