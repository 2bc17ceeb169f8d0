/*
 * Shows which puzzle fragments each level's record holds and opens the viewer on a confirmed
 * level. Once a save is loaded, the fragments are refreshed from it every frame after the base
 * Update, so a changed record shows without a rebuild. Item i reads record i + 1, in showFragments
 * and openViewer alike.
 */
#include "menus/MenuSubPuzzleGalary.hpp"

#include <string>

#include "core/Const.hpp"
#include "core/GameSaveData.hpp"
#include "menus/PuzzleShowController.hpp"

using engine::Object;

namespace {
const LevelSaveData* recordAt(size_t level) {
    // Null both for a level beyond the list and for an empty slot; callers treat either as no
    // fragments.
    const auto& records = GameSaveData::current.levelSaveDatas;
    return level < records.size() ? records[level].get() : nullptr;
}

bool holds(const LevelSaveData& record, int32_t id) {
    for (int32_t p : record.puzzles)
        if (p == id) return true;
    return false;
}
}  // namespace

void MenuSubPuzzleGalary::Update() {
    MenuSubController::Update();
    if (Const::isSaveLoaded) showFragments();
    if (isCanInput && keyCode == InputType::button1Down) openViewer();
}

void MenuSubPuzzleGalary::showFragments() {
    for (size_t i = 0; i < nodes.size(); ++i) {
        Object* entry = nodes[i].get();
        if (!entry) continue;
        const LevelSaveData* record = recordAt(i + 1);
        for (int32_t k = 1; k <= 4; ++k)
            if (engine::Transform* t = entry->transform().find("Puzzle" + std::to_string(k)))
                t->gameObject().SetActive(record && holds(*record, k));
    }
}

void MenuSubPuzzleGalary::openViewer() {
    // Without this check an index of -1 would wrap in the unsigned sum to record 0, which belongs
    // to no item.
    if (currentIndex < 0) return;
    const LevelSaveData* record = recordAt(static_cast<size_t>(currentIndex) + 1);
    if (!record || record->puzzles.empty()) return;
    Object* viewer = puzzleShow.get();
    if (!viewer) return;
    viewer->SetActive(true);
    // The viewer is given the item index, not the record index used above.
    if (auto* show = viewer->GetComponent<PuzzleShowController>()) show->LoadPuzzle(currentIndex);
    // The press that closes the viewer must not open it again once the grid is back.
    isCanInput = false;
    gameObject().SetActive(false);
}
