#include "platform/host/SdlDialogDrivers.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/host/DialogPainter.h"
#include "platform/host/DialogWindowHints.h"
#include "platform/host/FileChooserKeys.h"
#include "platform/host/HostWindowTitle.h"
#include "platform/host/SdlHost.h"
#include "platform/host/SdlKeyMap.h"
#include "platform/host/X11ErrorGuard.h"
#include "platform/hostapi/Host.h"
#include "platform/win/CodePage.h"
#include "platform/win/Keyboard.h"
#include "platform/win/Messages.h"
#include "platform/win/ProcessSetup.h"
#include "platform/win/WorkArea.h"

namespace {

// Under Wayland a dialog's window is hidden when the dialog ends and shown again for the next
// dialog; it is never destroyed while the program runs. SDL's Wayland back-end leaves a destroyed
// window's decoration frame, and the compositor's toplevel behind it, alive with a pointer to the
// freed window: the compositor's next word to that toplevel (the focus taken off it when another
// window gets it, say) then crashes the program on its next event pump. Other displays destroy
// the window as usual. The hidden windows are kept by their SDL ids, so that one SDL destroyed
// when its video stopped is simply not found again. Main thread.
std::vector<Uint32>& SpareWindowIds()
{
    static std::vector<Uint32> s_ids;
    return s_ids;
}

// The window an event belongs to (defined below).
Uint32 EventWindow(const SDL_Event& ev);

// Drops the queued events of a window put aside, so that no key or close request of the dialog
// that ended reaches the next dialog shown in the same window.
int NotOfWindow(void* windowId, SDL_Event* ev)
{
    return EventWindow(*ev) != *static_cast<const Uint32*>(windowId) ? 1 : 0;
}

// A hidden dialog window made ready for a new dialog, or a new hidden one; nullptr when none can be
// made. The caller shows it once it is made a dialog of the game window.
SDL_Window* TakeDialogWindow(const char* titleUtf8, int x, int y, int width, int height)
{
    std::vector<Uint32>& ids = SpareWindowIds();
    while (!ids.empty()) {
        SDL_Window* window = SDL_GetWindowFromID(ids.back());
        ids.pop_back();
        if (window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) != 0) {
            SDL_SetWindowTitle(window, titleUtf8);
            SDL_SetWindowSize(window, width, height);
            SDL_SetWindowPosition(window, x, y);
            return window;
        }
    }
    return SDL_CreateWindow(titleUtf8, x, y, width, height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
}

// Whether the display went away under the program (X11ErrorGuard.h): nothing more is shown or
// asked of it then, and every dialog closes as by its close box.
bool DisplayWentAway()
{
    return X11LossSeen() != X11Loss::kNone;
}

// Whether a dialog that runs closes now, as by its close box: the program is asked to close (a
// signal), or the display went away, which closes the program too once the dialog has closed.
bool DialogMustClose()
{
    return CloseSignalPending() || DisplayWentAway();
}

// The screen host, nullptr when the process's host is another.
SdlHost* ScreenHost()
{
    return dynamic_cast<SdlHost*>(&GetHost());
}

// The game window the dialogs belong to; nullptr without one.
SDL_Window* GameWindow()
{
    SdlHost* const host = ScreenHost();
    return host != nullptr ? host->Window() : nullptr;
}

// Tells the program where the game window is now. The game window may have been moved while no
// event of it reached the host: it is read when a dialog opens, so that the dialog is centred
// where the window is, and when one ends, so that a dialog or a close that follows at once goes
// by where it is.
void NoteGameWindowPlace()
{
    if (SdlHost* const host = ScreenHost()) {
        host->NoteWindowPlace();
    }
}

// Under Wayland: a compositor takes the keyboard off a window that is hidden and gives it to
// nobody (it hands it on only when a window's surface goes, which the dialog's may not), and no
// program may ask for it. It gives the keyboard to a window it maps, so the game window is
// mapped again: hidden and shown at once. Through Xwayland too: the compositor leaves the
// keyboard with nobody when the dialog's window goes, and undoes an X program's own focus.
void HandKeyboardToGameWindow()
{
    // Nothing is shown once the display went away: ShowAfresh asks nothing of it then.
    if (SdlHost* const host = ScreenHost()) {
        host->ShowAfresh();
    }
}

// Hides the window of a dialog that ended and keeps it for the next, or destroys it.
void PutDialogWindowAside(SDL_Window* window)
{
    if (!OnWaylandDisplay()) {
        SDL_DestroyWindow(window);
        SdlHost* const host = ScreenHost();
        if (host != nullptr && host->OnXwayland()) {
            HandKeyboardToGameWindow();
        }
        return;
    }
    SDL_HideWindow(window);
    Uint32 id = SDL_GetWindowID(window);
    SDL_PumpEvents();
    SDL_FilterEvents(NotOfWindow, &id);
    SpareWindowIds().push_back(id);
    HandKeyboardToGameWindow();
}

// The dialog's window ends its watch first: the program destroys it itself from here.
struct WindowDeleter {
    void operator()(SDL_Window* p) const
    {
        UnwatchX11DialogWindow(p);
        AnswerUnmapWait(p);
        PutDialogWindowAside(p);
    }
};
struct RendererDeleter {
    void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
};
struct TextureDeleter {
    void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
};

// Where a dialog's window goes, and the rows of its picture it shows.
struct DialogWindowPlace {
    int x = 0;  // the place SDL is asked to give the window
    int y = 0;
    int skip = 0;    // rows of the picture left out at its top: the caption the display draws
    int height = 0;  // rows of the picture shown
};

// The window of a dialog whose outer corner is `corner` in `frame`, and whose picture is width x
// height pixels, its caption (when bCaption) in the top kCaptionHeight rows. Where the display
// frames the dialog, the frame's corner is the dialog's corner (a window manager puts the frame of
// a new window where the window asks to be) and shows the caption itself; where it draws none, the
// whole picture lies in the middle of the outer rectangle the metrics count.
DialogWindowPlace PlaceDialogWindow(POINT corner, int width, int height, bool bCaption, const DialogFrame& frame)
{
    const int captionRows = bCaption ? kCaptionHeight : 0;
    if (frame.bDrawn) {
        return {corner.x, corner.y, captionRows, height - captionRows};
    }
    const SIZE outer = DialogOuterSize(width, height - captionRows, bCaption);
    return {corner.x + (outer.cx - width) / 2, corner.y + (outer.cy - height) / 2, 0, height};
}

// A dialog's window place for the frame the display gives it.
using DialogPlacer = std::function<DialogWindowPlace(const DialogFrame& frame)>;

// A window showing pictures of one size; the picture rows above Skip() are left out (a caption the
// window's own frame already shows). A modal dialog of the game window.
class PictureWindow {
public:
    // Opens the dialog's window for pictures width pixels wide where placeAt puts it in the frame
    // the display gives it: the window is made hidden, given its dialog hints, and placed in the
    // frame the display then announces for it (NewDialogFrame), so that its size and its place
    // follow one frame; then shown with the keyboard.
    bool Open(const std::string& titleSjis, int width, const DialogPlacer& placeAt)
    {
        GuardX11Errors();
        // The display went away: the program is closing, and no window can be shown.
        if (DisplayWentAway()) {
            return false;
        }
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL: no video for a dialog: %s\n", SDL_GetError());
            return false;
        }
        NoteGameWindowPlace();
        // Made where the frame known before puts it, which the announced one mostly does.
        const DialogWindowPlace guess = placeAt(NewDialogFrame(std::nullopt));
        SDL_Window* const owner = GameWindow();
        if (!MakeHidden(Cp932ToUtf8(titleSjis), width, guess, owner)) {
            return false;
        }
        const DialogWindowPlace place = placeAt(NewDialogFrame(AnnouncedDialogFrame(m_window.get())));
        if (!Fit(width, guess, place)) {
            return false;
        }
        SDL_ShowWindow(m_window.get());
        MakeDialogOf(m_window.get(), owner, true);
        m_openedAt = SDL_GetTicks();
        TakeKeyboard();
        SDL_StartTextInput();
        return true;
    }
    // Shows the dialog again (restored where it was minimised, raised) and gives it the keyboard
    // as soon as the display lets it.
    void TakeKeyboard()
    {
        if (DisplayWentAway()) {
            return;
        }
        BringBackDialog(m_window.get());
        m_bFocusPending = true;
        TryFocus();
    }
    // Sets the keyboard focus when it is still owed and can be set now. An X window that is
    // mapped but not yet shown (its frame not yet mapped) refuses the focus with an error.
    void TryFocus()
    {
        if (!m_bFocusPending || DisplayWentAway()) {
            return;
        }
        switch (DialogFocusChance(m_window.get())) {
        case FocusChance::Later: return;
        case FocusChance::Never: break;  // keys that reach the game window are routed here instead
        case FocusChance::Now:
            if (SDL_SetWindowInputFocus(m_window.get()) != 0) {
                std::fprintf(stderr, "SDL: the keyboard focus could not be set on a dialog: %s\n", SDL_GetError());
            }
            break;
        }
        m_bFocusPending = false;
    }
    // The dialog window's own show, expose and focus events.
    void OwnWindowEvent(const SDL_WindowEvent& ev)
    {
        if (ev.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            m_bFocusPending = false;
        } else if (ev.event == SDL_WINDOWEVENT_SHOWN || ev.event == SDL_WINDOWEVENT_EXPOSED ||
                   ev.event == SDL_WINDOWEVENT_RESTORED) {
            TryFocus();
        }
    }
    // Whether an event of another window of the program is the user's typing meant for the dialog:
    // a key pressed (not its repeat) or text typed after the dialog opened. The dialog is modal,
    // also where the display does not let it take the keyboard.
    bool TakesTypingOf(const SDL_Event& ev) const
    {
        switch (ev.type) {
        case SDL_KEYDOWN: return ev.key.repeat == 0 && SDL_TICKS_PASSED(ev.key.timestamp, m_openedAt);
        case SDL_TEXTINPUT: return SDL_TICKS_PASSED(ev.text.timestamp, m_openedAt);
        case SDL_TEXTEDITING: return SDL_TICKS_PASSED(ev.edit.timestamp, m_openedAt);
        default: return false;
        }
    }
    ~PictureWindow()
    {
        if (m_window) {
            SDL_StopTextInput();
            NoteGameWindowPlace();
        }
    }
    // Shows the picture, less the caption rows the display's frame shows (Skip()).
    void Show(const HostFrame& picture)
    {
        const int rows = std::min(m_height, picture.height - m_skip);
        // Nothing is drawn to a display that went away: its connection's requests are not sent
        // any more, and a drawing's request may not even be made (Xlib's buffer refuses it).
        if (rows <= 0 || picture.width != m_width || DisplayWentAway()) {
            return;
        }
        SDL_UpdateTexture(m_texture.get(), nullptr, picture.pixels.data() + static_cast<long>(m_skip) * m_width,
                          m_width * 4);
        SDL_RenderClear(m_renderer.get());
        SDL_RenderCopy(m_renderer.get(), m_texture.get(), nullptr, nullptr);
        SDL_RenderPresent(m_renderer.get());
    }
    Uint32 Id() const { return SDL_GetWindowID(m_window.get()); }
    // Rows of the picture left out at its top (a click's row in the window is that many less).
    int Skip() const { return m_skip; }

private:
    // The window, hidden, with its renderer, its title and the hints of a dialog of owner.
    bool MakeHidden(const std::string& titleUtf8, int width, const DialogWindowPlace& at, SDL_Window* owner)
    {
        m_window.reset(TakeDialogWindow(titleUtf8.c_str(), at.x, at.y, width, at.height));
        if (!m_window) {
            std::fprintf(stderr, "SDL: the dialog window could not be opened: %s\n", SDL_GetError());
            return false;
        }
        m_renderer.reset(SDL_CreateRenderer(m_window.get(), -1, SDL_RENDERER_SOFTWARE));
        if (!m_renderer) {
            std::fprintf(stderr, "SDL: no renderer for a dialog: %s\n", SDL_GetError());
            m_window.reset();
            return false;
        }
        // After the renderer: making one may give the window a new X window with SDL's own title.
        SetHostWindowTitle(m_window.get(), titleUtf8);
        MakeDialogOf(m_window.get(), owner, false);
        WatchX11DialogWindow(m_window.get());
        return true;
    }
    // The hidden window, made at `made`, moved and sized to `place`, with a texture of its size.
    bool Fit(int width, const DialogWindowPlace& made, const DialogWindowPlace& place)
    {
        if (place.height != made.height) {
            SDL_SetWindowSize(m_window.get(), width, place.height);
        }
        if (place.x != made.x || place.y != made.y) {
            SDL_SetWindowPosition(m_window.get(), place.x, place.y);
        }
        m_texture.reset(SDL_CreateTexture(m_renderer.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width,
                                          place.height));
        if (!m_texture) {
            std::fprintf(stderr, "SDL: no texture for a dialog: %s\n", SDL_GetError());
            m_renderer.reset();
            m_window.reset();
            return false;
        }
        m_width = width;
        m_height = place.height;
        m_skip = place.skip;
        return true;
    }

    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> m_renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> m_texture;
    int m_width = 0;
    int m_height = 0;
    int m_skip = 0;
    Uint32 m_openedAt = 0;
    bool m_bFocusPending = false;
};

// The window an event belongs to, 0 for events of no window.
Uint32 EventWindow(const SDL_Event& ev)
{
    switch (ev.type) {
    case SDL_WINDOWEVENT: return ev.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return ev.key.windowID;
    case SDL_TEXTINPUT: return ev.text.windowID;
    case SDL_TEXTEDITING: return ev.edit.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return ev.button.windowID;
    default: return 0;
    }
}

// An event of another window of the program (the game window) while a dialog runs. The dialogs
// are modal: a click on the window below, or the keyboard given to it (as a window manager does
// on that click), shows the dialog again (a window manager may have let the user minimise it)
// and hands the keyboard back to it. A window uncovered, by a chooser that has just closed say,
// shows its picture again: the game waits for the dialog and draws nothing new meanwhile. The game
// window's moves and resizes are the host's to note, as its own pump would.
void OtherWindowEvent(const SDL_Event& ev, PictureWindow& dialog)
{
    if (ev.type == SDL_SYSWMEVENT) {
        // The game window's destruction, or the dialog's own, is told only here.
        NoteX11Event(ev.syswm.msg);
        return;
    }
    const bool bWindowEvent = ev.type == SDL_WINDOWEVENT;
    SDL_Window* const game = GameWindow();
    if (bWindowEvent && game != nullptr && ev.window.windowID == SDL_GetWindowID(game)) {
        ScreenHost()->NoteWindowChange(ev.window);
    }
    // The game window's close box is such a click too: the dialog has to be answered first.
    const bool bChosen =
        bWindowEvent && (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || ev.window.event == SDL_WINDOWEVENT_CLOSE);
    if (ev.type == SDL_MOUSEBUTTONDOWN || bChosen) {
        dialog.TakeKeyboard();
    } else if (bWindowEvent &&
               (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        GetHost().Repaint();
    }
}

// Whether the dialog's run takes the event as its own: its window's events, and the typing that
// reached another window of the program while the dialog is open (the dialog is shown and
// raised again then). Other windows' events go to OtherWindowEvent.
bool ForTheDialog(const SDL_Event& ev, PictureWindow& dialog)
{
    if (EventWindow(ev) == dialog.Id()) {
        if (ev.type == SDL_WINDOWEVENT) {
            dialog.OwnWindowEvent(ev.window);
        }
        return true;
    }
    if (dialog.TakesTypingOf(ev)) {
        dialog.TakeKeyboard();
        return true;
    }
    OtherWindowEvent(ev, dialog);
    return false;
}

// A quit request that ended a run is the program's too: put it back for the host to see.
void PassOnQuit(bool bQuit)
{
    if (bQuit) {
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
    }
}

}  // namespace

void SdlDialogDriver::Run(DialogRun& dialog)
{
    if (DialogMustClose()) {
        // Nobody could answer it: it closes as by its close box at once.
        dialog.CloseRequest();
        return;
    }
    const HostFrame first = PaintDialog(dialog);
    const bool bCaption = dialog.Template().bCaption;
    PictureWindow window;
    if (!window.Open(dialog.Caption(), first.width, [&](const DialogFrame& frame) {
            return PlaceDialogWindow(dialog.PositionIn(frame), first.width, first.height, bCaption, frame);
        })) {
        return;
    }
    const int skip = window.Skip();
    if (dialog.HasCursorPoint()) {
        SDL_WarpMouseGlobal(dialog.CursorPoint().x, dialog.CursorPoint().y);
    }
    window.Show(first);
    bool bQuit = false;
    while (!dialog.Ended()) {
        if (DialogMustClose()) {
            // The program is asked to close, or its display went away: the dialog closes as by
            // its close box first.
            dialog.CloseRequest();
            break;
        }
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, 100) == 0) {
            window.TryFocus();
            window.Show(PaintDialog(dialog));
            continue;
        }
        if (ev.type == SDL_QUIT) {
            bQuit = true;
            dialog.CloseRequest();
            continue;
        }
        if (!ForTheDialog(ev, window)) {
            continue;
        }
        switch (ev.type) {
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                dialog.CloseRequest();
            }
            break;
        case SDL_KEYDOWN: {
            const unsigned mods = ((ev.key.keysym.mod & KMOD_SHIFT) != 0 ? kKeyShift : 0U) |
                                  ((ev.key.keysym.mod & KMOD_CTRL) != 0 ? kKeyCtrl : 0U);
            dialog.KeyDown(GenericVk(SdlScancodeToVk(ev.key.keysym.scancode)), mods, ev.key.timestamp);
            break;
        }
        case SDL_TEXTINPUT: dialog.TextInput(ev.text.text, ev.text.timestamp); break;
        case SDL_TEXTEDITING: dialog.TextEditing(ev.edit.text); break;
        case SDL_MOUSEBUTTONDOWN:
            if (ev.button.button == SDL_BUTTON_LEFT) {
                const int id = DialogItemAt(dialog, ev.button.x, ev.button.y + skip);
                if (id != 0) {
                    dialog.Click(id);
                }
            }
            break;
        default: break;
        }
        if (!dialog.Ended()) {
            window.Show(PaintDialog(dialog));
        }
    }
    PassOnQuit(bQuit);
}

void SdlFileChooserDriver::Run(FileChooser& chooser)
{
    if (DialogMustClose()) {
        chooser.Cancel();
        return;
    }
    // Centred over the game window as the boxes are: its client area is the picture below its
    // caption.
    PictureWindow window;
    if (!window.Open(chooser.Request().title, kChooserWidth, [](const DialogFrame& frame) {
            const POINT corner = CentredOverMainWindow(kChooserWidth, kChooserHeight - kCaptionHeight, frame);
            return PlaceDialogWindow(corner, kChooserWidth, kChooserHeight, true, frame);
        })) {
        return;
    }
    const int skip = window.Skip();
    ChooserCursor cursor = OpeningChooserCursor(chooser);
    Uint32 lastClick = 0;
    int lastEntry = -1;
    bool bQuit = false;
    while (!chooser.Ended()) {
        if (DialogMustClose()) {
            // The program is asked to close, or its display went away: the chooser is cancelled
            // first.
            chooser.Cancel();
            break;
        }
        window.Show(PaintFileChooser(chooser, cursor));
        SDL_Event ev;
        if (SDL_WaitEventTimeout(&ev, 100) == 0) {
            window.TryFocus();
            continue;
        }
        if (ev.type == SDL_QUIT) {
            bQuit = true;
            chooser.Cancel();
            continue;
        }
        if (!ForTheDialog(ev, window)) {
            continue;
        }
        switch (ev.type) {
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                chooser.Cancel();
            }
            break;
        case SDL_KEYDOWN:
            FileChooserKey(chooser, cursor, GenericVk(SdlScancodeToVk(ev.key.keysym.scancode)),
                           (ev.key.keysym.mod & KMOD_CTRL) != 0, (ev.key.keysym.mod & KMOD_SHIFT) != 0);
            break;
        case SDL_TEXTINPUT: FileChooserText(chooser, cursor, ev.text.text); break;
        case SDL_MOUSEBUTTONDOWN: {
            if (ev.button.button != SDL_BUTTON_LEFT) {
                break;
            }
            cursor.bNameSelected = false;
            int entry = -1;
            switch (FileChooserAreaAt(chooser, cursor, ev.button.x, ev.button.y + skip, entry)) {
            case ChooserArea::Entry: {
                const bool bDouble = entry == lastEntry && ev.button.timestamp - lastClick < 500;
                lastClick = ev.button.timestamp;
                lastEntry = entry;
                HighlightChooserEntry(chooser, cursor, entry);
                if (bDouble) {
                    chooser.Activate(std::string(chooser.Entries()[static_cast<std::size_t>(entry)].name));
                    cursor = ChooserCursor{-1, 0, ChooserFocus::List};
                    lastEntry = -1;
                }
                break;
            }
            case ChooserArea::Name: cursor.focus = ChooserFocus::Name; break;
            case ChooserArea::Ok: PressChooserOk(chooser, cursor); break;
            case ChooserArea::Cancel: chooser.Cancel(); break;
            case ChooserArea::Yes: chooser.AnswerOverwrite(true); break;
            case ChooserArea::No: chooser.AnswerOverwrite(false); break;
            case ChooserArea::None: break;
            }
            break;
        }
        default: break;
        }
    }
    PassOnQuit(bQuit);
}

void InstallScreenDialogDrivers()
{
    static SdlDialogDriver s_dialogDriver;
    static SdlFileChooserDriver s_chooserDriver;
    if (!GetHost().IsHeadless()) {
        SetDialogDriver(&s_dialogDriver);
        SetFileChooserDriver(&s_chooserDriver);
    }
}
