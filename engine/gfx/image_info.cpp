#include "engine/gfx/image_info.h"

#include <map>

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"

namespace ge {
namespace {

// Sizes by name, for the search paths of one generation (another pack may differ).
AssetCache<Extent>& cache() {
    static AssetCache<Extent> c;
    return c;
}

// A PNG states its size in the first 24 bytes, so a short read settles most pictures; a
// JPEG's frame header usually comes within the first few kilobytes, after the markers
// that precede it (EXIF data can push it further: then the whole file is read).
constexpr std::size_t kPngBytes = 24;
constexpr std::size_t kHeaderBytes = 16 * 1024;

unsigned be32(const std::string& b, std::size_t i) {
    return (static_cast<unsigned char>(b[i]) << 24) | (static_cast<unsigned char>(b[i + 1]) << 16) |
           (static_cast<unsigned char>(b[i + 2]) << 8) | static_cast<unsigned char>(b[i + 3]);
}
unsigned be16(const std::string& b, std::size_t i) {
    return (static_cast<unsigned char>(b[i]) << 8) | static_cast<unsigned char>(b[i + 1]);
}

bool isJpeg(const std::string& b) {
    return b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF && static_cast<unsigned char>(b[1]) == 0xD8;
}
}  // namespace

Extent ImageInfo::sizeFromBytes(const std::string& b) {
    static const char png[] = "\x89PNG\r\n\x1a\n";
    if (b.size() >= 24 && b.compare(0, 8, png, 8) == 0 && b.compare(12, 4, "IHDR") == 0) {
        return {static_cast<float>(be32(b, 16)), static_cast<float>(be32(b, 20))};
    }
    if (isJpeg(b)) {
        std::size_t i = 2;
        while (i + 9 < b.size()) {
            if (static_cast<unsigned char>(b[i]) != 0xFF) return {};
            unsigned char marker = static_cast<unsigned char>(b[i + 1]);
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2;
                continue;
            }
            unsigned len = be16(b, i + 2);
            bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                       marker != 0xCC;
            if (sof) return {static_cast<float>(be16(b, i + 7)), static_cast<float>(be16(b, i + 5))};
            if (len < 2) return {};
            i += 2 + len;
        }
    }
    return {};
}

Extent ImageInfo::size(const std::string& name) {
    std::map<std::string, Extent>& sizes = cache().current();
    auto it = sizes.find(name);
    if (it != sizes.end()) return it->second;
    std::string bytes;
    Extent e;
    if (AssetFiles::get().readPrefix(name, kPngBytes, bytes)) {
        e = sizeFromBytes(bytes);
        if (e.w == 0 && isJpeg(bytes) && bytes.size() == kPngBytes &&
            AssetFiles::get().readPrefix(name, kHeaderBytes, bytes))
            e = sizeFromBytes(bytes);
        if (e.w == 0 && isJpeg(bytes) && bytes.size() == kHeaderBytes && AssetFiles::get().read(name, bytes))
            e = sizeFromBytes(bytes);
        if (e.w == 0) GE_WARN("picture \"%s\" is not a PNG or JPEG", name.c_str());
    } else {
        GE_WARN("picture \"%s\" not found", name.c_str());
    }
    sizes[name] = e;
    return e;
}

void ImageInfo::clearCache() { cache().clear(); }

}  // namespace ge
