/*
 * Shows the levels as a grid and starts the chosen one. Start builds the base grid and dresses
 * each item from the save, recording its lock object in levellock. Update runs the base first,
 * passes the current index on, and starts a level when a permitted confirm press meets an item
 * whose lock is not active. The lock objects thus double as the record of which levels may start.
 */
#include "menus/MenuSubLevelSelect.hpp"

#include <exception>
#include <string>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/core/Log.hpp"
#include "menus/LevelSelectCommon.hpp"

using engine::Object;

void MenuSubLevelSelect::Start() {
    MenuSubController::Start();
    levellock.clear();
    for (size_t i = 0; i < nodes.size(); ++i) {
        Object* entry = nodes[i].get();
        if (!entry) continue;
        try {
            setUpItem(*entry, static_cast<int32_t>(i));
        } catch (const std::exception& e) {
            engine::log::error(std::string("level item exception: ") + e.what());
        }
    }
}

void MenuSubLevelSelect::setUpItem(Object& entry, int32_t level) {
    // Holds the stars of the item being set up only; the next item replaces them.
    stars.clear();
    for (int k = 1;; ++k) {
        engine::Transform* s = entry.transform().find("Star" + std::to_string(k));
        if (!s) break;
        stars.emplace_back(&s->gameObject());
    }
    engine::Transform* lock = entry.transform().find("Lock");
    // Stored before the save is read, so an item whose setup throws further down still has its
    // slot and later items keep their index.
    levellock.emplace_back(lock ? &lock->gameObject() : nullptr);
    engine::Transform* text = entry.transform().find("Text");
    label = text ? &text->gameObject() : nullptr;

    const GameSaveData& save = GameSaveData::current;
    LevelEntryState state = level_select::shownState(LevelSelectForm::Grid, level, save);
    level_select::Entry dressed;
    dressed.lock = lock ? &lock->gameObject() : nullptr;
    for (const auto& h : stars)
        if (Object* s = h.get()) dressed.stars.push_back(s);
    if (Object* l = label.get()) l->SetActive(state != LevelEntryState::Locked);
    level_select::dressEntry(dressed, state, level + 1, wonStars(save, level), whiteStar, yellowStar);
}

// An index without an entry counts as locked, while an item that has no lock object counts as
// open.
bool MenuSubLevelSelect::isLocked(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(levellock.size())) return true;
    Object* lock = levellock[static_cast<size_t>(index)].get();
    return lock && lock->activeSelf();
}

void MenuSubLevelSelect::Update() {
    MenuSubController::Update();
    level_select::chooseLevel(currentIndex);
    // The camera is tinted on a change only. oldIndex starts at 0, so standing on the first item
    // at the start causes no tint.
    if (currentIndex != oldIndex) {
        oldIndex = currentIndex;
        level_select::tintCamera(currentIndex);
    }
    if (isInFocus && isCanInput && keyCode == InputType::button1Down && !isLocked(currentIndex))
        level_select::startLevel(currentIndex);
}
