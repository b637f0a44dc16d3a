// The host on a real display through SDL2. Everything that touches SDL's window, renderer or event
// queue runs on the main thread (the one that opens the window and calls Pump); WriteFrame, Wake,
// SetTitle and SetFullScreen may come from any thread and are handed over.
#pragma once

#include <SDL.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/host/FrameStore.h"
#include "platform/host/X11FullScreen.h"
#include "platform/hostapi/Host.h"
#include "platform/win/WinTypes.h"

class SdlHost : public Host {
public:
    // Starts SDL's video and event subsystems; nullptr (with SDL's reason in `error`) when no
    // display can be opened. Call on the main thread.
    static std::unique_ptr<SdlHost> Create(std::string& error);
    ~SdlHost() override;

    bool OpenWindow(HWND hWnd, const HostWindowSpec& spec) override;
    void CloseWindow() override;
    void SetTitle(const std::string& titleSjis) override;
    void SetFullScreen(bool bFullScreen) override;
    void SetResizable(bool bResizable) override;
    // The size is kept within the display's usable area.
    void PlaceWindow(int clientX, int clientY, int clientWidth, int clientHeight) override;

    void Pump() override;
    void WaitForEvents(DWORD timeoutMs) override;
    void Wake() override;

    bool WriteFrame(int width, int height, const FrameWriter& write) override;
    HostFrame LastFrame() const override;
    unsigned FrameCount() const override;

    int ShowMessageBox(const std::string& textSjis, const std::string& captionSjis, UINT uType) override;

    bool IsHeadless() const override { return false; }
    std::string StartNote() const override { return m_startNote; }
    void Repaint() override { Present(true); }
    bool KnowsWindowPlace() const override;
    bool DrawnFrame(FrameSides& sides) const override;
    bool ShowsFullScreen() const override { return m_fullScreen.load(); }
    std::string DisplayLoss() const override;
    // Raises the main window and gives it the input focus (GiveKeyboard); the keys SDL sees held
    // now.
    std::vector<int> TakeBackKeyboard() override;
    void RaiseWindow() override;

    // Main thread: reads where the main window is now and tells the program (the window's
    // rectangle, which boxes and choosers are centred on and the close stores), as the host's own
    // pump does when the window moves. A dialog runs an event loop of its own, which takes the
    // main window's events meanwhile: it calls this when it opens and when it ends.
    void NoteWindowPlace() { NotePlace(); }
    // Main thread: a move or a resize of the main window (other events are left alone), taken by
    // a dialog's event loop in place of the host's pump.
    void NoteWindowChange(const SDL_WindowEvent& ev);

    // Main thread: whether the main window is shown through Xwayland (an X server inside a
    // Wayland compositor), whose compositor places windows and gives the keyboard as a Wayland
    // compositor does.
    bool OnXwayland() const { return m_onXwayland.load(); }

    // Main thread: shows the main window afresh, hidden and shown at once, so that a compositor
    // that gives the keyboard only to a window it maps (Wayland's, also through Xwayland) hands it
    // the keyboard. Through Xwayland the window comes back where it was; under Wayland the
    // compositor places it. Nothing for a window that is hidden or minimised.
    void ShowAfresh();

    // Main thread: the game window, nullptr while none is open (the dialogs belong to it).
    SDL_Window* Window() const { return m_window.get(); }

    // Main thread, for tests: what the renderer last drew into the window (0x00RRGGBB at the
    // renderer's output size); empty without a window or when the renderer cannot read it back.
    HostFrame ShownPicture() const;

private:
    struct WindowDeleter {
        void operator()(SDL_Window* p) const { SDL_DestroyWindow(p); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* p) const { SDL_DestroyRenderer(p); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* p) const { SDL_DestroyTexture(p); }
    };

    explicit SdlHost(Uint32 wakeEventType);

    void HandleEvent(const SDL_Event& ev);
    void HandleWindowEvent(const SDL_WindowEvent& ev);
    void HandleKey(const SDL_KeyboardEvent& key);
    void HandleMouseButton(const SDL_MouseButtonEvent& button);
    // Main thread: raises the main window and sets the keyboard focus on it. A window manager
    // would hand the focus back when another window of the program closes; on an X display
    // without one the focus stays nowhere, so the program asks for it itself. Not through
    // Xwayland, whose compositor undoes it.
    void GiveKeyboard();
    void SetActive(bool bActive);
    void PostToWindow(UINT uMsg, WPARAM wParam, LPARAM lParam);
    bool IsMainThread() const;
    // Main thread: whether the display went away (X11ErrorGuard.h); the first time it is seen, the
    // main window is asked to close. Nothing is asked of the display from then on.
    bool DisplayGone();
    void ApplyPendingWindowState();
    // Main thread: into or out of full screen (the desktop's size), also where no window manager
    // does it.
    void SwitchFullScreen(bool bFullScreen);
    // Main thread: moves and sizes the window's client area; place is where the program has it.
    void ApplyPlace(const SDL_Rect& place);
    // Main thread: how far the client area lies from where the program has it, under the window
    // manager's frame `manager`. The program counts a frame of its own around the client (caption
    // and borders); where a window manager draws a frame of another size, the window's outer
    // corner is that frame's corner, and the client lies the difference of the two frames away.
    // Nothing without a window manager's frame.
    SDL_Point ClientShift(const FrameSides& manager) const;
    // Main thread: the window manager's frame: as it publishes it, else as the window tree shows
    // it; all zero for none.
    FrameSides CurrentFrame() const;
    // Main thread, after an SDL call that moves the window to where SDL has it (a change of the
    // size of a window the user cannot size, or of whether the user can size it): where the window
    // manager reads a place otherwise (m_requestOffset), the window goes elsewhere; that is waited
    // for, so that the window can be placed again after it, not before.
    void AwaitSdlMove();
    // Main thread: hides and shows the window. Through Xwayland its window manager is told first
    // that the frame stands at corner shifted by m_remapShift, which is where it maps it again.
    void Remap(const SDL_Point& corner);
    // Main thread: while the window just opened through Xwayland is watched (m_mapWatch), whether
    // its window manager has put its frame where the compositor shows it: how far that lies from
    // the place SDL asked for is m_remapShift.
    void WatchFirstMap();
    // Main thread: tells the program where the client area is now (outside full screen).
    void NotePlace();
    // Main thread: tells the program the client area's new size (pixels) when the user resized
    // the window.
    void NoteSize(int width, int height);
    // Uploads the newest submitted frame when there is one; with bAlways, presents even when not.
    void Present(bool bAlways);
    bool UploadFrame();
    // Main thread: frame into the texture, made or remade at its size; false when it cannot be.
    bool Upload(const HostFrame& frame);

    const Uint32 m_wakeEventType;
    std::string m_startNote;  // set once by Create
    std::atomic<bool> m_wakePending{false};
    // Full screen as last asked for, while a window is open.
    std::atomic<bool> m_fullScreen{false};
    FrameStore m_frames;

    // Main thread only.
    std::thread::id m_mainThread;
    HWND m_hWnd = nullptr;
    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::unique_ptr<SDL_Renderer, RendererDeleter> m_renderer;
    std::unique_ptr<SDL_Texture, TextureDeleter> m_texture;
    int m_textureW = 0;
    int m_textureH = 0;
    bool m_textureFailureLogged = false;
    unsigned m_shownCount = 0;
    bool m_active = false;
    bool m_announceActive = false;
    bool m_lossTold = false;  // the main window was asked to close for the display's loss
    // Where the program last placed the client area, and the window manager's frame then.
    std::optional<SDL_Rect> m_lastPlace;
    FrameSides m_placedFrame;
    // A window event came: the window manager may have framed the window since it was placed.
    bool m_checkFrame = false;
    // How far from where SDL is asked to put the client the window manager puts it, once seen.
    std::optional<SDL_Point> m_requestOffset;
    // The client's corner before the last placement, while the window has not left it.
    std::optional<SDL_Point> m_movingFrom;
    // The window manager left the window where it was at a placement (one that lays windows out
    // itself): placements no longer wait for it to move the window, until it is seen to.
    bool m_managerHoldsPlace = false;
    // Full screen was made here, the window taken from a window manager that does not make one.
    bool m_coveredByHand = false;
    // The window is shown by an X server inside a Wayland compositor (Xwayland), which reports
    // places of its own, not where the compositor shows the window.
    std::atomic<bool> m_onXwayland{false};
    // Through Xwayland: how far right and down of the frame's corner its window manager is told
    // the frame stands before the window is mapped again, so that it maps it where it was. weston's
    // puts a window it maps at a place it heard of with the corner of what it shows there, inside
    // the shadow it draws around the frame: the first map shows how far that is, between the place
    // SDL asked for and the frame's corner. None while not seen.
    std::optional<SDL_Point> m_remapShift;
    // The window just opened through Xwayland, watched for where its frame goes: the client's
    // corner SDL asked for, the tick (SDL_GetTicks) it is watched until, and the next look's.
    struct MapWatch {
        SDL_Point asked;
        Uint32 until;
        Uint32 nextLook;
    };
    std::optional<MapWatch> m_mapWatch;

    // Window changes asked for from other threads, applied by the next Pump.
    std::mutex m_pendingMutex;
    std::optional<std::string> m_pendingTitle;
    std::optional<bool> m_pendingFullScreen;
    std::optional<bool> m_pendingResizable;
    std::optional<SDL_Rect> m_pendingPlace;  // client area on the screen
    bool m_pendingKeyboard = false;          // GiveKeyboard after a box shown by another thread
};

// The window's renderer. On an X display, SDL's software one, which shows the picture through Xlib
// alone: OpenGL there (Mesa's software rasteriser on a machine without a graphics card, and on
// Xvfb) reads the window's size with an X call whose failure it does not check, so a server that
// ends while a frame is presented leaves it drawing, from its own threads, into a buffer sized from
// whatever the call left unwritten, and the process dies before the program can close. The loss
// is met inside OpenGL's own calls, where no check of the program's can come between. Elsewhere
// SDL's first choice, else its software renderer. A renderer named in SDL_RENDER_DRIVER is taken
// all the same.
// Main thread, once SDL's video has started; nullptr (SDL's reason in SDL_GetError) when none can
// be made.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window);

// Whether SDL shows the program's windows through a Wayland compositor (its "wayland" video
// driver). Main thread, once SDL's video has started.
bool OnWaylandDisplay();
