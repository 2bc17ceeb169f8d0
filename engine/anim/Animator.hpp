#pragma once
// Plays an animator controller on its object: keeps the parameters, runs each
// layer's state machine, writes the current clip's pose onto the object and
// its children and calls the clips' events on the object's components.
//
// Animators advance in one pass after Update, routines and tweens, before
// LateUpdate: a parameter set in Update takes effect that frame, the pose wins
// over a tween of the same property, and LateUpdate reads this frame's state.
// Disabling the component (or deactivating its object) resets the state
// machine and parameters to the controller's defaults unless
// keepAnimatorStateOnDisable is set; the pose written so far stays.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.hpp"
#include "engine/core/Component.hpp"

namespace engine {

enum class AnimatorUpdateMode {
    Normal,        ///< scaled game time
    UnscaledTime,  ///< real time: menus animate while the game is paused
};

struct AnimatorStateInfo {
    std::string name;
    std::string layerName;
    /// Passes through the state: 0 at entry, 1 at the end of one pass; keeps growing past 1.
    float normalizedTime = 0;
    float length = 0;  ///< seconds of one pass
    float speed = 1;
    bool loop = false;

    /// True for the state's name or its "Layer.State" path.
    bool IsName(std::string_view n) const;
};

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    /// Multiplies every layer's playback speed; 0 freezes the pose.
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int value);
    void SetFloat(const std::string& name, float value);
    /// Stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    /// During a crossfade.
    bool IsInTransition(int layer) const;
    bool HasState(int layer, const std::string& stateName) const;
    int layerCount() const;

    /// Jumps to a state at a normalised time (0 rewinds); layer -1 = the first layer that has it.
    /// The pose follows at the next update; Update(0) applies it now.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);
    /// Resolves the keyed objects and properties again and returns every layer to its default state.
    void Rebind();
    using Component::Update;
    /// Advances by deltaTime seconds (times speed) now, fires the events passed and applies the pose.
    void Update(float deltaTime);

    /// Called for every event fired, after the components' methods.
    void addEventListener(std::function<void(const AnimationEvent&)> fn) {
        listeners_.push_back(std::move(fn));
    }

    void OnEnable() override;
    void OnDisable() override;
    ~Animator() override;

    /// The frame pass over every active and enabled animator.
    static void updateAll();
    static size_t activeCount();

private:
    struct LayerPlay {
        int state = 0;
        float time = 0;      // seconds in the state, unwrapped
        int fromState = -1;  // crossfade source, -1 when none
        float fromTime = 0;
        float fade = 0;  // seconds into the crossfade
        float fadeDuration = 0;
    };

    bool ready();
    void resetPlay();
    int param(const std::string& name, AnimatorParameterType type) const;
    void step(float dt);
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void applyPose();
    const std::vector<BoundProperty>& bindings(const AnimationClip& clip);
    void fire(const AnimationClip& clip, const AnimationEvent& e);

    const AnimatorController* playing_ = nullptr;
    std::vector<float> params_;
    std::vector<LayerPlay> layers_;
    std::map<const AnimationClip*, std::vector<BoundProperty>> bound_;
    std::vector<std::pair<const AnimationClip*, const AnimationEvent*>> pending_;
    std::vector<std::function<void(const AnimationEvent&)>> listeners_;
    mutable std::set<std::string> warned_;
    bool listed_ = false;
};

}  // namespace engine
