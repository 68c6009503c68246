// GameUI: the row clears of lightning and magic, their effects and the dimming overlays.
//
// A row clear runs on a node of its own (tagged with the row) so that several clears of
// one turn overlap: each holds the dim for 1.2 s after its row went, and the overlay
// stays until the last of them lets go (m_black_count counts them).

#include "audio/audio_manager.h"
#include "board/algorithm.h"
#include "engine/graph/picture.h"
#include "engine/motion/action.h"
#include "engine/rig/rig.h"
#include "engine/rig/rig_library.h"
#include "game/game_ui.h"

namespace {

/// The dim is held this long after the row was cleared.
constexpr double kRowDimSeconds = 1.2;
/// The white flash of a row clear.
constexpr double kFlashSeconds = 0.1;
constexpr int kFlashDepth = 10;
constexpr float kFlashScale = 2.0f;

/// The three row effects: file, armature, movement index, depth in the bubble layer.
struct RowEffect {
    const char* file;
    const char* armature;
    int index;
    int depth;
};
constexpr RowEffect kLightning{"Ani2018/SDQ_SJ_Effect/SDQ_SJ_Effect.ExportJson", "SDQ_SJ_Effect", 0, 3};
constexpr RowEffect kMagic{"Ani2018/MFQ_Effect/MFQ_Effect.ExportJson", "MFQ_Effect", 1, 2};
constexpr RowEffect kLightningDie{"Ani2018/TY_SJ_Effect/TY_SJ_Effect.ExportJson", "TY_SJ_Effect", 0, 3};

}  // namespace

// ---- row clears ---------------------------------------------------------------------

void GameUI::Deley_Light_or_magic(int row, bool magic) {
    m_effect_busy = true;
    ge::Element* node = ge::Element::create();
    addChild(node, 0, row);
    node->runAction(ge::sequence({
        ge::call([this] { ++m_black_count; }),
        ge::call([this] {
            ge::Picture* flash = ge::Picture::fromName("720_1040.png");
            flash->setScale(kFlashScale);
            flash->setPosition(m_width * 0.5f, m_height * 0.5f);
            addChild(flash, kFlashDepth);
            flash->runAction(ge::sequence({ge::delay(kFlashSeconds), ge::removeSelf()}));
        }),
        ge::call([this, row, magic] {
            trace("clearOneFloor");
            clearOneFloor(row, magic);
        }),
        ge::delay(kRowDimSeconds),
        ge::call([this] { --m_black_count; }),
        // The timer node has done its work; it would otherwise stay on the layer for good.
        ge::removeSelf(),
    }));
}

void GameUI::updateAllBlack() {
    if (m_black_0) {
        if (m_black_count >= 1) {
            m_black_0->setVisible(true);
        } else {
            m_black_0->setVisible(false);
            m_effect_busy = false;
        }
    }
    if (m_black_1) m_black_1->setVisible(m_cutscene_count > 0);
}

// ---- row effects --------------------------------------------------------------------

namespace {

void playRowEffect(GameUI& ui, const RowEffect& effect, int row) {
    if (!ui.m_bubble_layer) return;
    ge::RigLibrary::get().load(effect.file);
    ge::Rig* rig = ge::Rig::create(effect.armature);
    const float d = Algorithm::cellSize();
    const float x = ui.m_levelData.mode == MODE_WHEEL ? 0.0f : ui.m_width / 2;
    rig->setPosition(x, rig->size().h / 2 - (d - 7) * static_cast<float>(row + 1));
    rig->setMovementHandler([](ge::Rig* r, ge::MovementEvent, const std::string&) {
        ge::Shared<ge::Rig> keep(r);
        r->removeFromParent();
    });
    ui.m_bubble_layer->addChild(rig, effect.depth);
    rig->playIndex(effect.index);
}

}  // namespace

void GameUI::Lighting_effect(int row) {
    playRowEffect(*this, kLightning, row);
}

void GameUI::Magic_effect(int row) {
    playRowEffect(*this, kMagic, row);
}

void GameUI::LightingDie_effect() {
    playRowEffect(*this, kLightningDie, 0);
    AudioManager::GetInstance()->playSoundByTag(29);
    AudioManager::GetInstance()->playSoundByTag(32);
}
