/*
 * Converts 0x00RRGGBB pixels, whose rows may be padded, into a packed RGB buffer and hands it to
 * libpng's simplified write API. WritePng encodes onto an open stream. WritePngFile wraps it in a
 * HostOutputFile, abandons the file with errno when encoding fails, and commits it only after a
 * whole image was written.
 */
#include "platform/gdi/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/win/OutputFile.h"

bool WritePng(FILE* file, const std::uint32_t* pixels, int width, int height, int pitch)
{
    if (file == nullptr || pixels == nullptr || width <= 0 || height <= 0 || pitch < width) return false;
    // Three bytes per pixel with no row padding, so the rows of pitch pixels are repacked to width
    // pixels.
    std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[static_cast<size_t>(y) * pitch + x];
            png_byte* out = &rgb[(static_cast<size_t>(y) * width + x) * 3];
            // Pixel 0x00112233 gives bytes 0x11, 0x22, 0x33; the top byte is dropped.
            out[0] = static_cast<png_byte>(p >> 16);
            out[1] = static_cast<png_byte>(p >> 8);
            out[2] = static_cast<png_byte>(p);
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    // A row stride of 0 makes libpng step width * 3 bytes per row, which matches the packed
    // buffer.
    const int ok = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

bool WritePngFile(const std::string& hostPath, const std::uint32_t* pixels, int width, int height, int pitch)
{
    HostOutputFile file(hostPath);
    if (file.Stream() == nullptr) return false;  // refused: WhyNot() keeps the reason, not a stale errno
    if (!WritePng(file.Stream(), pixels, width, height, pitch)) {
        file.Abandon(errno);
        return false;
    }
    return file.Commit();
}
