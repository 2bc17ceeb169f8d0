/*
 * Gathers the level pages at start, dresses each from the save record, then follows the browsed
 * page. buildPages calls setUpPage page by page, filling nodes and levellock in step so that one
 * index serves both. Update passes currentIndex to the save manager and the camera, and a confirm
 * on an open page goes through tryStartLevel to level_select::startLevel.
 */
#include "menus/MenuLevelController.hpp"

#include <exception>
#include <string>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Log.hpp"
#include "engine/ui/Text.hpp"
#include "input/MenuInput.hpp"
#include "menus/LanguageManager.hpp"
#include "menus/LevelSelectCommon.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;

namespace {
constexpr float kTitleFlash = 0.2f;  // seconds: the title lights up when a level starts
// The unlock line takes the place of the title, which a locked page does not show.
constexpr float kHintY = 0;
constexpr int kHintSize = 30;
}  // namespace

void MenuLevelController::Start() {
    MenuPageBase::Start();
    buildPages();
}

void MenuLevelController::buildPages() {
    nodes.clear();
    levellock.clear();
    float width = menu_tweens::screenWidth();
    // The numbering must have no gaps: the first page that is missing or inactive ends the search.
    for (int32_t i = 1;; ++i) {
        engine::Transform* t = transform().find("level" + std::to_string(i));
        if (!t || !t->gameObject().activeSelf()) break;
        Object& page = t->gameObject();
        nodes.emplace_back(&page);
        engine::Vec3 p = t->position();
        t->setPosition({width, p.y, p.z});
        t->setLocalScale({0, 0, 0});
        // A star without an image makes dressEntry throw; the error is logged and the remaining
        // pages are still built.
        try {
            setUpPage(page, i - 1);
        } catch (const std::exception& e) {
            engine::log::error(std::string("level page exception: ") + e.what());
        }
    }
}

void MenuLevelController::setUpPage(Object& page, int32_t level) {
    stars.clear();
    for (int k = 1;; ++k) {
        engine::Transform* s = page.transform().find("star_empty" + std::to_string(k));
        if (!s) break;
        stars.emplace_back(&s->gameObject());
    }
    engine::Transform* lock = page.transform().find("Lock");
    // A page without a lock gets a null entry, which keeps later indices lined up with nodes. This
    // comes before dressEntry, so a throw there cannot shift them.
    levellock.emplace_back(lock ? &lock->gameObject() : nullptr);

    const GameSaveData& save = GameSaveData::current;
    LevelEntryState state = level_select::shownState(LevelSelectForm::Pages, level, save);
    level_select::Entry entry;
    entry.lock = lock ? &lock->gameObject() : nullptr;
    for (const auto& h : stars)
        if (Object* s = h.get()) entry.stars.push_back(s);
    if (state == LevelEntryState::Locked)
        if (auto* title = page.GetComponent<engine::ui::Text>())
            title->text = level_select::levelInBuild(level)
                              ? std::string()
                              : LanguageManager::inst().GetValue(level_select::kComingSoon);
    level_select::dressEntry(entry, state, level + 1, wonStars(save, level), whiteStar, yellowStar);
    // Level 0 has no level before it, and a level not in the build cannot be opened by playing, so
    // neither gets the line.
    showUnlockHint(page, level,
                   state == LevelEntryState::Locked && level > 0 && level_select::levelInBuild(level));
}

// A lock alone leaves a new player guessing; the line names the level whose end opens this one.
void MenuLevelController::showUnlockHint(Object& page, int32_t level, bool shown) {
    auto* text = unlockHintLine(page, kHintY, kHintSize, shown);
    if (!text) return;
    text->text.clear();
    if (!shown) return;
    std::string line = LanguageManager::inst().GetValue(kUnlockHint);
    // The zero-based level equals the one-based number of the level before: page level4 has level
    // 3, and the line names 3. A translation without {0} is shown unchanged.
    if (size_t at = line.find("{0}"); at != std::string::npos) line.replace(at, 3, std::to_string(level));
    text->text = line;
}

// Reads the lock's active state, which dressEntry set. An index with no page counts as locked, a
// page with no lock as open.
bool MenuLevelController::isLocked(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(levellock.size())) return true;
    Object* lock = levellock[static_cast<size_t>(index)].get();
    return lock && lock->activeSelf();
}

void MenuLevelController::Update() {
    MenuPageBase::Update();
    if (!dontUpdateLevel) level_select::chooseLevel(currentIndex);
    // A tint call starts a camera tween, so it is made on a change or on request, not every frame.
    if (currentIndex != oldIndex || needUpdateColor) {
        oldIndex = currentIndex;
        needUpdateColor = false;
        level_select::tintCamera(currentIndex);
    }
    if (isInFocus && MenuInput::inst().GetInput(0) == InputType::button1Down && !isLocked(currentIndex))
        tryStartLevel();
}

void MenuLevelController::tryStartLevel() {
    if (!isInFocus) return;
    if (Object* p = page(currentIndex))
        if (auto* title = p->GetComponent<engine::ui::Text>()) {
            title->color = engine::Color(1, 1, 1, 0);
            menu_tweens::fade(*title, 1, kTitleFlash);
        }
    isInFocus = false;
    if (isLocked(currentIndex)) return;
    level_select::startLevel(currentIndex);
    setMenuFocus(false);
}
