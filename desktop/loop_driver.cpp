#include "loop_driver.h"

#include "app/cloud_load_ui.h"
#include "app/load_pipeline.h"
#include "app/load_ui.h"
#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/graph/stage.h"
#include "engine/input/input.h"
#include "engine/ui/widget.h"
#include "game/game_ui.h"
#include "options.h"
#include "progress/data_manager.h"
#include "ui/game_over_ui.h"
#include "ui/game_revive_ui.h"
#include "ui/game_win_ui.h"
#include "ui/level_start_dialog.h"
#include "ui/map_ui.h"

namespace {

/// The first direct child of `e` that is a T.
template <class T>
T* childOfType(const ge::Element* e) {
    if (!e) return nullptr;
    for (const auto& c : e->children())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

/// A curtain on `screen` that has not opened yet: it swallows every touch.
bool curtainOn(const ge::Element* screen) {
    auto* c = screen ? dynamic_cast<const CloudLoadUI*>(screen->childByTag(CloudLoadUI::kTag)) : nullptr;
    return c != nullptr;
}

/// A button a finger could press now.
bool pressable(const ge::Element* e) {
    auto* w = dynamic_cast<const ge::Widget*>(e);
    if (!w || !w->isTouchEnabled() || !w->isEnabled()) return false;
    for (const ge::Element* p = w; p; p = p->parent())
        if (!p->isVisible()) return false;
    return true;
}

ge::Pt2 centreOf(const ge::Element* e) { return e->toWorld({e->size().w / 2, e->size().h / 2}); }

/// Seconds a wait for one heart may take before the run counts as stuck.
constexpr long kHeartWaitMargin = 120;

}  // namespace

LoopDriver::LoopDriver(Config config) : config_(config) {}

LoopDriver::~LoopDriver() = default;

const char* LoopDriver::screenName(Screen s) {
    switch (s) {
        case Screen::none: return "no screen";
        case Screen::curtain: return "the curtain";
        case Screen::title: return "the title";
        case Screen::map: return "the map";
        case Screen::dialog: return "the level-start dialog";
        case Screen::level: return "a level";
        case Screen::win: return "the win screen";
        case Screen::lose: return "the lose screen";
        case Screen::revive: return "the revive offer";
        case Screen::window:
            return "a window";
    }
    return "?";
}

LoopDriver::Screen LoopDriver::look(ge::Element*& target) const {
    target = nullptr;
    ge::Stage* stage = ge::App::get().runningStage();
    if (!stage) return Screen::none;
    if (auto* ui = stage->childByTagAs<GameUI>(GameUI::kTag)) {
        target = ui;
        if (curtainOn(ui)) return Screen::curtain;
        if (auto* w = childOfType<GameWinUI>(ui)) {
            target = w;
            return Screen::win;
        }
        if (auto* w = childOfType<GameOverUI>(ui)) {
            target = w;
            return Screen::lose;
        }
        if (auto* w = childOfType<GameReviveUI>(ui)) {
            target = w;
            return Screen::revive;
        }
        if (ge::Element* w = windowOver(ui)) {
            target = w;
            return Screen::window;
        }
        return Screen::level;
    }
    if (auto* map = childOfType<MapUI>(stage)) {
        target = map;
        if (curtainOn(map)) return Screen::curtain;
        // A window that popped up under an open level-start dialog (the rating prompt
        // when the dialog was opened at once) waits until the dialog is answered.
        auto* d = dynamic_cast<LevelStartDialog*>(map->childByTag(MapUI::kStartDialogTag));
        if (ge::Element* w = windowOver(map); w && !(d && d->isVisible() && drawnOver(d, w))) {
            target = w;
            return Screen::window;
        }
        if (d) {
            target = d;
            return Screen::dialog;
        }
        return Screen::map;
    }
    if (auto* title = childOfType<LoadUI>(stage)) {
        target = title;
        return curtainOn(title) ? Screen::curtain : Screen::title;
    }
    return Screen::none;
}

void LoopDriver::beforeTick() {
    if (finished()) return;
    ++frame_;
    ge::Element* target = nullptr;
    Screen s = look(target);
    if (s != screen_) {
        screen_ = s;
        lastChange_ = frame_;
    }
    // The level screen is watched from its first tick to its end, whatever is on top.
    ge::Stage* stage = ge::App::get().runningStage();
    auto* level = stage ? stage->childByTagAs<GameUI>(GameUI::kTag) : nullptr;
    if (level) onLevel(level, s == Screen::window);
    if (finished()) return;
    act(s, target);
    if (failed_) return;
    if (waitingForHearts_) {
        lastChange_ = frame_;
        long limit = (DataManager::getInstance()->getLifeRecoverTime() + kHeartWaitMargin) * 60;
        if (frame_ - heartWaitStart_ > limit) fail("the hearts did not refill on the map");
        return;
    }
    if (frame_ - lastChange_ >= kStuckFrames) {
        // What the pack was found to lack is the likeliest cause: name it.
        std::string lacking;
        for (const std::string& key : ge::reportedKeys()) lacking += (lacking.empty() ? "" : ", ") + key;
        fail(std::string("stuck on ") + screenName(screen_) + " for " + std::to_string(kStuckFrames) + " frames" +
             (lacking.empty() ? "" : " (missing or broken assets: " + lacking + ")"));
    }
}

void LoopDriver::act(Screen s, ge::Element* target) {
    if (s != Screen::map && s != Screen::dialog && s != Screen::window) waitingForHearts_ = false;
    switch (s) {
        case Screen::none:
        case Screen::curtain:
        case Screen::level:
            break;
        case Screen::title: {
            auto* title = static_cast<LoadUI*>(target);
            if (LoadPipeline::get().isFinished() && pressable(title->startButton()) && tapReady())
                tap(title->startButton());
            break;
        }
        case Screen::map: onMap(target); break;
        case Screen::window:
            onWindow(target);
            break;
        case Screen::dialog: onDialog(target); break;
        case Screen::win: {
            auto* win = static_cast<GameWinUI*>(target);
            if (!win->isReady() || !win->layoutRoot()) break;
            // "Next" when it is offered; otherwise (the double-gold video instead) "Exit".
            ge::Element* next = win->layoutRoot()->findDeep("NextBtn");
            ge::Element* exit = win->layoutRoot()->findDeep("ExitBtn");
            ge::Element* button = pressable(next) ? next : pressable(exit) ? exit : nullptr;
            if (button && tapReady()) tap(static_cast<ge::Widget*>(button));
            break;
        }
        case Screen::lose: {
            auto* lose = static_cast<GameOverUI*>(target);
            if (!lose->isReady() || !lose->layoutRoot()) break;
            ge::Element* exit = lose->layoutRoot()->findDeep("ExitBtn");
            if (pressable(exit) && tapReady()) tap(static_cast<ge::Widget*>(exit));
            break;
        }
        case Screen::revive: {
            // The bot declines the offer itself; this is for an offer it left open.
            auto* offer = static_cast<GameReviveUI*>(target);
            if (!offer->isReady() || offer->isClosed() || !offer->layoutRoot()) break;
            ge::Element* exit = offer->layoutRoot()->findDeep("ExitBtn");
            if (pressable(exit) && frame_ - lastChange_ > kTapInterval && tapReady())
                tap(static_cast<ge::Widget*>(exit));
            break;
        }
    }
}

void LoopDriver::onMap(ge::Element* target) {
    auto* map = static_cast<MapUI*>(target);
    if (!map->isReady()) return;
    if (config_.levels >= 0 && played_ >= config_.levels) {
        finished_ = true;
        return;
    }
    // After a first win the marker walks to the new level; the map offers it after that.
    if (map->startableLevel() < map->unlockedLevel()) return;
    if (tapOnlineReward(map)) return;
    if (!heartsReady()) {
        // With gold for a heart, the hearts window sells one.
        if (buyingHearts_ && tapReady()) {
            ge::Element* add =
                map->layoutRoot() ? map->layoutRoot()->findDeep("LifeAddBtn") : nullptr;
            if (pressable(add)) tap(static_cast<ge::Widget*>(add));
        }
        return;
    }
    int level = map->startableLevel();
    ge::Button* button = map->levelButton(level);
    if (!button) {
        fail("the map has no button for level " + std::to_string(level));
        return;
    }
    if (!tapReady()) return;
    if (!button->hitTest(centreOf(button))) {
        // Off the visible part of the map: scroll there and tap on a later tick.
        map->scrollToLevel(level);
        return;
    }
    tap(button);
}

void LoopDriver::onDialog(ge::Element* target) {
    auto* dialog = static_cast<LevelStartDialog*>(target);
    if (config_.levels >= 0 && played_ >= config_.levels) {
        finished_ = true;
        return;
    }
    if (!dialog->isReady() || !dialog->isDataRead() || !dialog->layoutRoot()) return;
    // Without a heart the start button opens the hearts window, where the bot buys one
    // when it has the gold; otherwise it waits for the refill.
    if (!heartsReady() && !buyingHearts_) return;
    ge::Element* start = dialog->layoutRoot()->findDeep("StartBtn");
    if (pressable(start) && tapReady()) tap(static_cast<ge::Widget*>(start));
}

void LoopDriver::onLevel(ge::Element* target, bool covered) {
    auto* ui = static_cast<GameUI*>(target);
    if (ui->serial() != watched_) {
        // A new level: a new bot for it. The watch of the level before stays alive a
        // little longer, in case its screen still reports to it.
        watched_ = ui->serial();
        previous_ = std::move(watch_);
        watch_ = std::make_unique<LevelWatch>();
        Options o;
        o.bot = true;
        o.botRevive = config_.botRevive;
        o.seed = config_.seed;
        std::string error;
        watch_->open(o, error);
        level_ = ui->m_level;
        reported_ = false;
        lastAccepts_ = false;
        lastChange_ = frame_;
    }
    // A window over the level (the online reward) takes the touches: no shot then.
    if (!covered) watch_->beforeTick();
    // Each shot is a change: a level that keeps shooting is not stuck.
    bool accepts = ui->acceptsShot();
    if (accepts != lastAccepts_) lastChange_ = frame_;
    lastAccepts_ = accepts;
    if (!watch_->done() || reported_) return;
    reported_ = true;
    lastChange_ = frame_;
    ++played_;
    lastLine_ = watch_->report(level_);
    if (lastLine_.find(" won ") != std::string::npos) ++won_;
    if (config_.out) {
        std::fprintf(config_.out, "%s\n", lastLine_.c_str());
        std::fflush(config_.out);
    }
}

bool LoopDriver::heartsReady() {
    DataManager* data = DataManager::getInstance();
    buyingHearts_ = false;
    if (data->getLife() > 0) {
        waitingForHearts_ = false;
        return true;
    }
    if (canBuyHeart()) {
        buyingHearts_ = true;
        waitingForHearts_ = false;
        return false;
    }
    if (!config_.waitForHearts) {
        fail("out of hearts (with --sim-clock the run waits for the refill)");
        return false;
    }
    if (!waitingForHearts_) {
        waitingForHearts_ = true;
        heartWaitStart_ = frame_;
    }
    return false;
}

bool LoopDriver::tapReady() { return frame_ - lastTap_ >= kTapInterval; }

void LoopDriver::tap(const ge::Widget* w) {
    ge::Pt2 at = centreOf(w);
    ge::Input::get().injectTouch(0, ge::TouchPhase::began, at);
    ge::Input::get().injectTouch(0, ge::TouchPhase::ended, at);
    lastTap_ = frame_;
}

void LoopDriver::fail(const std::string& why) {
    failed_ = true;
    failure_ = why;
}
