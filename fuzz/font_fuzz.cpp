// Bitmap fonts ("ge-font/1") from arbitrary bytes: parsing must never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/gfx/fonts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto font = ge::FontLibrary::parse(text, "fuzz/font.fnt", &error);
    (void)font;
    return 0;
}
