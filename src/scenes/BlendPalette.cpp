/*
 * Reloads the 8-bit DirectDraw blend table and palette for a palette set. It then reshapes entries
 * 16..207 in twelve groups of 16 and applies the result. PaletteBackup ends up holding the
 * adjusted palette that is set on the screen.
 */
#include "scenes/BlendPalette.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "graphics/BlendTable.h"
#include "graphics/Boxes.h"
#include "graphics/Palette.h"
#include "graphics/PaletteEffects.h"
#include "graphics/SurfaceCatalogue.h"

namespace {

constexpr int kFirstGroupEntry = 16;
constexpr int kLastGroupEntry = 207;
constexpr int kGroupEntries = 16;
constexpr int kRotatedSets = 12;
// Entries set on the DirectDraw palette: 0..254.
constexpr int kShownEntries = 255;

}  // namespace

int LoadBlendPalette(int nNo)
{
    // Without an 8-bit DirectDraw screen there is nothing to load, and the call counts as a
    // success.
    if (lpDDCon == nullptr || lpDTCon != nullptr || nScreenBpp != 8) {
        return 1;
    }
    // For example, 30 becomes 23 and -1 becomes 0.
    nNo = std::clamp(nNo, 0, kBlendPaletteSets - 1);
    std::string number;
    IntToStr(number, nNo, 2, 1, 0);
    const std::string name = "bmp\\hbt\\hbt" + number + ".dat";
    if (!DDLoadBlendTable(BlendTable, name.c_str())) {
        static const std::string kFormat = Sjis("%s の読み込みに失敗！");
        ReportLogEC(kFormat.c_str(), name.c_str());
        ErrorBoxF(kFormat.c_str(), name.c_str());
        return 0;
    }
    const char* szPalette = SDInfoTable[0].szFileName.c_str();
    if (!DDLoadPaletteFromFile(Palette, szPalette, nScreenBpp)) {
        ReportLogEC("%s", PaletteLoadFailureText(szPalette).c_str());
        return 0;
    }
    if (nNo < kRotatedSets) {
        // Shift the twelve groups by nNo groups; nNo 3 moves them by 48 entries.
        DDRotatePalette(Palette, kFirstGroupEntry, kLastGroupEntry, nNo * kGroupEntries, 1, Palette);
    } else {
        PALETTEENTRY group[kGroupEntries];
        // Source group index is nNo - 11: nNo 12 copies entries 16..31, and nNo 23 copies
        // 192..207.
        std::memcpy(group, &Palette[(nNo - kRotatedSets + 1) * kGroupEntries], sizeof group);
        for (int entry = kFirstGroupEntry; entry <= kLastGroupEntry; entry += kGroupEntries) {
            std::memcpy(&Palette[entry], group, sizeof group);
        }
    }
    std::memcpy(PaletteBackup, Palette, sizeof(PaletteBackup));
    if (lpDDPalette != nullptr) {
        // Only entries 0..254 are set, and entry 255 is left as it was.
        lpDDPalette->SetEntries(0, 0, kShownEntries, PaletteBackup);
    }
    return 1;
}
