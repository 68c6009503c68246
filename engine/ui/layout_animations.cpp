#include "engine/ui/layout_animations.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/graph/element.h"
#include "engine/time/scheduler.h"
#include "engine/ui/layout_root.h"

namespace ge {
namespace {
constexpr double kEpsilon = 1e-6;
constexpr const char* kAnimatorKey = "ge.layout.timelines";

/// The key pair around t and the blend between them (0 before the first key).
void evaluate(const TimelineTrack& track, double t, float& a, float& b) {
    const auto& keys = track.keys;
    if (keys.empty()) return;
    // First key later than t; the one before it is the key in force. Playback moves
    // forward, so that is mostly the key found last time: checked first, searched else.
    auto next = keys.end();
    const std::size_t c = track.cursor;
    if (c < keys.size() && !(t < keys[c].time) && (c + 1 == keys.size() || t < keys[c + 1].time)) {
        next = keys.begin() + static_cast<std::ptrdiff_t>(c + 1);
    } else {
        next = std::upper_bound(keys.begin(), keys.end(), t,
                                [](double v, const TimelineKey& k) { return v < k.time; });
        track.cursor = next == keys.begin() ? 0 : static_cast<std::size_t>(next - keys.begin() - 1);
    }
    if (next == keys.begin()) {
        a = keys.front().a;
        b = keys.front().b;
        return;
    }
    const TimelineKey& k0 = *(next - 1);
    bool step = track.step || track.property == TrackProperty::visible;
    if (next == keys.end() || step) {
        a = k0.a;
        b = k0.b;
        return;
    }
    const TimelineKey& k1 = *next;
    double span = k1.time - k0.time;  // > 0: k1 is later than t, which is >= k0
    auto f = static_cast<float>((t - k0.time) / span);
    a = k0.a + (k1.a - k0.a) * f;
    b = k0.b + (k1.b - k0.b) * f;
}
}  // namespace

LayoutAnimations::LayoutAnimations(Element* owner, std::string layoutFile)
    : owner_(owner), file_(std::move(layoutFile)) {}

void LayoutAnimations::add(Timeline timeline) {
    std::string name = timeline.name;
    stop(name);
    timelines_[name] = std::move(timeline);
}

void LayoutAnimations::shiftPositionKeys(const Element* target, float byX, float byY) {
    if (target == nullptr) return;
    for (auto& [name, timeline] : timelines_) {
        for (TimelineTrack& track : timeline.tracks) {
            if (track.property != TrackProperty::position || track.node.get() != target) continue;
            for (TimelineKey& key : track.keys) {
                key.a += byX;
                key.b += byY;
            }
        }
    }
}

const Timeline* LayoutAnimations::find(const std::string& name) const {
    auto it = timelines_.find(name);
    return it == timelines_.end() ? nullptr : &it->second;
}

std::vector<std::string> LayoutAnimations::names() const {
    std::vector<std::string> out;
    for (const auto& entry : timelines_) out.push_back(entry.first);
    return out;
}

void LayoutAnimations::apply(const Timeline& timeline, double t) const {
    for (const TimelineTrack& track : timeline.tracks) {
        Element* e = track.node.get();
        if (!e || track.keys.empty()) continue;
        float a = 0, b = 0;
        evaluate(track, t, a, b);
        switch (track.property) {
            case TrackProperty::position: e->setPosition(a, b); break;
            case TrackProperty::scale: e->setScale(a, b); break;
            case TrackProperty::rotation: e->setRotation(a); break;
            case TrackProperty::opacity:
                e->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 255.0f))));
                break;
            case TrackProperty::visible: e->setVisible(a != 0); break;
        }
    }
}

void LayoutAnimations::play(const std::string& name, std::function<void()> onEnd) {
    const Timeline* t = find(name);
    // A layout that did not load was reported then; its animations are missing with it.
    const auto* root = dynamic_cast<const LayoutRoot*>(owner_);
    if (!t && (!root || root->isLoaded()))
        GE_WARN_ONCE("animation:" + file_ + "/" + name, "layout \"%s\" has no animation \"%s\"; it ends next tick",
                     file_.c_str(), name.c_str());
    Playing p;
    p.name = name;
    p.timeline = t;
    p.firstTick = Scheduler::get().tickIndex() + 1;
    p.serial = ++nextSerial_;
    p.onEnd = std::move(onEnd);
    auto it = std::find_if(playing_.begin(), playing_.end(), [&](const Playing& q) { return q.name == name; });
    if (it != playing_.end())
        *it = std::move(p);  // restart: the earlier callback is dropped
    else
        playing_.push_back(std::move(p));
    if (t) apply(*t, 0);
    ensureAnimator();
}

void LayoutAnimations::stop(const std::string& name) {
    playing_.erase(std::remove_if(playing_.begin(), playing_.end(), [&](const Playing& q) { return q.name == name; }),
                   playing_.end());
}

void LayoutAnimations::stopAll() {
    playing_.clear();
    if (animator_) Scheduler::get().removeAnimator(owner_, kAnimatorKey);
    animator_ = false;
}

bool LayoutAnimations::isPlaying(const std::string& name) const {
    return std::any_of(playing_.begin(), playing_.end(), [&](const Playing& q) { return q.name == name; });
}

void LayoutAnimations::ensureAnimator() {
    if (animator_) return;
    animator_ = true;
    Scheduler::get().addAnimator(owner_, kAnimatorKey, [this](float dt) { step(dt); });
}

LayoutAnimations::Playing* LayoutAnimations::playing(std::uint64_t serial) {
    for (Playing& p : playing_)
        if (p.serial == serial) return &p;
    return nullptr;
}

void LayoutAnimations::step(float dt) {
    std::uint64_t now = Scheduler::get().tickIndex();
    // End callbacks may play, stop or restart timelines (or take the layout down), so
    // the entries due this tick are picked first and looked up again one by one.
    // The list is taken out of the member while it is walked, so a nested step could
    // never share it.
    std::vector<std::uint64_t> due = std::move(due_);
    due.clear();
    for (const Playing& p : playing_)
        if (p.firstTick <= now) due.push_back(p.serial);
    for (std::uint64_t serial : due) {
        Playing* p = playing(serial);
        if (!p) continue;
        p->elapsed += dt;
        const Timeline* t = p->timeline;
        if (t && t->loop) {
            if (t->duration > 0) {
                while (p->elapsed >= t->duration - kEpsilon) p->elapsed -= t->duration;
                p->elapsed = std::max(0.0, p->elapsed);
            }
            apply(*t, p->elapsed);
            continue;
        }
        double duration = t ? t->duration : 0;
        if (p->elapsed < duration - kEpsilon) {
            apply(*t, p->elapsed);
            continue;
        }
        if (t) apply(*t, duration);
        std::function<void()> onEnd = std::move(p->onEnd);
        playing_.erase(playing_.begin() + (p - playing_.data()));
        if (onEnd) onEnd();
    }
    due_ = std::move(due);
    if (playing_.empty() && animator_) {
        Scheduler::get().removeAnimator(owner_, kAnimatorKey);
        animator_ = false;
    }
}

}  // namespace ge
