// Controllers and clips as data: every condition mode against its parameter
// kind, keyed properties that reach registered fields, and the messages a
// broken file gets.

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/anim/Composition.hpp"
#include "tests/engine/anim/AnimFixture.hpp"

using namespace engine;
using engine::test::AnimTest;
using engine::test::EventProbe;

namespace {

// One condition, a way to prepare its parameter, and whether the transition from A to B should
// then be taken.
struct ConditionCase {
    const char* name;
    const char* type;
    const char* condition;  // the JSON of one condition on parameter "p"
    // A plain function pointer, so the lambdas in the table cannot capture; they work on the
    // animator passed in.
    void (*set)(Animator&);
    bool switches;
};

// Builds a controller with states A and B and a single transition between them. It has no exit
// time, so the condition alone decides. Both arguments are pasted in unescaped: the type goes
// inside quotes, while the condition has to be a complete JSON object.
std::string oneTransition(const std::string& type, const std::string& condition) {
    return R"({"parameters": [{"name": "p", "type": ")" + type + R"("}],
              "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [)" +
           condition + R"(]}]},
                         {"name": "B"}]})";
}

}  // namespace

TEST_F(AnimTest, ConditionModesCompareTheirParameter) {
    // Parameters that are left alone start as false or 0, which the unset cases rely on. Without a
    // mode, a bool condition expects true and a trigger condition expects the trigger to be set.
    // Comparisons are strict: 2 is not greater than 2. The float cases use 0.6 against 0.5, so
    // they do not depend on rounding.
    const ConditionCase cases[] = {
        {"bool true, set", "bool", R"({"parameter": "p", "mode": "true"})",
         [](Animator& a) { a.SetBool("p", true); }, true},
        {"bool true, unset", "bool", R"({"parameter": "p"})", [](Animator&) {}, false},
        {"bool false, unset", "bool", R"({"parameter": "p", "mode": "false"})", [](Animator&) {}, true},
        {"bool false, set", "bool", R"({"parameter": "p", "mode": "false"})",
         [](Animator& a) { a.SetBool("p", true); }, false},
        {"int greater, above", "int", R"({"parameter": "p", "mode": "greater", "value": 2})",
         [](Animator& a) { a.SetInteger("p", 3); }, true},
        {"int greater, equal", "int", R"({"parameter": "p", "mode": "greater", "value": 2})",
         [](Animator& a) { a.SetInteger("p", 2); }, false},
        {"int less", "int", R"({"parameter": "p", "mode": "less", "value": 0})",
         [](Animator& a) { a.SetInteger("p", -1); }, true},
        {"int equals", "int", R"({"parameter": "p", "mode": "equals", "value": 4})",
         [](Animator& a) { a.SetInteger("p", 4); }, true},
        {"int equals, other", "int", R"({"parameter": "p", "mode": "equals", "value": 4})",
         [](Animator& a) { a.SetInteger("p", 5); }, false},
        {"int notEqual", "int", R"({"parameter": "p", "mode": "notEqual", "value": 0})",
         [](Animator& a) { a.SetInteger("p", 1); }, true},
        {"int notEqual, same", "int", R"({"parameter": "p", "mode": "notEqual", "value": 0})",
         [](Animator&) {}, false},
        {"float greater", "float", R"({"parameter": "p", "mode": "greater", "value": 0.5})",
         [](Animator& a) { a.SetFloat("p", 0.6f); }, true},
        {"float less, above", "float", R"({"parameter": "p", "mode": "less", "value": 0.5})",
         [](Animator& a) { a.SetFloat("p", 0.6f); }, false},
        {"trigger", "trigger", R"({"parameter": "p"})", [](Animator& a) { a.SetTrigger("p"); }, true},
        {"trigger, unset", "trigger", R"({"parameter": "p", "mode": "trigger"})", [](Animator&) {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto controller = parseAnimatorController(oneTransition(c.type, c.condition), c.name, error);
        ASSERT_TRUE(controller) << error;
        Object* o = Object::create(c.name, &scene());
        auto& a = o->AddComponent<Animator>();
        a.controller = controller;
        // This has to follow the controller assignment, because the controller is what declares
        // parameter p.
        c.set(a);
        // The states have no clips, so one short step is enough to evaluate the condition.
        a.Update(0.01f);
        // A is the first state listed and no defaultState is given, so the animator starts there
        // and stays if the condition fails.
        EXPECT_EQ(a.GetCurrentAnimatorStateInfo(0).name, c.switches ? "B" : "A");
    }
}

TEST_F(AnimTest, BrokenControllersAreRefusedWithThePath) {
    // The documents are wrong in one place and otherwise valid: the unknown target comes with an
    // exit time, and the unknown parameter sits on a transition to an existing state. The message
    // is a fragment to look for, in several cases the path to the faulty value followed by the
    // cause. A transition with neither condition nor exit time is refused because nothing would
    // hold it back.
    const struct {
        const char* name;
        const char* doc;
        const char* message;
    } cases[] = {
        {"unknown target state",
         R"({"states": [{"name": "A", "transitions": [{"to": "Z", "hasExitTime": true}]}]})",
         "/states/0/transitions/0/to: unknown state 'Z'"},
        {"unknown parameter",
         R"({"states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "q"}]}]}]})",
         "/states/0/transitions/0/conditions/0/parameter: unknown parameter 'q'"},
        {"mode does not fit", R"({"parameters": [{"name": "b", "type": "bool"}],
          "states": [{"name": "A", "transitions": [{"to": "A", "conditions": [{"parameter": "b", "mode": "greater", "value": 1}]}]}]})",
         "mode 'greater' does not fit parameter 'b'"},
        {"transition that can never wait", R"({"states": [{"name": "A", "transitions": [{"to": "A"}]}]})",
         "a transition needs a condition or an exit time"},
        {"misspelt key", R"({"states": [{"name": "A", "sped": 2}]})", "/states/0/sped: unknown key 'sped'"},
        {"unknown default", R"({"defaultState": "B", "states": [{"name": "A"}]})",
         "/defaultState: unknown state 'B'"},
        {"bad parameter type",
         R"({"parameters": [{"name": "x", "type": "double"}], "states": [{"name": "A"}]})",
         "/parameters/0/type"},
        {"missing clip file", R"({"states": [{"name": "A", "clip": "anim/test/nothing.clip.json"}]})",
         "/states/0/clip"},
        {"clip keys an unknown property",
         R"({"states": [{"name": "A", "clip": {"curves": [{"property": "wobble", "keys": [{"time": 0, "value": 1}]}]}}]})",
         "unknown animated property 'wobble'"},
        {"clip key of the wrong kind",
         R"({"states": [{"name": "A", "clip": {"curves": [{"property": "color", "keys": [{"time": 0, "value": true}]}]}}]})",
         "/curves/0/keys/0/value"},
        {"bad interpolation",
         R"({"states": [{"name": "A", "clip": {"curves": [{"property": "rotation", "keys": [{"time": 0, "value": 1, "interp": "cubic"}]}]}}]})",
         "/interp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared inside the loop so that a message from an earlier case cannot satisfy this one.
        std::string error;
        // A refused document yields a null controller, and the reason comes back through error.
        EXPECT_FALSE(parseAnimatorController(c.doc, c.name, error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

TEST_F(AnimTest, RegisteredFieldsAndModuleBindingsCanBeKeyed) {
    // A module adds its own binding without touching the animation code.
    PropertyBinding glowBinding;
    // The part before the dot looks like a component type, but for a custom binding the complete
    // string is just the key that curves refer to.
    glowBinding.name = "EventProbe.glowTwice";
    glowBinding.kind = AnimValueKind::Float;
    // Returns null when the object has no probe, which leaves the property unbound.
    glowBinding.find = [](Object& o, const std::string&) -> Entity* { return o.GetComponent<EventProbe>(); };
    // The cast relies on set receiving the entity that find returned, which is an EventProbe.
    glowBinding.set = [](Entity& e, const AnimValue& v, const std::string&) {
        // Doubling the value makes this route distinguishable from the plain field route, which
        // would store it unchanged.
        static_cast<EventProbe&>(e).glow = 2 * v.x();
    };
    // Registration has to come before the clips are parsed, because the parser refuses property
    // names it does not know.
    propertyBindings().add(glowBinding);

    std::string error;
    // Nothing is added for EventProbe.glow; it resolves through the field registered in
    // reflectProbe.
    auto viaField = parseAnimationClip(
        R"({"length": 1, "curves": [{"property": "EventProbe.glow", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 4}]}]})",
        "field", error);
    ASSERT_TRUE(viaField) << error;
    auto viaBinding = parseAnimationClip(
        R"({"length": 1, "curves": [{"property": "EventProbe.glowTwice", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 4}]}]})",
        "binding", error);
    ASSERT_TRUE(viaBinding) << error;

    Object* o = Object::create("o", &scene());
    auto& probe = o->AddComponent<EventProbe>();
    // Binding looks up the target once, and the result can then take values directly, without an
    // animator or a controller.
    BoundProperty b = propertyBindings().bind(*o, "EventProbe.glow");
    ASSERT_TRUE(b.valid());
    // The keys run from 0 to 4 over one second, so the linear value at 0.25 is 1. The same value
    // through the second binding is stored as 2.
    b.set(viaField->curves[0].evaluate(0.25f));
    EXPECT_FLOAT_EQ(probe.glow, 1.0f);
    propertyBindings().bind(*o, "EventProbe.glowTwice").set(viaBinding->curves[0].evaluate(0.25f));
    EXPECT_FLOAT_EQ(probe.glow, 2.0f);
    // The property name is known, but this object has no component for it, so binding gives an
    // invalid result and not a crash.
    EXPECT_FALSE(propertyBindings().bind(*o, "SpriteRenderer.color").valid())
        << "the object has no sprite renderer";
}

TEST_F(AnimTest, MissingKeyedChildIsReportedOnceAndSkipped) {
    std::string error;
    // Parsing succeeds although no child is called Gone: a curve's path can be checked only once
    // the controller runs on a particular object.
    auto c = parseAnimatorController(
        R"({"states": [{"name": "A", "clip": {"length": 1, "curves": [{"path": "Gone", "property": "rotation", "keys": [{"time": 0, "value": 5}]}]}}]})",
        "missing", error);
    ASSERT_TRUE(c) << error;
    Object* o = Object::create("o", &scene());
    auto& a = o->AddComponent<Animator>();
    a.controller = c;
    // Several frames are needed here, since a report repeated on each frame would make the count
    // below 3 and not 1.
    frames(3);
    EXPECT_EQ(logs.count("keys 'rotation' of 'Gone'"), 1);
    // The report is not logged as an error, because the rest of the animation can still play.
    EXPECT_TRUE(logs.errors().empty());
}

TEST_F(AnimTest, EveryShippedAnimationAssetLoads) {
    namespace fs = std::filesystem;
    int checked = 0;
    // Walks the asset folder itself, so a newly added animation file is covered without a change
    // here.
    for (const auto& entry : fs::recursive_directory_iterator(assets().resolve("anim"))) {
        // load takes paths relative to the asset root, and generic_string gives forward slashes on
        // Windows as well.
        std::string rel = fs::relative(entry.path(), assets().root()).generic_string();
        std::string error;
        bool ok = true;
        // The suffix decides the type to load. Directories and files with other endings are
        // skipped and not counted.
        if (rel.ends_with(".clip.json"))
            ok = assets().load<AnimationClip>(rel, error) != nullptr;
        else if (rel.ends_with(".controller.json"))
            ok = assets().load<AnimatorController>(rel, error) != nullptr;
        else if (rel.ends_with(".comp.json"))
            ok = assets().load<Composition>(rel, error) != nullptr;
        else
            continue;
        // This check is not fatal, so one run reports all the broken files together.
        EXPECT_TRUE(ok) << rel << ": " << error;
        ++checked;
    }
    // Without this check the test would also pass on a folder that holds no animation files.
    EXPECT_GT(checked, 0);
}
