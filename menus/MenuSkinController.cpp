/*
 * Dresses the skin pages from the save, then lets the player browse and pick a skin. Start gathers
 * the pages and the tester fish, and with a save loaded sets each page's lock, unlock line and
 * mark. Each focused frame the base Update runs first, then the fish moves and is tinted towards
 * the colour at currentIndex, and last a confirm press is handled. GameSaveData::current is the
 * shared state: setUpPages reads it, chooseSkin writes the chosen skin into it and asks the
 * GameDataManager to save.
 */
#include "menus/MenuSkinController.hpp"

#include <cmath>
#include <exception>
#include <stdexcept>
#include <string>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/tween/LinkedTweens.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "fish/FishController.hpp"
#include "input/MenuInput.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/MenuTweens.hpp"
#include "services/AchievementToast.hpp"

using engine::Object;

namespace {
constexpr float kTint = 1.0f;  // seconds: the tester eases towards the skin colour
constexpr float kMarkFade = 0.2f;
// The unlock line sits under the skin's name, between the wave line and the page dots (reference pixels).
constexpr float kHintDrop = 125;
constexpr int kHintSize = 26;

Object* childNamed(Object& parent, const char* name) {
    engine::Transform* t = parent.transform().find(name);
    return t ? &t->gameObject() : nullptr;
}

template <class G>
engine::Tween tweenColor(G& graphic, engine::Color target) {
    return engine::tween::tint(graphic, target, kTint).setUpdate(true).setTarget(&graphic);
}
}  // namespace

// Pages are gathered by number until one is missing, so the numbering may have no gap: with
// skin_1, skin_2 and skin_4 only two pages are found. Each is parked one screen width along x at
// zero scale, so none shows until something else places it.
void MenuSkinController::Start() {
    MenuPageBase::Start();
    nodes.clear();
    float width = menu_tweens::screenWidth();
    for (int i = 1;; ++i) {
        engine::Transform* t = transform().find("skin_" + std::to_string(i));
        if (!t) break;
        nodes.emplace_back(&t->gameObject());
        engine::Vec3 p = t->position();
        t->setPosition({width, p.y, p.z});
        t->setLocalScale({0, 0, 0});
    }
    if (Const::isSaveLoaded) setUpPages();
    mainFish = childNamed(gameObject(), "skin_tester");
}

void MenuSkinController::setUpPages() {
    const GameSaveData& save = GameSaveData::current;
    // The try surrounds the whole loop, so the first page without a skin entry ends the setup
    // while the pages before it keep theirs. With five pages and four entries, pages 1 to 4 are
    // dressed and the fifth is logged.
    try {
        for (size_t i = 0; i < nodes.size(); ++i) {
            Object* p = nodes[i].get();
            if (!p) continue;
            if (i >= save.skinUnlock.size())
                throw std::out_of_range("page " + std::to_string(i + 1) + " has no skin (there are " +
                                        std::to_string(save.skinUnlock.size()) + ")");
            bool locked = save.skinUnlock[i] < 1;
            if (Object* lock = childNamed(*p, "Lock")) lock->SetActive(locked);
            showUnlockHint(*p, static_cast<int32_t>(i), locked);
            if (Object* mark = childNamed(*p, "focus"))
                mark->SetActive(static_cast<int32_t>(i) == save.currentSkinId);
        }
    } catch (const std::exception& e) {
        engine::log::error(std::string("skin exception: ") + e.what());
    }
}

// Searches skinForTrophy backwards by trying each trophy in turn; if several open the same skin,
// the lowest trophy index is returned.
int32_t MenuSkinController::trophyForSkin(int32_t skin) {
    const auto count = static_cast<int32_t>(AchievementToast::names().size());
    for (int32_t trophy = 0; trophy < count; ++trophy)
        if (GameDataManager::skinForTrophy(trophy) == skin) return trophy;
    return -1;
}

// A lock alone leaves a player guessing; the line names the achievement that opens the skin.
void MenuSkinController::showUnlockHint(Object& page, int32_t skin, bool locked) {
    auto* text = unlockHintLine(page, -kHintDrop, kHintSize, true);
    if (!text) return;
    const int32_t trophy = trophyForSkin(skin);
    // Cleared before the early return, so an unlocked skin, or one that no trophy opens, ends up
    // with an empty line.
    text->text.clear();
    if (!locked || trophy < 0) return;
    LanguageManager& lang = LanguageManager::inst();
    std::string line = lang.GetValue(kUnlockHint);
    const std::string name = lang.GetValue(AchievementToast::names()[static_cast<size_t>(trophy)]);
    // Only the first placeholder is replaced, and 3 is its length. A translation without it is
    // shown unchanged.
    if (size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, name);
    text->text = line;
}

void MenuSkinController::Update() {
    MenuPageBase::Update();
    // Without the focus the fish is not steered, no new tint starts and a press chooses nothing; a
    // tint already running is not stopped here.
    if (!isInFocus) return;
    if (Object* fish = mainFish.get()) {
        if (auto* controller = fish->GetComponent<FishController>())
            controller->destinationType = dtPatrol;
        else
            idleSwim(*fish);
    }
    tintTester();
    if (MenuInput::inst().GetInput(0) == InputType::button1Down) chooseSkin();
}

void MenuSkinController::idleSwim(Object& fish) {
    // A picture of a fish on the page (no physics fish) drifts and sways on real time instead.
    if (!hasTesterHome_) {
        // The home is taken once, on the first swim. Later frames add their offset to this fixed
        // point and not to the last position, so the fish cannot wander off.
        testerHome_ = fish.transform().position();
        hasTesterHome_ = true;
    }
    float t = engine::Time::unscaledTime;
    float h = menu_tweens::screenHeight() / 1080.0f;
    // The sway scales with screen height: at 1080 pixels it reaches 18 sideways and 9 up or down,
    // at 2160 pixels 36 and 18. The two sines differ in speed, about 7 and 3.7 seconds a cycle, so
    // the path does not simply run back and forth on a line.
    fish.transform().setPosition(
        testerHome_ + engine::Vec3{std::sin(t * 0.9f) * 18.0f * h, std::sin(t * 1.7f) * 9.0f * h, 0});
    fish.transform().setRotation(std::sin(t * 1.7f + 0.6f) * 4.0f);
}

// Works on either kind of tester, a sprite or a UI image. An index outside the colour table leaves
// the present colour alone.
void MenuSkinController::tintTester() {
    Object* fish = mainFish.get();
    if (!fish || currentIndex < 0 || currentIndex >= static_cast<int32_t>(Const::FishColor.size())) return;
    engine::Color target = Const::FishColor[static_cast<size_t>(currentIndex)];
    // The tint restarts towards the browsed skin's colour; while it runs towards the same
    // colour it is left alone, since a tween replaced every frame would never get to move.
    if (tint_.isActive() && tintTarget_ == target) return;
    tint_.kill();
    tintTarget_ = target;
    if (auto* sprite = fish->GetComponent<engine::SpriteRenderer>()) {
        // Other tweens on this target are ended too, so that two of them do not write the same
        // colour.
        engine::tween::killTarget(sprite);
        tint_ = tweenColor(*sprite, target);
    } else if (auto* image = fish->GetComponent<engine::ui::Image>()) {
        engine::tween::killTarget(image);
        tint_ = tweenColor(*image, target);
    }
}

// Ignores an index outside the unlock list and a skin whose unlock value is 0 or less. A valid
// choice moves the mark even when the skin is already in use.
void MenuSkinController::chooseSkin() {
    GameSaveData& save = GameSaveData::current;
    if (currentIndex < 0 || currentIndex >= static_cast<int32_t>(save.skinUnlock.size())) return;
    if (save.skinUnlock[static_cast<size_t>(currentIndex)] <= 0) return;
    // Every page's mark goes off before one goes on, so the page of the previous skin does not
    // keep its own.
    for (const auto& h : nodes)
        if (Object* p = h.get())
            if (Object* mark = childNamed(*p, "focus")) mark->SetActive(false);
    // Compared before the assignment below, which would make the two equal. Confirming the skin in
    // use therefore replays the mark's fade but writes no save.
    const bool changed = save.currentSkinId != currentIndex;
    save.currentSkinId = currentIndex;
    // Nothing else saves until the next level ends: a player who quits now keeps the skin.
    if (changed) {
        if (GameDataManager* manager = GameDataManager::scene())
            manager->MenuSave(false, false);
        else
            engine::log::warning("skin pages: no GameDataManager, the chosen skin is not written");
    }
    Object* p = page(currentIndex);
    Object* mark = p ? childNamed(*p, "focus") : nullptr;
    if (!mark) return;
    mark->SetActive(true);
    if (auto* image = menu_tweens::imageOf(mark)) {
        // Starts from transparent, so the fade to 1 is visible even if the mark was already
        // opaque.
        image->color = engine::Color(1, 1, 1, 0);
        menu_tweens::fade(*image, 1, kMarkFade);
    }
}
