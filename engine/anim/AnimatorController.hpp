#pragma once
// An animator controller (assets/anim/NAME.controller.json): parameters, and
// per layer a state machine of clip states joined by transitions.
//
//   {"parameters": [{"name": "isBlossom", "type": "bool"}, {"name": "FlowerShake", "type": "trigger"}],
//    "layers": [{"name": "Base Layer", "defaultState": "Idle",
//      "states": [{"name": "Idle", "clip": "anim/flower_idle.clip.json", "loop": true,
//                  "transitions": [{"to": "Blossom", "conditions": [{"parameter": "isBlossom", "mode":
//                  "true"}]}]},
//                 {"name": "Blossom", "clip": "anim/flower_blossom.clip.json"}],
//      "anyState": [{"to": "Shake", "conditions": [{"parameter": "FlowerShake"}], "canTransitionToSelf":
//      false}]}]}
//
// A file with "states" at the top and no "layers" is one layer named "Base Layer".
// Condition modes: "true", "false" (bools), "trigger" (triggers), "greater", "less" (ints
// and floats), "equals", "notEqual" (ints), each with a "value" where it compares.
// A "clip" is an asset path or an inline clip object.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.hpp"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    /// The default as a number (bools and triggers: 0 or 1, ints whole).
    float defaultValue = 0;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;  ///< index into the controller's parameters
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int to = -1;  ///< state index in the same layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    /// Normalised time of the source state at which the transition may fire.
    float exitTime = 1;
    /// Crossfade seconds; 0 switches at once.
    float duration = 0;
    /// For any-state transitions: whether the current state may restart itself.
    bool canTransitionToSelf = true;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  ///< null: an empty state one second long
    float speed = 1;
    std::optional<bool> loop;  ///< overrides the clip's loop flag
    int speedParameter = -1;   ///< a float parameter multiplying the speed
    std::vector<AnimatorTransition> transitions;

    bool loops() const { return loop ? *loop : (clip && clip->loop); }
    /// Seconds of one pass (1 for an empty state or a zero-length clip, so normalised time still grows).
    float length() const { return clip && clip->length > 0 ? clip->length : 1.0f; }
};

struct AnimatorLayer {
    std::string name;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorTransition> anyState;

    int findState(std::string_view name) const;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    int findParameter(std::string_view name) const;
};

/// Reads a controller from JSON text; null with `error` ("JSON path: message") when it is not valid.
/// Clip paths load through the asset cache.
std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view text, const std::string& name,
                                                            std::string& error);

}  // namespace engine
