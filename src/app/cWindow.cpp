/*
 * Keeps a window's geometry. The client size, its limits and the style give the outer size through
 * the frame that the style's caption and border bits add (FrameFor, then ComputeOuter). Moves,
 * style changes and WM_SIZE read the real window back, so the cached sizes follow it, and
 * placement keeps the window on the work area. Dispatch routes messages to virtual handlers and
 * blocks a nested WM_COMMAND.
 */
#include "app/cWindow.h"

#include <algorithm>

#include "platform/win/WorkArea.h"

// The base handlers do nothing, so a subclass overrides only the ones it needs.
void cWindow::OnCommand(WPARAM, LPARAM)
{}
void cWindow::OnMouseMove(WPARAM, LPARAM)
{}
void cWindow::OnLButtonDown(WPARAM, LPARAM)
{}
void cWindow::OnRButtonDown(WPARAM, LPARAM)
{}
void cWindow::OnLButtonDblClk(WPARAM, LPARAM)
{}
void cWindow::OnRButtonDblClk(WPARAM, LPARAM)
{}
void cWindow::OnLButtonUp(WPARAM, LPARAM)
{}
void cWindow::OnRButtonUp(WPARAM, LPARAM)
{}
// The base procedure handles nothing and returns 0.
LRESULT cWindow::WndProc(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}
void cWindow::OnPaint()
{}
void cWindow::OnCreate()
{}

// A caption adds to the top only. A thick frame wins over a dialog frame, so a style with both
// gets only the thick border.
RECT cWindow::FrameFor(DWORD dwStyle)
{
    RECT frame{};
    if ((dwStyle & WS_CAPTION) != 0) {
        frame.top += GetSystemMetrics(SM_CYCAPTION);
    }
    if ((dwStyle & WS_THICKFRAME) != 0) {
        frame.left += GetSystemMetrics(SM_CXFRAME);
        frame.right += GetSystemMetrics(SM_CXFRAME);
        frame.top += GetSystemMetrics(SM_CYFRAME);
        frame.bottom += GetSystemMetrics(SM_CYFRAME);
    } else if ((dwStyle & WS_DLGFRAME) != 0) {
        frame.left += GetSystemMetrics(SM_CXDLGFRAME);
        frame.right += GetSystemMetrics(SM_CXDLGFRAME);
        frame.top += GetSystemMetrics(SM_CYDLGFRAME);
        frame.bottom += GetSystemMetrics(SM_CYDLGFRAME);
    }
    return frame;
}

void cWindow::ComputeOuter()
{
    m_rcFrame = FrameFor(m_dwStyle);
    // For example, a caption of 20 and a thick frame of 4 give a frame of 4, 24, 4 and 4, so a
    // 640x480 client is 648x508 outside.
    m_nOuterWidth = m_nClientWidth + m_rcFrame.left + m_rcFrame.right;
    m_nOuterHeight = m_nClientHeight + m_rcFrame.top + m_rcFrame.bottom;
}

void cWindow::SetGeometry(int nClientWidth, int nClientHeight, int nMinWidth, int nMinHeight, int nMaxWidth,
                          int nMaxHeight, DWORD dwStyle)
{
    m_nClientWidth = nClientWidth;
    m_nClientHeight = nClientHeight;
    m_nMinWidth = nMinWidth;
    m_nMinHeight = nMinHeight;
    m_nMaxWidth = nMaxWidth;
    m_nMaxHeight = nMaxHeight;
    m_dwStyle = dwStyle;
    // This only fills the cache and does not touch a real window.
    m_rcClient = RECT{0, 0, nClientWidth, nClientHeight};
    ComputeOuter();
}

void cWindow::RefreshGeometry()
{
    // This does nothing before a window exists or after WM_DESTROY has cleared m_hWnd.
    if (m_hWnd == nullptr) {
        return;
    }
    m_dwStyle = GetWindowStyle(m_hWnd);
    GetClientRect(m_hWnd, &m_rcClient);
    m_nClientWidth = m_rcClient.right - m_rcClient.left;
    m_nClientHeight = m_rcClient.bottom - m_rcClient.top;
    ComputeOuter();
}

void cWindow::Move(int x, int y)
{
    // The cached outer size is passed back, so the window moves without being resized.
    MoveWindow(m_hWnd, x, y, m_nOuterWidth, m_nOuterHeight, TRUE);
    m_nX = x;
    m_nY = y;
    RefreshGeometry();
}

void cWindow::SetClientSize(int nWidth, int nHeight)
{
    RECT outer{};
    GetWindowRect(m_hWnd, &outer);
    // The frame is the cached one, so after a style change RefreshGeometry must run first;
    // AddStyle and RemoveStyle do this.
    MoveWindow(m_hWnd, outer.left, outer.top, nWidth + m_rcFrame.left + m_rcFrame.right,
               nHeight + m_rcFrame.top + m_rcFrame.bottom, TRUE);
    RefreshGeometry();
}

void cWindow::CentreOnDesktop()
{
    // What the display shows of the window is centred: the frame it draws, or the client area
    // alone where it draws none. The outer corner keeps its distance from that.
    RECT outer{};
    RECT shown{};
    GetWindowRect(m_hWnd, &outer);
    GetShownWindowRect(m_hWnd, &shown);
    const RECT desktop{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // For example, on a 1920-wide screen, a shown client area of 640 with the outer corner 4 to
    // its left gives x = (1920 - 640) / 2 - 4 = 636.
    Move((desktop.left + desktop.right - (shown.right - shown.left)) / 2 + (outer.left - shown.left),
         (desktop.top + desktop.bottom - (shown.bottom - shown.top)) / 2 + (outer.top - shown.top));
}

void cWindow::AddStyle(DWORD dwBits)
{
    // The cached frame and client size are read back, so that SetClientSize and the track sizes
    // use the new style's border.
    SetWindowStyle(m_hWnd, GetWindowStyle(m_hWnd) | dwBits, 0);
    RefreshGeometry();
}

void cWindow::RemoveStyle(DWORD dwBits)
{
    SetWindowStyle(m_hWnd, GetWindowStyle(m_hWnd) & ~dwBits, 0);
    RefreshGeometry();
}

POINT cWindow::GetPosition() const
{
    RECT outer{};
    GetWindowRect(m_hWnd, &outer);
    return POINT{outer.left, outer.top};
}

void cWindow::FillMinMaxInfo(MINMAXINFO* lpInfo) const
{
    if (lpInfo == nullptr) {
        return;
    }
    const int frameWidth = m_rcFrame.left + m_rcFrame.right;
    const int frameHeight = m_rcFrame.top + m_rcFrame.bottom;
    // The limits are client sizes plus the current frame: a 320x240 minimum with a frame of 8 by
    // 28 gives a 328x268 track size.
    lpInfo->ptMinTrackSize = POINT{m_nMinWidth + frameWidth, m_nMinHeight + frameHeight};
    lpInfo->ptMaxTrackSize = POINT{m_nMaxWidth + frameWidth, m_nMaxHeight + frameHeight};
}

void cWindow::PlaceAtRequest()
{
    RECT base{};
    int x = 0;
    int y = 0;
    // A parent is the reference before an owner.
    const HWND relative = m_hWndParent != nullptr ? m_hWndParent : m_hWndOwner;
    if (relative != nullptr && GetWindowRect(relative, &base)) {
        // Only a window with a parent is centred; one placed from its owner uses the request as an
        // offset, and a missing coordinate counts as 0.
        if (m_hWndParent != nullptr && m_bCentreOnParent) {
            x = (base.left + base.right - m_nOuterWidth) / 2;
            y = (base.top + base.bottom - m_nOuterHeight) / 2;
        } else {
            x = base.left + (m_nRequestX != kNoPosition ? m_nRequestX : 0);
            y = base.top + (m_nRequestY != kNoPosition ? m_nRequestY : 0);
        }
    } else if (m_nRequestX != kNoPosition && m_nRequestY != kNoPosition) {
        x = m_nRequestX;
        y = m_nRequestY;
    } else {
        const POINT now = GetPosition();
        x = now.x;
        y = now.y;
    }
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    // The right and bottom edges first, so that a window larger than the area keeps its top-left
    // corner (and its caption) on it.
    x = std::max<int>(std::min<int>(x, work.right - m_nOuterWidth), work.left);
    y = std::max<int>(std::min<int>(y, work.bottom - m_nOuterHeight), work.top);
    Move(x, y);
}

LRESULT cWindow::Dispatch(HWND, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    // A WM_COMMAND that arrives while one is being handled returns 0, as if it were not handled.
    if (uMsg == WM_COMMAND && m_bCommandBusy) {
        return 0;
    }
    const bool mouse = uMsg == WM_MOUSEMOVE || (uMsg >= WM_LBUTTONDOWN && uMsg <= WM_RBUTTONDBLCLK);
    if (mouse) {
        // The cursor point is stored before the handler runs, so the handler can read m_ptCursor.
        m_ptCursor = POINT{GetXLParam(lParam), GetYLParam(lParam)};
    }
    switch (uMsg) {
    // Each message handled here returns 1 and any other 0. Clearing m_hWnd makes later geometry
    // refreshes do nothing.
    case WM_DESTROY: m_hWnd = nullptr; return 1;
    case WM_MOVE: {
        // The corner is read from the window's outer rectangle, not from lParam.
        const POINT corner = GetPosition();
        m_nX = corner.x;
        m_nY = corner.y;
        return 1;
    }
    case WM_SIZE: RefreshGeometry(); return 1;
    case WM_PAINT: OnPaint(); return 1;
    case WM_GETMINMAXINFO: FillMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam)); return 1;
    case WM_COMMAND:
        m_bCommandBusy = true;
        OnCommand(wParam, lParam);
        m_bCommandBusy = false;
        return 1;
    case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return 1;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, lParam); return 1;
    case WM_RBUTTONDOWN: OnRButtonDown(wParam, lParam); return 1;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lParam); return 1;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(wParam, lParam); return 1;
    case WM_LBUTTONUP: OnLButtonUp(wParam, lParam); return 1;
    case WM_RBUTTONUP: OnRButtonUp(wParam, lParam); return 1;
    default: return 0;
    }
}
