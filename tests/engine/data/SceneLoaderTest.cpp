// Scene and prefab data: fields of every kind, references, prefabs with
// overrides, and the refusal of broken files with file and JSON path.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Json.hpp"
#include "engine/data/SceneLoader.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

enum class Mood { Calm, Restless };

struct Step {
    float duration = 0;
    Vec2 target;
};

class Marker : public Component {
public:
    float radius = 1;
};

// Carries one field for each kind of value the loader can fill. The counters pings and awakeCount
// and the flag buddyResolvedAtAwake are not registered in reflectProbe; they only record what
// happened, for the tests to read.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vec2 offset;
    Vec3 where;
    Color tint;
    Mood mood = Mood::Calm;
    Handle<Object> buddy;
    Handle<Marker> marker;
    std::vector<int> ids;
    std::vector<Handle<Object>> points;
    std::vector<Step> steps;
    std::vector<MethodCall> onDone;
    std::shared_ptr<TextAsset> note;
    std::shared_ptr<Prefab> spawn;
    int pings = 0;
    int awakeCount = 0;
    bool buddyResolvedAtAwake = false;
    void Ping() { ++pings; }
    // Adds its argument where Ping adds 1, so the total in pings tells which method a MethodCall
    // reached and with what number.
    void Add(int n) { pings += n; }
    void Awake() override {
        ++awakeCount;
        // Sampled during Awake on purpose: a reference resolved any later would look fine to a
        // test that checks buddy after loading, but leaves this false.
        buddyResolvedAtAwake = static_cast<bool>(buddy);
    }
};

void reflectStep(TypeBuilder<Step>& t) {
    t.field("duration", &Step::duration).field("target", &Step::target);
}
void reflectMarker(TypeBuilder<Marker>& t) { t.field("radius", &Marker::radius); }
// The strings are the keys a scene file uses for these members, and they also appear in the
// loader's error paths. A key that is not registered here is refused as an unknown field.
void reflectProbe(TypeBuilder<Probe>& t) {
    t.field("count", &Probe::count)
        .field("speed", &Probe::speed)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("offset", &Probe::offset)
        .field("where", &Probe::where)
        .field("tint", &Probe::tint)
        .field("mood", &Probe::mood)
        .field("buddy", &Probe::buddy)
        .field("marker", &Probe::marker)
        .field("ids", &Probe::ids)
        .field("points", &Probe::points)
        .field("steps", &Probe::steps)
        .field("onDone", &Probe::onDone)
        .field("note", &Probe::note)
        .field("spawn", &Probe::spawn);
    // Methods are registered by name so that an onDone entry can call them. Add takes an int,
    // which is why its "arg" goes through the same whole-number range check as an int field.
    t.method("Ping", &Probe::Ping).method("Add", &Probe::Add);
}

class SceneLoaderTest : public testing_support::EngineTest {
protected:
    // gtest calls this once, before the suite's first test. The tests after it rely on these
    // registrations outliving the engine set-up that each of them does.
    static void SetUpTestSuite() {
        types().addEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Restless", Mood::Restless}});
        types().addStruct<Step>("Step", reflectStep);
        types().add<Marker>("Marker", reflectMarker);
        types().add<Probe>("Probe", reflectProbe);
        installDataLayer();
    }
    void SetUp() override {
        EngineTest::SetUp();
        // RB_TEST_SOURCES must expand to a string literal, since it is joined to the path by
        // literal concatenation. Asset paths in the tests, such as "prefabs/flower.json", are
        // relative to this root.
        assets().setRoot(std::filesystem::path(RB_TEST_SOURCES "/engine/data"));
    }
    // json::parse throws on malformed text, so this helper suits only well-formed JSON whose
    // content is wrong. Text that may not parse, or that repeats a key, has to go through read().
    std::unique_ptr<Scene> build(const std::string& text, std::string& error) {
        return buildScene(json::parse(text), "t", "scenes/t.json", error);
    }
    // As a scene file is read: through the one JSON reading path, then built.
    std::unique_ptr<Scene> read(const std::string& text, std::string& error) {
        json doc;
        // A parse failure returns null with error filled in, just as a failed build does, so
        // callers check both stages in the same way.
        if (!parseJson(text, "scenes/t.json", doc, error)) return nullptr;
        return buildScene(doc, "t", "scenes/t.json", error);
    }
};

// Builds a chain of objects, each the only child of the one before; depth 1 gives
// {"objects":[{"name":"n","children":[]}]}. Each level adds two levels of JSON, an object and an
// array. A depth of 90 therefore makes 182 JSON levels, under the JSON limit of 200 but over the
// limit of 64 nested objects, so it is the object limit that answers.
std::string nestedChildren(int depth) {
    std::string s = R"({"objects":[)";
    for (int i = 0; i < depth; ++i) s += R"({"name":"n","children":[)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

TEST_F(SceneLoaderTest, EveryFieldKindLoadsAndReferencesResolveBeforeAwake) {
    Scene* s = SceneManager::LoadScene("fixture", LoadSceneMode::Single);
    // The message shows the loader's first logged error, and the empty check keeps the failure
    // report itself from indexing an empty list.
    ASSERT_NE(s, nullptr) << (logs.errors().empty() ? "" : logs.errors()[0]);
    Object* probeObject = Object::Find("Root/Probe");
    ASSERT_NE(probeObject, nullptr);
    Probe* p = probeObject->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "六朵花");
    EXPECT_EQ(p->offset, (Vec2{1, 2}));
    EXPECT_EQ(p->where, (Vec3{1, 2, 3}));
    EXPECT_EQ(p->tint, Color::rgb8(255, 0, 0, 128));
    EXPECT_EQ(p->mood, Mood::Restless);
    // Compared by address with the object found by name, so a handle to another object, or to a
    // copy, would fail.
    EXPECT_EQ(p->buddy.get(), Object::Find("Buddy"));
    ASSERT_TRUE(p->marker);
    EXPECT_FLOAT_EQ(p->marker->radius, 4);
    EXPECT_EQ(p->ids, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(p->points.size(), 2u);
    EXPECT_EQ(p->points[1]->name(), "#shouhu2");
    ASSERT_EQ(p->steps.size(), 1u);
    EXPECT_FLOAT_EQ(p->steps[0].duration, 1.5f);
    ASSERT_TRUE(p->note);
    EXPECT_EQ(p->note->text, "hello\n");
    // References have to be resolved across the scene before any Awake runs, because Awake code
    // may already use them.
    EXPECT_TRUE(p->buddyResolvedAtAwake);
    EXPECT_FLOAT_EQ(probeObject->transform().position().x, 11);
    EXPECT_EQ(probeObject->tag(), "MainFish");
    ASSERT_EQ(p->onDone.size(), 1u);
    // Calls through the loaded data instead of calling the method directly. pings starts at 0 and
    // Ping adds only 1, so a total of 5 after one call means that Add ran with 5.
    p->onDone[0].invoke();
    EXPECT_EQ(p->pings, 5);
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeOverridesAndResolveInsideThePrefab) {
    ASSERT_NE(SceneManager::LoadScene("fixture", LoadSceneMode::Single), nullptr);
    Object* flower = Object::Find("Flower_red");
    ASSERT_NE(flower, nullptr);
    Probe* p = flower->GetComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->label, "red");             // override
    // The name is looked up from the prefab instance, not from the scene's root, so several
    // instances of one prefab can each refer to their own "Petals".
    EXPECT_EQ(p->buddy->name(), "Petals");  // prefab-relative reference
    EXPECT_FALSE(flower->transform().find("Petals")->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(flower->transform().position().y, -3);
}

TEST_F(SceneLoaderTest, InstantiateAPrefabAtRunTimeWakesItAtThePlace) {
    SceneManager::CreateScene("live");
    auto prefab = assets().load<Prefab>("prefabs/flower.json");
    ASSERT_TRUE(prefab);
    Object* a = instantiate(*prefab, nullptr, Vec3{5, 6, 0});
    ASSERT_NE(a, nullptr);
    // No frame has run yet, so Awake must have been called inside instantiate, and exactly once.
    EXPECT_EQ(a->GetComponent<Probe>()->awakeCount, 1);
    EXPECT_FLOAT_EQ(a->transform().position().x, 5);
    // Copies a live object and hangs the copy under its own source. The copy has to be taken from
    // the source as it was, without the new child.
    Object* b = instantiate(*a, &a->transform());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform().parent(), &a->transform());
    // A reference that points inside the copied tree must be moved to the matching object in the
    // copy. Had the handle been copied as it stood, the parent here would be a's transform, not
    // b's.
    EXPECT_EQ(b->GetComponent<Probe>()->buddy->transform().parent(), &b->transform());
}

TEST_F(SceneLoaderTest, BrokenFilesAreRefusedWithFileAndPath) {
    struct Case {
        const char* name;
        const char* scene;
        // Searched for as a substring, so a case may give just the part that matters. The first
        // one spells out the whole form: file, JSON path, then reason.
        const char* expected;
    };
    const Case cases[] = {
        {"misspelt field", R"({"objects":[{"name":"a","components":[{"type":"Probe","speeed":1}]}]})",
         "scenes/t.json: /objects/0/components/0/speeed: unknown field 'speeed' of Probe"},
        {"unknown type", R"({"objects":[{"name":"a","components":[{"type":"Nope"}]}]})",
         "/objects/0/components/0/type: unknown component type 'Nope'"},
        {"wrong value kind", R"({"objects":[{"name":"a","components":[{"type":"Probe","count":"three"}]}]})",
         "/objects/0/components/0/count: expected a whole number"},
        {"unknown enum value", R"({"objects":[{"name":"a","components":[{"type":"Probe","mood":"Angry"}]}]})",
         "unknown Mood value 'Angry'"},
        {"dangling reference",
         R"({"objects":[{"name":"a","components":[{"type":"Probe","buddy":"Ghost"}]}]})",
         "/objects/0/components/0/buddy: no object at 'Ghost'"},
        {"unknown method",
         R"({"objects":[{"name":"a","components":[{"type":"Probe","onDone":[{"target":"a:Probe","method":"Pong"}]}]}]})",
         "unknown method 'Pong' of Probe"},
        {"unknown object key", R"({"objects":[{"name":"a","colour":1}]})",
         "/objects/0/colour: unknown object key"},
        {"nested struct field",
         R"({"objects":[{"name":"a","components":[{"type":"Probe","steps":[{"duraton":1}]}]}]})",
         "/objects/0/components/0/steps/0/duraton: unknown field 'duraton' of Step"},
        {"missing asset",
         R"({"objects":[{"name":"a","components":[{"type":"Probe","note":"nothing.txt"}]}]})",
         "/objects/0/components/0/note: cannot open"},
        {"component ref of the wrong type",
         R"({"objects":[{"name":"a","components":[{"type":"Probe","marker":"a"}]}]})", "'a' has no Marker"},
    };
    // Each scene has one mistake in otherwise valid JSON, so the path in the message can be tied
    // to that mistake. Both results are checked, as a null scene alone would not show why it was
    // refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto scene = build(c.scene, error);
        EXPECT_EQ(scene, nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

TEST_F(SceneLoaderTest, HostileFilesAreRefusedWithFileAndPathNotACrash) {
    struct Case {
        const char* name;
        // An owned string, unlike in the test above, because many of these texts are put together
        // at run time, up to two runs of 100000 brackets.
        std::string scene;
        const char* expected;
    };
    // Left open inside the component object. Each case adds one field and then closes with }]}]}:
    // the component, its array, the object, the objects array and the root.
    const std::string probe = R"({"objects":[{"name":"a","components":[{"type":"Probe",)";
    // The numbers sit just past different limits. 1e400 does not fit a double and fails while
    // parsing; -1e308 fits a double but not a float, as does 1e39. 4294967296 is 2^32, whose low
    // 32 bits are all zero: cut down to 32 bits before the range check, it would pass as a count
    // of 0 or as layer 0. 1e300 must be checked as a double, since converting it to int first is
    // undefined behaviour in C++.
    const Case cases[] = {
        {"number too large for a double", probe + R"("speed":1e400}]}]})",
         "scenes/t.json: /objects/0/components/0/speed: number overflow"},
        {"number too large for a float", probe + R"("speed":-1e308}]}]})",
         "/objects/0/components/0/speed: the number -1e+308 is out of range"},
        {"float too large in a vector", probe + R"("offset":[0, 1e39]}]}]})",
         "/objects/0/components/0/offset/1: the number"},
        {"integer out of range", probe + R"("count":4294967296}]}]})",
         "/objects/0/components/0/count: must be a whole number from -2147483648 to 2147483647"},
        {"huge double for an integer", probe + R"("count":1e300}]}]})",
         "/objects/0/components/0/count: must be a whole"},
        {"fraction for an integer", probe + R"("count":2.5}]}]})",
         "/objects/0/components/0/count: expected a whole number"},
        {"integer argument out of range",
         probe + R"("onDone":[{"target":"a:Probe","method":"Add","arg":1e12}]}]}]})",
         "/objects/0/components/0/onDone/0/arg: must be a whole number"},
        {"layer beyond 32 bits", R"({"objects":[{"name":"a","layer":4294967296}]})",
         "/objects/0/layer: unknown layer"},
        {"duplicate key", R"({"objects":[{"name":"a","name":"b"}]})",
         "scenes/t.json: /objects/0/name: the key is given twice"},
        {"syntax error", R"({"objects":[{"name":"a",}]})",
         "scenes/t.json: /objects/0/name: invalid JSON: parse error at line 1"},
        {"invalid UTF-8", "{\"objects\":[{\"name\":\"\xc3\x28\"}]}", "/objects/0/name: invalid JSON"},
        {"deep JSON", std::string(100000, '[') + std::string(100000, ']'), "nested deeper than 200 levels"},
        {"deep object tree", nestedChildren(90), "objects nest deeper than 64 levels"},
        {"override path of the wrong kind",
         R"({"objects":[{"prefab":"prefabs/flower.json","overrides":[{"path":7,"type":"Probe"}]}]})",
         "/objects/0/overrides/0/path: expected an object path"},
        {"override index of the wrong kind",
         R"({"objects":[{"prefab":"prefabs/flower.json","overrides":[{"type":"Probe","index":"first"}]}]})",
         "/objects/0/overrides/0/index: expected a whole number"},
        {"override index out of range",
         R"({"objects":[{"prefab":"prefabs/flower.json","overrides":[{"type":"Probe","index":1e300}]}]})",
         "/objects/0/overrides/0/index: must be a whole number"},
        {"empty prefab name", R"({"objects":[{"prefab":""}]})",
         "/objects/0/prefab: an asset path must not be empty"},
        {"absolute asset path", probe + R"("note":"/etc/hostname"}]}]})", "leaves the assets folder"},
        {"a broken prefab the scene instantiates later", probe + R"("spawn":"prefabs/broken_bean.json"}]}]})",
         "scenes/t.json: /objects/0/components/0/spawn: the prefab cannot be built: "
         "prefabs/broken_bean.json: "
         "/children/0/components/0/speeed: unknown field"},
        {"a folder for a file", R"({"objects":[{"prefab":"prefabs"}]})", "is a folder, not a file"},
        // A folder named for a picture or a sound never reaches the libraries that read them.
        {"a folder for an asset", probe + R"("note":"notes"}]}]})",
         "asset path 'notes' is a folder, not a file"},
        {"a huge key", R"({"objects":[{")" + std::string(1 << 20, 'k') + R"(":1}]})", "... (1048576 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto scene = read(c.scene, error);
        EXPECT_EQ(scene, nullptr);
        // Cut to 300 characters so that a message which wrongly repeats a huge input does not
        // flood the test output.
        EXPECT_NE(error.find(c.expected), std::string::npos) << error.substr(0, 300);
        // Messages quote text from the file, so long text has to be shortened. The huge key is 1
        // << 20 = 1048576 bytes, and its message gives that size in place of the whole key.
        EXPECT_LT(error.size(), 400u) << "one short line";
    }
    // Nearly every scene above names its object "a", so one left over from any of those refused
    // builds would be found here.
    EXPECT_EQ(Object::Find("a"), nullptr);
}

TEST_F(SceneLoaderTest, ARefusedSceneLeavesNothingBehind) {
    int before = SceneManager::sceneCount();
    // Loaded additively, so the scenes already open stay and the count before and after can be
    // compared directly.
    EXPECT_EQ(SceneManager::LoadScene("broken", LoadSceneMode::Additive), nullptr);
    EXPECT_EQ(SceneManager::sceneCount(), before);
    EXPECT_EQ(Object::Find("Half"), nullptr);
    ASSERT_EQ(logs.errors().size(), 1u);
    // The fault is in the second object (/objects/1), so a loader that kept what it had built up
    // to that point would be caught by the checks above. The refusal is logged once, not once per
    // stage.
    EXPECT_NE(logs.errors()[0].find("scenes/broken.json: /objects/1/components/0/speeed"), std::string::npos);
}

TEST_F(SceneLoaderTest, AsyncLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    auto op = SceneManager::LoadSceneAsync("fixture", LoadSceneMode::Additive);
    // Set before any frame runs, because the load moves on with the frames and could otherwise
    // activate the scene during the three below.
    op->allowSceneActivation = false;
    frames(3);
    // 0.9 means loaded but held: isDone stays false and the scene's objects cannot be found until
    // activation is allowed.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(Object::Find("Buddy"), nullptr);
    int loaded = 0;
    // The handler hears of every scene that loads, so it filters by name; the comparison adds 1
    // for "fixture" and 0 for others. Added while the load is held, it still has to see the
    // activation.
    SceneManager::addSceneLoaded([&](Scene& s) { loaded += s.name() == "fixture"; });
    op->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(loaded, 1);
    EXPECT_NE(Object::Find("Buddy"), nullptr);
}

TEST_F(SceneLoaderTest, UnknownSceneIsReportedNotLoaded) {
    std::string asked;
    SceneManager::onMissingScene = [&](const std::string& n) { asked = n; };
    EXPECT_EQ(SceneManager::LoadScene("level2"), nullptr);
    EXPECT_EQ(asked, "level2");
    // The handler is a static that holds a reference to the local string asked. It has to be
    // cleared before the test returns, or a later missing scene would write to a dead variable.
    SceneManager::onMissingScene = nullptr;
}

}  // namespace

namespace {

class BaseThing : public engine::Component {
public:
    int hue = 0;
};
class DerivedThing : public BaseThing {
public:
    int size = 0;
};

// The order is the point: base, derived, then base again. DerivedThing does not list hue itself
// and reaches it only through base<BaseThing>(), so the lookup below fails if the second
// registration of the base breaks that link.
TEST(Reflection, RegisteringABaseAgainKeepsDerivedTypesWorking) {
    using engine::TypeBuilder;
    engine::types().add<BaseThing>("BaseThing",
                                   [](TypeBuilder<BaseThing>& t) { t.field("hue", &BaseThing::hue); });
    engine::types().add<DerivedThing>("DerivedThing", [](TypeBuilder<DerivedThing>& t) {
        t.base<BaseThing>().field("size", &DerivedThing::size);
    });
    engine::types().add<BaseThing>("BaseThing",
                                   [](TypeBuilder<BaseThing>& t) { t.field("hue", &BaseThing::hue); });
    // Looked up after the last add, so the test does not depend on a TypeInfo pointer staying
    // valid across registrations.
    const engine::TypeInfo* derived = engine::types().find("DerivedThing");
    ASSERT_NE(derived, nullptr);
    EXPECT_NE(derived->findField("hue"), nullptr);
    EXPECT_NE(derived->findField("size"), nullptr);
}

}  // namespace
