#pragma once
// The enumerations every subsystem shares. Values are fixed: scenes name them
// and some reach the save file.

#include <cstdint>

enum GameState : int32_t { gsGame = 0, gsPuzzle = 1, gsPause = 2, gsTransition = 3 };

enum DestinationType : int32_t {
    dtNone = 0,
    dtRecharge = 1,
    dtMainFish = 2,
    dtGroup = 3,
    dtHelloFlower = 4,
    dtPreFlower = 5,
    dtFlower = 6,
    dtSmallFish = 7,
    dtPatrol = 8,
    dtStop = 9,
    dtDead = 10,
    dtSayHello = 11,
    dtRunAway = 12,
    dtLost = 13,
    dtMoveTo = 14,
    dtRush = 15,
};

enum PuzzleType : int32_t { flowerPuzzle = 0, treePuzzle = 1, brokenPuzzle = 2, talkPuzzle = 3 };
