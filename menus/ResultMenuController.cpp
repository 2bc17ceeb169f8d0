/*
 * Freezes the game behind the panel and moves through its phases on one shared save record. Awake
 * sets the time scale to 0, so the count, the stars and the music fade run on real time. Until
 * StartProgress has worked out the target share from the level's record and raised isStart, Update
 * does nothing. Update then counts up, writes the save once, shrinks the marker and listens for
 * the confirm button. Confirming restores the time scale and the touch scheme before the next
 * scene is loaded.
 */
#include "menus/ResultMenuController.hpp"

#include <algorithm>
#include <cmath>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Assets.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "menus/LanguageManager.hpp"

using engine::Object;

namespace {

constexpr float kFullBarSeconds = 5;  // real time
constexpr float kStarInterval = 1;    // seconds between stars, real time
constexpr float kMusicFade = 1;
constexpr int32_t kCompletionStar = 4;
constexpr int32_t kLastLevel = 8;  // zero-based: the ninth level
// The bar stops this short of its target, so rounding never keeps it counting.
constexpr float kTargetSlack = 0.01f;

/// The running level's record, made when the level exit left none.
std::shared_ptr<LevelSaveData> levelRecord(int32_t level) {
    auto& records = GameSaveData::current.levelSaveDatas;
    if (level < 0) return nullptr;
    // Growing the list leaves null entries in the gap, and only the requested one is filled below.
    // With 1 record and level 3 the size becomes 4 while indexes 1 and 2 stay null, so code
    // reading the list must check each pointer.
    if (records.size() <= static_cast<size_t>(level)) records.resize(static_cast<size_t>(level) + 1);
    auto& r = records[static_cast<size_t>(level)];
    if (!r) r = std::make_shared<LevelSaveData>();
    return r;
}

void save() {
    if (GameDataManager* manager = GameDataManager::scene())
        manager->MenuSave(false, true);
    else
        engine::log::warning("result screen: no GameDataManager, progress not written");
}

}  // namespace

void ResultMenuController::Awake() {
    LanguageManager& lang = LanguageManager::inst();
    for (engine::ui::Text* text : gameObject().GetComponentsInChildren<engine::ui::Text>(true)) {
        // The label's own text is the lookup key and is overwritten by the result, so this pass
        // belongs in Awake, while the labels still hold their keys.
        text->text = lang.GetValue(text->text);
        if (lang.currentFont) text->font = lang.currentFont;
    }

    engine::Transform* ok = transform().find("OK");
    Object* okObject = ok ? &ok->gameObject() : Object::Find("OK");
    if (auto* image = okObject ? okObject->GetComponentInChildren<engine::ui::Image>(true) : nullptr) {
        std::string error;
        if (auto sprite =
                engine::assets().resource<engine::Sprite>(Const::getPlatformString("ui_b1"), &error))
            image->sprite = sprite;
        else
            engine::log::warning("result screen OK button: " + error);
    }

    // The last hint of the level would otherwise stay under the panel.
    if (engine::Transform* parent = transform().parent())
        if (engine::Transform* subtitle = parent->find("Subtitle")) subtitle->gameObject().SetActive(false);

    engine::tween::sequence().setUpdate(true).appendCallback([] { Const::GoBlur(1); });
    Const::gameState = gsPause;
    if (Object* bgm = Object::Find("BGM"))
        if (auto* source = bgm->GetComponent<engine::AudioSource>())
            engine::tween::volume(*source, 0.0f, kMusicFade).setUpdate(true);
    // Scaled time stands still from here on: tweens of this screen need setUpdate(true) and
    // counters need unscaledDeltaTime, or they would hang.
    Const::setTimeScale(0);

    const int32_t level = GameSaveData::current.currentLevelNumber;
    for (int k = 0; k < 4 && k < static_cast<int>(puzzles.size()); ++k) {
        // The first level has no pictures of its own: its slots keep what the scene gave them.
        const int index = 4 * (level - 1) + k;
        // Level 2 with k = 1 gives picture 5, while level 0 gives -4 to -1, which the range test
        // rejects.
        engine::ui::Image* image = puzzles[static_cast<size_t>(k)].get();
        if (image && index >= 0 && index < static_cast<int>(allPuzzles.size()))
            image->sprite = allPuzzles[static_cast<size_t>(index)];
    }
    auto& records = GameSaveData::current.levelSaveDatas;
    if (level >= 0 && static_cast<size_t>(level) < records.size() && records[static_cast<size_t>(level)])
        for (int32_t p : records[static_cast<size_t>(level)]->puzzles)
            if (p >= 1 && p <= static_cast<int32_t>(puzzles.size()))
                if (engine::ui::Image* image = puzzles[static_cast<size_t>(p - 1)].get())
                    image->gameObject().SetActive(true);

    MenuInput::inst().pushTouchScheme(TouchScheme::Simple);
    schemePushed_ = true;
}

void ResultMenuController::StartProgress() {
    std::shared_ptr<LevelSaveData> r = levelRecord(GameSaveData::current.currentLevelNumber);
    if (!r) return;
    currentPercent = 0;
    // 12 found of 10 is capped at 1. A level with nothing to collect gives 0, which avoids the
    // division and earns no completion star.
    percentValue =
        r->collectTotal > 0
            ? std::min(static_cast<float>(r->collected) / static_cast<float>(r->collectTotal), 1.0f)
            : 0.0f;
    // The star is added to the save record itself, so the later save() writes it. The search keeps
    // a replay from adding a second one.
    if (percentValue >= 1 && r->starts.size() <= 3 &&
        std::find(r->starts.begin(), r->starts.end(), kCompletionStar) == r->starts.end())
        r->starts.push_back(kCompletionStar);

    engine::Handle<Object> self(&gameObject());
    // The star callbacks capture a raw this; the link ends the sequence once the panel object is
    // gone, so they don't run on a destroyed controller.
    engine::Sequence seq =
        engine::tween::sequence().setUpdate(true).setLink([self] { return static_cast<bool>(self); });
    for (size_t i = 0; i < r->starts.size(); ++i) {
        seq.appendInterval(kStarInterval);
        seq.appendCallback([this, i] {
            if (i >= stars.size() || !stars[i]) return;
            Object* slot = stars[i].get();
            if (engine::Transform* t = slot->transform().find("star"))
                if (auto* image = t->gameObject().GetComponent<engine::ui::Image>())
                    image->sprite = i == 3 ? yellowStar : whiteStar;
            slot->SetActive(true);
        });
    }
    if (auto* sound = GetComponent<engine::AudioSource>()) sound->Play();
    isStart = true;
}

void ResultMenuController::countFrame() {
    // A frame of 0.1 s adds 0.02. With a target of 0.4, counting ends on the first frame at or
    // above 0.39; stopping at 0.391 still shows ceil(39.1) = 40%.
    currentPercent = std::min(currentPercent + engine::Time::unscaledDeltaTime / kFullBarSeconds, 1.0f);
    if (engine::ui::Text* text = percent.get())
        // The tolerance keeps float noise (0.3f * 100 = 30.000001) from showing one percent too many.
        text->text = std::to_string(static_cast<int>(std::ceil(currentPercent * 100 - 1e-4f))) + "%";
    Object* bar = progressBar.get();
    if (!bar) return;
    if (auto* image = bar->GetComponent<engine::ui::Image>()) image->fillAmount = currentPercent;
    if (Object* line = progressLine.get()) {
        auto* rect = bar->GetComponent<engine::ui::RectTransform>();
        const float width = rect ? rect->rect().width : 0;
        // A bar 200 wide at scale 1 and half full puts the marker at x = 100.
        line->transform().setLocalPosition(
            engine::Vec3{width * currentPercent * bar->transform().localScale().x, 1, 0});
    }
}

void ResultMenuController::Update() {
    if (!isStart) return;
    // A target of 0 skips the count altogether. The return also keeps the confirm button unread
    // while the bar is still moving.
    if (currentPercent < percentValue - kTargetSlack) {
        countFrame();
        return;
    }
    Object* line = progressLine.get();
    const float lineY = line ? line->transform().localScale().y : 0;
    // Later frames pass here too, so saved_ limits the sound stop and the write to one time.
    if (!saved_ && (!line || lineY > 0)) {
        saved_ = true;
        if (auto* sound = GetComponent<engine::AudioSource>()) sound->Stop();
        save();
    }
    if (line && lineY > 0) {
        line->transform().setLocalScale(engine::Vec3{1, lineY - engine::Time::fixedDeltaTime, 0});
    } else if (line && line->activeSelf()) {
        line->SetActive(false);
    }
    if (MenuInput::inst().GetInput(0) == InputType::button1Down) confirm();
}

void ResultMenuController::confirm() {
    // The time scale is global and was set to 0 in Awake, so it has to be restored before leaving.
    Const::setTimeScale(1);
    if (nextSceneName == "level9") unlockLastLevel();
    if (schemePushed_) {
        MenuInput::inst().popTouchScheme(TouchScheme::Simple);
        schemePushed_ = false;
    }
    const std::string next = nextSceneName;
    gameObject().SetActive(false);
    Const::loadNextScene(next, true);
}

void ResultMenuController::unlockLastLevel() {
    auto& records = GameSaveData::current.levelSaveDatas;
    while (records.size() <= static_cast<size_t>(kLastLevel))
        records.push_back(std::make_shared<LevelSaveData>());
    GameSaveData::current.level9unlocked = true;
    // Only what is missing is created: a level-9 record that already holds stars or pieces
    // (a second play of level 8) keeps them.
    std::shared_ptr<LevelSaveData>& last = records[static_cast<size_t>(kLastLevel)];
    // The list may already be long enough and still hold a null here, left by the resize in
    // levelRecord.
    if (!last) last = std::make_shared<LevelSaveData>();
    if (last->starts.empty()) last->starts = {1};
    if (last->puzzles.empty()) last->puzzles = {1, 2, 3, 4};
    save();
}
