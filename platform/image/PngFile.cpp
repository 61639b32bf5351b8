// Decoding a PNG file through libpng.
#include "platform/image/PngFile.h"

#include <png.h>

#include <cstdio>
#include <new>

bool DecodePngFile(const char* path, int maxSide, DecodedPng& png)
{
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_stdio(&image, file) != 0;
    const png_uint_32 limit = static_cast<png_uint_32>(maxSide);
    if (ok && (image.width == 0 || image.height == 0 || image.width > limit || image.height > limit)) {
        png_image_free(&image);
        ok = false;
    }
    std::vector<DWORD> pixels;
    bool hasAlpha = false;
    if (ok) {
        hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
        // BGRA bytes in memory are 0xAARRGGBB words on this little-endian machine.
        image.format = PNG_FORMAT_BGRA;
        try {
            pixels.resize(size_t(image.width) * image.height);
        } catch (const std::bad_alloc&) {
            png_image_free(&image);
            ok = false;
        }
        ok = ok && png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    std::fclose(file);
    if (!ok) return false;
    png.width = int(image.width);
    png.height = int(image.height);
    png.hasAlpha = hasAlpha;
    png.pixels = std::move(pixels);
    return true;
}
