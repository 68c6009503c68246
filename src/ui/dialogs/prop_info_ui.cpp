/*
 * Shows rewards as a row of icons with counts in one notice per stage. show() finds or creates
 * that notice, and updateInfo() starts its fade and refills the slots.
 */
#include "ui/dialogs/prop_info_ui.h"

#include <algorithm>

#include "engine/app/app.h"
#include "ui/ui_support.h"

PropInfoUI* PropInfoUI::create() {
    auto* notice = ge::make<PropInfoUI>();
    notice->loadLayout(kLayout, FixUp::panelAware, true);
    return notice;
}

const char* PropInfoUI::iconOf(int type) {
    static const char* const kIcons[] = {
        "UI/PropIcons/gameProp(0).png",  "UI/PropIcons/gameProp(1).png",
        "UI/PropIcons/gameProp(2).png",  "UI/PropIcons/levelProp(0).png",
        "UI/PropIcons/levelProp(1).png", "UI/PropIcons/levelProp(2).png",
        "UI/PropIcons/golds.png",
    };
    // The table has seven entries, 0 to 6; the check keeps any other type from reading outside it.
    if (type < 0 || type > 6) return "";
    return kIcons[type];
}

void PropInfoUI::show(const std::vector<Prop_Info>& props) {
    if (props.empty()) return;
    ge::Stage* stage = ge::App::get().runningStage();
    if (!stage) return;
    auto* notice = dynamic_cast<PropInfoUI*>(stage->childByTag(kTag));
    if (!notice) {
        notice = create();
        stage->addChild(notice, kTag, kTag);
    }
    notice->updateInfo(props);
}

// Slot i of n stands at x = 282 - 42 n + 84 i: the row is centred on the panel.
void PropInfoUI::updateInfo(const std::vector<Prop_Info>& props) {
    // Comes before the panel lookup, so the notice fades away even when the layout has no panel.
    onIn();
    ge::Element* panel = find("RewardPanel");
    if (!panel) return;
    const int n = std::min(static_cast<int>(props.size()), kSlots);
    for (int i = 0; i < kSlots; ++i) {
        ge::Element* slot = panel->findDeep(ui::format("Prop_%d", i));
        if (!slot) continue;
        const char* icon = i < n ? iconOf(props[static_cast<std::size_t>(i)].type) : "";
        // Slots left over from a longer list are hidden. An unknown type hides its slot too but
        // still counts in n, so its place in the row stays empty.
        if (i >= n || *icon == '\0') {
            slot->setVisible(false);
            continue;
        }
        // Three records stand at 156, 240 and 324, a single one at 240: the middle is 240 for
        // every n.
        slot->setPosition(282.0f - 42.0f * static_cast<float>(n) + 84.0f * static_cast<float>(i),
                          45.0f);
        slot->setVisible(true);
        ui::setPicture(slot, icon);
        ui::setLabel(slot->findDeep("num"),
                     ui::format("%d", props[static_cast<std::size_t>(i)].count));
    }
}
