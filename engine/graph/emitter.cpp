/*
 * Turns particle files into configs, then births, ages, moves and draws particles from them. On
 * stage, an animator calls advance, which ages particles at once but only queues their motion;
 * catchUp replays that queue when draw or a caller needs positions. particles_ and behind_ are
 * parallel arrays, so a change to the entries of one must be made in the other. behind_ holds
 * indices into steps_, so the queue may be emptied only when no living particle still lacks a
 * step. Parsed files are cached, failures included, and an emitter works on its own copy of the
 * config.
 */
#include "engine/graph/emitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>

#include "engine/assets/asset_cache.h"
#include "engine/assets/asset_files.h"
#include "engine/core/log.h"
#include "engine/gfx/frames.h"
#include "engine/gfx/image_info.h"
#include "engine/render/draw_list.h"
#include "engine/rig/json_read.h"
#include "engine/time/scheduler.h"

namespace ge {
namespace {
// Slack for float steps that add up just short of the duration: ten steps of 0.7f sum to about
// 6.9999999, which must still end a duration of 7 instead of emitting for one more step.
constexpr double kEpsilon = 1e-6;
const char* const kAnimatorKey = "ge.emitter";

using json_read::Json;

// Thrown by the readers below and caught in parse, so they may be called only inside its try
// block.
struct Fault {
    std::string what;
};

[[noreturn]] void fault(const char* key, const char* what) { throw Fault{std::string(key) + ": " + what}; }

float readNumber(const Json& j, const char* key, float fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    float v = 0;
    if (!json_read::number(*it, v)) fault(key, "must be a finite number");
    return v;
}

// A range is [mean, variance] or one number (no variance).
EmitterConfig::Range readRange(const Json& j, const char* key, EmitterConfig::Range fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    EmitterConfig::Range r;
    // A bare 5 becomes mean 5 with variance 0; [5, 2] goes on to the pair and yields values from 3
    // to 7.
    if (json_read::number(*it, r.mean)) return r;
    Pt2 p;
    if (!json_read::pair(*it, p)) fault(key, "must be a number or [mean, variance]");
    return {p.x, p.y};
}

Pt2 readPair(const Json& j, const char* key, Pt2 fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    Pt2 p;
    if (!json_read::pair(*it, p)) fault(key, "must be [x, y] of numbers");
    return p;
}

RgbaF readColour(const Json& j, const char* key, RgbaF fallback) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    float v[4];
    // The length is checked before any entry is indexed. Values outside 0..1 are accepted, since
    // clamping waits until drawing.
    if (!it->is_array() || it->size() != 4) fault(key, "must be [r, g, b, a]");
    for (std::size_t i = 0; i < 4; ++i)
        if (!json_read::number((*it)[i], v[i])) fault(key, "must be [r, g, b, a] of numbers");
    return {v[0], v[1], v[2], v[3]};
}

// Colour floats are 0..1 per channel; anything outside (or NaN) is clamped.
float unit(float v) { return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f; }

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128, while 1 gives 255.5, which the cast
// cuts to 255, so the byte cannot overflow.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(unit(v) * 255.0f + 0.5f); }

float mix(float a, float b, float t) { return a + (b - a) * t; }
}  // namespace

Emitter::Emitter(EmitterConfig config) : config_(std::move(config)) {
    setAnchor({0.5f, 0.5f});
}

EmitterConfig Emitter::emptyConfig() {
    EmitterConfig c;
    // With duration 0 the first step ends emission, and autoRemove keeps its default of false, so
    // an empty emitter stays in the tree.
    c.duration = 0;
    c.maxParticles = 0;
    c.rate = 0;
    return c;
}

Emitter* Emitter::create(const EmitterConfig& config) { return make<Emitter>(config); }

namespace {
// Particle files as parsed (empty: missing or rejected, and reported), for the search
// paths of one generation. A busy level makes the same effect again and again.
AssetCache<std::optional<EmitterConfig>>& configCache() {
    static AssetCache<std::optional<EmitterConfig>> c;
    return c;
}
}  // namespace

Emitter* Emitter::create(const std::string& file) {
    std::map<std::string, std::optional<EmitterConfig>>& files = configCache().current();
    auto it = files.find(file);
    if (it == files.end()) {
        std::string text, error;
        EmitterConfig config;
        std::optional<EmitterConfig> entry;
        if (!AssetFiles::get().read(file, text)) {
            GE_WARN_ONCE("emitter:" + file, "particle file \"%s\" not found; the emitter is empty", file.c_str());
        } else if (!parse(text, config, &error)) {
            GE_WARN_ONCE("emitter:" + file, "particle file \"%s\" rejected: %s; the emitter is empty",
                         file.c_str(), error.c_str());
        } else {
            entry = std::move(config);
        }
        // A failure is stored as an empty entry, so later requests for the same name neither read
        // the file nor parse it again.
        it = files.emplace(file, std::move(entry)).first;
    }
    return make<Emitter>(it->second ? *it->second : emptyConfig());
}

void Emitter::clearCache() { configCache().clear(); }

// Fills a local config that starts from the defaults, so absent keys keep them, and moves it to
// `out` only at the end: a rejected file leaves `out` untouched.
bool Emitter::parse(const std::string& text, EmitterConfig& out, std::string* error) {
    Json j;
    if (!json_read::openDocument(text, "ge-emitter/1", j, error)) return false;
    try {
        EmitterConfig c;
        auto texture = j.find("texture");
        if (texture != j.end()) {
            if (!texture->is_string()) fault("texture", "must be a frame or file name");
            c.texture = texture->get<std::string>();
        }
        c.duration = readNumber(j, "duration", c.duration);
        auto max = j.find("max");
        if (max != j.end() && !json_read::integer(*max, 0, EmitterConfig::kMaxParticles, c.maxParticles))
            fault("max", "must be a whole number from 0 to 10000");
        c.rate = readNumber(j, "rate", c.rate);
        if (c.rate < 0) fault("rate", "must not be negative");
        c.life = readRange(j, "life", c.life);
        // Only the mean is checked. The variance can still carry a value below zero, which emit
        // clamps for each particle.
        if (c.life.mean < 0) fault("life", "must not be negative");
        c.angle = readRange(j, "angle", c.angle);
        c.speed = readRange(j, "speed", c.speed);
        c.gravity = readPair(j, "gravity", c.gravity);
        c.spread = readPair(j, "spread", c.spread);
        c.startColour = readColour(j, "startColour", c.startColour);
        c.endColour = readColour(j, "endColour", c.endColour);
        c.startSize = readRange(j, "startSize", c.startSize);
        c.endSize = readRange(j, "endSize", c.endSize);
        if (c.startSize.mean < 0 || c.endSize.mean < 0) fault("startSize/endSize", "must not be negative");
        auto autoRemove = j.find("autoRemove");
        if (autoRemove != j.end()) {
            if (!autoRemove->is_boolean()) fault("autoRemove", "must be true or false");
            c.autoRemove = autoRemove->get<bool>();
        }
        out = std::move(c);
        return true;
    } catch (const Fault& f) {
        if (error) *error = f.what;
        return false;
    } catch (const Json::exception& e) {
        // Not expected (every access is checked first); kept so no input can escape.
        if (error) *error = e.what();
        return false;
    }
}

// ---- simulation -------------------------------------------------------------------------

void Emitter::setSeed(std::uint64_t seed) { seed_ = state_ = seed; }

// The config is kept, setter changes included. Restoring the seed makes the next run draw the same
// random sequence as the first.
void Emitter::resetSystem() {
    particles_.clear();
    behind_.clear();
    steps_.clear();
    active_ = true;
    elapsed_ = 0;
    pending_ = 0;
    state_ = seed_;
}

float Emitter::random() {
    // splitmix64: small, fast and the same on every platform.
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The top 24 bits fit a float exactly: 0..16777215 divided by 8388608 lies in 0 up to just
    // under 2, so the result reaches -1 but never 1.
    return static_cast<float>(z >> 40) / static_cast<float>(1u << 23) - 1.0f;
}

// Each particle takes seven random draws in a fixed order, even where a variance is 0. Adding,
// dropping or reordering a draw changes every later particle for a given seed.
void Emitter::emit(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        Particle p;
        p.pos = {config_.spread.x * random(), config_.spread.y * random()};
        float angle = degToRad(config_.angle.mean + config_.angle.var * random());
        float speed = config_.speed.mean + config_.speed.var * random();
        p.vel = {std::cos(angle) * speed, std::sin(angle) * speed};
        // With mean 1 and variance 2 the draw spans -1 to 3; the negative part becomes 0.
        p.life = std::max(0.0f, config_.life.mean + config_.life.var * random());
        p.startSize = std::max(0.0f, config_.startSize.mean + config_.startSize.var * random());
        p.endSize = std::max(0.0f, config_.endSize.mean + config_.endSize.var * random());
        particles_.push_back(p);
        behind_.push_back(static_cast<std::uint32_t>(steps_.size()));  // born after those steps
    }
}

// Velocity is updated before position, and each step uses its own recorded gravity and time. From
// rest with gravity -10 and dt 0.1, velocity becomes -1 and position -0.1. Merging steps would
// change the paths.
void Emitter::catchUp() const {
    if (steps_.empty()) return;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        for (std::size_t s = behind_[i]; s < steps_.size(); ++s) {
            p.vel += steps_[s].gravity * steps_[s].dt;
            p.pos += p.vel * steps_[s].dt;
        }
        // The queue is emptied below, so the index must start again from its front.
        behind_[i] = 0;
    }
    steps_.clear();
}

void Emitter::advance(float dt) {
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(dt > 0)) return;
    // Motion waits for catchUp (the same float steps, in the same order); ages end
    // particles now. The living keep their order.
    steps_.push_back({config_.gravity, dt});
    // Compacts in place: survivors slide down over the dead, and each takes its behind_ entry
    // along.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        // A particle born with life 0 is dropped here on the step after its birth.
        if (!(p.age < p.life)) continue;
        if (kept != i) {
            particles_[kept] = p;
            behind_[kept] = behind_[i];
        }
        ++kept;
    }
    particles_.resize(kept);
    behind_.resize(kept);
    if (active_) {
        pending_ += static_cast<double>(config_.rate) * dt;
        std::size_t cap = static_cast<std::size_t>(std::max(0, config_.maxParticles));
        // The comparison keeps the unsigned subtraction from wrapping when there are already as
        // many particles as the cap allows.
        std::size_t room = cap > particles_.size() ? cap - particles_.size() : 0;
        double owed = std::floor(pending_);
        // At rate 10 and dt 0.25, 2.5 are owed: two are born and 0.5 carries over to the next
        // step. Comparing as doubles first means a huge debt is never cast to an integer.
        std::size_t n = owed < static_cast<double>(room) ? static_cast<std::size_t>(owed) : room;
        // No backlog builds up while the system is full.
        pending_ = n < room ? pending_ - static_cast<double>(n) : 0.0;
        emit(n);
        elapsed_ += dt;
        // Tested after emitting, so even a duration of 0 gets one step of emission.
        if (config_.duration >= 0 && elapsed_ >= config_.duration - kEpsilon) active_ = false;
    }
    if (particles_.empty()) {
        // Nobody is left to need the queued motion, so it can go without being replayed.
        steps_.clear();
        behind_.clear();
    } else if (steps_.size() >= kMaxLag) {
        catchUp();
    }
    // Must stay the last statement: the parent may hold the last reference, and then this emitter
    // is destroyed by the call.
    if (config_.autoRemove && !active_ && particles_.empty() && parent()) removeFromParent();
}

// ---- element ----------------------------------------------------------------------------

void Emitter::startAnimator() {
    // The callback captures a bare `this`, so it must not outlive the emitter; onExit takes it
    // out.
    Scheduler::get().addAnimator(this, kAnimatorKey, [this](float dt) { advance(dt); });
}

void Emitter::onEnter() {
    Element::onEnter();
    startAnimator();
}

void Emitter::onExit() {
    Scheduler::get().removeAnimator(this, kAnimatorKey);
    Element::onExit();
}

void Emitter::cleanup() {
    Element::cleanup();
    // Registers the animator again after the base clean-up, so that particles on a running stage
    // keep moving. Off stage, the next onEnter does it.
    if (isRunning()) startAnimator();
}

void Emitter::draw(DrawList& out, const Affine2& world, std::uint8_t opacity, Rgb8 colour) const {
    if (particles_.empty() || config_.texture.empty() || opacity == 0) return;
    // Positions are stale until the queue is replayed, so this must come before the loop. The
    // early return above leaves the queue waiting.
    catchUp();
    Rect src;
    bool rotated = false;
    std::string texture = config_.texture;
    // A registered frame wins over a picture file of the same name; without one, the whole picture
    // is the source.
    if (const Frame* f = FrameRegistry::get().find(config_.texture)) {
        texture = f->texture;
        src = f->rect;
        rotated = f->rotated;
    } else {
        Extent e = ImageInfo::size(config_.texture);
        src = {0, 0, e.w, e.h};
    }
    const RgbaF& a = config_.startColour;
    const RgbaF& b = config_.endColour;
    for (const Particle& p : particles_) {
        // A life of 0 counts as fully aged, which avoids dividing by zero.
        float t = p.life > 0 ? std::min(1.0f, p.age / p.life) : 1.0f;
        float size = mix(p.startSize, p.endSize, t);
        DrawCommand c;
        c.kind = DrawCommand::Kind::image;
        c.source = this;
        c.transform = world;
        c.texture = texture;
        c.src = src;
        c.rotated = rotated;
        c.rect = {p.pos.x - size / 2, p.pos.y - size / 2, size, size};
        // Channels are mixed and tinted first and clamped last, so a start value of 2 fading to 0
        // stays at full strength until halfway. Only alpha takes the element's opacity.
        c.colour = {toByte(mix(a.r, b.r, t) * colour.r / 255.0f), toByte(mix(a.g, b.g, t) * colour.g / 255.0f),
                    toByte(mix(a.b, b.b, t) * colour.b / 255.0f), toByte(mix(a.a, b.a, t) * opacity / 255.0f)};
        out.push(std::move(c));
    }
}

}  // namespace ge
