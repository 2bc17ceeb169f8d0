#include "core/PlayMovieController.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/video/VideoPlayer.hpp"

namespace {
constexpr int32_t kLevelSeven = 6;  // zero-based, as the save manager counts
constexpr int32_t kLastLevel = 8;
}  // namespace

void PlayMovieController::Start() {
    if (engine::VideoPlayer* player = videoPlayer.get()) {
        engine::Handle<PlayMovieController> self(this);
        player->loopPointReached.push_back([self](engine::VideoPlayer& p) {
            if (self) self->EndReached(p);
        });
    }
}

void PlayMovieController::awardCompletionStar(int zeroBasedLevel) {
    auto& levels = GameSaveData::current.levelSaveDatas;
    if (zeroBasedLevel < 0 || zeroBasedLevel >= static_cast<int>(levels.size())) return;
    auto& record = levels[static_cast<size_t>(zeroBasedLevel)];
    if (!record || record->collectTotal <= 0) return;
    float ratio =
        std::min(1.0f, static_cast<float>(record->collected) / static_cast<float>(record->collectTotal));
    auto& stars = record->starts;
    if (ratio >= 1 && stars.size() <= 3 && std::find(stars.begin(), stars.end(), 4) == stars.end())
        stars.push_back(4);
}

void PlayMovieController::EndReached(engine::VideoPlayer& /*source*/) {
    // A skip lands on the end as well; whatever way the end comes, its effects happen once.
    if (ended_) return;
    ended_ = true;
    engine::Object* managerObject = engine::Object::Find("GameDataManager");
    GameDataManager* manager = managerObject ? managerObject->GetComponent<GameDataManager>() : nullptr;
    const int32_t level = manager ? manager->levelNumber : -1;
    if (level == kLevelSeven || level == kLastLevel) {
        // The level's own exit, on the same object, folds the last part in and saves the record;
        // the completion star follows on a complete record.
        managerObject->SendMessage("SaveLevelData");
        awardCompletionStar(level);
        if (level == kLastLevel) Const::updateGameProgress(1);
        manager->MenuSave(false, true);
    }
    Const::fadeOutMusic();
    if (level == kLastLevel) {
        Const::loadNextScene(Const::getAboutSceneName(), true);
        return;
    }
    Const::loadNextScene(nextSceneName, false);
}
