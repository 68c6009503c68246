#include "ui/dialogs/pay_message_ui.h"

#include "engine/app/app.h"
#include "engine/motion/action.h"
#include "ui/ui_support.h"

namespace {
// The window the bridge is waiting with. A weak reference: a scene switch that takes
// the window away must not leave a dangling pointer behind.
ge::Weak<PayMessageUI> g_current;
}  // namespace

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

PayMessageUI* PayMessageUI::current() {
    return g_current.get();
}

void PayMessageUI::show(int kind, bool finish, float delay) {
    PayMessageUI* window = g_current.get();
    if (!window) {
        ge::Stage* stage = ge::App::get().runningStage();
        if (!stage) return;
        window = create();
        stage->addChild(window, kTag, kTag);
        window->onOut();
        g_current = ge::Weak<PayMessageUI>(window);
    }
    if (!finish) return;
    window->updateInfo(kind, true, delay);
    g_current = ge::Weak<PayMessageUI>();
}

void PayMessageUI::updateInfo(int kind, bool finish, float delay) {
    if (!finish) return;
    m_kind = kind;
    ge::Element* info = find("info");
    if (kind >= 1 && kind <= 3 && info) {
        ui::setPicture(info, ui::format("UI/ExtraUI/payInfo(%d).png", kind));
        info->setVisible(true);
        ui::setVisible(find("load"), false);
    }
    scheduleOnce(
        "PayMessageUI.close", [this](float) { onIn(); }, delay > 0 ? delay : 0.0f);
}

void PayMessageUI::onExit() {
    if (g_current.get() == this) g_current = ge::Weak<PayMessageUI>();
    PopupWindow::onExit();
}
