/*
 * Runs the state machines of a controller and writes the resulting pose onto the animated object.
 * The frame pass hands a time step to Update, which first moves the layers on, then evaluates
 * curves through cached bindings, and at the end calls the events queued on the way. Parameters
 * are kept as floats in the order of the controller's list, and the layer records follow the
 * controller's layers in the same way. Those indices hold while playing_ equals the current
 * controller, so setters go through ready() first and getters compare the two pointers themselves.
 */
#include "engine/anim/Animator.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Reflect.hpp"

namespace engine {

namespace {

// Holds raw pointers, so an animator must leave the list before its memory goes; OnDisable and the
// destructor both see to that.
std::vector<Animator*>& registry() {
    static std::vector<Animator*> list;
    return list;
}

// Maps the unwrapped state time to a time inside the clip. With a length of 2, time 5 gives 1 when
// looping and 2 when not. Negative time, which a negative speed can produce, is held at 0.
float clipTime(const AnimatorState& s, float time) {
    float len = s.length();
    if (s.loops()) return time >= 0 ? std::fmod(time, len) : 0.0f;
    return std::clamp(time, 0.0f, len);
}

// Both times are counted in passes through the state. With exit time 0.75, a looping state going
// from 1.7 to 1.8 gets pass 1 and the point 1.75, which lies past 1.7, so the exit counts. The
// next step, 1.8 to 1.9, finds 1.75 again and is refused.
bool exitReached(const AnimatorTransition& t, bool loops, float prevN, float curN) {
    if (!t.hasExitTime) return true;
    if (loops && t.exitTime < 1) {
        // Checked once per pass, when the pass crosses the exit point.
        float pass = std::floor(curN - t.exitTime);
        // Before the first exit point the pass is -1 and must not count. The strict comparison
        // keeps a step that starts exactly on the point from counting it a second time.
        return pass >= 0 && pass + t.exitTime > prevN;
    }
    // Stays true from here on, so a condition that comes to hold later can still take the
    // transition. In the looping case above it has to hold in the very step that crosses the
    // point.
    return curN >= t.exitTime;
}

}  // namespace

// Compares in place without building the joined string. The size test comes first, so the index of
// the dot is in range: "Base Layer.Idle" needs 10 + 1 + 4 characters.
bool AnimatorStateInfo::IsName(std::string_view n) const {
    if (n == name) return true;
    return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
           n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
}

// Covers destruction while still listed, which would leave a dangling pointer in the registry.
Animator::~Animator() {
    if (listed_) std::erase(registry(), this);
}

// The flag keeps a repeated call from listing the animator twice, which would advance it twice a
// frame.
void Animator::OnEnable() {
    if (!listed_) registry().push_back(this);
    listed_ = true;
    ready();
}

void Animator::OnDisable() {
    if (listed_) std::erase(registry(), this);
    listed_ = false;
    // Clearing the pointer is enough for a reset: the next ready() sees a mismatch and refills
    // parameters and layers. Until then the getters answer with the controller's defaults.
    // Bindings stay cached.
    if (!keepAnimatorStateOnDisable) playing_ = nullptr;
}

size_t Animator::activeCount() { return registry().size(); }

// Walks a snapshot of handles because events fired by Update may enable, disable or destroy
// animators, and changing the registry would break a loop over it. An animator enabled during the
// pass waits for the next one. The snapshot is static to reuse its storage.
void Animator::updateAll() {
    static std::vector<Handle<Animator>> snapshot;
    snapshot.assign(registry().begin(), registry().end());
    for (const auto& h : snapshot) {
        Animator* a = h.get();
        // An earlier animator's events may have destroyed or disabled this one since the snapshot
        // was taken.
        if (!a || !a->listed_ || !a->isActiveAndEnabled()) continue;
        float dt =
            a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        a->Update(dt);
    }
}

// Ties the run state to the current controller. Assigning another controller is noticed here by
// its address, and parameters and layers start over from the new defaults. Returns false without a
// controller.
bool Animator::ready() {
    if (!controller) return false;
    if (playing_ == controller.get()) return true;
    playing_ = controller.get();
    params_.clear();
    for (const auto& p : controller->parameters) params_.push_back(p.defaultValue);
    resetPlay();
    return true;
}

// Value-initialised records also end any crossfade and set the times to 0. Parameters are left
// alone, so Rebind keeps their values while the controller is the same.
void Animator::resetPlay() {
    layers_.assign(controller->layers.size(), {});
    for (size_t i = 0; i < layers_.size(); ++i) layers_[i].state = controller->layers[i].defaultState;
}

// Returns the parameter's index, or -1 after one warning per name. A request for a Bool also
// accepts a Trigger, so SetBool and GetBool work on both.
int Animator::param(const std::string& name, AnimatorParameterType type) const {
    if (!controller) return -1;
    int i = controller->findParameter(name);
    bool fits = i >= 0 && (controller->parameters[size_t(i)].type == type ||
                           (type == AnimatorParameterType::Bool &&
                            controller->parameters[size_t(i)].type == AnimatorParameterType::Trigger));
    if (!fits && warned_.insert(name).second)
        log::warning("Animator on '" + gameObject().name() + "': parameter '" + name +
                     "' does not exist or has another type");
    return fits ? i : -1;
}

void Animator::SetBool(const std::string& name, bool value) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Bool); i >= 0) params_[size_t(i)] = value ? 1.0f : 0.0f;
}
void Animator::SetInteger(const std::string& name, int value) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Int); i >= 0)
        params_[size_t(i)] = static_cast<float>(value);
}
void Animator::SetFloat(const std::string& name, float value) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Float); i >= 0) params_[size_t(i)] = value;
}
void Animator::SetTrigger(const std::string& name) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Trigger); i >= 0) params_[size_t(i)] = 1;
}
void Animator::ResetTrigger(const std::string& name) {
    if (!ready()) return;
    if (int i = param(name, AnimatorParameterType::Trigger); i >= 0) params_[size_t(i)] = 0;
}

// A const getter cannot call ready(), so before the controller has started it reads the default
// from the controller instead of params_, which may be empty or belong to another controller.
bool Animator::GetBool(const std::string& name) const {
    int i = param(name, AnimatorParameterType::Bool);
    if (i < 0) return false;
    return playing_ == controller.get() ? params_[size_t(i)] != 0
                                        : controller->parameters[size_t(i)].defaultValue != 0;
}
int Animator::GetInteger(const std::string& name) const {
    int i = param(name, AnimatorParameterType::Int);
    if (i < 0) return 0;
    float v =
        playing_ == controller.get() ? params_[size_t(i)] : controller->parameters[size_t(i)].defaultValue;
    // Integers are stored as floats and rounded on the way back.
    return static_cast<int>(std::lround(v));
}
float Animator::GetFloat(const std::string& name) const {
    int i = param(name, AnimatorParameterType::Float);
    if (i < 0) return 0;
    return playing_ == controller.get() ? params_[size_t(i)] : controller->parameters[size_t(i)].defaultValue;
}
bool Animator::HasParameter(const std::string& name) const {
    return controller && controller->findParameter(name) >= 0;
}

int Animator::layerCount() const { return controller ? static_cast<int>(controller->layers.size()) : 0; }

// An index out of range, or no controller, gives a default-built info. During a crossfade this
// describes the state being entered, since step() switches the layer's state when the fade begins.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!controller || layer < 0 || layer >= layerCount()) return info;
    const AnimatorLayer& l = controller->layers[size_t(layer)];
    int state = l.defaultState;
    float time = 0;
    if (playing_ == controller.get()) {
        state = layers_[size_t(layer)].state;
        time = layers_[size_t(layer)].time;
    }
    const AnimatorState& s = l.states[size_t(state)];
    info.name = s.name;
    info.layerName = l.name;
    info.length = s.length();
    // The time is not wrapped: 5 seconds into a state of length 2 reads 2.5.
    info.normalizedTime = time / info.length;
    info.speed = s.speed;
    info.loop = s.loops();
    return info;
}

bool Animator::IsInTransition(int layer) const {
    if (playing_ != controller.get() || !controller || layer < 0 || layer >= layerCount()) return false;
    return layers_[size_t(layer)].fromState >= 0;
}

bool Animator::HasState(int layer, const std::string& stateName) const {
    return controller && layer >= 0 && layer < layerCount() &&
           controller->layers[size_t(layer)].findState(stateName) >= 0;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!ready()) return;
    for (int i = 0; i < layerCount(); ++i) {
        if (layer >= 0 && i != layer) continue;
        const AnimatorLayer& l = controller->layers[size_t(i)];
        int s = l.findState(stateName);
        if (s < 0) continue;
        LayerPlay& lp = layers_[size_t(i)];
        // Drops a running crossfade, so the jump is a hard cut.
        lp = {};
        lp.state = s;
        // A normalised time of 0.5 in a 2 second state starts at 1 second. Events before that
        // point are not fired, because the next step looks from this time on.
        lp.time = std::max(0.0f, normalizedTime) * l.states[size_t(s)].length();
        return;
    }
    log::warning("Animator on '" + gameObject().name() + "': no state '" + stateName + "' to play");
}

// Needed after children were added, removed or renamed: a lookup that failed is cached too and
// would not be tried again.
void Animator::Rebind() {
    bound_.clear();
    if (ready()) resetPlay();
}

void Animator::Update(float deltaTime) {
    if (!ready()) return;
    step(deltaTime * speed);
    applyPose();
    // Events run last: their methods may set parameters, play states or disable this animator.
    if (pending_.empty()) return;
    // A called method may run Update on this animator again, which fills pending_; looping over a
    // local list keeps the iterators valid. The clear() is there because a moved-from vector has
    // no specified content.
    auto events = std::move(pending_);
    pending_.clear();
    // A method may destroy this animator, so the loop checks the handle before touching any
    // member.
    Handle<Animator> self(this);
    for (const auto& [clip, e] : events) {
        if (!self) return;
        fire(*clip, *e);
    }
}

// The conditions are joined with "and". An empty list holds, which lets a transition run on its
// exit time alone.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        float v = params_[size_t(c.parameter)];
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If:
                ok = v != 0;
                break;
            case ConditionMode::IfNot:
                ok = v == 0;
                break;
            case ConditionMode::Greater:
                ok = v > c.threshold;
                break;
            case ConditionMode::Less:
                ok = v < c.threshold;
                break;
            case ConditionMode::Equals:
                // Both sides are rounded, so a threshold of 2.4 matches the value 2.
                ok = std::lround(v) == std::lround(c.threshold);
                break;
            case ConditionMode::NotEqual:
                ok = std::lround(v) != std::lround(c.threshold);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Clears just the triggers that the chosen transition tests. Layers share the parameters and run
// in order, so a trigger used up by layer 0 is already clear when layer 1 looks at it.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions)
        if (controller->parameters[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
            params_[size_t(c.parameter)] = 0;
}

// Takes at most one transition per layer and call, so a chain of states needs as many steps.
void Animator::step(float dt) {
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayer& layer = controller->layers[li];
        LayerPlay& lp = layers_[li];
        const AnimatorState& st = layer.states[size_t(lp.state)];
        float stateSpeed = st.speed * (st.speedParameter >= 0 ? params_[size_t(st.speedParameter)] : 1.0f);
        float prev = lp.time;
        lp.time += dt * stateSpeed;
        if (lp.fromState >= 0) {
            const AnimatorState& from = layer.states[size_t(lp.fromState)];
            lp.fromTime += dt * from.speed;
            // The fade runs on the size of the step and ignores state speeds, so it still finishes
            // when a state stands still or plays backwards.
            lp.fade += std::fabs(dt);
            if (lp.fade >= lp.fadeDuration) lp.fromState = -1;
        }
        // Events fire in forward play only. The range leaves out its end, so an event exactly at
        // the new time belongs to the next step and is not fired twice.
        if (st.clip && lp.time > prev)
            st.clip->eventsBetween(prev, lp.time, st.loops(), [&](const AnimationEvent& e) {
                // Queued, not called: a method could change the layers while this loop is using
                // them.
                pending_.emplace_back(st.clip.get(), &e);
            });

        float len = st.length();
        float prevN = prev / len, curN = lp.time / len;
        const AnimatorTransition* chosen = nullptr;
        // Any-state transitions go before the state's own, and within a list the first match wins.
        for (const auto& t : layer.anyState) {
            // Without this test a condition that stays true would restart the state on each step.
            if (!t.canTransitionToSelf && t.to == lp.state) continue;
            if (exitReached(t, st.loops(), prevN, curN) && conditionsHold(t)) {
                chosen = &t;
                break;
            }
        }
        if (!chosen)
            for (const auto& t : st.transitions)
                if (exitReached(t, st.loops(), prevN, curN) && conditionsHold(t)) {
                    chosen = &t;
                    break;
                }
        if (!chosen) continue;
        consumeTriggers(*chosen);
        // The frame that leaves a state shows where it got to (the end of a clip left at exit time 1),
        // so keys the next state does not touch keep the values the old one reached.
        if (st.clip && chosen->duration <= 0) {
            const auto& bound = bindings(*st.clip);
            float t = clipTime(st, lp.time);
            for (size_t i = 0; i < st.clip->curves.size(); ++i) bound[i].set(st.clip->curves[i].evaluate(t));
        }
        if (chosen->duration > 0) {
            // A fade already running loses its source here; the new one starts from the state that
            // was being entered.
            lp.fromState = lp.state;
            lp.fromTime = lp.time;
            lp.fade = 0;
            lp.fadeDuration = chosen->duration;
        } else {
            lp.fromState = -1;
        }
        lp.state = chosen->to;
        // Time past the exit point is dropped: leaving at 1.02 with exit time 1 enters the next
        // state at 0, not 0.02.
        lp.time = 0;
    }
}

// Finds the target of each curve once per clip and caches the result. Missing targets keep their
// slot, so bound[i] always belongs to curves[i]. applyPose holds two of the returned references at
// once, which is sound because inserting into a std::map does not move its other entries.
const std::vector<BoundProperty>& Animator::bindings(const AnimationClip& clip) {
    auto it = bound_.find(&clip);
    if (it != bound_.end()) return it->second;
    std::vector<BoundProperty> out;
    out.reserve(clip.curves.size());
    for (const auto& c : clip.curves) {
        Transform* t = c.path.empty() ? &transform() : transform().find(c.path);
        BoundProperty b;
        if (t) b = propertyBindings().bind(t->gameObject(), c.property);
        if (!b.valid())
            log::warning("Animator on '" + gameObject().name() + "': clip '" + clip.name + "' keys '" +
                         c.property + "' of '" + (c.path.empty() ? gameObject().name() : c.path) +
                         "', which is missing");
        out.push_back(std::move(b));
    }
    return bound_.emplace(&clip, std::move(out)).first->second;
}

// Layers are written in order, so a later layer overwrites an earlier one where both key the same
// property.
void Animator::applyPose() {
    for (size_t li = 0; li < layers_.size(); ++li) {
        const AnimatorLayer& layer = controller->layers[li];
        const LayerPlay& lp = layers_[li];
        const AnimatorState& st = layer.states[size_t(lp.state)];
        if (!st.clip) continue;
        const auto& bound = bindings(*st.clip);
        float t = clipTime(st, lp.time);
        const AnimatorState* from = lp.fromState >= 0 ? &layer.states[size_t(lp.fromState)] : nullptr;
        // With no clip to fade from, or a state fading to itself, the new pose shows at full
        // weight.
        if (from && (!from->clip || from == &st)) from = nullptr;
        // No division by zero: step() sets a source only with a positive duration. A fade 0.1
        // seconds into 0.4 gives weight 0.25, so a value going from 0 to 10 shows 2.5.
        float w = from ? std::clamp(lp.fade / lp.fadeDuration, 0.0f, 1.0f) : 1.0f;
        if (from) {
            // Properties only the old state keys keep following it until the fade ends.
            const auto& fromBound = bindings(*from->clip);
            float ft = clipTime(*from, lp.fromTime);
            for (size_t i = 0; i < from->clip->curves.size(); ++i) {
                const auto& c = from->clip->curves[i];
                bool shared = std::any_of(
                    st.clip->curves.begin(), st.clip->curves.end(),
                    [&](const AnimationCurve& o) { return o.path == c.path && o.property == c.property; });
                if (!shared) fromBound[i].set(c.evaluate(ft));
            }
        }
        for (size_t i = 0; i < st.clip->curves.size(); ++i) {
            const AnimationCurve& c = st.clip->curves[i];
            AnimValue v = c.evaluate(t);
            // Stepped values cannot be mixed, so the new state's value applies from the start of
            // the fade.
            if (from && !c.stepped()) {
                for (const auto& fc : from->clip->curves)
                    if (fc.path == c.path && fc.property == c.property) {
                        AnimValue a = fc.evaluate(clipTime(*from, lp.fromTime));
                        for (int k = 0; k < c.channels; ++k)
                            v.f[size_t(k)] = math::lerp(a.f[size_t(k)], v.f[size_t(k)], w);
                        break;
                    }
            }
            bound[i].set(v);
        }
    }
}

void Animator::fire(const AnimationClip& clip, const AnimationEvent& e) {
    bool received = false;
    // Copy first: a method may add components.
    std::vector<Handle<Component>> targets;
    for (const auto& c : gameObject().components())
        if (!c->isDestroyed()) targets.emplace_back(c.get());
    // The call stands before the "||" so that one receiver does not keep the remaining components
    // from getting the event. The handle is checked again because an earlier method may have
    // removed the component.
    for (const auto& h : targets)
        if (Component* c = h.get()) received = types().invoke(*c, e.method, e.arg) || received;
    // Copied because a listener may add another one during the loop.
    auto listeners = listeners_;
    for (auto& fn : listeners) fn(e);
    if (!received && listeners_.empty() && warned_.insert("event:" + e.method).second)
        log::warning("Animation event '" + e.method + "' of clip '" + clip.name + "' has no receiver on '" +
                     gameObject().name() + "'");
}

}  // namespace engine
