/*
 * Shows a spinner while a request runs, then its result, and closes by itself. open() builds the
 * window, adds it to the running stage and makes it appear; updateInfo() ends the wait.
 */
#include "ui/dialogs/pay_message_ui.h"

#include "engine/app/app.h"
#include "engine/motion/action.h"
#include "ui/ui_support.h"

PayMessageUI* PayMessageUI::create() {
    auto* window = ge::make<PayMessageUI>();
    window->build();
    return window;
}

void PayMessageUI::build() {
    loadLayout(kLayout, FixUp::panelAware, true);
    ui::setVisible(find("info"), false);
    if (ge::Element* spinner = find("load")) {
        spinner->runAction(ge::repeatForever(ge::rotateBy(kSpinSeconds, 360.0f)));
    }
}

PayMessageUI* PayMessageUI::open() {
    ge::Stage* stage = ge::App::get().runningStage();
    if (!stage) return nullptr;
    PayMessageUI* window = create();
    stage->addChild(window, kTag, kTag);
    window->onOut();
    return window;
}

void PayMessageUI::updateInfo(int kind, bool finish, float delay) {
    // A call without finish changes nothing, so the spinner goes on.
    if (!finish) return;
    m_kind = kind;
    ge::Element* info = find("info");
    // Only kinds 1 to 3 have a picture, for example payInfo(2).png for kind 2. With another kind
    // the waiting picture stays, and the window still closes after the delay.
    if (kind >= 1 && kind <= 3 && info) {
        ui::setPicture(info, ui::format("UI/ExtraUI/payInfo(%d).png", kind));
        info->setVisible(true);
        // The result replaces the whole waiting state: the spinner and its text.
        ui::setVisible(find("load"), false);
        ui::setVisible(find("wait"), false);
    }
    scheduleOnce(
        "PayMessageUI.close", [this](float) { onIn(); }, delay > 0 ? delay : 0.0f);
}
