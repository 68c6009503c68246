#include "ui/rewards/sign_ui.h"

#include "engine/app/app.h"
#include "progress/data_manager.h"
#include "ui/rewards/double_video_ui.h"
#include "ui/ui_support.h"

SignUI* SignUI::createReward(int day) {
    auto* window = ge::make<SignUI>();
    window->build(day);
    return window;
}

void SignUI::build(int day) {
    m_day = day;
    setName("SignUI");
    loadLayout(kLayout, FixUp::panelAware, true);
    ui::dimBelow(this, m_forbid);
    DataManager::getInstance()->setShow_Win(true);
    m_showWinHeld = true;
    bindButton("ExitBtn", [this](ge::Widget*) {
        releaseShowWin();
        onIn();
    });
    UpdateDailySign();
    setScale(ge::App::get().visibleSize().h / 1280.0f);
    onOut();
}

void SignUI::UpdateDailySign() {
    for (int i = 0; i < kDays; ++i) ui::setBright(find(ui::format("day_%d", i)), i + 1 <= m_day);
}

void SignUI::onOutCallback() {
    PopupWindow::onOutCallback();
    DataManager* data = DataManager::getInstance();
    if (!data->getDailyRewardFlag(m_day)) {
        auto* dialog = DoubleVideoUI::create();
        dialog->initDailyReward(m_day - 1, false, false);
        if (ge::Element* host = parent()) host->addChild(dialog, DoubleVideoUI::kZOrder);
        GetProps(m_day);
    }
    UpdateDailySign();
}

void SignUI::GetProps(int day) {
    DataManager::getInstance()->takeDailyReward(day);
}

void SignUI::releaseShowWin() {
    if (!m_showWinHeld) return;
    m_showWinHeld = false;
    DataManager::getInstance()->setShow_Win(false);
}

// The flag is a count of open windows: a window taken away without its exit button (a
// scene switch) gives its share back too, or no online reward would ever pop up again.
void SignUI::onExit() {
    releaseShowWin();
    PopupWindow::onExit();
}
