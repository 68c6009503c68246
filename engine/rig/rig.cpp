#include "engine/rig/rig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/gfx/frames.h"
#include "engine/gfx/image_info.h"
#include "engine/render/draw_list.h"
#include "engine/rig/rig_library.h"
#include "engine/time/scheduler.h"

namespace ge {
namespace {
constexpr double kEpsilon = 1e-6;
const char* const kAnimatorKey = "ge.rig";

// Bone space -> parent space: scale, then a clockwise turn, then the offset.
Affine2 poseTransform(const RigPose& p) {
    float rad = degToRad(p.rotation);
    float c = std::cos(rad), s = std::sin(rad);
    return {c * p.scale.x, -s * p.scale.x, s * p.scale.y, c * p.scale.y, p.pos.x, p.pos.y};
}

RigPose lerp(const RigPose& a, const RigPose& b, float t) {
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    RigPose p;
    p.pos = {mix(a.pos.x, b.pos.x), mix(a.pos.y, b.pos.y)};
    p.rotation = mix(a.rotation, b.rotation);
    p.scale = {mix(a.scale.x, b.scale.x), mix(a.scale.y, b.scale.y)};
    p.opacity = mix(a.opacity, b.opacity);
    return p;
}

RigPose poseAt(const std::vector<RigKey>& keys, float frame) {
    if (frame <= keys.front().frame) return keys.front().pose;
    if (frame >= keys.back().frame) return keys.back().pose;
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](float f, const RigKey& k) { return f < k.frame; });
    const RigKey& b = *next;
    const RigKey& a = *(next - 1);
    float span = b.frame - a.frame;
    return span > 0 ? lerp(a.pose, b.pose, (frame - a.frame) / span) : b.pose;
}

// The display of the last key at or before the frame that names one (keys are sorted
// by frame).
int displayAt(const std::vector<RigKey>& keys, float frame, int none) {
    const float upTo = frame + 1e-4f;
    auto after = std::upper_bound(keys.begin(), keys.end(), upTo,
                                  [](float f, const RigKey& k) { return f < k.frame; });
    while (after != keys.begin()) {
        --after;
        if (after->hasDisplay) return after->display;
    }
    return none;
}

bool namesDisplays(const std::vector<RigKey>& keys) {
    return std::any_of(keys.begin(), keys.end(), [](const RigKey& k) { return k.hasDisplay; });
}

std::uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<std::uint8_t>(v + 0.5f);
}
}  // namespace

Rig::Rig(std::shared_ptr<const RigArmatureData> data) : data_(std::move(data)) {
    setCascadeOpacity(true);
    setCascadeColour(true);
    setAnchor({0.5f, 0.5f});
    if (!data_) return;
    setSize(data_->size);
    setAnchor(data_->anchor);
    for (const RigBoneData& b : data_->bones) {
        RigBone* parent = b.parent >= 0 ? bones_[static_cast<std::size_t>(b.parent)].get() : nullptr;
        bones_.push_back(std::make_unique<RigBone>(b, parent, this));
    }
    for (const auto& b : bones_) drawOrder_.push_back(b.get());
    std::stable_sort(drawOrder_.begin(), drawOrder_.end(),
                     [](const RigBone* a, const RigBone* b) { return a->z() < b->z(); });
    trackOfBone_.assign(bones_.size(), -1);
    keyedBone_.assign(bones_.size(), 0);
    applyPose();
}

Rig::~Rig() = default;

Rig* Rig::create(const std::string& armature) {
    auto data = RigLibrary::get().armature(armature);
    // An armature whose file is missing was reported with the file.
    if (!data && !RigLibrary::get().failedFileOf(armature))
        GE_WARN_ONCE("rig:" + armature, "armature \"%s\" is not loaded; the rig is empty", armature.c_str());
    return make<Rig>(std::move(data));
}

const std::string& Rig::armatureName() const {
    static const std::string none;
    return data_ ? data_->name : none;
}

std::size_t Rig::movementCount() const { return data_ ? data_->movements.size() : 0; }

// ---- playback ---------------------------------------------------------------------------

void Rig::play(const std::string& movement, RigLoop loop) {
    int index = data_ ? data_->movementIndex(movement) : -1;
    // An empty rig's missing armature was reported when it was made.
    if (index < 0 && data_)
        GE_WARN_ONCE("movement:" + armatureName() + "/" + movement,
                     "armature \"%s\" has no movement \"%s\"; it ends at once", armatureName().c_str(),
                     movement.c_str());
    start(index, movement, loop);
}

void Rig::playIndex(int index, RigLoop loop) {
    if (index < 0 || static_cast<std::size_t>(index) >= movementCount()) {
        if (data_)
            GE_WARN_ONCE("movement:" + armatureName() + "/" + std::to_string(index),
                         "armature \"%s\" has no movement %d; it ends at once", armatureName().c_str(), index);
        start(-1, "", loop);
        return;
    }
    start(index, data_->movements[static_cast<std::size_t>(index)].name, loop);
}

void Rig::start(int index, const std::string& name, RigLoop loop) {
    // A bone the new movement keys with an empty track keeps the pose it has now.
    flushPose();
    movementIndex_ = index;
    movementName_ = name;
    current_ = data_ && index >= 0 ? &data_->movements[static_cast<std::size_t>(index)] : nullptr;
    const RigMovementData* mv = current_;
    duration_ = mv ? mv->frames / static_cast<double>(data_->fps) : 0.0;
    bool loops = loop == RigLoop::fileDefault ? (mv && mv->loop) : loop == RigLoop::loop;
    loop_ = loops && mv && mv->frames > 0;
    playing_ = true;
    elapsed_ = 0;
    nextEvent_ = 0;
    ++generation_;
    playTick_ = Scheduler::get().tickIndex();
    std::fill(trackOfBone_.begin(), trackOfBone_.end(), -1);
    std::fill(keyedBone_.begin(), keyedBone_.end(), 0);
    if (mv) {
        for (std::size_t t = 0; t < mv->tracks.size(); ++t) {
            const RigTrack& track = mv->tracks[t];
            std::size_t b = static_cast<std::size_t>(track.bone);
            trackOfBone_[b] = static_cast<int>(t);
            keyedBone_[b] = namesDisplays(track.keys) ? 1 : 0;
            // Display keys of the new movement apply from its start; other bones keep the
            // display they show (a display chosen by the game stays).
            bones_[b]->keyedDisplay_ = RigBone::kNoKey;
        }
    }
    displayBones_.clear();
    for (std::size_t b = 0; b < keyedBone_.size(); ++b)
        if (keyedBone_[b]) displayBones_.push_back(b);
    applyPose();
}

void Rig::stop() { playing_ = false; }

void Rig::setSpeed(float speed) { speed_ = speed > 0 ? speed : 0; }

void Rig::advance(float dt) {
    if (!playing_) return;
    std::vector<Pending> events;
    step(static_cast<double>(dt) * speed_, events);
    applyPose();
    if (!events.empty()) deliver(events);
}

void Rig::flushPose() const {
    if (!poseStale_) return;
    poseStale_ = false;
    const RigMovementData* mv = current();
    float frame = currentFrame();
    Affine2 origin{1, 0, 0, 1, data_ ? data_->anchor.x * data_->size.w : 0.0f,
                   data_ ? data_->anchor.y * data_->size.h : 0.0f};
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        RigBone& bone = *bones_[i];
        int track = trackOfBone_[i];
        const std::vector<RigKey>* keys =
            mv && track >= 0 ? &mv->tracks[static_cast<std::size_t>(track)].keys : nullptr;
        if (keys && !keys->empty()) {
            bone.pose_ = poseAt(*keys, frame);
        } else if (!keys) {
            bone.pose_ = bone.data_->pose;
        }
        Affine2 local = poseTransform(bone.pose_);
        bone.transform_ = (bone.parent_ ? bone.parent_->transform_ : origin) * local;
    }
}

void Rig::fireFrameEvents(double upTo, std::vector<Pending>& events) {
    const RigMovementData* mv = current_;
    // Most movements have no frame events, or have handed out all of this pass's.
    if (!mv || nextEvent_ >= mv->events.size()) return;
    double fps = data_->fps;
    double end = duration_;
    while (nextEvent_ < mv->events.size()) {
        const RigFrameEvent& e = mv->events[nextEvent_];
        double at = e.frame / fps;
        // Events past the end of the movement never fire.
        if (at > upTo + kEpsilon || at > end + kEpsilon) break;
        events.push_back({true, MovementEvent::complete, e.name, e.frame, generation_});
        ++nextEvent_;
    }
}

void Rig::step(double seconds, std::vector<Pending>& events) {
    const double duration = duration_;
    elapsed_ += std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    if (!loop_) {
        fireFrameEvents(elapsed_, events);
        if (elapsed_ >= duration - kEpsilon) {
            elapsed_ = duration;
            playing_ = false;
            events.push_back({false, MovementEvent::complete, movementName_, 0, generation_});
        }
        return;
    }
    if (elapsed_ < duration - kEpsilon) {
        fireFrameEvents(elapsed_, events);
        return;
    }
    fireFrameEvents(duration, events);
    // One wrap per tick, whatever the step: the remainder carries into the next pass.
    elapsed_ = std::fmod(std::max(0.0, elapsed_ - duration), duration);
    nextEvent_ = 0;
    events.push_back({false, MovementEvent::loopComplete, movementName_, 0, generation_});
    fireFrameEvents(elapsed_, events);
}

void Rig::applyPose() {
    // Displays switch as the keys pass (a display the game chose holds until a key names
    // another), so they follow every step. Poses and transforms depend only on where
    // playback stands: they are worked out when drawn or asked for (flushPose), not on
    // every step of a rig nobody looks at.
    poseStale_ = true;
    const RigMovementData* mv = current();
    if (!mv) return;
    float frame = currentFrame();
    for (const std::size_t i : displayBones_) {
        const auto& keys = mv->tracks[static_cast<std::size_t>(trackOfBone_[i])].keys;
        int d = displayAt(keys, frame, RigBone::kNoKey);
        RigBone& bone = *bones_[i];
        if (d != RigBone::kNoKey && d != bone.keyedDisplay_) {
            bone.keyedDisplay_ = d;
            bone.display_ = d;
        }
    }
}

void Rig::deliver(const std::vector<Pending>& events) {
    Weak<Rig> self(this);
    bool onStage = isRunning();
    for (const Pending& e : events) {
        // A handler may have released the rig, taken it off the stage or played again.
        if (!self || (onStage && !isRunning()) || e.generation != generation_) return;
        if (e.frameEvent) {
            FrameHandler handler = frameHandler_;  // the handler may replace itself
            if (handler) handler(this, e.name, e.frame);
        } else {
            MovementHandler handler = movementHandler_;
            if (handler) handler(this, e.kind, e.name);
        }
    }
}

RigBone* Rig::bone(const std::string& name) const {
    for (const auto& b : bones_)
        if (b->name() == name) return b.get();
    return nullptr;
}

// ---- element ----------------------------------------------------------------------------

void Rig::startAnimator() {
    Scheduler& scheduler = Scheduler::get();
    scheduler.addAnimator(this, kAnimatorKey, [this, &scheduler](float dt) {
        // A movement started in this tick takes its first step in the next one.
        if (playTick_ == scheduler.tickIndex()) return;
        advance(dt);
    });
}

void Rig::onEnter() {
    Element::onEnter();
    startAnimator();
}

void Rig::onExit() {
    Scheduler::get().removeAnimator(this, kAnimatorKey);
    Element::onExit();
}

void Rig::cleanup() {
    Element::cleanup();
    // Clean-up cancels timers and actions but not playback.
    if (isRunning()) startAnimator();
}

void Rig::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    if (opacity == 0) return;
    flushPose();
    for (const RigBone* bone : drawOrder_) {
        const std::string& name = bone->displayName();
        if (name.empty()) continue;
        std::uint8_t alpha = toByte(bone->pose().opacity * static_cast<float>(opacity) / 255.0f);
        if (alpha == 0) continue;
        DrawCommand c;
        c.kind = DrawCommand::Kind::image;
        c.source = this;
        c.transform = world * bone->transform();
        c.colour = {colour.r, colour.g, colour.b, alpha};
        if (const Frame* f = FrameRegistry::get().find(name)) {
            float w = f->rotated ? f->rect.h : f->rect.w;
            float h = f->rotated ? f->rect.w : f->rect.h;
            c.texture = f->texture;
            c.src = f->rect;
            c.rotated = f->rotated;
            c.rect = {-w / 2 + f->offset.x, -h / 2 + f->offset.y, w, h};
        } else {
            Extent e = ImageInfo::size(name);
            if (e.w <= 0 || e.h <= 0) continue;
            c.texture = name;
            c.src = {0, 0, e.w, e.h};
            c.rect = {-e.w / 2, -e.h / 2, e.w, e.h};
        }
        out.push(std::move(c));
    }
}

}  // namespace ge
