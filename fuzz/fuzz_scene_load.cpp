// Feeds arbitrary text to the scene loader the way a scene file reaches it: through the
// one JSON reading path, then the builder with components of every field kind, prefab
// instances (with overrides) and references. Whatever happens, the loader either builds
// a scene or refuses the text with "FILE: /json/path: message"; it never crashes.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Scene.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Json.hpp"
#include "engine/data/SceneLoader.hpp"

using namespace engine;

namespace {

enum class Mood { Calm, Restless };

// Element type of Probe::steps, so the text can nest objects with a vector inside an array.
struct Step {
    float duration = 0;
    Vec2 target;
};

// The second component type: target of Probe::marker and of the override in bed.json. Its one-byte
// level gives numbers such as 256 a field they don't fit.
class Marker : public Component {
public:
    float radius = 1;
    uint8_t level = 0;
};

// Holds a field of each kind under test. A new field also needs its line in reflectProbe, or the
// text can't reach it.
class Probe : public Component {
public:
    int count = 0;
    unsigned mask = 0;
    int64_t big = 0;
    float speed = 0;
    double precise = 0;
    bool flag = false;
    std::string label;
    Vec2 offset;
    Vec3 where;
    Color tint;
    Rect area;
    Mood mood = Mood::Calm;
    JsonValue extra;
    Handle<Object> buddy;
    Handle<Marker> marker;
    std::vector<int> ids;
    std::vector<bool> switches;
    std::vector<Handle<Object>> points;
    std::vector<Step> steps;
    std::vector<MethodCall> onDone;
    std::shared_ptr<TextAsset> note;
    std::shared_ptr<Prefab> spawn;
    // The bodies are empty because only the signatures matter: no argument, int, float and string,
    // registered by name in reflectProbe.
    void Ping() {}
    void Add(int) {}
    void Scale(float) {}
    void Say(std::string) {}
};

void reflectStep(TypeBuilder<Step>& t) {
    t.field("duration", &Step::duration).field("target", &Step::target);
}
void reflectMarker(TypeBuilder<Marker>& t) {
    t.field("radius", &Marker::radius).field("level", &Marker::level);
}
void reflectProbe(TypeBuilder<Probe>& t) {
    t.field("count", &Probe::count)
        .field("mask", &Probe::mask)
        .field("big", &Probe::big)
        .field("speed", &Probe::speed)
        .field("precise", &Probe::precise)
        .field("flag", &Probe::flag)
        .field("label", &Probe::label)
        .field("offset", &Probe::offset)
        .field("where", &Probe::where)
        .field("tint", &Probe::tint)
        .field("area", &Probe::area)
        .field("mood", &Probe::mood)
        .field("extra", &Probe::extra)
        .field("buddy", &Probe::buddy)
        .field("marker", &Probe::marker)
        .field("ids", &Probe::ids)
        .field("switches", &Probe::switches)
        .field("points", &Probe::points)
        .field("steps", &Probe::steps)
        .field("onDone", &Probe::onDone)
        .field("note", &Probe::note)
        .field("spawn", &Probe::spawn);
    t.method("Ping", &Probe::Ping)
        .method("Add", &Probe::Add)
        .method("Scale", &Probe::Scale)
        .method("Say", &Probe::Say);
}

// Creates the folders first, since ofstream doesn't make missing ones.
void write(const std::filesystem::path& p, std::string_view text) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
}

// A small assets folder of its own: a prefab with a child, one that nests another, a note.
void setUp() {
    // The process id keeps fuzzers running side by side out of each other's folder.
    const auto root =
        std::filesystem::temp_directory_path() / ("rb-fuzz-scene-" + std::to_string(::getpid()));
    write(root / "prefabs/flower.json",
          R"({"object": {"name": "Flower", "components": [{"type": "Probe", "buddy": "Petals"}],
              "children": [{"name": "Petals", "components": [{"type": "Marker"}]}]}})");
    // Overrides a component inside the nested flower: the radius of Petals goes from its default 1
    // to 2.
    write(root / "prefabs/bed.json",
          R"({"object": {"name": "Bed", "children": [{"prefab": "prefabs/flower.json",
              "overrides": [{"path": "Petals", "type": "Marker", "fields": {"radius": 2}}]}]}})");
    write(root / "notes/hello.txt", "hello\n");
    // atexit takes a plain function pointer, so the lambda can't capture root and builds the same
    // path again; keep both in step. The error_code overload reports a failed removal without
    // throwing during exit.
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(
            std::filesystem::temp_directory_path() / ("rb-fuzz-scene-" + std::to_string(::getpid())), ec);
    });
    assets().setRoot(root);
    types().addEnum<Mood>("Mood", {{"Calm", Mood::Calm}, {"Restless", Mood::Restless}});
    types().addStruct<Step>("Step", reflectStep);
    types().add<Marker>("Marker", reflectMarker);
    types().add<Probe>("Probe", reflectProbe);
    installDataLayer();
    log::setEcho(false);
}

// The second test lets through errors that name another file, such as one starting
// "prefabs/bed.json: /object".
bool houseMessage(const std::string& error) {
    // "scenes/fuzz.json: /json/path: message" on one line.
    return error.rfind("scenes/fuzz.json: /", 0) == 0 || error.find(".json: /") != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static's initialiser runs once, so setUp happens on the first input only; the comma
    // expression then yields true.
    static bool ready = (setUp(), true);
    (void)ready;
    // The bytes have no terminating zero; the view's length marks their end.
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    json doc;
    std::string error;
    if (!parseJson(text, "scenes/fuzz.json", doc, error)) {
        // Refused text is a normal outcome and returns 0. Only a message without file and path
        // aborts, which the fuzzer records as a crash.
        if (!houseMessage(error)) std::abort();
        return 0;
    }
    auto scene = buildScene(doc, "fuzz", "scenes/fuzz.json", error);
    if (!scene) {
        if (error.empty() || !houseMessage(error)) std::abort();
        return 0;
    }
    // What was built can also be built again from its data, as clones are.
    if (doc["objects"].is_array() && !doc["objects"].empty()) {
        // Takes the first object only, as a JSON copy of its own held by the prefab.
        Prefab again{"scenes/fuzz.json", std::make_shared<const json>(doc["objects"][0])};
        // A null result is accepted here. A copy that was made goes at once, before the loop below
        // clears the roots.
        if (Object* copy = instantiateInto(again, *scene)) Object::DestroyImmediate(copy);
    }
    // The fuzzer calls this function many times in one process, so each input's objects are
    // destroyed before it returns.
    for (Object* root : scene->rootObjects()) Object::DestroyImmediate(root);
    return 0;
}
