// Particle files from arbitrary bytes: parsing must never crash, and whatever parses
// must simulate and draw safely.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/graph/emitter.h"
#include "engine/render/draw_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (ge::setLogLevel(ge::LogLevel::error), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    ge::EmitterConfig config;
    if (!ge::Emitter::parse(text, config)) return 0;
    // Drawing looks the texture up as a file; keep that to one name that never exists.
    if (!config.texture.empty()) config.texture = "fuzz-missing.png";
    ge::Shared<ge::Emitter> emitter(new ge::Emitter(config));
    for (int i = 0; i < 6; ++i) emitter->advance(0.2f);
    ge::DrawList list;
    emitter->draw(list, ge::Affine2{}, 255, ge::colours::white);
    return 0;
}
