#include "objects/effect/PictureSurface.h"

#include <algorithm>
#include <array>
#include <list>
#include <unordered_map>

#include "core/AppGlobals.h"
#include "core/FailureClose.h"
#include "core/ReportLog.h"
#include "core/TextHelpers.h"
#include "graphics/BackEnd.h"
#include "graphics/Surfaces.h"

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
    // A surface no picture shows any more, kept to be shown again.
    struct KEPT {
        std::string name;
        int kind = 0;
        OWNEDSURFACE surface;
        std::size_t bytes = 0;
    };
    // The deleter of the handle the pictures share: the surface goes to the kept ones while
    // their owner exists, else it is released.
    struct GIVEUP {
        std::weak_ptr<STATE> owner;
        std::string name;
        int kind = 0;
        void operator()(DDSURFACEDATA* sd) const
        {
            if (std::shared_ptr<STATE> state = owner.lock()) {
                state->Keep(OWNEDSURFACE(sd), name, kind);
            } else {
                RELEASE{}(sd);
            }
        }
    };

    // The handles the shown pictures share, by file name and memory kind. An entry goes with the
    // last picture of both kinds, so the map holds the names shown now.
    std::unordered_map<std::string, std::array<std::weak_ptr<DDSURFACEDATA>, 2>> shown;
    std::list<KEPT> kept;  // the surface given up last first
    std::size_t keptBytes = 0;

    // surface as the one handle that pictures of name and kind share from now on.
    static std::shared_ptr<DDSURFACEDATA> Share(const std::shared_ptr<STATE>& self, OWNEDSURFACE surface,
                                                const std::string& name, int kind)
    {
        std::shared_ptr<DDSURFACEDATA> shared(surface.release(), GIVEUP{self, name, kind});
        self->shown[name][static_cast<std::size_t>(kind)] = shared;
        return shared;
    }

    void Keep(OWNEDSURFACE surface, const std::string& name, int kind)
    {
        auto entry = shown.find(name);
        if (entry != shown.end() && entry->second[0].expired() && entry->second[1].expired()) {
            shown.erase(entry);
        }
        const std::size_t bytes = SurfaceBytes(*surface);
        if (bytes > kKeptBytes || IsLost(*surface)) {
            return;
        }
        kept.push_front(KEPT{name, kind, std::move(surface), bytes});
        keptBytes += bytes;
        while (kept.size() > kKeptBitmaps || keptBytes > kKeptBytes) {
            keptBytes -= kept.back().bytes;
            kept.pop_back();
        }
    }

    std::list<KEPT>::iterator FindKept(const std::string& name, int kind)
    {
        return std::find_if(kept.begin(), kept.end(), [&](const KEPT& k) { return k.kind == kind && k.name == name; });
    }

    // The kept surface of name and kind, taken out of the kept ones; null when none is kept or
    // it was lost (then it is released).
    OWNEDSURFACE TakeKept(const std::string& name, int kind)
    {
        auto it = FindKept(name, kind);
        if (it == kept.end()) {
            return nullptr;
        }
        OWNEDSURFACE surface = std::move(it->surface);
        keptBytes -= it->bytes;
        kept.erase(it);
        return IsLost(*surface) ? nullptr : std::move(surface);
    }

    void DropKept()
    {
        kept.clear();
        keptBytes = 0;
    }
};

cPictureBitmaps::cPictureBitmaps() : m_state(std::make_shared<STATE>())
{}

cPictureBitmaps::~cPictureBitmaps() = default;

std::shared_ptr<DDSURFACEDATA> cPictureBitmaps::Find(const std::string& strPath, int nScalePercent)
{
    STATE& state = *m_state;
    const int kind = MemoryKind(nScalePercent);
    std::shared_ptr<DDSURFACEDATA> otherKind;
    auto entry = state.shown.find(strPath);
    if (entry != state.shown.end()) {
        if (std::shared_ptr<DDSURFACEDATA> surface = entry->second[static_cast<std::size_t>(kind)].lock()) {
            return surface;
        }
        otherKind = entry->second[static_cast<std::size_t>(1 - kind)].lock();
    }
    if (OWNEDSURFACE surface = state.TakeKept(strPath, kind)) {
        return STATE::Share(m_state, std::move(surface), strPath, kind);
    }
    DDSURFACEDATA* source = otherKind.get();
    if (source == nullptr) {
        auto keptOther = state.FindKept(strPath, 1 - kind);
        source = keptOther != state.kept.end() ? keptOther->surface.get() : nullptr;
    }
    if (source == nullptr) {
        return nullptr;
    }
    OWNEDSURFACE copy(new DDSURFACEDATA());
    if (!DDCreateSurfaceCopy(copy.get(), source, 1, kind)) {
        return nullptr;
    }
    return STATE::Share(m_state, std::move(copy), strPath, kind);
}

std::shared_ptr<DDSURFACEDATA> cPictureBitmaps::Load(const std::string& strPath, int nScalePercent)
{
    OWNEDSURFACE surface(new DDSURFACEDATA());
    const int kind = MemoryKind(nScalePercent);
    const int memoryType = kind != 0 ? DTMEMORYTYPE_SYSTEM : DTMEMORYTYPE_VIDEO_RT;
    if (DDCreateSurfaceFromFile(surface.get(), strPath.c_str(), 1, nScreenBpp, kind, memoryType, 0, 0, 0, 0, 0) !=
        DDSURFACE_OK) {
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
    return STATE::Share(m_state, std::move(surface), strPath, kind);
}

void cPictureBitmaps::DropKept()
{
    m_state->DropKept();
}

std::size_t cPictureBitmaps::KeptCount() const
{
    return m_state->kept.size();
}

void PictureSurfaceSize(const DDSURFACEDATA& surface, int& nWidth, int& nHeight)
{
    nWidth = surface.nWidth;
    nHeight = surface.nHeight;
}
