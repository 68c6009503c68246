/*
 * Groups touching ANIMAL bubbles of a save level into animals, puts a cage picture over each group
 * of a known size, and frees an animal once one of its cells is reported as taken. init_animal
 * fills m_animals, and the later calls search that list by grid position. Each round of
 * check_animal_drop either frees one animal, which then leaves m_animals, or clears the host's
 * m_animalPop_vt, so its loop ends. Freeing starts timed actions that run on after the animal has
 * left the list, so they hold what they need themselves.
 */
#include "game/modes/rescue_mode.h"

#include <algorithm>
#include <deque>

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "board/bubble.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"
#include "game/score/game_top_ui.h"
#include "game/trace/trace_recorder.h"

namespace {

/// A cage by the size of its animal.
struct CageArt {
    std::size_t cells;
    const char* picture;
    const char* light;
    float scale;
    float dy;  ///< added to D / 2 above the anchor cell (none for the one-cell cage)
    const char* file;
    const char* armature;
    const char* name;
    const char* freed;
};

// The cell count is the key for cageFor, so no two rows may share one. A size without a row gets
// neither a cage nor a flying picture.
constexpr CageArt kCages[] = {
    {1, "bubbleSaveGroupCircle.png", "bubbleSaveGroupCircleLight.png", 1.0f, 0,
     "Ani2018/qingwa/qingwa.ExportJson", "qingwa", "qingwa_kun", "mouseFree.png"},
    {3, "bubbleSaveGroupTriangle.png", "bubbleSaveGroupTriangleLight.png", 1.2f, 0,
     "Ani2018/bianse_long_kun/bianse_long_kun.ExportJson", "bianse_long_kun", "bianse_long_kun",
     "frogFree.png"},
    {7, "bubbleSaveGroupPentagon.png", "bubbleSaveGroupPentagonLight.png", 1.2f, 30,
     "Ani2018/shongshu_kun/shongshu_kun.ExportJson", "shongshu_kun", "shongshu_kun", "owlFree.png"},
};

// Matches the size exactly: 3 finds the second row, while 2 or 8 gives null, which the callers
// have to handle.
const CageArt* cageFor(std::size_t cells) {
    for (const CageArt& c : kCages)
        if (c.cells == cells) return &c;
    return nullptr;
}

constexpr const char* kBurstFile = "Ani2018/TY_SJ_Effect/TY_SJ_Effect.ExportJson";
constexpr int kCageZ = 1;
constexpr int kBurstZ = 5;
constexpr float kBurstScale = 1.5f;
constexpr int kFreedZ = 6;
/// Direction of the cage's shake in the shake table.
constexpr int kShakeDirection = 2;

constexpr int kFreeSound = 29;
constexpr int kFlySound = 65;

void playSound(int tag) {
    AudioManager::GetInstance()->playSoundByTag(tag);
}

ge::Pt2 pixelOf(RescueMode::Cell c) {
    return Algorithm::Enter_pos_Back_pos(
        {static_cast<float>(c.first), static_cast<float>(c.second)});
}

}  // namespace

RescueMode::RescueMode(GameUI& ui) : m_ui(ui) {}

bool RescueMode::active() const {
    return m_ui.m_levelData.mode == MODE_SAVE && m_ui.m_bubble_layer;
}

// ---- set-up -------------------------------------------------------------------------

void RescueMode::init_animal() {
    if (!active()) return;
    BubbleList cells;
    for (auto& [cell, bubble] : m_ui.m_bubble_map)
        if (bubble->m_type == ANIMAL) cells.push_back(bubble);

    // A group grows from the first cell not yet grouped through ring-one neighbours of
    // the same type; every group is an animal, whatever its size.
    std::set<const Bubble*> grouped;
    for (const ge::Shared<Bubble>& first : cells) {
        if (grouped.count(first.get()) != 0) continue;
        auto animal = std::make_shared<Animal>();
        std::deque<ge::Shared<Bubble>> frontier{first};
        grouped.insert(first.get());
        // Breadth-first search. A cell is marked in grouped when it is queued, not when it is
        // taken out, so two neighbours cannot both queue it.
        while (!frontier.empty()) {
            ge::Shared<Bubble> b = frontier.front();
            frontier.pop_front();
            animal->cells.push_back(b);
            for (const ge::Shared<Bubble>& other : cells) {
                if (grouped.count(other.get()) != 0 || other->m_type != b->m_type) continue;
                if (!Algorithm::Check_is_round(b->get_m_pos(), other->get_m_pos())) continue;
                grouped.insert(other.get());
                frontier.push_back(other);
            }
        }
        Cell anchor = GameUI::cellOf(*animal->cells.front());
        // The largest row wins, then the largest column in it: (3, 4), (4, 4) and (4, 3) give (4,
        // 4).
        for (const ge::Shared<Bubble>& b : animal->cells) {
            const Cell c = GameUI::cellOf(*b);
            if (c.second > anchor.second || (c.second == anchor.second && c.first > anchor.first))
                anchor = c;
        }
        animal->anchor = anchor;
        // Taken before the push, so it is the animal's place at that moment. It is not renumbered
        // when free erases others, so use it as a tag, not as a subscript into m_animals.
        animal->index = static_cast<int>(m_animals.size());
        m_animals.push_back(std::move(animal));
    }
    for (const std::shared_ptr<Animal>& animal : m_animals) makeCage(*animal);
}

void RescueMode::makeCage(Animal& animal) {
    const CageArt* art = cageFor(animal.cells.size());
    if (art == nullptr) return;
    const float d = m_ui.m_width / 11.0f;
    ge::Pt2 at = pixelOf(animal.anchor);
    // Half a cell left of the anchor and half a cell up. At a width of 720, d is about 65.5, so
    // the three-cell cage is shifted by about 32.7 each way and the seven-cell cage stands 30
    // higher still.
    if (art->cells > 1) at = {at.x - d / 2, at.y + d / 2 + art->dy};

    ge::Picture* cage = ge::Picture::fromFrame(art->picture);
    cage->setScale(art->scale);
    cage->setPosition(at);
    const ge::Pt2 centre{cage->size().w / 2, cage->size().h / 2};
    ge::RigLibrary::get().load(art->file);
    ge::Rig* creature = ge::Rig::create(art->armature);
    creature->setPosition(centre);
    cage->addChild(creature, 1, art->name);
    creature->playIndex(0);
    ge::Picture* light = ge::Picture::fromFrame(art->light);
    light->setPosition(centre);
    cage->addChild(light, 2);
    m_ui.m_bubble_layer->addChild(cage, kCageZ);
    animal.cage = cage;
}

// ---- freeing ------------------------------------------------------------------------

RescueMode::Animal* RescueMode::animalAt(const Bubble& cell) const {
    // Compares grid positions rather than pointers, so a different bubble object at the same cell
    // finds the animal too. The returned pointer is borrowed from m_animals.
    const Cell at = GameUI::cellOf(cell);
    for (const std::shared_ptr<Animal>& animal : m_animals) {
        for (const ge::Shared<Bubble>& b : animal->cells)
            if (GameUI::cellOf(*b) == at) return animal.get();
    }
    return nullptr;
}

void RescueMode::check_animal_drop() {
    BubbleList& taken = m_ui.m_animalPop_vt;
    while (!taken.empty()) {
        // The first animal in list order that lost a cell.
        std::shared_ptr<Animal> found;
        // Animals form the outer loop, so their order decides who is freed first, not the order in
        // which cells were taken. found is a shared copy because free erases the entry from
        // m_animals while the animal is still in use.
        for (const std::shared_ptr<Animal>& animal : m_animals) {
            for (const ge::Shared<Bubble>& b : taken) {
                if (b && animalAt(*b) == animal.get()) {
                    found = animal;
                    break;
                }
            }
            if (found) break;
        }
        // What is left belongs to no animal (freed already, or never one): it frees
        // nothing.
        if (!found) {
            taken.clear();
            return;
        }
        free(found);
    }
}

void RescueMode::free(const std::shared_ptr<Animal>& animal) {
    playSound(kFreeSound);
    // Walks a copy of the list, so an observer can be added or removed during the callback without
    // breaking the loop.
    for (LevelObserver* o : std::vector(m_ui.m_observers)) o->onAnimalFreed(m_ui, animal->anchor);
    ge::Element* layer = m_ui.m_bubble_layer.get();
    const CageArt* art = cageFor(animal->cells.size());
    const ge::Pt2 at = animal->cage ? animal->cage->position() : pixelOf(animal->anchor);

    if (animal->cage) {
        animal->cage->setTag(animal->index);
        ge::RigLibrary::get().load(kBurstFile);
        // Hung on the layer, not on the cage, because the cage goes after 0.1 s and the burst
        // first shows after 0.3 s.
        ge::Rig* burst = ge::Rig::create("TY_SJ_Effect");
        burst->setScale(kBurstScale);
        burst->setPosition(at);
        burst->setVisible(false);
        layer->addChild(burst, kBurstZ);
        burst->setMovementHandler(
            [](ge::Rig* rig, ge::MovementEvent, const std::string&) { rig->removeFromParent(); });
        burst->runAction(
            ge::sequence({ge::delay(0.3), ge::show(), ge::callWith([](ge::Element* self) {
                              static_cast<ge::Rig*>(self)->playIndex(0, ge::RigLoop::once);
                          })}));
    }
    playSound(kFlySound);

    if (art != nullptr) {
        ge::Picture* freed = ge::Picture::fromFrame(art->freed);
        // The picture's parent is m_ui, so the layer's offset is added. That is enough while the
        // layer is neither turned nor scaled.
        freed->setPosition(at + layer->position());
        freed->setScale(0);
        freed->setTag(animal->index);
        m_ui.addChild(freed, kFreedZ);
        // Without a top bar the target stays the picture's own place, and it shrinks where it
        // stands.
        ge::Pt2 icon = freed->position();
        if (GameTopUI* bar = m_ui.topBar()) icon = m_ui.toLocal(bar->getModelPosition());
        // The action keeps its own reference, since the animal leaves m_animals below, before the
        // 0.1 s have passed.
        ge::Shared<ge::Picture> cage = animal->cage;
        GameUI* ui = &m_ui;
        // The picture jumps to full size at 0.1 s, just as the cage goes. The target is checked at
        // 0.9 s, the flight ends at 1.1 s, and then collect_light takes over the picture.
        freed->runAction(
            ge::sequence({ge::delay(0.1), ge::scaleTo(0, 1.0f), ge::call([cage] {
                              if (cage) cage->removeFromParent();
                          }),
                          ge::delay(0.8), ge::call([ui] { ui->check_target(); }),
                          ge::spawn({ge::moveTo(0.2, icon), ge::scaleTo(0.2, 0.5f)}),
                          ge::callWith([ui](ge::Element* self) { ui->collect_light(self); })}));
    }

    // The cells fall like bubbles, the last first.
    BubbleList& taken = m_ui.m_animalPop_vt;
    for (auto it = animal->cells.rbegin(); it != animal->cells.rend(); ++it) {
        const ge::Shared<Bubble>& b = *it;
        const Cell cell = GameUI::cellOf(*b);
        std::erase_if(taken, [cell](const ge::Shared<Bubble>& t) {
            return !t || GameUI::cellOf(*t) == cell;
        });
        // The marks are raw addresses, so m_freed_cells keeps the bubbles alive. Otherwise a new
        // bubble could be allocated at an old address and pass isFreed. Both are set before
        // queueErase and dropBall are called.
        m_freed.insert(b.get());
        m_freed_cells.push_back(b);
        b->setVisible(true);
        m_ui.queueErase(b);
        m_ui.dropBall(b);
        b->m_life = 0;
    }
    // From here left() is one lower, and animalAt no longer finds this animal if another of its
    // cells is reported later.
    std::erase(m_animals, animal);
}

void RescueMode::Animal_move(const BubbleList& cells) {
    // One landing shakes one cage at most: the search stops at the first cell that belongs to an
    // animal, even when that animal has no cage picture.
    for (const ge::Shared<Bubble>& c : cells) {
        if (!c) continue;
        Animal* animal = animalAt(*c);
        if (animal == nullptr) continue;
        if (animal->cage) animal->cage->runAction(Algorithm::Animal_Hit(kShakeDirection));
        return;
    }
}
