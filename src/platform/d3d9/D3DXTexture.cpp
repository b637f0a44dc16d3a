// D3DXCreateTexture and D3DXCreateTextureFromFileEx.
#include <algorithm>
#include <cstdio>

#include "platform/d3d9/D3DX.h"

namespace {

// Smallest power of two not below v, capped at 2^31 so the loop ends: 0 and 1 give 1, 300 gives
// 512.
UINT NextPow2(UINT v)
{
    UINT p = 1;
    while (p < v && p < 0x80000000u) p <<= 1;
    return p;
}

// Makes a requested size one the device takes: powers of two and squares when its caps ask for
// them, no side beyond its maximum.
void FitToCaps(IDirect3DDevice9* device, UINT& width, UINT& height)
{
    D3DCAPS9 caps;
    device->GetDeviceCaps(&caps);
    if (caps.TextureCaps & D3DPTEXTURECAPS_POW2) {
        width = NextPow2(width);
        height = NextPow2(height);
    }
    // Squares take the larger side first, then, after the clamp to the maximum, the smaller one,
    // so the square fits both limits: 300 x 100 with POW2 and SQUAREONLY and a 256 x 256 maximum
    // goes 512 x 128, 512 x 512, 256 x 256.
    if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) width = height = std::max(width, height);
    width = std::min<UINT>(width, caps.MaxTextureWidth);
    height = std::min<UINT>(height, caps.MaxTextureHeight);
    if (caps.TextureCaps & D3DPTEXTURECAPS_SQUAREONLY) width = height = std::min(width, height);
}

UINT OrDefault(UINT v, UINT fallback)
{
    // 0 and D3DX_DEFAULT both mean "use the fallback".
    return (v == 0 || v == D3DX_DEFAULT) ? fallback : v;
}

D3DFORMAT FormatOrDefault(D3DFORMAT f)
{
    // The cast lets the enum be compared with D3DX_DEFAULT.
    return (f == D3DFMT_UNKNOWN || static_cast<UINT>(f) == D3DX_DEFAULT) ? D3DFMT_A8R8G8B8 : f;
}

// Writes the picture into the texture's level: top-left placement, keyed pixels and padding
// transparent black, converted to the level's format.
void FillLevel(IDirect3DTexture9* texture, const D3DXDecodedImage& image, D3DCOLOR colorKey)
{
    // Only level 0 is written, since every texture here is made with one level.
    D3D9PixelBuffer& level = texture->Level0()->Pixels();
    const D3DFORMAT format = level.Format();
    for (UINT y = 0; y < level.Height(); ++y) {
        BYTE* p = level.Row(y);
        // Each row is fetched through Row(y), so the level's pitch is respected; p steps by the
        // format's pixel size within the row.
        for (UINT x = 0; x < level.Width(); ++x, p += level.BytesPerPixel()) {
            std::uint32_t argb = 0;
            if (x < image.width && y < image.height) {
                argb = image.argb[static_cast<std::size_t>(y) * image.width + x];
                // The key is compared with the whole 0xAARRGGBB value, alpha included, so for BMP
                // and JPEG only a key with alpha 0xFF can match; a key of 0 turns keying off.
                if (colorKey != 0 && argb == colorKey) argb = 0;
            }
            D3D9StoreValue(format, D3D9EncodeValue(format, argb), p);
        }
    }
}

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice9* pDevice, UINT Width, UINT Height, UINT /*MipLevels*/, DWORD Usage,
                          D3DFORMAT Format, D3DPOOL Pool, IDirect3DTexture9** ppTexture)
{
    // A null device or out pointer returns D3DERR_INVALIDCALL before anything is made.
    if (!pDevice || !ppTexture) return D3DERR_INVALIDCALL;
    UINT width = OrDefault(Width, 256);
    UINT height = OrDefault(Height, 256);
    FitToCaps(pDevice, width, height);
    // MipLevels is ignored: the device is always asked for one level.
    return pDevice->CreateTexture(width, height, 1, Usage, FormatOrDefault(Format), Pool, ppTexture, nullptr);
}

HRESULT D3DXCreateTextureFromFileEx(IDirect3DDevice9* pDevice, const char* pSrcFile, UINT Width, UINT Height,
                                    UINT /*MipLevels*/, DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, DWORD /*Filter*/,
                                    DWORD /*MipFilter*/, D3DCOLOR ColorKey, D3DXIMAGE_INFO* pSrcInfo,
                                    PALETTEENTRY* /*pPalette*/, IDirect3DTexture9** ppTexture)
{
    // After the argument check, *ppTexture is cleared so that every later failure leaves the
    // caller with null.
    if (!pDevice || !pSrcFile || !ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    D3DXDecodedImage image;
    if (!D3DXLoadImageFile(pSrcFile, image)) return D3DXERR_INVALIDDATA;
    if (pSrcInfo) {
        *pSrcInfo = D3DXIMAGE_INFO{};
        pSrcInfo->Width = image.width;
        pSrcInfo->Height = image.height;
        pSrcInfo->Depth = 1;
        pSrcInfo->MipLevels = 1;
        // Only PNG is reported as carrying alpha; BMP and JPEG are reported as X8R8G8B8.
        pSrcInfo->Format = image.fileFormat == D3DXIFF_PNG ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
        pSrcInfo->ResourceType = D3DRTYPE_TEXTURE;
        pSrcInfo->ImageFileFormat = image.fileFormat;
    }
    // The file path and the decoded-image path share one creation routine, so their textures
    // match.
    return D3DXCreateTextureFromImageEx(pDevice, image, Width, Height, Usage, Format, Pool, ColorKey, ppTexture);
}

HRESULT D3DXCreateTextureFromImageEx(IDirect3DDevice9* pDevice, const D3DXDecodedImage& image, UINT Width, UINT Height,
                                     DWORD Usage, D3DFORMAT Format, D3DPOOL Pool, D3DCOLOR ColorKey,
                                     IDirect3DTexture9** ppTexture)
{
    if (!pDevice || !ppTexture) return D3DERR_INVALIDCALL;
    *ppTexture = nullptr;
    // The pixel count must match width x height, because FillLevel indexes argb by row and column
    // without further checks.
    if (!D3DXImageSizeAllowed(image.width, image.height) ||
        image.argb.size() != static_cast<std::size_t>(image.width) * image.height)
        return D3DXERR_INVALIDDATA;
    // Without an explicit size, the texture takes the picture's size before the caps adjust it.
    UINT width = OrDefault(Width, image.width);
    UINT height = OrDefault(Height, image.height);
    FitToCaps(pDevice, width, height);
    IDirect3DTexture9* texture = nullptr;
    // Every texel is written below: the new texture is not cleared first.
    const HRESULT hr = pDevice->CreateTextureToFill(width, height, Usage, FormatOrDefault(Format), Pool, &texture);
    if (FAILED(hr)) return hr;
    {
        // The texels are written while holding the device core's recursive mutex, so a thread that
        // already holds it does not deadlock here.
        std::lock_guard<std::recursive_mutex> lock(pDevice->Core()->Mutex());
        FillLevel(texture, image, ColorKey);
    }
    *ppTexture = texture;
    // *ppTexture is set only after the fill, so the caller never receives a texture that is still
    // being written.
    return D3D_OK;
}
