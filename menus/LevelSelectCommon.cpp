/*
 * Shared steps for level select screens: tinting the camera, recording the chosen level, deciding
 * which state an entry shows, dressing its lock and stars, and starting the level. Level numbers
 * are zero-based indexes into the tables of scenes and colours.
 */
#include "menus/LevelSelectCommon.hpp"

#include <stdexcept>
#include <string>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Scene.hpp"
#include "engine/render/Camera.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "menus/LevelScenes.hpp"

namespace level_select {

// A level without a colour in the table leaves the background as it is.
void tintCamera(int32_t level) {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || level < 0 || level >= static_cast<int32_t>(Const::LevelColor.size())) return;
    engine::tween::replacing(camera, engine::tween::background(
                                         *camera, Const::LevelColor[static_cast<size_t>(level)], kColourFade))
        .setUpdate(true);
}

void chooseLevel(int32_t level) {
    engine::Object* manager = engine::Object::Find("GameDataManager");
    if (!manager) return;
    if (auto* data = manager->GetComponent<GameDataManager>()) data->levelNumber = level;
}

// levelSceneName returns an empty string outside its table of nine, so -1 and 9 are both refused
// before the scene lookup.
bool levelInBuild(int32_t level) {
    std::string scene = levelSceneName(level);
    return !scene.empty() && engine::SceneManager::exists(scene);
}

// A level whose scene is absent shows as locked whatever the save data says.
LevelEntryState shownState(LevelSelectForm form, int32_t level, const GameSaveData& save) {
    return levelInBuild(level) ? levelEntryState(form, level, save, Const::unlockLevel)
                               : LevelEntryState::Locked;
}

void startLevel(int32_t level) {
    std::string scene = levelSceneName(level);
    if (scene.empty()) return;
    // Fresh temporary data is put in place before the scene is requested, so the level does not
    // start with an earlier attempt's data.
    GameSaveData::current.levelTempData = std::make_shared<LevelSaveData>();
    Const::loadNextScene(scene, true);
}

// The lock may be null, but the star pointers are used unchecked and must be valid.
void dressEntry(const Entry& entry, LevelEntryState state, int32_t levelNumber, size_t wonCount,
                const std::shared_ptr<engine::Sprite>& whiteStar,
                const std::shared_ptr<engine::Sprite>& yellowStar) {
    if (entry.lock) entry.lock->SetActive(state == LevelEntryState::Locked);
    if (state == LevelEntryState::Locked) {
        for (engine::Object* star : entry.stars) star->SetActive(false);
        return;
    }
    // States other than Locked and Played leave the stars untouched.
    if (state != LevelEntryState::Played) return;
    for (size_t f = 0; f < entry.stars.size(); ++f) {
        engine::Object* star = entry.stars[f];
        star->SetActive(true);
        StarPicture picture = starPicture(levelNumber, static_cast<int32_t>(f), wonCount);
        // Keep shows the star with the sprite it already has, so such a star needs no Image.
        if (picture == StarPicture::Keep) continue;
        auto* image = star->GetComponent<engine::ui::Image>();
        // Stars earlier in the list have already been changed when this throws.
        if (!image) throw std::runtime_error("star '" + star->name() + "' has no image");
        image->sprite = picture == StarPicture::White ? whiteStar : yellowStar;
    }
}

}  // namespace level_select
