// Picture sizes come from the file's header: a PNG's from its first bytes, a JPEG's from
// its frame header wherever the markers before it put it (near the start, past the first
// kilobytes, or only in the whole file). What is neither, or cut short, has no size.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/asset_files.h"
#include "engine/gfx/image_info.h"
#include "engine/testkit/harness.h"

namespace ge {
namespace {

std::string png(unsigned w, unsigned h, std::size_t tail) {
    std::string b("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (unsigned v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xFF);
    return b + std::string(tail, '\0');
}

std::string be16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

// A JPEG whose frame header follows `padding` bytes of an application segment (cut into
// segments of at most 64 KB, as a file holds them).
std::string jpeg(unsigned w, unsigned h, std::size_t padding) {
    std::string b("\xFF\xD8", 2);
    while (padding > 0) {
        const std::size_t n = std::min<std::size_t>(padding, 60000);
        b += std::string("\xFF\xE1", 2) + be16(static_cast<unsigned>(n + 2)) + std::string(n, 'x');
        padding -= n;
    }
    b += std::string("\xFF\xC0", 2) + be16(17) + '\x08' + be16(h) + be16(w) + std::string(12, '\0');
    return b + std::string("\xFF\xD9", 2);
}

TEST(ImageInfo, SizeComesFromTheHeaderWhereverTheFileKeepsIt) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexbrew_image_info_test";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        std::string bytes;
        Extent size;
    } const cases[] = {
        {"bare.png", png(67, 31, 0), {67, 31}},
        {"long.png", png(720, 1280, 40000), {720, 1280}},
        {"near.jpg", jpeg(640, 480, 0), {640, 480}},
        {"kilobytes.jpg", jpeg(720, 1040, 9000), {720, 1040}},
        {"exif.jpg", jpeg(300, 200, 70000), {300, 200}},
        {"short.jpg", std::string("\xFF\xD8\xFF\xC0", 4), {0, 0}},
        {"cut.png", png(5, 5, 0).substr(0, 23), {0, 0}},
        {"text.png", std::string(100, 'a'), {0, 0}},
    };
    for (const Case& c : cases) std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    Harness h({dir.string()});
    ImageInfo::clearCache();
    for (const Case& c : cases) EXPECT_EQ(ImageInfo::size(c.name), c.size) << c.name;
    // Each unreadable one is reported.
    EXPECT_EQ(h.warnings().size(), 3u);
    ImageInfo::clearCache();
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ge
