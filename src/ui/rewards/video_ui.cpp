/*
 * Offers a rewarded video for gold and pays when the video reports that it was watched. The window
 * builds itself on first entering the scene. The answer goes to onVideoResult if the window still
 * exists, otherwise the callback pays on its own, so one answer is paid by one of the two paths.
 */
#include "ui/rewards/video_ui.h"

#include "app/scene_manager.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"
#include "ui/ui_support.h"

VideoUI* VideoUI::create() {
    return ge::make<VideoUI>();
}

void VideoUI::onEnter() {
    PopupWindow::onEnter();
    // Entering the scene again must not load a second layout or bind the buttons twice.
    if (m_built) return;
    m_built = true;
    loadLayout(kLayout, FixUp::panelAware, true);
    ui::dimBelow(this, m_forbid);
    bindButton("ExitBtn", [this](ge::Widget*) { onIn(); });
    DataManager::customAnimationPlay4(this, bindButton("WatchBtn", [this](ge::Widget* w) {
                                          onTouchWatchBtn(w, ge::TouchPhase::ended);
                                      }));
    onOut();
}

void VideoUI::onTouchExitBtn(ge::Widget*, ge::TouchPhase phase) {
    if (phase == ge::TouchPhase::ended && m_ready) onIn();
}

void VideoUI::onTouchWatchBtn(ge::Widget*, ge::TouchPhase phase) {
    if (phase != ge::TouchPhase::ended || !m_ready) return;
    // A weak reference lets the window be freed while the video is still pending.
    ge::Weak<VideoUI> self(this);
    PlatformManager::GetInstance()->showVideo(kPlacement, [self](int, int result) {
        if (VideoUI* window = self.get()) {
            window->onVideoResult(result);
        } else if (result == 2) {
            DataManager::getInstance()->bonusGold(kGold, 1);  // watched: paid all the same
        }
    });
}

void VideoUI::onVideoResult(int result) {
    ge::Shared<VideoUI> hold(this);  // removing ourselves must not free us mid-call
    if (result != 2) {
        onIn();
        return;
    }
    if (DataManager::getInstance()->isInGame()) {
        ui::showGoldParticle();
    } else {
        SceneManager::getInstance()->showGoldFly(10);
    }
    DataManager::getInstance()->bonusGold(kGold, 1);
    removeFromParent();
}
