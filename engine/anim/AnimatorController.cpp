/*
 * Turns the JSON text of an animator controller into the structure the Animator plays, and finds
 * states and parameters by name. Parameters are read before layers, and a layer's states before
 * its transitions, because names are resolved to list indices as soon as they are met. The
 * parser's methods add to one shared controller and report failure by returning false with an
 * error that carries the JSON path. The entry function stops at the first error and returns null,
 * so a half-filled controller does not reach the caller.
 */
#include "engine/anim/AnimatorController.hpp"

#include "engine/data/Assets.hpp"
#include "engine/data/Json.hpp"
#include "engine/data/JsonParser.hpp"

namespace engine {

using json = nlohmann::json;

// Exact match, first hit, -1 when there is none. The parser keeps the result as an index, which
// stays right because the lists only grow at the end while parsing.
int AnimatorLayer::findState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Works on a partly filled list too; the parser relies on that to spot duplicates.
int AnimatorController::findParameter(std::string_view n) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

struct Parser : JsonParser {
    // The controller being filled. Lookups see what has been added so far, so the order of reading
    // matters.
    AnimatorController& out;

    // An absent key is no error and leaves v as it was, so the default of the target field stands.
    // A null value is present but not a number, and is refused. Whole numbers are accepted as
    // well.
    bool number(const json& o, const char* key, float& v, const std::string& path) {
        if (!o.contains(key)) return true;
        if (!o[key].is_number()) return fail(path + "/" + key, "expected a number");
        v = o[key].get<float>();
        return true;
    }
    // Same contract as number(): absent keeps the default, and 0 or 1 do not pass for false or
    // true.
    bool boolean(const json& o, const char* key, bool& v, const std::string& path) {
        if (!o.contains(key)) return true;
        if (!o[key].is_boolean()) return fail(path + "/" + key, "expected true or false");
        v = o[key].get<bool>();
        return true;
    }

    // Adds the parameter as its last step, so a refused one never becomes visible to lookups.
    bool parameter(const json& j, const std::string& path) {
        if (!j.is_object()) return fail(path, "expected {\"name\": n, \"type\": t}");
        if (!onlyKeys(j, path, {"name", "type", "default"})) return false;
        if (!j.contains("name") || !j["name"].is_string()) return fail(path + "/name", "expected a string");
        AnimatorParameter p;
        p.name = j["name"].get<std::string>();
        // The new entry is not in the list yet, so a hit means an earlier one has the name.
        // Lookups return the first match and could never reach a second.
        if (out.findParameter(p.name) >= 0)
            return fail(path + "/name", "parameter '" + p.name + "' is defined twice");
        std::string type = j.contains("type") && j["type"].is_string() ? j["type"].get<std::string>() : "";
        if (type == "bool")
            p.type = AnimatorParameterType::Bool;
        else if (type == "int")
            p.type = AnimatorParameterType::Int;
        else if (type == "float")
            p.type = AnimatorParameterType::Float;
        else if (type == "trigger")
            p.type = AnimatorParameterType::Trigger;
        else
            return fail(path + "/type", "expected \"bool\", \"int\", \"float\" or \"trigger\"");
        // The default has to match the declared type, although it is stored as a float for all
        // four. A trigger may default to true: it then starts out set until a transition uses it
        // or it is reset.
        if (j.contains("default")) {
            const json& d = j["default"];
            switch (p.type) {
                case AnimatorParameterType::Bool:
                case AnimatorParameterType::Trigger:
                    if (!d.is_boolean()) return fail(path + "/default", "expected true or false");
                    p.defaultValue = d.get<bool>() ? 1.0f : 0.0f;
                    break;
                case AnimatorParameterType::Int:
                    // A value written as 2.0 is held as floating point by the JSON library and is
                    // refused here, even though it is whole.
                    if (!d.is_number_integer()) return fail(path + "/default", "expected a whole number");
                    p.defaultValue = static_cast<float>(d.get<int>());
                    break;
                case AnimatorParameterType::Float:
                    if (!d.is_number()) return fail(path + "/default", "expected a number");
                    p.defaultValue = d.get<float>();
                    break;
            }
        }
        out.parameters.push_back(std::move(p));
        return true;
    }

    // Checks a test against the type of its parameter, so that the Animator can evaluate it
    // without looking at types again.
    bool condition(AnimatorCondition& c, const json& j, const std::string& path) {
        if (!j.is_object()) return fail(path, "expected {\"parameter\": name, \"mode\": m}");
        if (!onlyKeys(j, path, {"parameter", "mode", "value"})) return false;
        if (!j.contains("parameter") || !j["parameter"].is_string())
            return fail(path + "/parameter", "expected a name");
        std::string name = j["parameter"].get<std::string>();
        c.parameter = out.findParameter(name);
        // An unknown name has to stop here: the Animator indexes its parameter values with this
        // number and does not check it.
        if (c.parameter < 0) return fail(path + "/parameter", "unknown parameter '" + name + "'");
        AnimatorParameterType type = out.parameters[size_t(c.parameter)].type;
        std::string mode;
        // Bool and trigger parameters may leave out the mode and are then tested for being set:
        // {"parameter": "open"} on a bool becomes mode "true". For a number there is no obvious
        // test, so the mode is required.
        if (j.contains("mode")) {
            if (!j["mode"].is_string()) return fail(path + "/mode", "expected a mode name");
            mode = j["mode"].get<std::string>();
        } else if (type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger) {
            mode = type == AnimatorParameterType::Bool ? "true" : "trigger";
        } else {
            return fail(path, "a number parameter needs a \"mode\"");
        }
        // The branches below record whether the mode needs a number to compare with and whether it
        // suits the parameter's type; both are checked once after the chain.
        bool compares = false;
        bool allowed = false;
        if (mode == "true" || mode == "if") {
            c.mode = ConditionMode::If;
            allowed = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
        } else if (mode == "trigger") {
            // Gives the same test as "true" and "if" but insists on a trigger. Resetting the
            // trigger later depends on the parameter's type, not on which of these words was used.
            c.mode = ConditionMode::If;
            allowed = type == AnimatorParameterType::Trigger;
        } else if (mode == "false" || mode == "ifNot") {
            c.mode = ConditionMode::IfNot;
            // Triggers are left out: a test for "not set" would have nothing to use up.
            allowed = type == AnimatorParameterType::Bool;
        } else if (mode == "greater" || mode == "less") {
            c.mode = mode == "greater" ? ConditionMode::Greater : ConditionMode::Less;
            allowed = type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
            compares = true;
        } else if (mode == "equals" || mode == "notEqual") {
            c.mode = mode == "equals" ? ConditionMode::Equals : ConditionMode::NotEqual;
            // Integers only. The Animator rounds both sides for this test, so a float of 1.4 would
            // count as equal to 1.
            allowed = type == AnimatorParameterType::Int;
            compares = true;
        } else {
            return fail(path + "/mode", "unknown mode '" + mode + "'");
        }
        if (!allowed)
            return fail(path + "/mode", "mode '" + mode + "' does not fit parameter '" + name + "'");
        // Modes that do not compare never read "value"; the threshold keeps its default.
        if (compares) {
            if (!j.contains("value") || !j["value"].is_number())
                return fail(path + "/value", "expected a number");
            c.threshold = j["value"].get<float>();
        }
        return true;
    }

    // Needs a layer that already holds its full list of states, because the target is stored as an
    // index into it. The list to fill is either one state's own transitions or the layer's
    // any-state list, which has a stricter rule at the end.
    bool transition(const AnimatorLayer& layer, std::vector<AnimatorTransition>& list, const json& j,
                    const std::string& path, bool anyState) {
        if (!j.is_object()) return fail(path, "expected a transition object");
        if (!onlyKeys(j, path,
                      {"to", "conditions", "hasExitTime", "exitTime", "duration", "canTransitionToSelf"}))
            return false;
        AnimatorTransition t;
        if (!j.contains("to") || !j["to"].is_string()) return fail(path + "/to", "expected a state name");
        std::string to = j["to"].get<std::string>();
        t.to = layer.findState(to);
        if (t.to < 0) return fail(path + "/to", "unknown state '" + to + "'");
        // The chain stops at the first bad field, so the error names that one.
        if (!boolean(j, "hasExitTime", t.hasExitTime, path) || !number(j, "exitTime", t.exitTime, path) ||
            !number(j, "duration", t.duration, path) ||
            !boolean(j, "canTransitionToSelf", t.canTransitionToSelf, path))
            return false;
        // Zero is allowed and means a cut; the Animator starts a crossfade only for a duration
        // above 0.
        if (t.duration < 0) return fail(path + "/duration", "must not be negative");
        // Giving an exit time is enough to use it: {"to": "Idle", "exitTime": 0.9} waits for 0.9.
        // An explicit "hasExitTime": false still wins, because the key is then present.
        if (j.contains("exitTime") && !j.contains("hasExitTime")) t.hasExitTime = true;
        if (j.contains("conditions")) {
            const json& cs = j["conditions"];
            if (!cs.is_array()) return fail(path + "/conditions", "expected an array");
            for (size_t i = 0; i < cs.size(); ++i) {
                AnimatorCondition c;
                if (!condition(c, cs[i], path + "/conditions/" + std::to_string(i))) return false;
                t.conditions.push_back(c);
            }
        }
        // Such a transition would be taken on the first step in its state, since an empty
        // condition list holds and there is no exit point to wait for.
        if (t.conditions.empty() && !t.hasExitTime)
            return fail(path, "a transition needs a condition or an exit time");
        // An exit time alone would pull the layer out of whichever state it is in as soon as that
        // state reaches the point.
        if (anyState && t.hasExitTime && t.conditions.empty())
            return fail(path, "an any-state transition needs a condition");
        list.push_back(std::move(t));
        return true;
    }

    // Reads one state except for its transitions. The key is accepted here, but layer() reads it
    // later, when the other states are known.
    bool state(AnimatorState& s, const json& j, const std::string& path) {
        if (!j.is_object()) return fail(path, "expected a state object");
        if (!onlyKeys(j, path, {"name", "clip", "speed", "loop", "speedParameter", "transitions"}))
            return false;
        if (!j.contains("name") || !j["name"].is_string()) return fail(path + "/name", "expected a string");
        s.name = j["name"].get<std::string>();
        // A null clip is treated like a missing one. The state is still valid: the Animator runs
        // its time and transitions and writes no pose for it.
        if (j.contains("clip") && !j["clip"].is_null()) {
            const json& c = j["clip"];
            std::string clipError;
            // A string is loaded as an asset by path. An object is a clip written in place; it is
            // turned back into text so that it passes through the same parser as a clip file, and
            // it takes the name of the state.
            if (c.is_string()) {
                s.clip = assets().load<AnimationClip>(c.get<std::string>(), clipError);
                if (!s.clip) return fail(path + "/clip", clipError);
            } else if (c.is_object()) {
                s.clip = parseAnimationClip(c.dump(), s.name, clipError);
                if (!s.clip) return fail(path + "/clip", clipError);
            } else {
                return fail(path + "/clip", "expected a clip path or a clip object");
            }
        }
        if (!number(j, "speed", s.speed, path)) return false;
        // Assigned only when the key is present, so a state that does not mention looping keeps
        // the field's initial value.
        if (j.contains("loop")) {
            bool loop = false;
            if (!boolean(j, "loop", loop, path)) return false;
            s.loop = loop;
        }
        if (j.contains("speedParameter")) {
            if (!j["speedParameter"].is_string())
                return fail(path + "/speedParameter", "expected a parameter name");
            std::string p = j["speedParameter"].get<std::string>();
            s.speedParameter = out.findParameter(p);
            // The sign test comes first and guards the index. Only floats qualify, because the
            // Animator multiplies the state's speed by this value.
            if (s.speedParameter < 0 ||
                out.parameters[size_t(s.speedParameter)].type != AnimatorParameterType::Float)
                return fail(path + "/speedParameter", "'" + p + "' is not a float parameter");
        }
        return true;
    }

    // Builds the layer in a local and hands it to the controller at the end, once everything in it
    // has been accepted. The default name applies when the JSON gives none.
    bool layer(const json& j, const std::string& path, std::string defaultName) {
        if (!j.is_object()) return fail(path, "expected a layer object");
        if (!onlyKeys(j, path, {"name", "states", "defaultState", "anyState"})) return false;
        AnimatorLayer l;
        l.name = std::move(defaultName);
        if (j.contains("name")) {
            if (!j["name"].is_string()) return fail(path + "/name", "expected a string");
            l.name = j["name"].get<std::string>();
        }
        // At least one state is required, since the Animator reads the current state of a layer
        // without checking that there is one.
        if (!j.contains("states") || !j["states"].is_array() || j["states"].empty())
            return fail(path + "/states", "a layer needs at least one state");
        const json& states = j["states"];
        // States first, so transitions may name states listed after them.
        for (size_t i = 0; i < states.size(); ++i) {
            AnimatorState s;
            if (!state(s, states[i], path + "/states/" + std::to_string(i))) return false;
            // State names must be unique within a layer, because transitions and Play refer to
            // states by name. Another layer may use the same name.
            if (l.findState(s.name) >= 0)
                return fail(path + "/states/" + std::to_string(i) + "/name",
                            "state '" + s.name + "' is defined twice");
            l.states.push_back(std::move(s));
        }
        // The first loop added one entry for each JSON state in order, so l.states[i] belongs to
        // states[i]. The list no longer grows here, so a reference to a state's transitions stays
        // valid while they are filled.
        for (size_t i = 0; i < states.size(); ++i) {
            if (!states[i].contains("transitions")) continue;
            std::string tp = path + "/states/" + std::to_string(i) + "/transitions";
            const json& ts = states[i]["transitions"];
            if (!ts.is_array()) return fail(tp, "expected an array");
            for (size_t k = 0; k < ts.size(); ++k)
                if (!transition(l, l.states[i].transitions, ts[k], tp + "/" + std::to_string(k), false))
                    return false;
        }
        if (j.contains("anyState")) {
            const json& ts = j["anyState"];
            if (!ts.is_array()) return fail(path + "/anyState", "expected an array");
            for (size_t k = 0; k < ts.size(); ++k)
                if (!transition(l, l.anyState, ts[k], path + "/anyState/" + std::to_string(k), true))
                    return false;
        }
        if (j.contains("defaultState")) {
            if (!j["defaultState"].is_string()) return fail(path + "/defaultState", "expected a state name");
            std::string d = j["defaultState"].get<std::string>();
            // Has to name a state of this layer; the Animator copies the index into the layer's
            // run state and uses it without a check.
            l.defaultState = l.findState(d);
            if (l.defaultState < 0) return fail(path + "/defaultState", "unknown state '" + d + "'");
        }
        out.layers.push_back(std::move(l));
        return true;
    }
};

}  // namespace

// Returns null and fills `error` with a path and message on failure; on success `error` is not
// touched.
std::shared_ptr<AnimatorController> parseAnimatorController(std::string_view text, const std::string& name,
                                                            std::string& error) {
    json doc;
    JsonProblem problem;
    if (!parseJson(text, doc, problem)) {
        error = problem.path + ": " + problem.message;
        return nullptr;
    }
    auto controller = std::make_shared<AnimatorController>();
    controller->name = name;
    // The empty braces initialise the JsonParser base, the second value binds the reference to the
    // controller.
    Parser p{{}, *controller};
    if (!doc.is_object()) {
        error = "/: expected a controller object";
        return nullptr;
    }
    // A document without "layers" is the short form and describes a single layer itself. The
    // allowed keys differ between the forms, so "layers" next to a top-level "states" is refused.
    bool single = !doc.contains("layers");
    if (single)
        p.onlyKeys(doc, "", {"parameters", "name", "states", "defaultState", "anyState"});
    else
        p.onlyKeys(doc, "", {"parameters", "layers"});
    // Results of the parser calls are ignored from here on; a non-empty error makes the later
    // steps skip themselves. Parameters must come first, as conditions and speed parameters look
    // them up.
    if (p.error.empty() && doc.contains("parameters")) {
        const json& ps = doc["parameters"];
        if (!ps.is_array()) p.fail("/parameters", "expected an array");
        // The array test is repeated because the failure above does not leave the function.
        for (size_t i = 0; p.error.empty() && ps.is_array() && i < ps.size(); ++i)
            p.parameter(ps[i], "/parameters/" + std::to_string(i));
    }
    if (p.error.empty()) {
        if (single) {
            // Works on a copy without "parameters", a key that layer() would refuse. The empty
            // path makes errors read "/states/0/name", as they stand in the document.
            json layer = doc;
            layer.erase("parameters");
            p.layer(layer, "", "Base Layer");
        } else if (!doc["layers"].is_array() || doc["layers"].empty()) {
            p.fail("/layers", "expected at least one layer");
        } else {
            // Unnamed layers are numbered by position, so the second is "Layer 1". State names
            // given as "Layer.State" use these names.
            for (size_t i = 0; p.error.empty() && i < doc["layers"].size(); ++i)
                p.layer(doc["layers"][i], "/layers/" + std::to_string(i),
                        i == 0 ? "Base Layer" : "Layer " + std::to_string(i));
        }
    }
    if (!p.error.empty()) {
        error = p.error;
        return nullptr;
    }
    return controller;
}

}  // namespace engine
