// PlatformManager: lifetime, the host, the record of calls, the banner, and the windows
// the bridge puts on the running scene.

#include "platform/platform_manager.h"

#include <atomic>
#include <utility>

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/graph/element.h"
#include "engine/graph/emitter.h"
#include "engine/graph/stage.h"
#include "ui/dialogs/exit_game_ui.h"
#include "ui/dialogs/pay_message_ui.h"
#include "ui/dialogs/prop_info_ui.h"

namespace {
PlatformManager* g_instance = nullptr;
PlatformHost* g_host = nullptr;
// The banner flag as the host's threads may read it (JCCanShowBanner answers at once).
std::atomic<bool> g_bannerWanted{false};

constexpr const char* kGoldParticle = "Particle/GoldParticle.plist";
// Over every window of the scene (the exit dialog is 101010, the reward note 101011).
constexpr int kGoldParticleZ = 101020;

// The record keeps the most recent calls; a long session drops the oldest half at a time.
constexpr std::size_t kMaxCalls = 4096;
}  // namespace

PlatformManager* PlatformManager::GetInstance() {
    if (g_instance == nullptr) g_instance = new PlatformManager();
    return g_instance;
}

PlatformManager* PlatformManager::existingInstance() { return g_instance; }

void PlatformManager::deleteInstance() {
    delete g_instance;
    g_instance = nullptr;
}

PlatformManager::PlatformManager() { g_bannerWanted = false; }

PlatformManager::~PlatformManager() { g_bannerWanted = false; }

void PlatformManager::setHost(PlatformHost* host) { g_host = host; }

PlatformHost* PlatformManager::host() { return g_host; }

void PlatformManager::record(std::string line) {
    if (m_calls.size() >= kMaxCalls) {
        m_calls.erase(m_calls.begin(), m_calls.begin() + static_cast<std::ptrdiff_t>(kMaxCalls / 2));
    }
    m_calls.push_back(std::move(line));
}

bool PlatformManager::callHost(HostMethod method, const HostArgs& args) {
    return g_host == nullptr || g_host->call(method, args);
}

// ---- banner -----------------------------------------------------------------------------

bool PlatformManager::bannerWantedNow() { return g_bannerWanted; }

void PlatformManager::setIsBanner(bool wanted) {
    m_bannerWanted = wanted;
    g_bannerWanted = wanted;
}

void PlatformManager::showBanner() {
    record("showBanner()");
    setIsBanner(true);
    callHost(HostMethod::ShowBanner);
}

void PlatformManager::closeBanner() {
    record("closeBanner()");
    setIsBanner(false);
    callHost(HostMethod::HideBanner);
}

void PlatformManager::updateBanner() {
    record("updateBanner()");
    callHost(m_bannerWanted ? HostMethod::ShowBanner : HostMethod::HideBanner);
}

// ---- windows on the running scene -------------------------------------------------------

void PlatformManager::ShowMsgUI(int kind, bool finish, float delay) {
    record(ge::format("ShowMsgUI(%d, %d, %g)", kind, finish ? 1 : 0, static_cast<double>(delay)));
    // A window that left the scene (a scene switch took it down) is forgotten.
    ge::Element* window = m_msgWindow.get();
    if (window != nullptr && !window->isRunning()) m_msgWindow = ge::Weak<ge::Element>();
    if (m_msgWindow.get() == nullptr) m_msgWindow = ge::Weak<ge::Element>(PayMessageUI::open());
    if (!finish) return;
    if (auto* message = dynamic_cast<PayMessageUI*>(m_msgWindow.get())) message->updateInfo(kind, true, delay);
    m_msgWindow = ge::Weak<ge::Element>();
}

void PlatformManager::showPropInfoUI(const std::vector<Prop_Info>& props) {
    std::string line = "showPropInfoUI(";
    for (std::size_t i = 0; i < props.size(); ++i) {
        if (i > 0) line += ", ";
        line += ge::format("%dx%d", props[i].type, props[i].count);
    }
    record(line + ")");
    PropInfoUI::show(props);
}

// Coins fly up from the middle of the visible screen and fall away; the emitter removes
// itself when its burst is over.
void PlatformManager::showGoldParticle() {
    record("showGoldParticle()");
    ge::Stage* stage = ge::App::get().runningStage();
    if (stage == nullptr) return;
    ge::Emitter* coins = ge::Emitter::create(kGoldParticle);
    const ge::Pt2 origin = ge::App::get().visibleOrigin();
    const ge::Extent size = ge::App::get().visibleSize();
    coins->setPosition(origin.x + size.w / 2, origin.y + size.h * 0.45f);
    stage->addChild(coins, kGoldParticleZ);
}

void PlatformManager::ExitGame() {
    record("ExitGame()");
    ExitGameUI::showOnRunningStage();
}
