/*
 * Implements a texture with a single level: the constructor builds that level's surface and keeps
 * it in level_, and the texture charges the device for the memory it was given. Each method that
 * takes a level accepts only Level 0 and forwards to the surface, which does its own lock and
 * description checks.
 */
#include "platform/d3d9/IDirect3DTexture9.h"

namespace {

// DEFAULT-pool textures can be locked only when DYNAMIC; render targets never.
bool LevelIsLockable(DWORD usage, D3DPOOL pool)
{
    // A render-target level is never lockable in any pool. For example, RENDERTARGET|DYNAMIC in
    // the DEFAULT pool still gives false, while DYNAMIC alone in DEFAULT gives true.
    if (usage & D3DUSAGE_RENDERTARGET) return false;
    return pool != D3DPOOL_DEFAULT || (usage & D3DUSAGE_DYNAMIC) != 0;
}

}  // namespace

IDirect3DTexture9::IDirect3DTexture9(std::shared_ptr<D3D9DeviceCore> core, UINT width, UINT height, D3DFORMAT format,
                                     DWORD usage, D3DPOOL pool, ULONGLONG chargedBytes, bool bCleared)
    : D3D9Resource(core, pool, true),
      level_(std::make_unique<IDirect3DSurface9>(core, IDirect3DSurface9::Kind::TextureLevel, width, height, format,
                                                 usage, pool, LevelIsLockable(usage, pool), this, bCleared))
{
    SetChargedBytes(chargedBytes);
}

IDirect3DTexture9::~IDirect3DTexture9() = default;

HRESULT IDirect3DTexture9::GetSurfaceLevel(UINT Level, IDirect3DSurface9** ppSurfaceLevel)
{
    if (Level != 0 || !ppSurfaceLevel) return D3DERR_INVALIDCALL;
    // The reference goes onto the texture itself, because the level's counts are the texture's. A
    // later Release on the returned surface balances it.
    AddRef();
    *ppSurfaceLevel = level_.get();
    return D3D_OK;
}

HRESULT IDirect3DTexture9::GetLevelDesc(UINT Level, D3DSURFACE_DESC* pDesc)
{
    if (Level != 0) return D3DERR_INVALIDCALL;
    return level_->GetDesc(pDesc);
}

HRESULT IDirect3DTexture9::LockRect(UINT Level, D3DLOCKED_RECT* pLockedRect, const RECT* pRect, DWORD Flags)
{
    if (Level != 0) return D3DERR_INVALIDCALL;
    return level_->LockRect(pLockedRect, pRect, Flags);
}

HRESULT IDirect3DTexture9::UnlockRect(UINT Level)
{
    if (Level != 0) return D3DERR_INVALIDCALL;
    return level_->UnlockRect();
}
