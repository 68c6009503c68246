// PlatformManager: interstitials, the offer counters and limits, remote configuration.

#include "engine/core/log.h"
#include "platform/platform_manager.h"
#include "progress/data_manager.h"

void PlatformManager::showInterstitial(int) {
    record("showInterstitial()");
    const int level = DataManager::getInstance()->m_currLevel;
    if (level < m_iadLevelLimit || m_iadNum < m_iadLimit) return;
    m_iadNum = 0;
    callHost(HostMethod::ShowInterstitial);
}

void PlatformManager::setDoubleGoldVideoNum(int n) {
    m_doubleGoldVideoNum = n;
    record(ge::format("setDoubleGoldVideoNum(%d)", n));
}

void PlatformManager::setIsPropGift(bool wanted) {
    m_propGift = wanted;
    record(ge::format("setIsPropGift(%d)", wanted ? 1 : 0));
}

bool PlatformManager::canShowLaud() const {
    DataManager* data = DataManager::getInstance();
    return !data->isLaud() && m_laudNum >= m_laudLimit && data->getLevelLock() >= m_laudLevelLimit;
}

// Like every other offer, a booster video is offered only while a video is loaded; the
// daily offer must be open besides.
bool PlatformManager::canInGameItemVideo() const {
    return m_videoReady && DataManager::getInstance()->canCountDownInGameItem();
}

bool PlatformManager::canPreGameItemVideo() const {
    return m_videoReady && DataManager::getInstance()->canCountDownPreGameItem();
}

// Only -1 is documented as "keep"; every negative value keeps, since no limit below 0
// means anything.
void PlatformManager::RemoteConfig(int a, int b, int c, int d) {
    record(ge::format("RemoteConfig(%d, %d, %d, %d)", a, b, c, d));
    if (a >= 0) m_iadLevelLimit = a;
    if (b >= 0) m_iadLimit = b;
    if (c >= 0) m_reviveVideoLimit = c;
    if (d >= 0) m_videoLimit = d;
}
