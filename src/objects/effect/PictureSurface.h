// The bitmaps of the stage's pictures, kept behind declarations without graphics headers so that
// the command files and the stage field stay free of them. Game thread.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

struct DDSURFACEDATA;

// The owner of the bitmaps that the stage's pictures show, kept by the stage field beside its
// picture list. A bitmap is read once while any picture shows it and its file stays the same
// (device, inode, size and time of change), whichever entry, command or size shows it, and found
// by its file name in one look-up however many pictures are shown; a file changed since is read
// again, and a file gone fails the load as any missing file. The pictures showing a bitmap share
// one handle to its surface; when the last of them goes, the surface is kept a while: the bitmaps
// given up last, at most kKeptBytes of pixels in all, are shown again without reading their
// file, so that pictures that keep replacing each other with different bitmaps (flows fighting
// over one ID) read each file once. The bitmap given up last is kept even when it alone is larger
// than that. A kept surface that was lost with the display is released instead of shown. Game
// thread.
class cPictureBitmaps {
public:
    // The bound on the pixels of the kept bitmaps in bytes (counted at 4 bytes a pixel of their
    // picture or texture, whichever is larger), which only the bitmap given up last may exceed.
    static constexpr std::size_t kKeptBytes = std::size_t{64} << 20;

    cPictureBitmaps();
    // Releases the kept surfaces; surfaces still shown go with their last picture.
    ~cPictureBitmaps();
    cPictureBitmaps(const cPictureBitmaps&) = delete;
    cPictureBitmaps& operator=(const cPictureBitmaps&) = delete;

    // The bitmap strPath (a game path, as the Picture entry names it) for a new picture drawn at
    // nScalePercent when it is at hand, read from the file as it is now: the surface that
    // pictures showing it share when it is of the kind this size needs, else a kept one of that
    // kind; under DirectDraw, where a picture drawn at another size than 100 % lives in system
    // memory and the others do not, a new surface of this kind copied from a shown or kept one of
    // the other kind. Null when none is at hand, the file changed or is gone (or the copy cannot
    // be made, as from a lost surface): the caller loads the file.
    std::shared_ptr<DDSURFACEDATA> Find(const std::string& strPath, int nScalePercent);
    // The bitmap strPath in a new surface, colour-keyed as the built-in surfaces; under
    // DirectDraw in system memory when it is drawn at another size than 100 %. Null when it
    // cannot be loaded: with a drawing back-end up, the failure is written to the report log,
    // shown in an error box and WM_CLOSE is posted to the main window.
    std::shared_ptr<DDSURFACEDATA> Load(const std::string& strPath, int nScalePercent);
    // Releases the kept surfaces (the game erased all its pictures, or the stage ends): a file
    // shown afterwards is read as it is then.
    void DropKept();
    // The surfaces kept though no picture shows them, and their pixels in bytes (as kKeptBytes
    // counts them).
    std::size_t KeptCount() const;
    std::size_t KeptBytes() const;

private:
    struct STATE;
    std::shared_ptr<STATE> m_state;
};

// The loaded picture's size in pixels.
void PictureSurfaceSize(const DDSURFACEDATA& surface, int& nWidth, int& nHeight);
