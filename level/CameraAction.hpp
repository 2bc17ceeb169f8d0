#pragma once
// One step of a camera script, the opening tour a level part plays (set on
// LevelPart::cameraAction in the scene). Numbers in parameters are decimal text.

#include <cstdint>
#include <string>
#include <vector>

// Scoped: the step names (None, Invoke, Delay ...) would clash with other enums at global scope.
enum class CameraActionType : int32_t {
    None = -1,
    MoveZoom = 0,        ///< [0] object name, [1] seconds, [2] zoom (read, no effect)
    Invoke = 1,          ///< [0] name of a method of the part, called without arguments
    Delay = 2,           ///< [0] seconds
    SetBlackFish = 3,    ///< [0] object name the part's black fish is sent to
    LoadFlowers = 4,     ///< the part's flowers pop up
    BackToMainFish = 5,  ///< the dragger glides back to the main fish
    LookMainFish = 6,    ///< the camera follows the fish again and control comes back
    SetSubtitle = 7,     ///< [0] text key
    Freedom = 8,         ///< at build time: dragger on the fish, camera follows the dragger
    DisableControl = 9,  ///< control off, black strips in (4 seconds)
};

struct CameraAction {
    CameraActionType actionType = CameraActionType::None;
    std::vector<std::string> parameters;
};
