#include "objects/effect/PictureSurface.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <list>
#include <unordered_map>

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "graphics/Surfaces.h"
#include "platform/win/Files.h"

namespace {

// DirectDraw stretches a picture from system memory; Direct3D keeps every picture a texture.
// The result is the surface's memory kind: 1 system memory, 0 otherwise.
int MemoryKind(int nScalePercent)
{
    return lpDTCon == nullptr && nScalePercent != 100 ? 1 : 0;
}

struct RELEASE {
    void operator()(DDSURFACEDATA* sd) const
    {
        DDReleaseSurface(sd);
        delete sd;
    }
};
// A surface record owned alone, released with its owner.
using OWNEDSURFACE = std::unique_ptr<DDSURFACEDATA, RELEASE>;

// What a surface's pixels take, counted at 4 bytes a pixel of its picture or texture, whichever
// is larger.
std::size_t SurfaceBytes(const DDSURFACEDATA& sd)
{
    const auto w = static_cast<std::size_t>(std::max({sd.nWidth, sd.nTexWidth, 0}));
    const auto h = static_cast<std::size_t>(std::max({sd.nHeight, sd.nTexHeight, 0}));
    return w * h * 4;
}

// DirectDraw: a video-memory surface lost with the display has lost its picture too; nothing
// restores a picture's surface, so such a surface is not shown again.
bool IsLost(const DDSURFACEDATA& sd)
{
    return sd.bLost != 0 || (sd.lpDDS != nullptr && sd.lpDDS->lpDDSurface != nullptr &&
                             sd.lpDDS->lpDDSurface->IsLost() == DDERR_SURFACELOST);
}

}  // namespace

struct cPictureBitmaps::STATE {
    // A surface no picture shows any more, kept to be shown again while its file stays the same.
    struct KEPT {
        std::string name;
        int kind = 0;
        FILEIDENTITY file;
        OWNEDSURFACE surface;
        std::size_t bytes = 0;
    };
    using KEPTLIST = std::list<KEPT>;
    // The deleter of the handle the pictures share: the surface goes to the kept ones while
    // their owner exists, else it is released.
    struct GIVEUP {
        std::weak_ptr<STATE> owner;
        std::string name;
        int kind = 0;
        FILEIDENTITY file;
        void operator()(DDSURFACEDATA* sd) const
        {
            if (std::shared_ptr<STATE> state = owner.lock()) {
                state->Keep(OWNEDSURFACE(sd), name, kind, file);
            } else {
                RELEASE{}(sd);
            }
        }
    };
    // The handle that the pictures of one name and kind made since its file last changed share,
    // and the file it was read from.
    struct SHOWN {
        std::weak_ptr<DDSURFACEDATA> surface;
        FILEIDENTITY file;
    };

    // By file name and memory kind. An entry goes with the last picture of both kinds, so the
    // map holds the names shown now.
    std::unordered_map<std::string, std::array<SHOWN, 2>> shown;
    KEPTLIST kept;  // the surface given up last first; at most one of each name and kind
    std::unordered_map<std::string, std::array<KEPTLIST::iterator, 2>> keptIndex;
    std::size_t keptBytes = 0;

    // surface, read from file, as the one handle that pictures of name and kind share from now on.
    static std::shared_ptr<DDSURFACEDATA> Share(const std::shared_ptr<STATE>& self, OWNEDSURFACE surface,
                                                const std::string& name, int kind, const FILEIDENTITY& file)
    {
        std::shared_ptr<DDSURFACEDATA> shared(surface.release(), GIVEUP{self, name, kind, file});
        self->shown[name][static_cast<std::size_t>(kind)] = SHOWN{shared, file};
        return shared;
    }

    // The surface shown now of name and kind read from file; null when there is none.
    std::shared_ptr<DDSURFACEDATA> Shown(const std::string& name, int kind, const FILEIDENTITY& file) const
    {
        auto entry = shown.find(name);
        if (entry == shown.end()) {
            return nullptr;
        }
        const SHOWN& slot = entry->second[static_cast<std::size_t>(kind)];
        return slot.file == file ? slot.surface.lock() : nullptr;
    }

    // The given-up surface goes to the front; the oldest go while the kept ones take more than
    // kKeptBytes, but never the one given up last, so that two pictures replacing each other,
    // one of a bitmap larger than the bound, read no file.
    void Keep(OWNEDSURFACE surface, const std::string& name, int kind, const FILEIDENTITY& file)
    {
        auto entry = shown.find(name);
        if (entry != shown.end() && entry->second[0].surface.expired() && entry->second[1].surface.expired()) {
            shown.erase(entry);
        }
        if (IsLost(*surface)) {
            return;
        }
        // One of each name and kind is kept: of two, the one read from the file changed last (the
        // change time, which no user can set back), so that a picture given up late, of a file
        // since replaced, does not push out the one of the file as it is now.
        const KEPTLIST::iterator before = FindKept(name, kind);
        if (before != kept.end() && before->file.changedNs > file.changedNs) {
            return;  // the surface given up goes
        }
        Forget(before);
        const std::size_t bytes = SurfaceBytes(*surface);
        kept.push_front(KEPT{name, kind, file, std::move(surface), bytes});
        keptIndex.try_emplace(name, std::array<KEPTLIST::iterator, 2>{kept.end(), kept.end()})
            .first->second[static_cast<std::size_t>(kind)] = kept.begin();
        keptBytes += bytes;
        while (keptBytes > kKeptBytes && kept.size() > 1) {
            Forget(std::prev(kept.end()));
        }
    }

    KEPTLIST::iterator FindKept(const std::string& name, int kind)
    {
        auto entry = keptIndex.find(name);
        return entry != keptIndex.end() ? entry->second[static_cast<std::size_t>(kind)] : kept.end();
    }

    // Releases a kept surface (nothing for kept.end()).
    void Forget(KEPTLIST::iterator it) { static_cast<void>(Take(it)); }

    // A kept surface taken out of the kept ones (null for kept.end()).
    OWNEDSURFACE Take(KEPTLIST::iterator it)
    {
        if (it == kept.end()) {
            return nullptr;
        }
        auto entry = keptIndex.find(it->name);
        entry->second[static_cast<std::size_t>(it->kind)] = kept.end();
        if (entry->second[0] == kept.end() && entry->second[1] == kept.end()) {
            keptIndex.erase(entry);
        }
        OWNEDSURFACE surface = std::move(it->surface);
        keptBytes -= it->bytes;
        kept.erase(it);
        return surface;
    }

    // The kept surface of name and kind read from file, taken out of the kept ones; null when
    // none is kept or it was lost (then it is released). One of an older file stays kept.
    OWNEDSURFACE TakeKept(const std::string& name, int kind, const FILEIDENTITY& file)
    {
        auto it = FindKept(name, kind);
        if (it == kept.end() || it->file != file) {
            return nullptr;
        }
        OWNEDSURFACE surface = Take(it);
        return IsLost(*surface) ? nullptr : std::move(surface);
    }

    // A surface of name read from file of the other kind than kind, shown or kept; null when none.
    DDSURFACEDATA* OtherKind(const std::string& name, int kind, const FILEIDENTITY& file,
                             std::shared_ptr<DDSURFACEDATA>& holder)
    {
        holder = Shown(name, 1 - kind, file);
        if (holder != nullptr) {
            return holder.get();
        }
        auto it = FindKept(name, 1 - kind);
        return it != kept.end() && it->file == file ? it->surface.get() : nullptr;
    }

    void DropKept()
    {
        kept.clear();
        keptIndex.clear();
        keptBytes = 0;
    }
};

cPictureBitmaps::cPictureBitmaps() : m_state(std::make_shared<STATE>())
{}

cPictureBitmaps::~cPictureBitmaps() = default;

std::shared_ptr<DDSURFACEDATA> cPictureBitmaps::Find(const std::string& strPath, int nScalePercent)
{
    STATE& state = *m_state;
    FILEIDENTITY file;
    if (!GetFileIdentity(strPath.c_str(), &file)) {
        return nullptr;  // the load tells the failure
    }
    const int kind = MemoryKind(nScalePercent);
    if (std::shared_ptr<DDSURFACEDATA> surface = state.Shown(strPath, kind, file)) {
        return surface;
    }
    if (OWNEDSURFACE surface = state.TakeKept(strPath, kind, file)) {
        return STATE::Share(m_state, std::move(surface), strPath, kind, file);
    }
    std::shared_ptr<DDSURFACEDATA> holder;
    DDSURFACEDATA* source = state.OtherKind(strPath, kind, file, holder);
    if (source == nullptr) {
        return nullptr;
    }
    OWNEDSURFACE copy(new DDSURFACEDATA());
    if (!DDCreateSurfaceCopy(copy.get(), source, 1, kind)) {
        return nullptr;
    }
    return STATE::Share(m_state, std::move(copy), strPath, kind, file);
}

std::shared_ptr<DDSURFACEDATA> cPictureBitmaps::Load(const std::string& strPath, int nScalePercent)
{
    OWNEDSURFACE surface(new DDSURFACEDATA());
    const int kind = MemoryKind(nScalePercent);
    const int memoryType = kind != 0 ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
    // Taken before the read: a file changed during the read is read again at its next picture.
    FILEIDENTITY file;
    const BOOL bKnown = GetFileIdentity(strPath.c_str(), &file);
    if (!bKnown || DDCreateSurfaceFromFile(surface.get(), strPath.c_str(), 1, nScreenBpp, kind, memoryType, 0, 0, 0, 0,
                                           0) != DDSURFACE_OK) {
        // A picture the game names but cannot show closes the program, with the file named.
        // Without a drawing back-end (the logic tests' play harness) the play goes on without it.
        if (bDDReady.load()) {
            static const std::string kFailure = Sjis("%s 読み込み失敗！");
            std::string text;
            FormatString(text, kFailure.c_str(), LogName(strPath).c_str());
            ECLog(text.c_str());
            CloseForFailureWithBox(text.c_str());
        }
        return nullptr;
    }
    return STATE::Share(m_state, std::move(surface), strPath, kind, file);
}

void cPictureBitmaps::DropKept()
{
    m_state->DropKept();
}

std::size_t cPictureBitmaps::KeptCount() const
{
    return m_state->kept.size();
}

std::size_t cPictureBitmaps::KeptBytes() const
{
    return m_state->keptBytes;
}

void PictureSurfaceSize(const DDSURFACEDATA& surface, int& nWidth, int& nHeight)
{
    nWidth = surface.nWidth;
    nHeight = surface.nHeight;
}
