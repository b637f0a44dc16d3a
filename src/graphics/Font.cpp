/*
 * Draws text through a font on either back-end: a D3DX font and sprite under Direct3D, or a GDI
 * font written into a surface's DC under DirectDraw. Create stores the metrics, builds the
 * back-end objects, makes sure the shared compose surface FontWorkSD exists, registers the font,
 * and may build two FastFont caches. One cache is a 16 by 16 grid of single bytes; the other
 * collects double-byte glyphs, starting from a fixed list and growing as they are met. Draw writes
 * directly to a render target, or else composes on FontWorkSD and blits the result. DrawCached
 * walks the text cell by cell and uses the caches where it can. m_bFilling turns the caches off
 * while they are being drawn, and Restore redraws the caches and the digit strip after a device
 * loss.
 */
#include "graphics/Font.h"

#include <algorithm>
#include <cstdarg>

#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/DrawHelpers.h"
#include "graphics/Fill.h"
#include "graphics/Palette.h"
#include "graphics/SpriteBatch.h"
#include "graphics/Surfaces.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/GdiText.h"

// One compose surface serves every font. The first Create makes it at back-buffer size, and
// nothing in this file releases it.
DDSURFACEDATA FontWorkSD;

namespace {

// The double-byte characters every double-byte cache starts with, in cell order.
const std::string& PreFillList()
{
    // The list is read as byte pairs, and each pair becomes one cache cell in order.
    static const std::string kList = Sjis("０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×ＡＢＣＤＥＦＧＨ"
                                          "ＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
                                          "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚあいうえおかきくけこさし"
                                          "すせそたちつてとなにぬねのはひふへほま"
                                          "みむめもやゆよらりるれろわをんがぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷ"
                                          "ぺぽぁぃぅぇぉっゃゅょアイウエオカキ"
                                          "クケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲ"
                                          "ンガギグゲゴザジズゼゾダヂヅデトバビ"
                                          "ブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：");
    return kList;
}

// The full-width space: never cached.
constexpr BYTE kWideSpaceLead = 0x81;
constexpr BYTE kWideSpaceTrail = 0x40;

bool IsCreated(const DDSURFACEDATA* lpSD)
{
    // A picture counts as created only when it has a back-end object and a positive width.
    return lpSD != nullptr && (lpSD->lpDT != nullptr || lpSD->lpDDS != nullptr) && lpSD->nWidth > 0;
}

bool IsRenderTargetSurface(const DDSURFACEDATA* lpSD)
{
    // A render target kept in system memory is excluded, so its text goes through the compose
    // surface.
    return lpSD->lpDT != nullptr && lpSD->lpDT->bRenderTarget && lpSD->lpDT->nMemoryType != DTMEMORYTYPE_SYSTEM;
}

DDSURFACEDATA* BuiltInSlot(int nSlot)
{
    // A slot outside the table gives null, which leaves the font without a skin or an alphabet.
    if (lpSDTable == nullptr || nSlot < 0 || nSlot >= nSDCount) return nullptr;
    return &lpSDTable[nSlot];
}

// A channel value of the 16-bit screen format (0..dwMax) scaled up to 0..255.
DWORD ScaleChannel(DWORD dwValue, DWORD dwMax)
{
    // Values above dwMax are clamped. For example, with a maximum of 31, 31 gives 255 and 16 gives
    // 131.
    return dwMax == 0 ? 0 : std::min(dwValue, dwMax) * 255 / dwMax;
}

// The colour fonts draw with: Direct3D opaque ARGB; DirectDraw a COLORREF (16 bpp palette
// entries hold channel values of the screen format, 565 or 555, scaled up to 0..255 here).
DWORD DeviceColorOf(DWORD dwPalNum)
{
    // Only the low byte of the palette number picks the entry.
    const PALETTEENTRY e = Palette[dwPalNum & 0xFF];
    DWORD r = e.peRed, g = e.peGreen, b = e.peBlue;
    if (lpDTCon) return 0xFF000000u | r << 16 | g << 8 | b;
    if (nScreenBpp == 16) {
        r = ScaleChannel(r, SurfaceChannels.dwMaxR);
        g = ScaleChannel(g, SurfaceChannels.dwMaxG);
        b = ScaleChannel(b, SurfaceChannels.dwMaxB);
    }
    // The channels are packed as a COLORREF: red in the low byte and blue in the third.
    return r | g << 8 | b << 16;
}

void CloseProgram(const char* szTrace)
{
    // The trace line is logged before the program closes as failed.
    ECLog(szTrace);
    CloseForFailure(szTrace);
}

// The length of the line starting at p (up to "\n" or the end).
int LineLength(const char* p)
{
    int n = 0;
    while (p[n] != '\0' && p[n] != '\n') ++n;
    return n;
}

}  // namespace

Font::~Font()
{
    Release();
}

void Font::Release()
{
    // The font is unregistered before its objects go. Every handle is nulled afterwards, so
    // Release may run again, as the destructor does.
    if (m_bRegistered) DDUnregisterFont(this);
    m_bRegistered = 0;
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    if (m_lpFont) m_lpFont->Release();
    if (m_lpSprite) m_lpSprite->Release();
    m_lpFont = nullptr;
    m_lpSprite = nullptr;
    if (m_hFont) DeleteObject(m_hFont);
    m_hFont = nullptr;
    // The digit strip is only forgotten here, not freed.
    m_lpNumberSD = nullptr;
}

BOOL Font::Create(const FONTINFO& info)
{
    // Releasing first lets a font be created again without leaking its previous objects.
    Release();
    m_strFaceName = info.szFaceName;
    m_nWidth = info.nWidth;
    m_nHeight = info.nHeight;
    m_nCellWidth = info.nCellWidth;
    m_nCellHeight = info.nCellHeight;
    m_dwPalNum = info.dwPalNum;
    // The colour is fixed when the font is created, so a later palette change does not alter it.
    m_dwColor = DeviceColorOf(info.dwPalNum);
    m_bCentre = 0;
    m_lpSkinSD = BuiltInSlot(info.nSkinSlot);
    m_nFrameThick = info.nFrameThick;
    m_dwFramePalNum = info.dwFramePalNum;
    m_lpAlphabetSD = BuiltInSlot(info.nAlphabetSlot);
    m_bAlphabet = m_lpAlphabetSD != nullptr;
    m_nCacheMode = info.nCacheMode;

    if (lpDTCon) {
        D3DXFONT_DESCA desc;
        desc.Height = m_nHeight;
        desc.Weight = 400;
        desc.CharSet = 128;
        // The face name is cut to leave room for the terminating byte.
        const std::size_t n = std::min<std::size_t>(m_strFaceName.size(), sizeof(desc.FaceName) - 1);
        std::copy_n(m_strFaceName.data(), n, desc.FaceName);
        // A font that cannot be built closes the program.
        if (FAILED(D3DXCreateFontIndirectA(lpDevice, &desc, &m_lpFont)) ||
            FAILED(D3DXCreateSprite(lpDevice, &m_lpSprite))) {
            CloseProgram("D3DXCreateFont Font::Create");
            return FALSE;
        }
        // Each back-end keeps its own running font index.
        m_nFontIndex = lpDTCon->nFontIndex++;
    } else if (lpDDCon) {
        m_hFont = CreateFontA(m_nHeight, m_nWidth, 0, 0, 400, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, m_strFaceName.c_str());
        m_nFontIndex = lpDDCon->nFontIndex++;
    } else {
        return FALSE;
    }
    // The compose surface is created only once, as a video-memory render target.
    if (!IsCreated(&FontWorkSD) &&
        !DDCreateSurface(&FontWorkSD, BackBuffer.nWidth, BackBuffer.nHeight, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0)) {
        CloseProgram("DDCreateSurface Font::Work");
        return FALSE;
    }
    DDRegisterFont(this);
    m_bRegistered = 1;
    return CreateCaches();
}

BOOL Font::CreateCaches()
{
    m_lpFastFont_Half.reset();
    m_lpFastFont_FullAdd.reset();
    // Cache mode 0 draws every character directly.
    if (m_nCacheMode == 0) return TRUE;
    // Without a cell size, only a trace line is logged; the font still works without caches.
    if (m_nCellWidth <= 0 || m_nCellHeight <= 0) {
        static const std::string kText = Sjis("※フォントクラスで文字間が未設定！");
        ECLog(kText.c_str());
        return TRUE;
    }
    m_lpFastFont_Half = std::make_unique<FastFont>();
    // The single-byte cache is 16 by 16 cells, one for each byte value.
    if (!m_lpFastFont_Half->Create(0, m_nCellWidth, m_nCellHeight, 16, 16)) {
        m_lpFastFont_Half.reset();
        CloseProgram("m_lpFastFont_Half Err");
        return FALSE;
    }
    int nc, nr;
    if (lpDTCon) {
        // Under Direct3D the grid fits a 1024-pixel texture with at most 32 cells a side, so
        // 24-pixel cells give 32 columns. Under DirectDraw it fits the back buffer, so a 640 by
        // 480 buffer with 24-pixel cells gives 26 columns and 20 rows.
        nc = std::min(1024 / m_nCellWidth, 32);
        nr = std::min(1024 / m_nCellHeight, 32);
    } else {
        nc = std::min(BackBuffer.nWidth / m_nCellWidth, 32);
        nr = std::min(BackBuffer.nHeight / m_nCellHeight, 30);
    }
    m_lpFastFont_FullAdd = std::make_unique<FastFont>();
    if (!m_lpFastFont_FullAdd->Create(1, m_nCellWidth, m_nCellHeight, nc, nr)) {
        m_lpFastFont_FullAdd.reset();
        m_lpFastFont_Half.reset();
        CloseProgram("m_lpFastFont_FullAdd Err");
        return FALSE;
    }
    // Both caches exist by now. Draw called during filling still draws directly, because
    // m_bFilling is set.
    FillHalfCache(0);
    FillFullAddCache(0);
    return TRUE;
}

void Font::FillHalfCache(int /*nFromList*/)
{
    FastFont* cache = m_lpFastFont_Half.get();
    if (cache == nullptr) return;
    // Line j holds the bytes 16 j .. 16 j + 15, so that byte b lands in cell b (line 0, the
    // control characters, stays empty).
    std::string text;
    // Each line starts with a line break, so the byte rows begin at row 1. Only bytes 16 to 255
    // are written, so neither a line break nor the terminator occurs inside a line.
    for (int j = 1; j < 16; ++j) {
        text += '\n';
        for (int i = 0; i < 16; ++i) text += static_cast<char>(16 * j + i);
    }
    // The cache is cleared to palette 0 before it is drawn into.
    DDFillSurfacePal(cache->Surface(), 0);
    // m_bFilling makes Caching() false, so Draw renders through the font instead of reading the
    // cache being filled. It also keeps lowercase letters from being replaced by the alphabet.
    m_bFilling = 1;
    Draw(cache->Surface(), 0, 0, text.c_str(), 0);
    m_bFilling = 0;
}

void Font::FillFullAddCache(int nFromList)
{
    FastFont* cache = m_lpFastFont_FullAdd.get();
    if (cache == nullptr) return;
    // Only creation adds the list. On restore (1) the glyphs already held are redrawn in their
    // existing cells.
    if (nFromList == 0) {
        const std::string& list = PreFillList();
        // A trailing odd byte is ignored, and adding stops at the first glyph the full cache
        // refuses.
        for (std::size_t i = 0; i + 1 < list.size(); i += 2)
            if (!cache->AddGlyph(static_cast<BYTE>(list[i]), static_cast<BYTE>(list[i + 1]))) break;
    }
    std::string text;
    int column = 0;
    for (const FastFont::Glyph& g : cache->Glyphs()) {
        // A line break after every Columns() glyphs lays the glyphs out row by row in the cache
        // picture.
        if (column == cache->Columns()) {
            text += '\n';
            column = 0;
        }
        text += static_cast<char>(g.byLead);
        text += static_cast<char>(g.byTrail);
        ++column;
    }
    DDFillSurfacePal(cache->Surface(), 0);
    m_bFilling = 1;
    Draw(cache->Surface(), 0, 0, text.c_str(), 0);
    m_bFilling = 0;
}

bool Font::Caching() const
{
    // Both caches must exist and no fill may be running.
    return !m_bFilling && m_lpFastFont_Half != nullptr && m_lpFastFont_FullAdd != nullptr;
}

HDC Font::OpenDC(DDSURFACEDATA* lpSD)
{
    if (lpDDCon == nullptr || lpSD == nullptr || lpSD->lpDDS == nullptr || lpSD->lpDDS->lpDDSurface == nullptr)
        return nullptr;
    HDC hDC = nullptr;
    // On failure the caller gets null; the DC helpers in this class accept a null handle.
    if (FAILED(lpSD->lpDDS->lpDDSurface->GetDC(&hDC))) return nullptr;
    SelectObject(hDC, m_hFont);
    SetBkMode(hDC, TRANSPARENT);
    SetTextColor(hDC, m_dwColor);
    return hDC;
}

void Font::CloseDC(DDSURFACEDATA* lpSD, HDC hDC)
{
    // A null DC is ignored, so a failed OpenDC can still be followed by CloseDC.
    if (hDC != nullptr) lpSD->lpDDS->lpDDSurface->ReleaseDC(hDC);
}

void Font::Draw(DDSURFACEDATA* lpDst, int x, int y, const char* szText, int bGlyph)
{
    // Null or empty text draws nothing.
    if (lpDst == nullptr || szText == nullptr || szText[0] == '\0') return;
    // Text aimed at the back buffer follows every other drawing onto the virtual back buffer.
    DDRedirectBackBuffer(&lpDst);
    DDRedirectShare(&lpDst);
    // When an alphabet picture exists, lowercase letters are left blank in the glyph pass for
    // DrawAlphabet to fill. A glyph draw or a cache fill keeps the letters.
    const bool bSkipLetters = !bGlyph && !m_bFilling && m_bAlphabet;
    // Only a render target takes batched blits. Through the compose surface the glyphs reach the
    // target at once, and the alphabet must be in the compose surface before it is copied out, so
    // no batch may hold those blits back.
    const bool bDirect = lpDTCon != nullptr && IsRenderTargetSurface(lpDst);
    // A batch is opened only when cached blits will be made and no batch is open already, and it
    // is closed at the end of Draw.
    const bool bOwnBatch = bDirect && Caching() && !DDBatchIsOpen();
    if (bOwnBatch) DDBeginBatch(1);
    if (bDirect) {
        // Composing and final drawing both go to the destination at the same place, without a DC.
        DrawCached(Pass{lpDst, nullptr, x, y, lpDst, x, y}, szText, bSkipLetters);
        if (!m_bFilling) DrawAlphabet(lpDst, x, y, szText);
    } else if (IsCreated(&FontWorkSD)) {
        SIZE size;
        // Only the area of the text is cleared and copied out. It is limited to the compose
        // surface, so text larger than that surface is cut.
        GetTextExtent(&size, szText);
        const int w = std::min<int>(size.cx, FontWorkSD.nWidth);
        const int h = std::min<int>(size.cy, FontWorkSD.nHeight);
        if (w > 0 && h > 0) {
            DDFillRectPal(&FontWorkSD, 0, 0, w, h, 0);
            HDC hDC = OpenDC(&FontWorkSD);
            DrawCached(Pass{&FontWorkSD, hDC, 0, 0, lpDst, x, y}, szText, bSkipLetters);
            CloseDC(&FontWorkSD, hDC);
            if (lpDTCon && !m_bFilling) DrawAlphabet(&FontWorkSD, 0, 0, szText);
            DDBlt(lpDst, x, y, w, h, &FontWorkSD, 0, 0, 1);
            if (lpDDCon && !m_bFilling) DrawAlphabet(lpDst, x, y, szText);
        }
    }
    if (bOwnBatch) DDEndBatch();
}

void Font::DrawCached(const Pass& pass, const char* szText, bool bSkipLetters)
{
    // Without caches, Direct3D draws the whole text in one sprite batch on the compose surface.
    if (lpDTCon != nullptr && !Caching() && m_lpSprite != nullptr && m_lpSpriteTarget == nullptr && DDBeginScene() &&
        DDSetRenderTarget(0, pass.lpCompose)) {
        if (SUCCEEDED(m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE))) {
            m_lpSpriteTarget = pass.lpCompose;
            DrawCached(pass, szText, bSkipLetters);
            m_lpSpriteTarget = nullptr;
            m_lpSprite->End();
        }
        // The default target is bound again whether or not the sprite batch began.
        DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
        return;
    }
    // Without a cell width, each line is drawn whole, one cell height below the line before.
    if (m_nCellWidth <= 0) {
        int line = 0;
        for (const char* p = szText;; ++line) {
            const int n = LineLength(p);
            if (n > 0) DrawString(pass.lpCompose, pass.hDC, pass.x, pass.y + line * m_nCellHeight, p, n);
            // The loop ends after the line that reaches the terminator; an empty line only moves
            // down.
            if (p[n] == '\0') break;
            p += n + 1;
        }
        return;
    }
    const bool bCache = Caching();
    int dx = 0, dy = 0;
    for (const char* p = szText; *p != '\0';) {
        const BYTE c = static_cast<BYTE>(*p);
        // A double-byte character takes one cell and two bytes.
        if (IsDBCSChar(p)) {
            DrawDoubleByte(pass, dx, dy, p);
            dx += m_nCellWidth;
            p += 2;
            continue;
        }
        if (c == '\n') {
            dx = 0;
            dy += m_nCellHeight;
        } else if (c == ' ' || (bSkipLetters && c >= 'a' && c <= 'z' && IsCreated(m_lpAlphabetSD))) {
            dx += m_nCellWidth;
        } else {
            // A cached byte is copied from the cache to the final target at the final position.
            // Otherwise it is rendered onto the compose surface at the compose position.
            if (bCache)
                m_lpFastFont_Half->DrawCell(pass.lpFinal, pass.fx + dx, pass.fy + dy, c, 1);
            else
                DrawChar(pass.lpCompose, pass.hDC, pass.x + dx, pass.y + dy, p, 1);
            dx += m_nCellWidth;
        }
        ++p;
    }
}

void Font::DrawDoubleByte(const Pass& pass, int dx, int dy, const char* p)
{
    const BYTE lead = static_cast<BYTE>(p[0]), trail = static_cast<BYTE>(p[1]);
    // The full-width space always goes to DrawChar and never takes a cache cell.
    const bool bWideSpace = lead == kWideSpaceLead && trail == kWideSpaceTrail;
    if (!bWideSpace && Caching()) {
        FastFont& cache = *m_lpFastFont_FullAdd;
        // On a hit the glyph is copied at once. On a miss it is added, rendered into its new cell,
        // and then copied.
        if (cache.DrawGlyph(pass.lpFinal, pass.fx + dx, pass.fy + dy, lead, trail, 1)) return;
        if (cache.AddGlyph(lead, trail)) {
            RenderCacheGlyph(cache.Glyphs().back(), p);
            cache.DrawGlyph(pass.lpFinal, pass.fx + dx, pass.fy + dy, lead, trail, 1);
            return;
        }
        // The cache is full: this character is drawn directly from now on.
    }
    // Once the cache is full, a missing character misses again on every later draw and is rendered
    // each time.
    DrawChar(pass.lpCompose, pass.hDC, pass.x + dx, pass.y + dy, p, 2);
}

void Font::RenderCacheGlyph(const FastFont::Glyph& glyph, const char* p)
{
    DDSURFACEDATA* lpSD = m_lpFastFont_FullAdd->Surface();
    if (lpDTCon) {
        DrawChar(lpSD, nullptr, glyph.nCellX, glyph.nCellY, p, 2);
        return;
    }
    // At 8 bits the glyph takes its colour index from the game palette, not a faded one.
    const bool bSwap = nScreenBpp == 8 && lpDDPalette != nullptr;
    // The game palette is set only while the glyph is drawn, and the backup is put back
    // afterwards.
    if (bSwap) lpDDPalette->SetEntries(0, 0, 256, Palette);
    HDC hDC = OpenDC(lpSD);
    if (hDC != nullptr) {
        DrawChar(lpSD, hDC, glyph.nCellX, glyph.nCellY, p, 2);
        CloseDC(lpSD, hDC);
    }
    if (bSwap) lpDDPalette->SetEntries(0, 0, 256, PaletteBackup);
}

void Font::DrawChar(DDSURFACEDATA* lpSD, HDC hDC, int x, int y, const char* p, int n)
{
    // Centring puts the middle of the text on the middle of the cell: a 24-pixel cell and a
    // 12-pixel glyph give x plus 6. A single byte otherwise moves right by an eighth of the cell
    // and down by a sixteenth of the cell less 1, so a 24-pixel cell gives plus 3 and 0.
    if (m_bCentre) {
        const SIZE size = MeasureString(hDC, p, n);
        x += (m_nCellWidth >> 1) - (static_cast<int>(size.cx) >> 1);
        y += (m_nCellHeight >> 1) - (static_cast<int>(size.cy) >> 1);
    } else if (n == 1) {
        x += m_nCellWidth / 8;
        y += m_nCellHeight / 16 - 1;
    }
    DrawString(lpSD, hDC, x, y, p, n);
}

void Font::DrawString(DDSURFACEDATA* lpSD, HDC hDC, int x, int y, const char* p, int n)
{
    if (lpDDCon) {
        if (hDC != nullptr) TextOutA(hDC, x, y, p, n);
        return;
    }
    if (lpDTCon == nullptr || m_lpFont == nullptr || m_lpSprite == nullptr) return;
    // Inside an open sprite batch on this target the text joins that batch. Otherwise the text
    // gets its own scene, target and Begin/End, and the default target is bound again afterwards.
    if (m_lpSpriteTarget == lpSD) {
        // A zero-size rectangle with DT_NOCLIP anchors the text at x, y without cutting it.
        RECT rc{x, y, x, y};
        m_lpFont->DrawTextA(m_lpSprite, p, n, &rc, DT_NOCLIP, m_dwColor);
        return;
    }
    if (!DDBeginScene() || !DDSetRenderTarget(0, lpSD)) return;
    if (SUCCEEDED(m_lpSprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE))) {
        RECT rc{x, y, x, y};
        m_lpFont->DrawTextA(m_lpSprite, p, n, &rc, DT_NOCLIP, m_dwColor);
        m_lpSprite->End();
    }
    DDSetRenderTarget(0, lpDTCon->lpDefaultTarget);
}

SIZE Font::MeasureString(HDC hDC, const char* p, int n)
{
    SIZE size{0, 0};
    if (lpDDCon) {
        // Without a DC, a temporary one is opened on the compose surface and closed again.
        HDC dc = hDC != nullptr ? hDC : OpenDC(&FontWorkSD);
        if (dc != nullptr) GetTextExtentPoint32A(dc, p, n, &size);
        if (hDC == nullptr) CloseDC(&FontWorkSD, dc);
    } else if (m_lpFont != nullptr) {
        RECT rc{0, 0, 0, 0};
        // DT_CALCRECT only measures the text and draws nothing.
        m_lpFont->DrawTextA(nullptr, p, n, &rc, DT_CALCRECT, m_dwColor);
        size.cx = rc.right - rc.left;
        size.cy = rc.bottom - rc.top;
    }
    return size;
}

SIZE* Font::GetTextExtent(SIZE* pSize, const char* szText)
{
    if (m_nCellWidth > 0) return GetFixedTextExtent(pSize, szText);
    pSize->cx = 0;
    pSize->cy = 0;
    if (szText == nullptr) return pSize;
    // Lines are measured in place: any line length is measured whole.
    HDC hDC = OpenDC(&FontWorkSD);
    int lines = 0;
    for (const char* p = szText;;) {
        const int n = LineLength(p);
        ++lines;
        if (n > 0) pSize->cx = std::max<LONG>(pSize->cx, MeasureString(hDC, p, n).cx);
        if (p[n] == '\0') break;
        p += n + 1;
    }
    CloseDC(&FontWorkSD, hDC);
    // A trailing line break counts a further line, so "ab\n" is 2 cells high.
    pSize->cy = lines * m_nCellHeight;
    return pSize;
}

SIZE* Font::GetFixedTextExtent(SIZE* pSize, const char* szText) const
{
    // A double-byte character is one cell. For example, "ab\nあいう" is 3 cells wide and 2 high.
    int lines = 1, widest = 0, chars = 0;
    for (const char* p = szText != nullptr ? szText : ""; *p != '\0';) {
        if (*p == '\n') {
            ++lines;
            chars = 0;
            ++p;
            continue;
        }
        p += IsDBCSChar(p) ? 2 : 1;
        widest = std::max(widest, ++chars);
    }
    pSize->cx = widest * m_nCellWidth;
    pSize->cy = lines * m_nCellHeight;
    return pSize;
}

void Font::DrawAlphabet(DDSURFACEDATA* lpDst, int x, int y, const char* szText)
{
    // Letter c is cut from the strip at column c - 'a', so 'c' starts at 2 cell widths.
    if (!m_bAlphabet || !IsCreated(m_lpAlphabetSD) || m_nCellWidth <= 0) return;
    // A batch is opened only under Direct3D and only when none is open, and it is closed at the
    // end of the call.
    const bool bOwnBatch = lpDTCon != nullptr && !DDBatchIsOpen();
    if (bOwnBatch) DDBeginBatch(0);
    int dx = 0, dy = 0;
    for (const char* p = szText; *p != '\0';) {
        const char c = *p;
        if (IsDBCSChar(p)) {
            p += 2;
            dx += m_nCellWidth;
            continue;
        }
        if (c == '\n') {
            dx = 0;
            dy += m_nCellHeight;
        } else {
            if (c >= 'a' && c <= 'z')
                DDBlt(lpDst, x + dx, y + dy, m_nCellWidth, m_nCellHeight, m_lpAlphabetSD, (c - 'a') * m_nCellWidth, 0,
                      1);
            dx += m_nCellWidth;
        }
        ++p;
    }
    if (bOwnBatch) DDEndBatch();
}

void Font::Printf(DDSURFACEDATA* lpDst, int x, int y, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    // Formatted text is cut at kFontPrintfSize.
    const std::string text = FormatBounded(kFontPrintfSize, szFormat, args);
    va_end(args);
    Draw(lpDst, x, y, text.c_str(), 0);
}

void Font::CentreOnSkin(int* x, int* y, int nWidth, int nHeight) const
{
    const int skinW = m_lpSkinSD != nullptr ? m_lpSkinSD->nWidth : 0;
    const int skinH = m_lpSkinSD != nullptr ? m_lpSkinSD->nHeight : 0;
    // kCentreOnSkin centres on the skin: a skin 320 wide and a width of 100 give x = 110. Without
    // a skin the result is negative.
    if (*x == kCentreOnSkin) *x = skinW / 2 - nWidth / 2;
    if (*y == kCentreOnSkin) *y = skinH / 2 - nHeight / 2;
}

void Font::DrawWindow(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight)
{
    CentreOnSkin(&x, &y, nWidth, nHeight);
    DDDrawFrameBox(lpDst, x, y, nWidth, nHeight, m_lpSkinSD, m_nFrameThick, m_dwFramePalNum);
}

void Font::DrawWindowText(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, const char* szText, int nMargin)
{
    DrawWindowTextColor(lpDst, x, y, nWidth, nHeight, szText, nMargin);
}

void Font::DrawWindowTextColor(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, const char* szText,
                               int nMargin)
{
    if (szText == nullptr) szText = "";
    SIZE size;
    GetTextExtent(&size, szText);
    // A zero width becomes the margin plus the text width, and a zero height becomes the text
    // height. The margin moves only the text, only to the right.
    if (nWidth == 0) nWidth = nMargin + size.cx;
    if (nHeight == 0) nHeight = size.cy;
    CentreOnSkin(&x, &y, nWidth, nHeight);
    DDDrawFrameBox(lpDst, x, y, nWidth, nHeight, m_lpSkinSD, m_nFrameThick, m_dwFramePalNum);
    Draw(lpDst, x + nMargin, y, szText, 0);
}

void Font::PrintfWindowText(DDSURFACEDATA* lpDst, int x, int y, int nWidth, int nHeight, const char* szFormat, ...)
{
    va_list args;
    va_start(args, szFormat);
    const std::string text = FormatBounded(kFontWindowTextSize, szFormat, args);
    va_end(args);
    DrawWindowTextColor(lpDst, x, y, nWidth, nHeight, text.c_str(), 0);
}

HRESULT Font::OnLostDevice()
{
    HRESULT hr = D3D_OK;
    // The first failure of the two is the one returned.
    if (m_lpFont) hr = m_lpFont->OnLostDevice();
    if (m_lpSprite) {
        const HRESULT hr2 = m_lpSprite->OnLostDevice();
        if (SUCCEEDED(hr)) hr = hr2;
    }
    return hr;
}

void Font::Restore()
{
    if (lpDTCon) {
        if (m_lpFont) m_lpFont->OnResetDevice();
        if (m_lpSprite) m_lpSprite->OnResetDevice();
        // The compose surface needs no redraw, because each Draw clears and rewrites it.
        FontWorkSD.bLost = 0;
        if (m_lpFastFont_Half && m_lpFastFont_Half->Surface()->bLost) {
            // Under Direct3D a cache is redrawn only when it is marked lost.
            FillHalfCache(1);
            m_lpFastFont_Half->Surface()->bLost = 0;
        }
        if (m_lpFastFont_FullAdd && m_lpFastFont_FullAdd->Surface()->bLost) {
            FillFullAddCache(1);
            m_lpFastFont_FullAdd->Surface()->bLost = 0;
        }
    } else if (lpDDCon) {
        // Under DirectDraw lost surfaces are restored in place, and both caches are refilled every
        // time.
        auto restore = [](DDSURFACEDATA* lpSD) {
            if (lpSD != nullptr && lpSD->lpDDS && lpSD->lpDDS->lpDDSurface &&
                lpSD->lpDDS->lpDDSurface->IsLost() == DDERR_SURFACELOST)
                lpSD->lpDDS->lpDDSurface->Restore();
        };
        restore(&FontWorkSD);
        if (m_lpFastFont_Half) restore(m_lpFastFont_Half->Surface());
        if (m_lpFastFont_FullAdd) restore(m_lpFastFont_FullAdd->Surface());
        if (m_lpNumberSD) {
            if (m_lpNumberSD->lpDDS && m_lpNumberSD->lpDDS->lpDDSurface &&
                m_lpNumberSD->lpDDS->lpDDSurface->IsLost() == DDERR_SURFACELOST) {
                m_lpNumberSD->lpDDS->lpDDSurface->Restore();
                // Marking the strip as lost makes the block below redraw it.
                m_lpNumberSD->bLost = 1;
            }
        }
        FillHalfCache(1);
        FillFullAddCache(1);
    }
    // The digit strip comes back empty after a loss: draw it again.
    if (m_lpNumberSD != nullptr && m_lpNumberSD->bLost) {
        DDFillSurfacePal(m_lpNumberSD, 0);
        // The strip is redrawn with this font, one digit per position from 0 to 9.
        Draw(m_lpNumberSD, 0, 0, "0123456789", 0);
        m_lpNumberSD->bLost = 0;
    }
}
