// A missing asset is reported once, however often the game asks for it, and what follows
// from it (the empty rig's movements, the missing layout's animations) says nothing more.
// A new pack (other search paths) is judged afresh.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/assets/asset_files.h"
#include "engine/graph/emitter.h"
#include "engine/graph/picture.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "engine/testkit/harness.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout_root.h"

namespace ge {
namespace {

TEST(MissingAssets, EachIsReportedOnceHoweverOftenItIsAskedFor) {
    struct Case {
        const char* name;
        std::function<void()> use;  // asks for the missing asset and uses what it got
    } const cases[] = {
        {"layout", [] {
             Shared<LayoutRoot> root = Layout::load("UI/Nowhere.json");
             root->playAnimation("outAni");
             root->playAnimation("inAni");
         }},
        {"armature", [] {
             RigLibrary::get().load("Ani2018/ghost/ghost.ExportJson");
             Rig* rig = Rig::create("ghost");
             rig->play("daiji");
             rig->playIndex(2);
         }},
        {"particle file", [] { Emitter::create("Particle/nowhere.plist"); }},
        {"frame", [] { Picture::fromFrame("nowhere_frame.png"); }},
        {"picture", [] { Picture::fromName("UI/nowhere.png"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h({HEXBREW_TEST_FIXTURES "/ui"});
        RigLibrary::get().clear();
        for (int i = 0; i < 4; ++i) c.use();
        EXPECT_EQ(h.warnings().size(), 1u) << (h.warnings().empty() ? "" : h.warnings().back());
        // Another pack may lack other things: its faults are reported again.
        AssetFiles::get().setSearchPaths({HEXBREW_TEST_FIXTURES "/rig"});
        RigLibrary::get().clear();
        c.use();
        EXPECT_EQ(h.warnings().size(), 2u);
        RigLibrary::get().clear();
    }
}

}  // namespace
}  // namespace ge
