/*
 * Shows or hides four fragment pictures for one gallery item, then waits for confirm to return to
 * the grid.
 */
#include "menus/PuzzleShowController.hpp"

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "engine/ui/Image.hpp"
#include "input/MenuInput.hpp"
#include "menus/MenuSubController.hpp"
#include "menus/MenuTweens.hpp"

using engine::Object;

void PuzzleShowController::LoadPuzzle(int32_t index) {
    // Without a loaded save nothing is shown, and the viewer closes again if it is armed.
    if (!Const::isSaveLoaded) {
        press();
        return;
    }
    const auto& records = GameSaveData::current.levelSaveDatas;
    // Item 2 reads record 3 and sprites 8 to 11. A negative index leaves the record null, so all
    // four pictures are hidden.
    size_t level = static_cast<size_t>(index) + 1;
    const LevelSaveData* record = index >= 0 && level < records.size() ? records[level].get() : nullptr;
    for (int i = 0; i < 4 && i < static_cast<int>(images.size()); ++i) {
        Object* o = images[static_cast<size_t>(i)].get();
        if (!o) continue;
        bool found = false;
        if (record)
            for (int32_t id : record->puzzles) found = found || id == i + 1;
        size_t sprite = static_cast<size_t>(i + index * 4);
        if (found)
            if (auto* image = menu_tweens::imageOf(o); image && sprite < bigPuzzles.size())
                image->sprite = bigPuzzles[sprite];
        o->SetActive(found);
    }
}

void PuzzleShowController::Update() {
    InputType input = MenuInput::inst().GetInput(0);
    if (input == InputType::button1Up) isCanInput = true;
    if (input == InputType::button1Down) press();
}

void PuzzleShowController::press() {
    if (!isCanInput) return;
    if (Object* grid = puzzleGalary.get()) {
        grid->SetActive(true);
        if (auto* sub = grid->GetComponent<MenuSubController>()) sub->setMenuFocus(true);
    }
    gameObject().SetActive(false);
    // Disarmed on closing, so the next opening needs a fresh release before a press counts.
    isCanInput = false;
}
