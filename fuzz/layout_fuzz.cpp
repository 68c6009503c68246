// Layout files from arbitrary bytes: building must never crash, and whatever loads must
// survive being put on stage, having every animation played, ticked and taken down.
// Seeds: the layouts in tests/fixtures/ui.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/testkit/harness.h"
#include "engine/ui/layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ge::Harness h;  // blank engine, no asset roots (nested layouts resolve to nothing)
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    ge::Shared<ge::LayoutRoot> root = ge::Layout::parse(text, "fuzz.json", &error);
    if (!root) return 0;

    h.stage()->addChild(root);
    int ended = 0;
    for (const std::string& name : root->animations().names()) root->playAnimation(name, [&] { ++ended; });
    root->playAnimation("absent", [&] { ++ended; });
    h.tick(3);
    h.tap({360, 640});
    h.tick(3);
    root->removeFromParent();
    return 0;
}
