/*
 * Debug buttons that edit the save's awarded list and one level's stars directly, then write the
 * save. List edits go through awarded() and each edit ends in save(), which only logs a warning
 * when the scene has no GameDataManager. unlockOne() alone also calls Const::unlockAchievement;
 * the other edits touch nothing but the save data.
 */
#include "services/AchiecementTest.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "core/LevelSaveData.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/DebugGui.hpp"

namespace {

constexpr float kButtonX = 20, kButtonWidth = 150, kButtonHeight = 60;  ///< frame pixels

void save() {
    if (GameDataManager* manager = GameDataManager::scene())
        manager->MenuSave(false, false);
    else
        engine::log::warning("AchiecementTest: no GameDataManager to save with");
}

// The list is optional in the save, so it is created empty on first use. The reference points into
// GameSaveData::current, which is why callers need not store it back.
std::vector<int32_t>& awarded() {
    auto& list = GameSaveData::current.awardedTrophies;
    if (!list) list = std::vector<int32_t>{};
    return *list;
}

}  // namespace

void AchiecementTest::Awake() { setEnabled(false); }

void AchiecementTest::Update() {
    using engine::ui::DebugGui;
    auto at = [](float y) { return engine::Rect{kButtonX, y, kButtonWidth, kButtonHeight}; };
    if (DebugGui::button(at(20), "本地移除某个成就")) removeOne();
    if (DebugGui::button(at(100), "本地解锁某个成就")) addOne();
    if (DebugGui::button(at(180), "清除所有成就")) clearAll();
    if (DebugGui::button(at(260), "解锁某个成就")) unlockOne();
    DebugGui::button(at(340), "解锁所有成就");
    if (DebugGui::button(at(420), "清除某关收集到的星星")) clearStars();
}

void AchiecementTest::removeOne() {
    auto& list = awarded();
    // Only the first match goes, so an index that was added twice stays awarded once.
    if (auto it = std::find(list.begin(), list.end(), i_1); it != list.end()) list.erase(it);
    save();
}

void AchiecementTest::addOne() {
    awarded().push_back(i_3);
    save();
}

void AchiecementTest::clearAll() {
    awarded().clear();
    save();
}

void AchiecementTest::unlockOne() {
    Const::unlockAchievement(i_2);
    awarded().push_back(i_2);
    save();
}

bool AchiecementTest::clearStars() {
    auto& levels = GameSaveData::current.levelSaveDatas;
    // The bounds must be checked before the slot is read; an empty slot counts as no record too.
    if (i_4 < 0 || static_cast<size_t>(i_4) >= levels.size() || !levels[static_cast<size_t>(i_4)]) {
        engine::log::warning("AchiecementTest: no record for level " + std::to_string(i_4));
        return false;
    }
    levels[static_cast<size_t>(i_4)]->starts.clear();
    save();
    return true;
}

void testTrophiesController::Start() {
    if (GameDataManager* manager = GameDataManager::scene()) manager->MenuSave(false, true);
}
