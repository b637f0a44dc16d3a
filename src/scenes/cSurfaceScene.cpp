/*
 * Gives a scene one off-screen surface, the first entry of ScenePictures, which the subclass
 * paints in DrawSurface and Show copies to the back buffer at (0, 0). CreateSurface replaces any
 * earlier surface and paints it at once. A surface flagged lost is repainted on its next copy, and
 * in 8-bit modes the fade-in repaints it every frame.
 */
#include "scenes/cSurfaceScene.h"

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "graphics/BackEnd.h"
#include "graphics/Blit.h"
#include "graphics/Surfaces.h"
#include "platform/win/Messages.h"
#include "scenes/ScenePictures.h"

namespace {

void ReleaseScreenSurface()
{
    DDReleaseSurfaceVec(ScenePictures);
    ScenePictures.clear();
    ScenePictureInfo.clear();
}

}  // namespace

cSurfaceScene::~cSurfaceScene()
{
    ReleaseScreenSurface();
}

BOOL cSurfaceScene::CreateSurface(int nWidth, int nHeight, int bColorKey)
{
    // Any earlier surface is released first, so ScenePictures holds at most this one.
    ReleaseScreenSurface();
    if (!bDDReady.load()) {
        // Without a back-end no surface is made, and Surface then returns null.
        return TRUE;
    }
    if (!DDAddSurfaceVec(ScenePictures, ScenePictureInfo, nWidth, nHeight, bColorKey, 0, DTMEMORYTYPE_VIDEO_RT, 0)) {
        CloseForFailure("Screen surface Err");
        return FALSE;
    }
    DrawSurface(ScenePictures[0]);
    return TRUE;
}

DDSURFACEDATA* cSurfaceScene::Surface()
{
    return ScenePictures.empty() ? nullptr : &ScenePictures[0];
}

void cSurfaceScene::CopySurface(int x, int y, int bColorKey)
{
    DDSURFACEDATA* sd = Surface();
    if (sd == nullptr || !bDDReady.load()) {
        return;
    }
    if (sd->bLost) {
        DrawSurface(*sd);
        sd->bLost = FALSE;
    }
    DDBlt(&BackBuffer, x, y, sd->nWidth, sd->nHeight, sd, 0, 0, bColorKey);
}

void cSurfaceScene::Show()
{
    CopySurface(0, 0, 0);
    SceneFlow().CyclePalette();
}

void cSurfaceScene::FadeIn()
{
    if (nScreenBpp == 8 && Surface() != nullptr) {
        DrawSurface(*Surface());
    }
    Show();
    FadeInStep();
}
