// Steps shared by the surface creators (not for use outside the surface code).
#pragma once

#include <string>

#include "graphics/DDSurfaceData.h"

class cLoadedBitmap;

// A texture that cannot be made even in system memory: the close for a failure (FailureClose.h),
// with the strTextureError text in the report log and its box when it is set.
void DDReportTextureFailure();
// Direct3D: the record's vertex buffer (112 bytes, FVF 0x144, managed); the failure's code when it cannot be made.
HRESULT DDCreateQuadVertexBuffer(DTSURFACEDATA& dt);
// Direct3D: level 0 of the record's texture into lpSurface (a held one is released first) and its
// description into LevelDesc. The failure's code when it cannot be had.
HRESULT DDFetchLevelSurface(DTSURFACEDATA& dt);
// Direct3D: adds the record to DTSurfaceList unless it is there already.
void DDListSurface(DDSURFACEDATA* lpSD);
// DirectDraw: a new surface filled with palette number 0 (the transparent colour).
void DDFillWithTransparent(IDirectDrawSurface7* lpSurface);
// DirectDraw: a new surface as DDCreateSurface makes it, except that its pixels are not cleared
// (nor filled with the transparent colour): for a caller that writes every pixel at once.
BOOL DDCreateSurfaceToFill(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int bSystemMemory);
// DirectDraw: copies a loaded bitmap (read from path) into the record's surface as CopyBitmap
// does, its frames mirrored in place by nMirrorW x nMirrorH. With bMustFill, FALSE also when the
// pixels could not be written (a failed lock, a surface of another size), so that a surface made
// by DDCreateSurfaceToFill is never shown unfilled.
BOOL DDCopyLoadedBitmap(DDSURFACEDATA* lpSD, const cLoadedBitmap& bitmap, const std::string& path, int nBpp,
                        int bIndexMap, int nMirrorW, int nMirrorH, int bMustFill);
