#pragma once
// Rig: an element that plays the movements of one armature from the RigLibrary.
//
// Timing: play() during tick k (or between ticks k and k + 1) takes its first step in
// tick k + 1. A movement of n frames lasts n / fps seconds (scaled by the speed);
// playback advances in the animation phase of each tick while the rig is on the running
// stage and not paused. A non-looping movement reports MovementEvent::complete once, in
// the tick where its elapsed time reaches the duration less 1e-6 s, and then holds its
// last pose. A looping movement reports MovementEvent::loopComplete each time it wraps
// (at most once per tick, keeping the remainder). No start event exists, so the first
// event of a non-looping movement is its end. A movement of zero length never loops.
//
// A missing armature gives an empty rig; a missing movement plays as a zero-length one:
// complete on the next step, with a log line, so code waiting for the end never hangs.
//
// Events are gathered while the rig steps and handed out after its step, in the order
// they happened. Handlers may play another movement (events still queued from the
// replaced one are dropped), replace either handler, or remove or release the rig (the
// rest of that tick's events are dropped once the rig has left the stage or died).
//
// Clean-up does not cancel playback: a rig removed with clean-up and added again (a
// pooled effect) goes on with what it was playing.
//
// Drawing: each bone's display is centred on the bone, bones in z order (file order for
// equal z); bone positions are measured from the file's anchor point of the content box.
// The rig's opacity and colour pass to every bone.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph/element.h"
#include "engine/rig/rig_bone.h"
#include "engine/rig/rig_data.h"

namespace ge {

/// How play() treats the movement's loop flag.
enum class RigLoop { fileDefault, once, loop };

enum class MovementEvent : int {
    complete = 1,      // a non-looping movement reached its end
    loopComplete = 2,  // a looping movement finished one pass
};

class Rig : public Element {
public:
    using MovementHandler = std::function<void(Rig*, MovementEvent, const std::string& movement)>;
    /// (rig, event name (often a bone's name), frame of the event).
    using FrameHandler = std::function<void(Rig*, const std::string& event, int frame)>;

    explicit Rig(std::shared_ptr<const RigArmatureData> data);
    ~Rig() override;

    /// A rig of a loaded armature; an empty rig (logged) when the name is unknown.
    static Rig* create(const std::string& armature);

    /// Name of the armature ("" for an empty rig).
    const std::string& armatureName() const;
    /// False for the empty rig made for an armature that was not loaded.
    bool hasArmature() const { return data_ != nullptr; }
    /// Movements of the armature (indexes 0 to count - 1).
    std::size_t movementCount() const;

    // ---- playback -------------------------------------------------------------------
    /// Plays a movement by name from its start (a replay restarts).
    void play(const std::string& movement, RigLoop loop = RigLoop::fileDefault);
    /// Plays the movement at that position in the file.
    void playIndex(int index, RigLoop loop = RigLoop::fileDefault);
    /// Stops where it is, without an event.
    void stop();
    /// Multiplies the playback rate (negative values count as 0).
    void setSpeed(float speed);
    /// The playback rate (1 by default).
    float speed() const { return speed_; }

    /// Name of the movement playing or last played ("" before any).
    const std::string& movement() const { return movementName_; }
    /// Its index, or -1 when it was missing or nothing was played.
    int movementIndex() const { return movementIndex_; }
    bool isPlaying() const { return playing_; }
    bool isLooping() const { return loop_; }
    /// Seconds into the current pass.
    double elapsed() const { return elapsed_; }
    /// Frame reached in the current pass.
    float currentFrame() const { return data_ ? static_cast<float>(elapsed_ * data_->fps) : 0.0f; }

    /// Steps playback by dt seconds and hands out its events. The animation phase calls
    /// this; tests and tools may drive a rig that is not on stage with it.
    void advance(float dt);

    // ---- events ---------------------------------------------------------------------
    /// The one handler of movement ends and loop ends (replaces the previous one).
    void setMovementHandler(MovementHandler handler) { movementHandler_ = std::move(handler); }
    /// The one handler of frame events (replaces the previous one).
    void setFrameHandler(FrameHandler handler) { frameHandler_ = std::move(handler); }

    // ---- bones ----------------------------------------------------------------------
    /// The bone of that name, or null.
    RigBone* bone(const std::string& name) const;
    /// Every bone, in file order (parents before their children).
    const std::vector<std::unique_ptr<RigBone>>& bones() const { return bones_; }

    // ---- element --------------------------------------------------------------------
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

    /// Brings the bones' poses and transforms up to where playback stands (they are
    /// worked out on demand; RigBone's accessors and drawing call this).
    void flushPose() const;

private:
    struct Pending {
        bool frameEvent = false;
        MovementEvent kind = MovementEvent::complete;
        std::string name;
        int frame = 0;
        std::uint64_t generation = 0;
    };

    void start(int index, const std::string& name, RigLoop loop);
    void startAnimator();
    void step(double seconds, std::vector<Pending>& events);
    void fireFrameEvents(double upTo, std::vector<Pending>& events);
    void applyPose();
    void deliver(const std::vector<Pending>& events);
    const RigMovementData* current() const { return current_; }

    std::shared_ptr<const RigArmatureData> data_;
    std::vector<std::unique_ptr<RigBone>> bones_;
    std::vector<const RigBone*> drawOrder_;
    std::vector<int> trackOfBone_;  // index into the current movement's tracks, or -1
    std::vector<char> keyedBone_;   // the bone's track has keys that name a display
    std::vector<std::size_t> displayBones_;  // those bones, in bone order (each step visits them)
    mutable bool poseStale_ = false;  // poses and transforms lag behind playback

    std::string movementName_;
    int movementIndex_ = -1;
    const RigMovementData* current_ = nullptr;  // the movement at movementIndex_, if any
    double duration_ = 0;  // its length in seconds (0 without one)
    bool playing_ = false;
    bool loop_ = false;
    double elapsed_ = 0;
    std::size_t nextEvent_ = 0;
    float speed_ = 1;
    std::uint64_t generation_ = 0;  // bumped by every play, so stale events are dropped
    std::uint64_t playTick_ = UINT64_MAX;

    MovementHandler movementHandler_;
    FrameHandler frameHandler_;
};

}  // namespace ge
