/*
 * Handles the program's file requests. Each Choose function builds a one-pair filter and a title
 * in the language picked by System.ini's English setting, then fills a MAX_PATH buffer. It passes
 * the buffer to OpenFileDialog or SaveFileDialog, which fill an OPENFILENAMEA and run the dialog.
 * While either dialog is open, a BlackPaletteEntryZero object keeps palette entry 0 black and puts
 * it back when the function exits by any return. The chosen path is copied from the buffer into
 * the caller's string, which is left empty on cancel.
 */
#include "app/FileDialogs.h"

#include <cstring>

#include "app/SystemIni.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "graphics/Palette.h"
#include "platform/win/CommonDialogs.h"

namespace {

// Explorer style, the file must exist, the current folder is left unchanged and the read-only box
// is hidden.
constexpr DWORD kOpenFlags =
    OFN_EXPLORER | OFN_NONETWORKBUTTON | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
// Saving adds the overwrite prompt to the open flags.
constexpr DWORD kSaveFlags = kOpenFlags | OFN_ALLOWMULTISELECT | OFN_OVERWRITEPROMPT;

// The version part of the replay extension.
constexpr char kReplayExt[] = "rpl4_720";

// A filter list of one pair: description, NUL, patterns, NUL, NUL.
std::string Filter(const std::string& description, const std::string& patterns)
{
    // The last NUL ends the list with an empty pair: Filter("A", "*.x") gives the 7 characters A,
    // NUL, *.x, NUL, NUL.
    return description + '\0' + patterns + '\0' + '\0';
}

// The returned pointer lives in storage, so the caller keeps storage in scope until the dialog has
// returned.
const char* Title(const char* szEnglish, const char* szJapaneseUtf8, std::string& storage)
{
    storage = SystemIni.English != 0 ? std::string(szEnglish) : Sjis(szJapaneseUtf8);
    return storage.c_str();
}

// Under DirectDraw at 8 bits per pixel, palette entry 0 is black while a file dialog is open, and
// the shown palette's entry comes back when it closes, however it was closed.
class BlackPaletteEntryZero {
public:
    BlackPaletteEntryZero()
    {
        // Without a DirectDraw context, with lpDTCon set, at any depth other than 8 or without a
        // palette, m_bSet stays false and the destructor changes nothing.
        if (!lpDDCon || lpDTCon || nScreenBpp != 8 || lpDDPalette == nullptr) {
            return;
        }
        const PALETTEENTRY black{};
        // m_bSet records only a successful change, so only a changed entry is put back.
        m_bSet = SUCCEEDED(lpDDPalette->SetEntries(0, 0, 1, &black));
    }
    ~BlackPaletteEntryZero()
    {
        if (m_bSet && lpDDPalette != nullptr) {
            lpDDPalette->SetEntries(0, 0, 1, &PaletteBackup[0]);
        }
    }
    // Copying is refused so that the entry is restored once.
    BlackPaletteEntryZero(const BlackPaletteEntryZero&) = delete;
    BlackPaletteEntryZero& operator=(const BlackPaletteEntryZero&) = delete;

private:
    bool m_bSet = false;
};

}  // namespace

int OpenFileDialog(HWND hWndOwner, char* szBuffer, int nBufferLength, const char* szInitialFolder, const char* szTitle,
                   const char* szFilter, const char* szDefaultExt, int bMultiSelect, std::vector<std::string>* pResults)
{
    if (szBuffer == nullptr || nBufferLength <= 0) {
        return 0;
    }
    // An empty buffer proposes no name, and after a cancel the buffer is still empty.
    std::memset(szBuffer, 0, static_cast<std::size_t>(nBufferLength));
    OPENFILENAMEA ofn;
    ofn.hwndOwner = hWndOwner;
    ofn.lpstrFilter = szFilter;
    ofn.lpstrFile = szBuffer;
    ofn.nMaxFile = static_cast<DWORD>(nBufferLength);
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrInitialDir = szInitialFolder;
    ofn.lpstrTitle = szTitle;
    ofn.lpstrDefExt = szDefaultExt;
    ofn.Flags = kOpenFlags | (bMultiSelect != 0 ? OFN_ALLOWMULTISELECT : 0);
    // The object lives until the function returns, so it covers both the cancel and the success
    // return.
    const BlackPaletteEntryZero blackZero;
    if (!GetOpenFileNameA(&ofn)) {
        return 0;
    }
    if (pResults != nullptr) {
        // The buffer's text up to its first NUL is appended as one string.
        pResults->emplace_back(szBuffer);
    }
    return 1;
}

int SaveFileDialog(HWND hWndOwner, char* szBuffer, const char* szInitialFolder, const char* szTitle,
                   const char* szFilter, const char* szDefaultExt, int bKeepName)
{
    if (szBuffer == nullptr) {
        return 0;
    }
    if (bKeepName == 0) {
        std::memset(szBuffer, 0, MAX_PATH);
    }
    // With a kept name, the last byte is forced to NUL so that the proposed name ends inside
    // MAX_PATH.
    szBuffer[MAX_PATH - 1] = '\0';
    OPENFILENAMEA ofn;
    ofn.hwndOwner = hWndOwner;
    ofn.lpstrFilter = szFilter;
    ofn.lpstrFile = szBuffer;
    ofn.nMaxFile = MAX_PATH;
    ofn.nMaxFileTitle = MAX_PATH;
    ofn.lpstrInitialDir = szInitialFolder;
    ofn.lpstrTitle = szTitle;
    ofn.lpstrDefExt = szDefaultExt;
    ofn.Flags = kSaveFlags;
    // The palette is restored after GetSaveFileNameA returns, whatever its result.
    const BlackPaletteEntryZero blackZero;
    return GetSaveFileNameA(&ofn) ? 1 : 0;
}

bool ChooseStageToLoad(HWND hWndOwner, std::string& path)
{
    std::string title;
    const std::string filter = Filter("StageFile ( *.stg4_*;*.rpl4_* )", "*.stg4_*;*.rpl4_*");
    char buffer[MAX_PATH] = {};
    const int chosen = OpenFileDialog(hWndOwner, buffer, MAX_PATH, "data\\stg4\\",
                                      Title("Load stage file", "ステージファイルの読み込み", title), filter.c_str(),
                                      "stg4_*;rpl4_*", 0, nullptr);
    path = chosen != 0 ? buffer : "";
    return chosen != 0;
}

bool ChooseReplayToLoad(HWND hWndOwner, std::string& path, const char* szFolder)
{
    std::string title;
    const std::string filter = Filter("ReplayFile ( *.rpl4_* )", "*.rpl4_*");
    char buffer[MAX_PATH] = {};
    const int chosen = OpenFileDialog(hWndOwner, buffer, MAX_PATH, szFolder,
                                      Title("Load replay file", "リプレイファイルの読み込み", title), filter.c_str(),
                                      "rpl4_*", 0, nullptr);
    path = chosen != 0 ? buffer : "";
    return chosen != 0;
}

bool ChooseReplayToSave(HWND hWndOwner, const std::string& proposedName, std::string& path, const char* szFolder)
{
    std::string title;
    const std::string ext = kReplayExt;
    const std::string filter = Filter("ReplayFile ( *." + ext + " )", "*." + ext);
    char buffer[MAX_PATH] = {};
    // The buffer starts zeroed and at most MAX_PATH - 1 bytes are copied, so the name is
    // terminated; bKeepName 1 makes SaveFileDialog propose it.
    std::strncpy(buffer, proposedName.c_str(), MAX_PATH - 1);
    const int chosen =
        SaveFileDialog(hWndOwner, buffer, szFolder, Title("Save replay file", "リプレイファイルの保存", title),
                       filter.c_str(), ext.c_str(), 1);
    // On cancel the caller's path becomes empty rather than keeping an old value.
    path = chosen != 0 ? buffer : "";
    return chosen != 0;
}
