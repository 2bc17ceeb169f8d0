/*
 * Fills the card at start by adding this run's two temporary records and weighing the sum against
 * the saved one. The scoring itself is static and takes its records as arguments, so it needs no
 * scene.
 */
#include "menus/MovieLevelResult.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/GameSaveData.hpp"
#include "core/LevelSaveData.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "world/LevelPassController.hpp"

namespace {

bool holds(const std::vector<int32_t>& list, int32_t id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// Summed in 64 bits so that large counters cannot overflow before they are compared with the saved
// count.
int64_t countOf(const LevelSaveData& r) {
    return static_cast<int64_t>(r.maxFlowerBlossom) + static_cast<int64_t>(r.starts.size()) +
           static_cast<int64_t>(r.puzzles.size()) + r.talkWithToad;
}

}  // namespace

MovieLevelResult::Result MovieLevelResult::resultOf(int32_t level, const LevelSaveData* saved,
                                                    const LevelSaveData& running) {
    Result out;
    const auto& totals = LevelPassController::collectTotals;
    if (level < 0 || level >= static_cast<int32_t>(totals.size())) return out;
    const int32_t total = totals[static_cast<size_t>(level)];
    int64_t found = countOf(running);
    if (saved) found = std::max<int64_t>(found, saved->collected);
    // A total of 0 gives 0 instead of dividing by it, and a surplus is capped: 45 found of 40
    // still counts as 1.
    out.found = total > 0 ? std::min(1.0f, static_cast<float>(found) / static_cast<float>(total)) : 0.0f;
    for (int32_t id : {1, 2, 3})
        if (holds(running.starts, id) || (saved && holds(saved->starts, id))) out.stars.push_back(id);
    // The fourth star comes from finding everything, or from a saved record that already has it.
    if (out.found >= 1 || (saved && holds(saved->starts, 4))) out.stars.push_back(4);
    return out;
}

void MovieLevelResult::Start() {
    GameSaveData& s = GameSaveData::current;
    LevelSaveData running;
    if (s.levelTempData) running += *s.levelTempData;
    if (s.levelTempPartData) running += *s.levelTempPartData;
    const LevelSaveData* saved = nullptr;
    if (levelNumber >= 0 && static_cast<size_t>(levelNumber) < s.levelSaveDatas.size())
        saved = s.levelSaveDatas[static_cast<size_t>(levelNumber)].get();
    Result result = resultOf(levelNumber, saved, running);
    for (size_t i = 0; i < stars.size(); ++i) {
        engine::ui::Image* star = stars[i].get();
        if (!star) continue;
        const auto id = static_cast<int32_t>(i + 1);
        star->gameObject().SetActive(holds(result.stars, id));
        if (id == 4 && yellowStar) star->sprite = yellowStar;
    }
    // Rounds up, so 1 of 3 shows 34%; the small subtraction keeps a float product just above 7
    // from showing 8%.
    if (engine::ui::Text* text = percent.get())
        text->text = std::to_string(static_cast<int>(std::ceil(result.found * 100 - 1e-4f))) + "%";
}
