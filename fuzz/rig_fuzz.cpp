// Armature files from arbitrary bytes: parsing must never crash, and whatever parses
// must play and pose safely.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/log.h"
#include "engine/render/draw_list.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_data.h"

namespace {
bool displaysAreLocal(const ge::RigArmatureData& arm) {
    // Absolute names would make drawing read real files of the machine.
    for (const auto& b : arm.bones)
        for (const auto& d : b.displays)
            if (!d.empty() && d.front() == '/') return false;
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = (ge::setLogLevel(ge::LogLevel::error), true);
    (void)quiet;
    std::string text(reinterpret_cast<const char*>(data), size);
    ge::RigFileData file;
    if (!ge::parseRigFile(text, "fuzz/file.ExportJson", file)) return 0;
    for (const auto& arm : file.armatures) {
        ge::Shared<ge::Rig> rig(new ge::Rig(arm));
        bool draw = displaysAreLocal(*arm);
        std::size_t n = arm->movements.size() < 8 ? arm->movements.size() : 8;
        for (std::size_t m = 0; m <= n; ++m) {
            rig->playIndex(static_cast<int>(m));  // the last index is missing on purpose
            rig->setSpeed(static_cast<float>(m) * 3.5f);
            for (int i = 0; i < 5; ++i) rig->advance(0.3f);
            if (draw) {
                ge::DrawList list;
                rig->draw(list, ge::Affine2{}, 255, ge::colours::white);
            }
        }
        for (const auto& bone : rig->bones()) bone->setDisplayIndex(bone->displayCount() - 1);
    }
    return 0;
}
