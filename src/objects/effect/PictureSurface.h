// The bitmap of a picture command, kept behind declarations without graphics headers so that the
// command files stay free of them. Game thread.
#pragma once

#include <list>
#include <memory>
#include <string>

#include "objects/effect/cPictureObj.h"

struct DDSURFACEDATA;

// The bitmap strPath (a game path, as the Picture entry names it) for a new picture drawn at
// nScalePercent, taken from the pictures of shown that hold it, so that a bitmap is read once
// while any picture shows it, whichever entry, command or size shows it: the surface of such a
// picture when it is of the kind this size needs; under DirectDraw, where a picture drawn at
// another size than 100 % lives in system memory and the others do not, a new surface of this
// kind copied from one of the other kind. Null when no picture of shown holds strPath (or the
// copy cannot be made, as from a lost surface): the caller loads the file. The pictures showing a
// bitmap are its only owners, so nothing is kept once none shows it.
std::shared_ptr<DDSURFACEDATA> SharedPictureSurface(const std::list<cPictureObj>& shown, const std::string& strPath,
                                                    int nScalePercent);
// The bitmap strPath (a game path) in a new surface, colour-keyed as the built-in surfaces; under
// DirectDraw in system memory when it is drawn at another size than 100 %. Null when it cannot be
// loaded: with a drawing back-end up, the failure is written to the report log, shown in an error
// box and WM_CLOSE is posted to the main window. The surface is released with its last owner.
std::shared_ptr<DDSURFACEDATA> LoadPictureSurface(const std::string& strPath, int nScalePercent);
// The loaded picture's size in pixels.
void PictureSurfaceSize(const DDSURFACEDATA& surface, int& nWidth, int& nHeight);
