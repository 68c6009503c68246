// Sprite sheets ("ge-atlas/1") from arbitrary bytes: parsing must never crash.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/gfx/frames.h"

// Parses the same bytes twice into one frame map, so the second pass can meet names the first
// already stored; return values and error text are ignored.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, ge::Frame> frames;
    std::string error;
    ge::FrameRegistry::parseSheet(text, "fuzz/sheet.plist", "", frames, &error);
    ge::FrameRegistry::parseSheet(text, "sheet.plist", "given.png", frames, &error);
    return 0;
}
