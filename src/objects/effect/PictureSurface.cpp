#include "objects/effect/PictureSurface.h"

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "graphics/Surfaces.h"

namespace {

// DirectDraw stretches a picture from system memory; Direct3D keeps every picture a texture.
int InSystemMemory(int bStretched)
{
    return lpDTCon == nullptr && bStretched ? 1 : 0;
}

// An empty record released with its last owner.
std::shared_ptr<DDSURFACEDATA> NewPictureRecord()
{
    return std::shared_ptr<DDSURFACEDATA>(new DDSURFACEDATA(), [](DDSURFACEDATA* sd) {
        DDReleaseSurface(sd);
        delete sd;
    });
}

}  // namespace

std::shared_ptr<DDSURFACEDATA> SharedPictureSurface(const std::list<cPictureObj>& shown, const std::string& strPath,
                                                    int nScalePercent)
{
    const int bSystemMemory = InSystemMemory(nScalePercent != 100 ? 1 : 0);
    const cPictureObj* otherKind = nullptr;
    for (const cPictureObj& picture : shown) {
        if (picture.surface == nullptr || picture.surface->szFileName != strPath) {
            continue;
        }
        if (InSystemMemory(picture.stretched) == bSystemMemory) {
            return picture.surface;
        }
        otherKind = &picture;
    }
    if (otherKind == nullptr) {
        return nullptr;
    }
    std::shared_ptr<DDSURFACEDATA> copy = NewPictureRecord();
    if (!DDCreateSurfaceCopy(copy.get(), otherKind->surface.get(), 1, bSystemMemory)) {
        return nullptr;
    }
    return copy;
}

std::shared_ptr<DDSURFACEDATA> LoadPictureSurface(const std::string& strPath, int nScalePercent)
{
    std::shared_ptr<DDSURFACEDATA> surface = NewPictureRecord();
    const int bSystemMemory = InSystemMemory(nScalePercent != 100 ? 1 : 0);
    const int memoryType = bSystemMemory ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
    if (DDCreateSurfaceFromFile(surface.get(), strPath.c_str(), 1, nScreenBpp, bSystemMemory, memoryType, 0, 0, 0, 0,
                                0) != DDSURFACE_OK) {
        // A picture the game names but cannot show closes the program, with the file named.
        // Without a drawing back-end (the logic tests' play harness) the play goes on without it.
        if (bDDReady.load()) {
            static const std::string kFailure = Sjis("%s 読み込み失敗！");
            std::string text;
            FormatString(text, kFailure.c_str(), strPath.c_str());
            ECLog(text.c_str());
            CloseForFailureWithBox(text.c_str());
        }
        return nullptr;
    }
    return surface;
}

void PictureSurfaceSize(const DDSURFACEDATA& surface, int& nWidth, int& nHeight)
{
    nWidth = surface.nWidth;
    nHeight = surface.nHeight;
}
