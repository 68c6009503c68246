#pragma once
// Emitter: a particle system read from a ".plist" file (format "ge-emitter/1", see
// docs/formats/particles.md).
//
// Particles are point sprites in the emitter's node space: born at the node's origin
// (within the position spread), they fly off at their angle and speed, fall with gravity
// and fade from the start to the end colour and size over their life. The simulation
// steps in the animation phase while the emitter is on the running stage and not paused;
// like a rig, clean-up does not stop it. Randomness comes from the emitter's own
// generator, seeded the same way each time, so particles are repeatable and never draw
// from the game's random sequence.
//
// Emission runs for `duration` seconds (for ever when negative). With auto-removal on,
// the emitter removes itself once emission has ended and its last particle is gone.
// A missing or malformed file gives an empty emitter (duration 0, no particles) and a
// log line.
//
// Ages (which end particles) follow every step; positions and velocities are worked out
// when drawn or asked for (particles()), by the same steps in the same order, so a
// headless run does not move particles nobody looks at.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/colour.h"
#include "engine/graph/element.h"

namespace ge {

/// Everything a ".plist" particle file holds. A range is a mean and a variance: each
/// particle takes mean + variance * r with r uniform in [-1, 1].
struct EmitterConfig {
    struct Range {
        float mean = 0;
        float var = 0;
    };
    std::string texture;  // frame name or picture file; "" draws nothing
    float duration = -1;  // seconds of emission; negative: for ever
    int maxParticles = 100;
    float rate = 10;      // particles per second
    Range life{1, 0};     // seconds
    Range angle{90, 0};   // degrees, 0 = +x, 90 = up (counter-clockwise)
    Range speed{0, 0};    // units per second
    Pt2 gravity;          // units per second squared
    Pt2 spread;           // birth position variance on each axis
    RgbaF startColour{1, 1, 1, 1};
    RgbaF endColour{1, 1, 1, 0};
    Range startSize{16, 0};
    Range endSize{16, 0};
    bool autoRemove = false;

    static constexpr int kMaxParticles = 10000;
};

class Emitter : public Element {
public:
    struct Particle {
        Pt2 pos;
        Pt2 vel;
        float age = 0;
        float life = 0;
        float startSize = 0;
        float endSize = 0;
    };

    explicit Emitter(EmitterConfig config = emptyConfig());

    /// An emitter from a particle file; an empty one (logged) when it is missing or malformed.
    /// Each file is read and parsed once (until the search paths change or clearCache).
    static Emitter* create(const std::string& file);
    static void clearCache();
    static Emitter* create(const EmitterConfig& config);
    /// Parses a particle file; false (with `error` set, when given) when malformed.
    static bool parse(const std::string& json, EmitterConfig& out, std::string* error = nullptr);
    /// What a missing file gives: duration 0, no particles.
    static EmitterConfig emptyConfig();

    const EmitterConfig& config() const { return config_; }

    /// Seconds of emission; negative: for ever.
    float duration() const { return config_.duration; }
    void setDuration(float seconds) { config_.duration = seconds; }
    /// Colours are four floats kept exactly as given; drawing clamps each to 0..1.
    RgbaF startColour() const { return config_.startColour; }
    void setStartColour(RgbaF c) { config_.startColour = c; }
    RgbaF endColour() const { return config_.endColour; }
    void setEndColour(RgbaF c) { config_.endColour = c; }
    bool autoRemove() const { return config_.autoRemove; }
    void setAutoRemove(bool on) { config_.autoRemove = on; }

    /// Still emitting (its duration has not run out and it was not stopped).
    bool isActive() const { return active_; }
    /// Ends emission; living particles finish their lives.
    void stopSystem() { active_ = false; }
    /// Starts over: no particles, emission from the beginning, the generator reseeded.
    void resetSystem();
    /// Seconds since emission (re)started.
    double elapsed() const { return elapsed_; }
    std::size_t particleCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const {
        catchUp();
        return particles_;
    }
    /// Seed of the private generator (used from now and by resetSystem).
    void setSeed(std::uint64_t seed);

    /// Steps the simulation by dt seconds (the animation phase calls this).
    void advance(float dt);

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const override;

private:
    float random();  // uniform in [-1, 1)
    void emit(std::size_t count);
    void startAnimator();

    EmitterConfig config_;
    /// Applies the motion steps the particles are behind by.
    void catchUp() const;

    /// One step of motion not yet applied: the gravity then and the step's time.
    struct Step {
        Pt2 gravity;
        float dt = 0;
    };
    /// Steps after which motion is caught up even when nobody asks for it.
    static constexpr std::size_t kMaxLag = 240;

    mutable std::vector<Particle> particles_;
    mutable std::vector<std::uint32_t> behind_;  // per particle: the first step of steps_ it lacks
    mutable std::vector<Step> steps_;            // motion steps since the last catch-up
    bool active_ = true;
    double elapsed_ = 0;
    double pending_ = 0;  // particles owed to the emission rate
    std::uint64_t seed_ = 0x5eed0f5ca77e11ULL;
    std::uint64_t state_ = seed_;
};

}  // namespace ge
