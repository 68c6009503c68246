/*
 * Lets bubbles that left the board fall through a Box2D world of pegs, dividers and bats into the
 * pots, and scores them there. init_world has to run before init_pat or any body is added. Each
 * frame updateBoxSprite steps the world, copies body positions to the nodes and works through the
 * recorded contacts; check_drop_into then takes out the bubbles that are done and catchBubble pays
 * for them. A body's user data is null for the frame, a FallingBubble record for a bubble and a
 * scene node for pegs and bats, so the fixture category has to be checked before a cast. pat_shake
 * switches the double-score phase and its effects.
 */
#include "game/pots/game_box2d.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble_codes.h"
#include "engine/graph/emitter.h"
#include "engine/graph/picture.h"
#include "engine/motion/action.h"
#include "engine/ui/layout_root.h"

namespace {

// Box2D works in metres and the scene in pixels, so positions cross over through this function and
// toPixels.
b2Vec2 toMetres(ge::Pt2 p) {
    return {p.x * GameBox2d::kMetresPerPixel, p.y * GameBox2d::kMetresPerPixel};
}

ge::Pt2 toPixels(const b2Vec2& v) {
    return {v.x * GameBox2d::kPixelsPerMetre, v.y * GameBox2d::kPixelsPerMetre};
}

b2Filter filterOf(std::uint16_t category, std::uint16_t mask) {
    b2Filter f;
    f.categoryBits = category;
    f.maskBits = mask;
    return f;
}

/// Particle start colour of a colour code, on the particle file's 0..255 scale with
/// alpha 0; codes above 4 leave the particles as they are.
void tintParticles(ge::Emitter* particles, int type) {
    constexpr ge::RgbaF kColours[kColourCount] = {
        {0, 40, 220, 0}, {0, 255, 0, 0}, {255, 0, 0, 0}, {255, 124, 0, 0}, {255, 0, 255, 0}};
    // isColourCode guards the table index, so other codes never reach kColours.
    if (particles != nullptr && isColourCode(type)) particles->setStartColour(kColours[type]);
}

/// The first layout loaded from `file` at or below `node`.
ge::LayoutRoot* layoutBelow(ge::Element* node, const std::string& file) {
    // Depth first: the node itself, then the layouts it knows through findLayout, then its
    // children in order. Null means that no layout from this file hangs here.
    if (node == nullptr) return nullptr;
    if (auto* root = dynamic_cast<ge::LayoutRoot*>(node)) {
        if (root->file() == file) return root;
        if (ge::LayoutRoot* inner = root->findLayout(file)) return inner;
    }
    for (const ge::Shared<ge::Element>& child : node->children())
        if (ge::LayoutRoot* found = layoutBelow(child.get(), file)) return found;
    return nullptr;
}

void playSound(int tag, bool loop = false) {
    AudioManager::GetInstance()->playSoundByTag(tag, loop);
}

}  // namespace

// =======================================================================================
// Building
// =======================================================================================

GameBox2d::GameBox2d(PotsHost* host, ge::Extent size)
    : m_host(host), m_width(size.w), m_height(size.h) {
    setName("GameBox2d");
    // A width of zero falls back to scale 1, so that pot edges and mouths do not all collapse onto
    // 0.
    m_potScale = m_width > 0 ? m_width / kDesignWidth : 1.0f;
    for (float edge : kPotEdges) m_pat_x.push_back(edge * m_potScale);
}

ge::Pt2 GameBox2d::potMouth(int pot) const {
    // An index out of range is answered with the first pot's mouth rather than a read past the
    // table.
    if (pot < 0 || pot >= kPotCount) pot = 0;
    return {kPotMouths[pot].x * m_potScale, kPotMouths[pot].y * m_potScale};
}

GameBox2d::~GameBox2d() {
    // The world frees its bodies; the records only point at them.
    m_falling.clear();
    m_bat_bodies.clear();
    m_world.reset();
}

GameBox2d* GameBox2d::create(PotsHost* host, ge::Extent size) {
    return ge::make<GameBox2d>(host, size);
}

void GameBox2d::init_world() {
    // The records point at bodies of the old world, which are freed when m_world is replaced, so
    // they have to go first.
    m_falling.clear();
    m_bat_bodies.clear();
    m_world = std::make_unique<b2World>(b2Vec2(0, kGravity));
    m_world->SetAllowSleeping(true);
    m_world->SetContinuousPhysics(true);
    m_world->SetContactListener(&m_listener);

    b2BodyDef frameDef;
    // The frame gets no user data, and handleContacts recognises it by that null pointer.
    frameDef.position.Set(0, 0);
    m_frame = m_world->CreateBody(&frameDef);

    const float w = m_width * kMetresPerPixel;
    // The box is far taller than the screen: for a height of 1280 it reaches 3480 pixels, which
    // leaves room above for bubbles pushed upwards.
    const float h = 3.0f * 0.90625f * m_height * kMetresPerPixel;
    const b2Vec2 corners[4][2] = {
        {{0, 0}, {w, 0}},  // bottom
        {{0, 0}, {0, h}},  // left
        {{0, h}, {w, h}},  // top
        {{w, 0}, {w, h}},  // right
    };
    for (int i = 0; i < 4; ++i) {
        b2EdgeShape edge;
        edge.SetTwoSided(corners[i][0], corners[i][1]);
        // CreateFixture clones the shape, so the local edge may go out of scope after each round.
        b2FixtureDef def;
        def.shape = &edge;
        def.density = 0;
        // The right wall alone gets an explicit filter; the other three edges keep Box2D's default
        // category and mask.
        if (i == 3) def.filter = filterOf(kFrameBits, kBubbleBits);
        m_frame->CreateFixture(&def);
    }
}

void GameBox2d::init_pat() {
    if (!m_world) return;
    ge::Element* layer = m_host->potsLayer();
    // The marker is an invisible sprite that gives a body its user data. Its y is separate from
    // the body's, which staticBody places at 128 design pixels for pegs and dividers alike.
    const auto marker = [&](int i, float y, int z) -> ge::Element* {
        ge::Picture* sprite = ge::Picture::fromName("bat.png");
        sprite->setVisible(false);
        sprite->setPosition(m_pat_x[i], y * m_potScale);
        if (layer != nullptr) layer->addChild(sprite, z, i);
        m_pegSprites.emplace_back(sprite);
        return sprite;
    };
    const auto staticBody = [&](int i, ge::Element* sprite, const b2Shape& shape) {
        b2BodyDef def;
        def.position = toMetres({m_pat_x[i], 128 * m_potScale});
        // A non-null pointer is what tells a peg or divider from the frame in handleContacts.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(sprite);
        b2Body* body = m_world->CreateBody(&def);
        b2FixtureDef fix;
        fix.shape = &shape;
        // Box2D mixes friction as a geometric mean and restitution as the larger of the two, so 0
        // and 1 here make the contact frictionless and fully bouncing whatever the bubble's own
        // values are.
        fix.friction = 0;
        fix.restitution = 1;
        fix.density = 1;
        fix.filter = filterOf(kPegBits, kBubbleBits);
        body->CreateFixture(&fix);
    };
    // Both loops index m_pat_x, which therefore needs at least six edges: all six get a peg and
    // the four inner ones also get a divider.
    for (int i = 0; i <= 5; ++i) {  // pegs
        b2CircleShape peg;
        peg.m_radius = 0;
        staticBody(i, marker(i, 145, 10), peg);
    }
    for (int i = 1; i <= 4; ++i) {  // dividers: a line from the floor to 256 design pixels
        b2PolygonShape divider;
        // SetAsBox takes half sizes in metres, while the body's position was given in pixels. The
        // 4 matches the centre at 128 pixels for 32 pixels to the metre, so a change of
        // kPixelsPerMetre would change the divider's length.
        divider.SetAsBox(0, 4 * m_potScale);
        staticBody(i, marker(i, 240, 100), divider);
    }
}

// =======================================================================================
// Starting to fall
// =======================================================================================

std::size_t GameBox2d::Unite_Fall_ball(std::vector<FallRequest>& waiting) {
    // The first n entries are the ones to start now. They are erased together after the loop, so
    // indices stay valid during it, and the rest wait for a later call.
    const std::size_t n = takeDeepestFirst(waiting, [](const FallRequest& r) { return r.row; });
    for (std::size_t i = 0; i < n; ++i) {
        FallRequest& r = waiting[i];
        if (!r.node) continue;
        // The host goes first, because addFallingBody copies the node's position into the body; a
        // move made after that would be overwritten by the next frame.
        m_host->ball_down(r.node);
        ball_simple_dowm(r.node, r.type);
    }
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(n));
    return n;
}

GameBox2d::FallingBubble* GameBox2d::addFallingBody(ge::Element* node, int type,
                                                    float radiusPx) {
    // A node gets one body at most: a second request for a bubble already falling returns null,
    // and so does a call before init_world.
    if (!m_world || node == nullptr || fallingOf(node) != nullptr) return nullptr;
    auto rec = std::make_unique<FallingBubble>();
    rec->node = node;
    rec->type = type;

    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = toMetres(node->position());
    // The record lives on the heap, so this address stays valid when m_falling grows or moves its
    // unique_ptr entries.
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(rec.get());
    rec->body = m_world->CreateBody(&def);

    b2CircleShape circle;
    circle.m_radius = radiusPx * kMetresPerPixel;
    b2FixtureDef fix;
    fix.shape = &circle;
    fix.friction = 1;
    fix.restitution = 0.5f;
    fix.density = 0;
    fix.filter = filterOf(kBubbleBits, kBubbleMask);
    rec->body->CreateFixture(&fix);
    // Box2D 2.4 leaves a dynamic body whose fixtures have no density without mass, and
    // such a body never moves. Falling bubbles weigh 1 kg and have no rotational
    // inertia, as zero-density bodies had in earlier releases: the push and the spin
    // below are sized for that.
    b2MassData mass;
    mass.mass = 1;
    mass.center.SetZero();
    // With no rotational inertia, contacts cannot alter the spin, so the angular velocity set by
    // the callers stays as it is.
    mass.I = 0;
    rec->body->SetMassData(&mass);

    // From here m_falling owns the record; callers get a borrowed pointer that ends when
    // catchBubble takes the bubble out.
    m_falling.push_back(std::move(rec));
    return m_falling.back().get();
}

GameBox2d::FallingBubble* GameBox2d::ball_simple_dowm(ge::Element* node, int type) {
    // A radius of half a cell: at a width of 720 about 32.7 pixels.
    FallingBubble* rec = addFallingBody(node, type, m_width / 22.0f);
    if (rec == nullptr) return nullptr;
    node->runAction(ge::repeatForever(ge::rotateBy(3.0, 360)));
    const long r1 = lrand48();
    const long r2 = lrand48();
    // One sign serves both push and spin: an even draw pushes left and spins clockwise, an odd one
    // pushes right and spins the other way.
    const float sign = (r1 % 2 == 0) ? -1.0f : 1.0f;
    // The force is 40 to 139 newtons and acts for a single step, since Box2D clears forces after
    // Step. On 1 kg with a step of 1/60 s that is about 0.7 to 2.3 metres per second. Passing
    // false does not matter, as a new body is awake.
    rec->body->ApplyForceToCenter({sign * static_cast<float>(r2 % 100 + 40), 0}, false);
    rec->body->SetAngularVelocity(sign * 6);
    return rec;
}

GameBox2d::FallingBubble* GameBox2d::ball_last_dowm(ge::Element* node, int type) {
    if (node == nullptr) return nullptr;
    // Here the radius follows the node's own width, not the board's cell size.
    FallingBubble* rec = addFallingBody(node, type, node->size().w / 2.0f);
    if (rec == nullptr) return nullptr;
    const long r0 = lrand48();
    const long r = lrand48();
    const long r2 = lrand48();
    const float sign = (r0 % 2 == 0) ? -1.0f : 1.0f;
    // A much stronger throw than in ball_simple_dowm, and upwards too: 1000 to 1099 sideways and
    // 800 to 899 up.
    rec->body->ApplyForceToCenter(
        {sign * static_cast<float>(r % 100 + 1000), static_cast<float>(r2 % 100 + 800)}, false);
    rec->body->SetAngularVelocity(sign * 6);
    return rec;
}

b2Body* GameBox2d::add_box(ge::Element* bat) {
    if (!m_world || bat == nullptr) return nullptr;
    b2BodyDef def;
    // Sits one bubble radius above the bat's position. The body type is left at Box2D's default,
    // static, and the position is read once here, so a later move of the bat does not carry the
    // body along.
    def.position = toMetres({bat->x(), bat->y() + m_width / 22.0f});
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(bat);
    b2Body* body = m_world->CreateBody(&def);
    b2CircleShape circle;
    // At a width of 720 this comes to 25.6 pixels across, so a radius of 12.8.
    circle.m_radius = m_width * 0.035555556f / 2.0f * kMetresPerPixel;
    b2FixtureDef fix;
    fix.shape = &circle;
    fix.friction = 0;
    fix.restitution = 1.0f;
    fix.density = 1.0f;
    fix.filter = filterOf(kBatBits, kBubbleBits);
    body->CreateFixture(&fix);
    // The entry is what lets remove_box find the body again from its bat.
    m_bat_bodies.push_back({bat, body});
    return body;
}

void GameBox2d::remove_box(ge::Element* bat) {
    for (auto it = m_bat_bodies.begin(); it != m_bat_bodies.end(); ++it) {
        if (it->bat.get() != bat) continue;
        // Box2D refuses to destroy bodies during Step, so this must not be reached from a contact
        // callback of the world itself.
        m_world->DestroyBody(it->body);
        m_bat_bodies.erase(it);
        return;
    }
}

GameBox2d::FallingBubble* GameBox2d::fallingOf(const ge::Element* node) const {
    for (const auto& rec : m_falling)
        if (rec->node.get() == node) return rec.get();
    return nullptr;
}

// =======================================================================================
// Per frame
// =======================================================================================

void GameBox2d::updateBoxSprite(float dt) {
    // With nothing falling the world stands still and costs nothing, pegs and bats included.
    if (!m_world || m_falling.empty()) return;
    m_world->Step(dt, 1, 1);
    // Position only: the spin is the node's own action.
    for (const auto& rec : m_falling) rec->node->setPosition(toPixels(rec->body->GetPosition()));
    // Runs after Step, when the world is unlocked, and after the copy above, so the host sees
    // nodes at their new places.
    handleContacts();
}

void GameBox2d::handleContacts() {
    // The events hold raw fixture pointers, so no body may be destroyed until the loop is through.
    // The bubbles' own bodies go later, in check_drop_into.
    const std::vector<ContactEvent> events = m_listener.take();
    for (const ContactEvent& e : events) {
        b2Body* bodyA = e.a->GetBody();
        b2Body* bodyB = e.b->GetBody();
        const bool nodeA = bodyA->GetUserData().pointer != 0;
        const bool nodeB = bodyB->GetUserData().pointer != 0;
        // Exactly one side without user data means that the frame is involved. Such a touch makes
        // a sound but does not add to the bubble's contacts.
        if (nodeA != nodeB) {  // a bubble against the world's frame
            m_host->play_wall_sound(1);
            continue;
        }
        if (!nodeA) continue;
        const std::uint16_t catA = e.a->GetFilterData().categoryBits;
        const std::uint16_t catB = e.b->GetFilterData().categoryBits;
        const auto bubbleOf = [](b2Body* body) {
            return reinterpret_cast<FallingBubble*>(body->GetUserData().pointer);
        };
        const auto elementOf = [](b2Body* body) {
            return reinterpret_cast<ge::Element*>(body->GetUserData().pointer);
        };
        // The contact counter grows; once it passes `bounceAfter` the bubble bounces more.
        const auto touched = [](FallingBubble* rec, b2Fixture* fixture, int bounceAfter) {
            // Compares before it increments: with a bounceAfter of 1, the first touch sees 0 and
            // the second sees 1 and raises the restitution. Pegs and bats share the counter. Box2D
            // applies the new value to contacts that begin later.
            if (rec->contacts++ == bounceAfter) fixture->SetRestitution(0.8f);
        };
        // Box2D gives no fixed order to the two fixtures, so both are tried. Two bubbles meeting
        // match neither branch and leave the counters alone.
        if ((catA == kBatBits && catB == kBubbleBits) || (catB == kBatBits && catA == kBubbleBits)) {
            const bool batIsA = catA == kBatBits;
            b2Fixture* bubbleFix = batIsA ? e.b : e.a;
            FallingBubble* rec = bubbleOf(bubbleFix->GetBody());
            // The count is passed before it grows, so the host gets 0 on a bubble's first bat.
            m_host->batHit(elementOf(batIsA ? bodyA : bodyB), rec->node, rec->batHits);
            ++rec->batHits;
            touched(rec, bubbleFix, 2);
        } else if ((catA == kPegBits && catB == kBubbleBits) ||
                   (catB == kPegBits && catA == kBubbleBits)) {
            const bool pegIsA = catA == kPegBits;
            b2Fixture* bubbleFix = pegIsA ? e.b : e.a;
            FallingBubble* rec = bubbleOf(bubbleFix->GetBody());
            m_host->play_wall_sound(0);
            Ball_touch_pot(toPixels((pegIsA ? bodyA : bodyB)->GetPosition()), rec->type);
            touched(rec, bubbleFix, 1);
        }
    }
}

void GameBox2d::check_drop_into() {
    // Runs backwards because catchBubble erases entry i: the entries still to be visited keep
    // their index.
    for (std::size_t i = m_falling.size(); i-- > 0;) {
        FallingBubble& rec = *m_falling[i];
        const ge::Pt2 p = rec.node->position();
        if (p.y < catchLine()) {
            catchBubble(i, true);
        } else if (rec.contacts <= 2 && ++rec.framesInWorld < kMaxFallFrames) {
            // Measured from the place where the rest began, not from the last frame, so a slow
            // drift adds up and restarts the count.
            if (std::abs(p.x - rec.stillFrom.x) <= kStillSlack && std::abs(p.y - rec.stillFrom.y) <= kStillSlack) {
                // The tenth still frame in a row sets the contacts above the limit of 2, so the
                // next call takes the stuck bubble out.
                if (++rec.stillFrames > 9) rec.contacts = 10;
            } else {
                rec.stillFrames = 0;
                rec.stillFrom = p;
            }
        } else {
            catchBubble(i, false);
        }
    }
}

void GameBox2d::catchBubble(std::size_t index, bool landed) {
    // The record leaves m_falling before the host is called, so fallingOf no longer finds the node
    // during those calls. The local owner keeps the record alive until the end.
    std::unique_ptr<FallingBubble> rec = std::move(m_falling[index]);
    m_falling.erase(m_falling.begin() + static_cast<std::ptrdiff_t>(index));
    const float x = rec->node->x();
    const int pot = potOf(x);
    // The doubling is read at the moment of the catch: a pot worth 100 pays 200 if the hot phase
    // is on now, whatever it was when the fall began.
    const int points = potScore(x) * (m_host->doubleScore() ? 2 : 1);
    // Catch checks run outside Step, so the world is never locked here.
    m_world->DestroyBody(rec->body);
    rec->body = nullptr;
    if (landed) {
        show_waterFlower(potMouth(pot), pot);
        show_water_score(pot, points);
        m_host->fallenDie(rec->node, false);
        collect(rec->type);
    } else {
        collect(rec->type);
        show_water_score(pot, points);
        m_host->fallenDie(rec->node, true);
    }
}

void GameBox2d::collect(int type) {
    std::vector<int>& counts = m_host->collect_vt();
    // Codes without a colour are not counted, nor is a colour for which the host's list has no
    // slot.
    if (isColourCode(type) && static_cast<std::size_t>(type) < counts.size()) ++counts[type];
}

void GameBox2d::Show_pot_score(int count) {
    ge::Element* front = m_host->potBefore();
    ge::Element* panel = front != nullptr ? front->findDeep("Panel_drop_score") : nullptr;
    if (panel == nullptr) return;
    const float x = panel->size().w / 2.0f;
    // The flag makes the panel slide on a change alone, so repeated calls with the same state do
    // not restart the move. While the panel is missing the flag stays as it was, and a later call
    // tries again.
    if (count >= 1 && !m_panel_raised) {
        panel->runAction(ge::moveTo(0.5, {x, 200}));
        m_panel_raised = true;
    } else if (count < 1 && m_panel_raised) {
        panel->runAction(ge::moveTo(0.5, {x, 100}));
        m_panel_raised = false;
    }
}

// =======================================================================================
// Pots
// =======================================================================================

int GameBox2d::potOf(float x) const {
    return Algorithm::Check_drop_which_pat(m_pat_x, x);
}

int GameBox2d::potScore(float x) const {
    return Algorithm::Check_drop_which_pat_score(m_pat_x, x);
}

void GameBox2d::show_water_score(int pot, int points) {
    show_water_score_Node(m_host->potScoreNode(pot), points);
}

void GameBox2d::show_water_score_Node(ge::Element* anchor, int points) {
    // Comes before the null test, so the points count even when there is no place to show them.
    m_host->addScore(points);
    if (anchor == nullptr) return;
    char text[16];
    if (auto* shown = dynamic_cast<ge::FontLabel*>(anchor->childByName("Bat_score"))) {
        // The tag holds the running sum: a label showing 100 that gets 200 more shows 300. Its
        // running action is not restarted, so the sum disappears at the first label's time.
        shown->setTag(shown->tag() + points);
        std::snprintf(text, sizeof text, "%d", shown->tag());
        shown->setText(text);
        return;
    }
    std::vector<ge::Shared<ge::FontLabel>>& pool = m_host->dropScore_vt();
    ge::FontLabel* label = nullptr;
    // A pool label is free when it has no parent; the closing action below takes it off its anchor
    // and so gives it back.
    for (const auto& item : pool)
        if (item && item->parent() == nullptr) {
            label = item;
            break;
        }
    if (label == nullptr) {  // none free: one more label for the pool
        m_host->addPoolItem(0);
        // pool refers to the host's own vector, so an item added by addPoolItem shows up here. If
        // the pool did not grow, its last item fails the parent test and no label is shown.
        if (!pool.empty() && pool.back() && pool.back()->parent() == nullptr) label = pool.back();
    }
    if (label == nullptr) return;
    std::snprintf(text, sizeof text, "%d", points);
    label->setText(text);
    label->setTag(points);
    // The name is what the search at the top finds while the label hangs on this anchor.
    label->setName("Bat_score");
    label->setPosition(anchor->size().w / 2.0f, anchor->size().h / 2.0f + 50.0f);
    anchor->addChild(label, 20);
    std::vector<ge::Action*> steps = Algorithm::Add_moveAction(1, 0.01f);
    steps.push_back(ge::callWith([](ge::Element* self) {
        // Holds the label through the callback, since removeFromParent could otherwise drop a last
        // reference while self is in use. The cloud comes first because the parent is out of reach
        // after the removal.
        ge::Shared<ge::Element> keep = self;
        if (ge::Element* parent = self->parent()) {
            ge::Emitter* cloud = ge::Emitter::create("yun.plist");
            cloud->setPosition(self->position());
            parent->addChild(cloud);
            cloud->runAction(ge::sequence({ge::delay(0.5), ge::removeSelf()}));
        }
        self->removeFromParent();
    }));
    label->runAction(ge::sequence(std::move(steps)));
}

void GameBox2d::show_waterFlower(ge::Pt2 mouth, int pot) {
    ge::Element* node = m_host->potMouthNode(pot);
    if (node != nullptr) {
        ge::Element* layer = m_host->potsLayer();
        // The mouth is given in the layer's space, so it goes through world space into the node's.
        // Without a layer the effects sit at the node's origin.
        const ge::Pt2 at = layer != nullptr ? node->toLocal(layer->toWorld(mouth)) : ge::Pt2{};
        // The name guards against piling up: bubbles landing in the same pot within 0.6 s share
        // one splash.
        if (node->childByName("xiaochushuihua") == nullptr) {
            ge::Picture* splash = ge::Picture::create();
            splash->setPosition(at);
            node->addChild(splash, 0, "xiaochushuihua");
            splash->runAction(ge::animate("UI_KBMS"));
            splash->runAction(ge::sequence({ge::delay(0.6), ge::removeSelf()}));
        }
        if (node->childByName("guangxiantexiao") == nullptr) {
            std::vector<ge::Shared<ge::Rig>>& pool = m_host->water_bw_vt();
            ge::Rig* beam = nullptr;
            for (const auto& item : pool)
                if (item && item->parent() == nullptr) {
                    beam = item;
                    break;
                }
            if (beam == nullptr) {
                m_host->addPoolItem(4);
                if (!pool.empty() && pool.back() && pool.back()->parent() == nullptr)
                    beam = pool.back();
            }
            if (beam != nullptr) {
                beam->setPosition(at);
                node->addChild(beam, 0, "guangxiantexiao");
                // Taking the beam off its parent is also what makes it free for the next search of
                // the pool.
                beam->setMovementHandler([](ge::Rig* self, ge::MovementEvent, const std::string&) {
                    self->removeFromParent();
                });
                beam->playIndex(pot, ge::RigLoop::once);
            }
        }
    }
    // Silent for the first 20 frames of play. The sounds mirror around the middle pot: 0 and 4
    // share one, 1 and 3 another.
    if (m_host->playingFrames() > 20) {
        constexpr int kTags[kPotCount] = {14, 15, 16, 15, 14};
        if (pot >= 0 && pot < kPotCount) playSound(kTags[pot]);
    }
}

void GameBox2d::Ball_touch_pot(ge::Pt2 where, int type) {
    ge::Element* layer = m_host->potsLayer();
    if (layer == nullptr) return;
    ge::Emitter* particles = ge::Emitter::create("XC_QPZ_Effect.plist");
    tintParticles(particles, type);
    particles->setPosition(where);
    layer->addChild(particles, 4);
    // Half a second past the emitter's duration. A negative duration is clamped: -1 would give
    // -0.5, so the delay becomes 0.
    const double life = std::max(0.0, static_cast<double>(particles->duration()) + 0.5);
    particles->runAction(ge::sequence({ge::delay(life), ge::removeSelf()}));
}

// =======================================================================================
// Hot phase
// =======================================================================================

void GameBox2d::setPanels(bool hot) {
    ge::Element* front = m_host->potBefore();
    if (front == nullptr) return;
    // The two panels share the place, so one is shown exactly when the other is hidden, as far as
    // both exist.
    if (ge::Element* hotPanel = front->findDeep("Panel_drop_score_double")) hotPanel->setVisible(hot);
    if (ge::Element* panel = front->findDeep("Panel_drop_score")) panel->setVisible(!hot);
}

void GameBox2d::shakeLayer(ge::Element* layer, ge::Pt2& rest) {
    if (layer == nullptr) return;
    // The rest position is stored just while no shake is running; otherwise a second start would
    // store a shaken offset as the place to return to.
    if (!m_shaking) rest = layer->position();
    layer->runAction(ge::repeatForever(
        ge::sequence({ge::moveBy(0.1, {2, 3}), ge::moveBy(0.1, {-2, -3})})));
}

void GameBox2d::stopLayer(ge::Element* layer, ge::Pt2 rest) {
    if (layer == nullptr) return;
    // The stop can hit the layer up to (2, 3) off its place, so the stored position is put back.
    // Other actions on the layer end too.
    layer->stopAllActions();
    layer->setPosition(rest);
}

void GameBox2d::playLayoutAnimations() {
    struct Idle {
        const char* file;
        const char* idle;
    };
    constexpr Idle kLayouts[2] = {{"Layout/Orbhollow_pot_1.json", "daiji_1"},
                                  {"Layout/Orbhollow_poton_1.json", "daiji"}};
    for (const Idle& l : kLayouts) {
        ge::LayoutRoot* root = layoutBelow(m_host->potAfter(), l.file);
        if (root == nullptr) root = layoutBelow(m_host->potBefore(), l.file);
        if (root == nullptr) continue;
        // The idle movement is stopped first, so that it does not run along with the hot one.
        root->stopAnimation(l.idle);
        root->playAnimation("Animation0");
    }
}

void GameBox2d::pat_shake(bool on) {
    ge::Element* layer = m_host->potsLayer();
    if (!on) {
        // Lowered before the clean-up, so a flash still fading finds doubleScore false and adds no
        // overlay.
        m_host->setDoubleScore(false);
        setPanels(false);
        pat_shake_deley_close();
        return;
    }
    const ge::Pt2 centre{m_width * 0.5f, m_height * 0.5f};
    if (layer != nullptr) {
        ge::Picture* flash = ge::Picture::fromName("720_1040.png");
        flash->setScale(2);
        flash->setPosition(centre);
        layer->addChild(flash);
        // The overlay follows the flash only while the phase is still on, so that an
        // end within the flash leaves nothing behind.
        PotsHost* host = m_host;
        flash->runAction(ge::sequence(
            {ge::fadeOut(0.4), ge::callWith([host, centre](ge::Element* self) {
                 ge::Element* parent = self->parent();
                 // By the time the fade ends, 0.4 s later, the phase set below is either still on
                 // or has been closed.
                 if (parent == nullptr || !host->doubleScore()) return;
                 ge::Picture* blue = ge::Picture::fromName("720_1040.png");
                 blue->setColour({50, 150, 210});
                 blue->setScale(2);
                 blue->setPosition(centre);
                 // These names are the ones pat_shake_deley_close removes by, so they have to
                 // change together.
                 parent->addChild(blue, 0, "blue_bg");
                 ge::Rig* waves = ge::Rig::create("kbms_2_1_01");
                 waves->setPosition(centre);
                 parent->addChild(waves, 0, "kbms_2_1_01");
                 waves->playIndex(0);
             }),
             ge::removeSelf()}));
    }
    m_host->setDoubleScore(true);
    setPanels(true);
    playSound(35);
    // This sound loops until pat_shake_deley_close stops it by its tag.
    playSound(36, true);
    if (layer != nullptr) {
        for (int i = 0; i < kPotCount; ++i) {
            ge::Rig* bubbles = ge::Rig::create("xiaochu_paopao");
            bubbles->setPosition(potMouth(i).x, m_height * 0.13375f * m_potScale);
            // All of them share one name, which is why the clean-up removes it kPotCount times.
            layer->addChild(bubbles, 3, "xiaochu_paopao");
            bubbles->playIndex(i % 2);
        }
    }
    playLayoutAnimations();
    shakeLayer(m_host->potBefore(), m_before_rest);
    shakeLayer(m_host->potAfter(), m_after_rest);
    // Raised after both calls: set between them, it would keep the second layer's rest position
    // from being stored.
    m_shaking = true;
    m_host->queueBanner(0);
    if (layer != nullptr) {
        ge::Rig* hot = ge::Rig::create("hot");
        hot->setPosition(m_width * 0.5f, m_height * 0.09375f * m_potScale);
        layer->addChild(hot, 4, "kbmsliz");
        hot->playIndex(0);
    }
}

void GameBox2d::pat_shake_deley_close() {
    if (ge::Element* layer = m_host->potsLayer()) {
        layer->removeChildByName("kbmsliz");
        layer->removeChildByName("blue_bg");
        layer->removeChildByName("kbms_2_1_01");
        for (int i = 0; i < kPotCount; ++i) layer->removeChildByName("xiaochu_paopao");
    }
    // Without a shake the stored rest positions mean nothing, so closing a phase that never began
    // must not move the layers.
    if (m_shaking) {
        stopLayer(m_host->potBefore(), m_before_rest);
        stopLayer(m_host->potAfter(), m_after_rest);
        m_shaking = false;
    }
    AudioManager::GetInstance()->stopSoundByTag(36);
}
