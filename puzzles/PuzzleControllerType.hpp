#pragma once
// The kind of puzzle a PuzzleController runs; it decides how the panel opens and what a win
// hands out. Scoped: the open prompt's PuzzleType already owns the bare names treePuzzle and
// talkPuzzle.

#include <cstdint>

enum class PuzzleControllerType : int32_t {
    treePuzzle = 0,
    waterPipe = 1,
    pairTheCard = 2,
    talkPuzzle = 3,
    lightPuzzle = 4,
    toadPuzzle = 5,
};
