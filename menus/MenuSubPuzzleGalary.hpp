#pragma once
// The puzzle gallery as a grid: item i is the level of zero-based index i + 1 and
// shows the fragments "Puzzle1".."Puzzle4" its record holds. Confirming a level
// with at least one fragment opens the picture viewer on it.

#include <vector>

#include "menus/MenuSubController.hpp"

class MenuSubPuzzleGalary : public MenuSubController {
public:
    /// The picture viewer (a PuzzleShowController).
    engine::Handle<engine::Object> puzzleShow;
    std::vector<engine::Handle<engine::Object>> puzzleImages;

    void Update() override;

private:
    void showFragments();
    void openViewer();
};
