/*
 * Turns JSON descriptions of scenes and prefabs into object trees and registers that ability with
 * the scene manager and the asset store. Builder walks a description recursively, creates objects
 * and components through the type registry, and collects errors in a LoadContext so that one pass
 * can report several. References between objects are settled afterwards by fix-ups, once the tree
 * exists. A scene is built in place, while a prefab or clone is built in a temporary staging scene
 * and moved out only when no error was recorded, so a caller gets a complete tree or null.
 * installDataLayer connects all this to loading by name.
 */
#include "engine/data/SceneLoader.hpp"

#include <array>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/ScenePreparer.hpp"

namespace engine {
namespace {

using Resolver = std::function<Object*(const std::string&)>;

// Where an object's description lives, so the object can be built again (clones).
struct SourceRef {
    // Shared ownership keeps the parsed document alive for as long as an object built from it may
    // still be cloned, even after the loader has returned.
    std::shared_ptr<const json> doc;
    json::json_pointer pointer;
    std::string file;
};

// Keys outside these sets are reported as errors, so a misspelt key refuses the data instead of
// being ignored. A new key must be added here as well as handled in Builder.
const std::set<std::string> kObjectKeys = {"name", "tag",        "layer",    "active", "transform",
                                           "rect", "components", "children", "prefab", "overrides"};
const std::set<std::string> kTransformKeys = {"position", "rotation", "scale"};
const std::set<std::string> kOverrideKeys = {"path", "type", "index", "fields", "active"};

// Builds objects from JSON into the staging scene, with errors and fix-ups going to the shared
// context. An error does not undo what was already created: the caller must check the context and
// discard the staging scene.
class Builder {
public:
    Builder(LoadContext& ctx, Scene& staging) : ctx_(ctx), staging_(staging) {}

    Object* build(const std::shared_ptr<const json>& doc, const json::json_pointer& ptr, Transform* parent,
                  const Resolver& resolver);

private:
    void applyTransform(Object& o, const json& t, const std::string& path);
    void applyComponents(Object& o, const json& list, const std::string& path, const Resolver& resolver);
    void applyFields(Component& c, const TypeInfo& info, const json& entry, const std::string& path,
                     const std::set<std::string>& skip, const Resolver& resolver);
    void applyOverrides(Object& root, const json& list, const std::string& path, const Resolver& resolver);

    LoadContext& ctx_;
    Scene& staging_;
    // Both counters describe the current recursion, not totals: they go up on entering a prefab or
    // an object and down again on leaving it.
    int prefabDepth_ = 0;
    int objectDepth_ = 0;
};

// The deepest object tree a scene may build, prefabs included: the builder recurses per level.
constexpr int kMaxObjectDepth = 64;

// Changes only the parts that are present. On a prefab instance the missing parts therefore keep
// the values the prefab gave its root.
void Builder::applyTransform(Object& o, const json& t, const std::string& path) {
    if (!t.is_object()) return ctx_.error(path, "expected an object");
    for (const auto& [key, v] : t.items())
        if (!kTransformKeys.count(key))
            ctx_.error(path + "/" + pointerSegment(key),
                       "unknown transform key '" + clipForMessage(key) + "'");
    Transform& tr = o.transform();
    if (t.contains("position")) {
        // Starting from the current position means that whatever the reader leaves unset keeps its
        // old value.
        Vec3 p = tr.localPosition();
        readField(p, t["position"], ctx_, path + "/position");
        tr.setLocalPosition(p);
    }
    if (t.contains("rotation")) {
        float r = 0;
        readField(r, t["rotation"], ctx_, path + "/rotation");
        tr.setLocalRotation(r);
    }
    if (t.contains("scale")) {
        const json& s = t["scale"];
        // A single number scales x and y alike and leaves z at 1: 2 gives {2, 2, 1}. An array of
        // two, such as [2, 3], also ends with z at 1.
        if (s.is_number()) {
            float k = 1;
            readField(k, s, ctx_, path + "/scale");
            tr.setLocalScale({k, k, 1});
        } else {
            Vec3 sc{1, 1, 1};
            readField(sc, s, ctx_, path + "/scale");
            if (s.is_array() && s.size() == 2) sc.z = 1;
            tr.setLocalScale(sc);
        }
    }
}

void Builder::applyFields(Component& c, const TypeInfo& info, const json& entry, const std::string& path,
                          const std::set<std::string>& skip, const Resolver& resolver) {
    // The field readers cast this void pointer straight back to the registered type, so it has to
    // come from the type's own cast and not from the address of the Component.
    void* self = info.cast(&c);
    // Readers receive no resolver of their own and take it from the context. It is swapped in for
    // these fields only and put back afterwards, because the same context serves objects with
    // different reference roots.
    Resolver saved = ctx_.resolver;
    ctx_.resolver = resolver;
    for (const auto& [key, value] : entry.items()) {
        // Skipped keys were already handled by the caller and are not registered fields; without
        // this they would be reported as unknown.
        if (skip.count(key)) continue;
        const FieldInfo* f = info.findField(key);
        if (!f) {
            ctx_.error(path + "/" + pointerSegment(key),
                       "unknown field '" + clipForMessage(key) + "' of " + info.name);
            continue;
        }
        f->read(self, value, ctx_, path + "/" + key);
    }
    ctx_.resolver = saved;
}

// Adds the listed components in order. A faulty entry is reported and passed over, so the entries
// after it are still checked in the same run.
void Builder::applyComponents(Object& o, const json& list, const std::string& path,
                              const Resolver& resolver) {
    if (!list.is_array()) return ctx_.error(path, "expected an array of components");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        std::string p = path + "/" + std::to_string(i);
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            ctx_.error(p, "a component needs a \"type\"");
            continue;
        }
        std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* info = types().find(typeName);
        if (!info || !info->isComponent) {
            ctx_.error(p + "/type", "unknown component type '" + clipForMessage(typeName) + "'");
            continue;
        }
        // Registration leaves create empty for abstract types and for those without a default
        // constructor. Such types can be named in overrides but not added here.
        if (!info->create) {
            ctx_.error(p + "/type", "component type '" + typeName + "' cannot be created from data");
            continue;
        }
        // The test uses the type's dynamic cast, so a component of a derived type already on the
        // object counts as a duplicate too.
        if (!info->allowMultiple) {
            bool dup = false;
            for (const auto& existing : o.components())
                if (info->cast(existing.get())) dup = true;
            if (dup) {
                ctx_.error(p + "/type", "'" + o.name() + "' may carry only one " + typeName);
                continue;
            }
        }
        std::unique_ptr<Component> c = info->create();
        // The enabled state is set before the component is attached, so the object receives it in
        // its final state.
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean())
                ctx_.error(p + "/enabled", "expected true or false");
            else
                c->setEnabled(entry["enabled"].get<bool>());
        }
        Component& added = o.addComponent(std::move(c));
        applyFields(added, *info, entry, p, {"type", "enabled"}, resolver);
    }
}

// Each entry picks an object by path and may switch it active or set fields on one of its existing
// components. It never adds a component: a type that is not found is an error.
void Builder::applyOverrides(Object& root, const json& list, const std::string& path,
                             const Resolver& resolver) {
    if (!list.is_array()) return ctx_.error(path, "expected an array of overrides");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& o = list[i];
        std::string p = path + "/" + std::to_string(i);
        if (!o.is_object()) {
            ctx_.error(p, "expected an object");
            continue;
        }
        for (const auto& [key, v] : o.items())
            if (!kOverrideKeys.count(key))
                ctx_.error(p + "/" + pointerSegment(key),
                           "unknown override key '" + clipForMessage(key) + "'");
        std::string sub;
        if (o.contains("path")) {
            if (!o["path"].is_string()) {
                ctx_.error(p + "/path", "expected an object path inside the prefab");
                continue;
            }
            sub = o["path"].get<std::string>();
        }
        // With no path, or an empty one, the entry applies to the root of the prefab instance.
        Object* target = &root;
        if (!sub.empty()) {
            Transform* t = root.transform().find(sub);
            if (!t) {
                ctx_.error(p + "/path", "no object '" + clipForMessage(sub) + "' in the prefab");
                continue;
            }
            target = &t->gameObject();
        }
        if (o.contains("active")) {
            if (o["active"].is_boolean())
                target->SetActive(o["active"].get<bool>());
            else
                ctx_.error(p + "/active", "expected true or false");
        }
        // An entry with only a path and "active" is complete, so a missing type is not an error.
        if (!o.contains("type")) continue;
        if (!o["type"].is_string()) {
            ctx_.error(p + "/type", "expected a type name");
            continue;
        }
        const TypeInfo* info = types().find(o["type"].get<std::string>());
        if (!info || !info->isComponent) {
            ctx_.error(p + "/type", "unknown component type '" + o["type"].get<std::string>() + "'");
            continue;
        }
        // Without "index" the first matching component is meant. A bad index has already been
        // reported by the reader, so the entry is dropped.
        int64_t index = 0;
        if (o.contains("index") &&
            !reflect_detail::readInteger(index, 0, 1 << 20, o["index"], ctx_, p + "/index"))
            continue;
        Component* found = nullptr;
        // The index counts down only on components that match the type, because the cast is tested
        // first. With index 1 the first match compares 1 with 0 and leaves 0, and the second match
        // is taken. Derived types count as matches.
        for (const auto& c : target->components())
            if (info->cast(c.get()) && index-- == 0) {
                found = c.get();
                break;
            }
        if (!found) {
            ctx_.error(p + "/type", "'" + target->name() + "' has no " + info->name);
            continue;
        }
        if (o.contains("fields")) {
            if (!o["fields"].is_object())
                ctx_.error(p + "/fields", "expected an object");
            else
                applyFields(*found, *info, o["fields"], p + "/fields", {}, resolver);
        }
    }
}

// Builds the node at ptr and its children under parent, or as a root of the staging scene when
// parent is null. Null means that this node could not be made; a returned object may still have
// errors recorded against it. The pointer must exist in the document, since at() throws otherwise.
Object* Builder::build(const std::shared_ptr<const json>& doc, const json::json_pointer& ptr,
                       Transform* parent, const Resolver& resolver) {
    const json& node = doc->at(ptr);
    std::string path = ptr.to_string();
    // Tested before counting up, so depths 0 to 63 pass and a 65th level is refused. A prefab
    // instance uses two levels, one for its own node and one for the prefab's root, which is built
    // by a nested call.
    if (objectDepth_ >= kMaxObjectDepth) {
        ctx_.error(path, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    // Counts down in its destructor, so the early returns below cannot leave the depth too high
    // for the siblings built next.
    struct Deeper {
        int& depth;
        explicit Deeper(int& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
    } deeper(objectDepth_);
    if (!node.is_object()) {
        ctx_.error(path, "expected an object");
        return nullptr;
    }
    for (const auto& [key, v] : node.items())
        if (!kObjectKeys.count(key))
            ctx_.error(path + "/" + pointerSegment(key), "unknown object key '" + clipForMessage(key) + "'");

    Object* o = nullptr;
    Resolver inner = resolver;
    if (node.contains("prefab")) {
        if (!node["prefab"].is_string()) {
            ctx_.error(path + "/prefab", "expected a prefab path");
            return nullptr;
        }
        // The counter is raised only after this test, so values 0 to 16 pass: 17 prefabs may nest
        // and the next one is refused. This ends the recursion of a prefab that contains itself.
        if (prefabDepth_ > 16) {
            ctx_.error(path + "/prefab", "prefabs nest too deep (a prefab including itself?)");
            return nullptr;
        }
        std::string error;
        std::shared_ptr<Prefab> prefab;
        // Either step fills in error: a path that fails the check is never handed to the loader,
        // and the message below then carries the reason from the check.
        if (Assets::checkDataPath(node["prefab"].get<std::string>(), error))
            prefab = assets().load<Prefab>(node["prefab"].get<std::string>(), error);
        if (!prefab) {
            ctx_.error(path + "/prefab", error);
            return nullptr;
        }
        // Errors inside the prefab should name the prefab's file, and their JSON paths start again
        // at its root. The outer name is restored before the rest of this node is read.
        std::string outerFile = ctx_.file;
        ctx_.file = prefab->path;
        ++prefabDepth_;
        // Inside a prefab, references are relative to the prefab's root; "/..." reaches the scene.
        auto rootSlot = std::make_shared<Object*>(nullptr);
        // The slot is shared because this function outlives the call: fix-ups may ask it after
        // build has returned. Until the slot is filled it finds nothing inside the prefab.
        Resolver prefabResolver = [rootSlot, resolver](const std::string& p) -> Object* {
            // One leading slash is removed and the rest goes to the enclosing resolver. In a
            // nested prefab "/Door" is therefore looked up as "Door" from the root of the prefab
            // around it, not directly in the scene.
            if (!p.empty() && p[0] == '/') return resolver ? resolver(p.substr(1)) : nullptr;
            Object* root = *rootSlot;
            if (!root) return nullptr;
            if (p.empty() || p == ".") return root;
            Transform* t = root->transform().find(p);
            return t ? &t->gameObject() : nullptr;
        };
        o = build(prefab->object, json::json_pointer(), parent, prefabResolver);
        *rootSlot = o;
        --prefabDepth_;
        ctx_.file = outerFile;
        if (!o) return nullptr;
        // Replaces the source that the nested build gave the root. A clone is then built from the
        // instance node, with its name, added components and overrides, and not from the bare
        // prefab. The object's sourceFile still names the prefab.
        auto src = std::make_shared<SourceRef>(SourceRef{doc, ptr, ctx_.file});
        o->source = src;
        // A name is optional here: without one the instance keeps the name of the prefab's root.
        if (node.contains("name")) {
            if (node["name"].is_string())
                o->setName(node["name"].get<std::string>());
            else
                ctx_.error(path + "/name", "expected a string");
        }
    } else {
        if (!node.contains("name") || !node["name"].is_string()) {
            ctx_.error(path + "/name", "an object needs a \"name\" string");
            return nullptr;
        }
        // The object is created under its parent before its children are read, so each level of
        // the recursion attaches to an object that already exists.
        o = Object::create(node["name"].get<std::string>(), &staging_, parent);
        o->source = std::make_shared<SourceRef>(SourceRef{doc, ptr, ctx_.file});
        o->sourceFile = ctx_.file;
    }

    if (node.contains("tag")) {
        if (node["tag"].is_string())
            o->setTag(node["tag"].get<std::string>());
        else
            ctx_.error(path + "/tag", "expected a string");
    }
    if (node.contains("layer")) {
        const json& l = node["layer"];
        // Accepts whole numbers from 0 to 31 or a defined layer name, such as "UI" for 5. A number
        // written as 3.0 is not an integer to the JSON library and is refused.
        if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() < 32) {
            o->setLayer(static_cast<int>(l.get<int64_t>()));
        } else if (l.is_string() && Layers::nameToLayer(l.get<std::string>()) >= 0) {
            o->setLayer(Layers::nameToLayer(l.get<std::string>()));
        } else {
            ctx_.error(path + "/layer", "unknown layer " + clipForMessage(l.dump()));
        }
    }
    if (node.contains("transform")) applyTransform(*o, node["transform"], path + "/transform");
    if (node.contains("rect")) {
        // "rect" is a short form for a RectTransform component. The node is copied because the
        // document is const, then given the type and passed on as a list of one, so its errors
        // appear under "/rect/0". It goes before "components", so those are added to an object
        // that already has it.
        json entry = node["rect"];
        if (!entry.is_object()) {
            ctx_.error(path + "/rect", "expected an object");
        } else {
            entry["type"] = "RectTransform";
            applyComponents(*o, json::array({entry}), path + "/rect", inner);
        }
    }
    if (node.contains("components")) applyComponents(*o, node["components"], path + "/components", inner);
    if (node.contains("children")) {
        const json& children = node["children"];
        if (!children.is_array()) {
            ctx_.error(path + "/children", "expected an array");
        } else {
            // A child that fails returns null, which needs no handling here: its error is in the
            // context and makes the caller discard the whole tree.
            for (size_t i = 0; i < children.size(); ++i)
                build(doc, ptr / "children" / i, &o->transform(), inner);
        }
    }
    // Runs after components and children, so overrides can also reach what this instance added
    // itself. References in override values use the resolver around the instance, not the one
    // inside the prefab.
    if (node.contains("overrides")) {
        if (!node.contains("prefab"))
            ctx_.error(path + "/overrides", "overrides belong to a prefab instance");
        else
            applyOverrides(*o, node["overrides"], path + "/overrides", resolver);
    }
    // Comes last, so it wins over the prefab's own setting and over an override of the root, and
    // is applied once the components and children are in place.
    if (node.contains("active")) {
        if (node["active"].is_boolean())
            o->SetActive(node["active"].get<bool>());
        else
            ctx_.error(path + "/active", "expected true or false");
    }
    return o;
}

// Needs at least one error, as front() on an empty list is undefined. Three errors give the first
// one followed by "(and 2 more)".
std::string joinErrors(const std::vector<std::string>& errors) {
    std::string s = errors.front();
    if (errors.size() > 1) s += " (and " + std::to_string(errors.size() - 1) + " more)";
    return s;
}

void discard(Scene& staging) {
    // The roots are held in a separate list because destroying them changes the scene's own.
    auto roots = staging.rootObjects();
    for (Object* r : roots) Object::DestroyImmediate(r);
}

// Builds one object tree into a staging scene; null (and a log line) on any error.
Object* buildStaged(const std::shared_ptr<const json>& doc, const json::json_pointer& ptr,
                    const std::string& file, Scene& staging, std::vector<std::string>* errorsOut = nullptr,
                    std::vector<LoadContext::NamedAsset>* assetsOut = nullptr) {
    LoadContext ctx;
    ctx.file = file;
    Builder b(ctx, staging);
    auto rootSlot = std::make_shared<Object*>(nullptr);
    // Paths are relative to the root being built. A leading slash searches the live objects
    // through Object::Find, so the result of such a reference depends on what is loaded at that
    // moment.
    Resolver resolver = [rootSlot](const std::string& p) -> Object* {
        Object* root = *rootSlot;
        if (!root) return nullptr;
        if (!p.empty() && p[0] == '/') return Object::Find(p);
        if (p.empty() || p == ".") return root;
        Transform* t = root->transform().find(p);
        return t ? &t->gameObject() : nullptr;
    };
    Object* root = b.build(doc, ptr, nullptr, resolver);
    *rootSlot = root;
    // Must follow the filling of the slot, since the resolver returns null before that, and
    // precede the error checks, since a fix-up can add errors. A fix-up must not register another
    // one while this loop walks the vector.
    for (auto& fix : ctx.fixups) fix();
    if (assetsOut) *assetsOut = ctx.namedAssets;
    // Passing errorsOut selects a trial build: the tree is discarded and null returned even on
    // success, so the caller must judge by the list and not by the result.
    if (errorsOut) {
        *errorsOut = ctx.errors;
        if (!root && ctx.errors.empty()) errorsOut->push_back(file + ": empty prefab");
        discard(staging);
        return nullptr;
    }
    if (!ctx.ok() || !root) {
        log::error("Cannot instantiate: " +
                   (ctx.errors.empty() ? std::string("empty prefab") : joinErrors(ctx.errors)));
        discard(staging);
        return nullptr;
    }
    return root;
}

// Moves a finished root out of its staging scene, which the callers destroy on return. Without a
// parent it goes to the active scene, and one is created if there is none.
Object* place(Object* root, Transform* parent, std::optional<Vec3> position, std::optional<float> rotation) {
    if (parent) {
        root->transform().setParent(parent, false);
    } else {
        Scene* target = SceneManager::GetActiveScene();
        if (!target) target = SceneManager::CreateScene("Untitled");
        target->attachRoot(root);
    }
    // Applied after the move, so that the new parent is already in effect when the position and
    // rotation are set.
    if (position) root->transform().setPosition(*position);
    if (rotation) root->transform().setRotation(*rotation);
    return root;
}

// A static inside the function exists from its first use, so hooks can be registered during static
// initialisation. The vector keeps them in the order they were added.
std::vector<std::pair<std::string, std::function<void(Object&)>>>& builtHooks() {
    static std::vector<std::pair<std::string, std::function<void(Object&)>>> hooks;
    return hooks;
}

struct LayerTable {
    // The position in the list is the layer number, so "Water" is 4 and "UI" is 5. An empty name
    // marks a layer without a definition.
    std::array<std::string, 32> names{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
};

LayerTable& layers() {
    static LayerTable t;
    return t;
}

// Prefabs a scene instantiates later (prompts, ripples, beans) are built once now, so a
// broken one refuses the scene as a whole instead of failing in the middle of play.
// References that reach the scene ("/...") can only be checked when placed: they are skipped.
void checkReachablePrefabs(LoadContext& ctx) {
    std::vector<LoadContext::NamedAsset> work = ctx.namedAssets;
    // Identifies prefabs by asset pointer, so one named by many fields is built once, and prefabs
    // that name each other do not keep the loop going for ever.
    std::set<const void*> seen;
    for (size_t i = 0; i < work.size() && ctx.ok(); ++i) {
        const LoadContext::NamedAsset named = work[i];
        if (named.type != std::type_index(typeid(Prefab)) || !seen.insert(named.asset.get()).second) continue;
        auto prefab = std::static_pointer_cast<Prefab>(named.asset);
        Scene staging("validation");
        std::vector<std::string> errors;
        std::vector<LoadContext::NamedAsset> more;
        buildStaged(prefab->object, json::json_pointer(), prefab->path, staging, &errors, &more);
        for (const std::string& e : errors) {
            if (e.find(": no object at '/") != std::string::npos) continue;
            // Reported at the field that named the prefab, as that is where the scene's data leads
            // to it. One error per prefab is enough, and the loop condition then ends the search.
            ctx.errorIn(named.file, named.path, "the prefab cannot be built: " + e);
            break;
        }
        // Prefabs named inside this one join the end of the list, so the check follows chains of
        // any length.
        work.insert(work.end(), more.begin(), more.end());
    }
}

}  // namespace

// Returns the finished scene, or null with error set. Nothing is handed out half built: any
// recorded error destroys the objects made so far.
std::unique_ptr<Scene> buildScene(const json& docIn, const std::string& sceneName, const std::string& file,
                                  std::string& error) {
    // The copy is shared by the source references of the objects, which need the document after
    // the caller's own is gone.
    auto doc = std::make_shared<const json>(docIn);
    auto scene = std::make_unique<Scene>(sceneName);
    LoadContext ctx;
    ctx.file = file;
    if (!doc->is_object()) {
        error = file + ": /: expected an object with \"objects\"";
        return nullptr;
    }
    for (const auto& [key, v] : doc->items())
        if (key != "objects" && key != "comment")
            ctx.error("/" + pointerSegment(key), "unknown scene key '" + clipForMessage(key) + "'");
    if (!doc->contains("objects") || !(*doc)["objects"].is_array()) {
        ctx.error("/objects", "a scene needs an \"objects\" array");
    } else {
        Scene* raw = scene.get();
        Resolver resolver = [raw](const std::string& p) -> Object* {
            // Scene paths start at the root objects with or without the slash: "/Canvas/Button"
            // and "Canvas/Button" find the same object.
            return raw->find(!p.empty() && p[0] == '/' ? p.substr(1) : p);
        };
        Builder b(ctx, *scene);
        for (size_t i = 0; i < (*doc)["objects"].size(); ++i)
            b.build(doc, json::json_pointer("/objects") / i, nullptr, resolver);
        // Waits for the last object, since a field may refer to one that stands later in the file.
        for (auto& fix : ctx.fixups) fix();
        if (ctx.ok()) checkReachablePrefabs(ctx);
    }
    if (!ctx.ok()) {
        error = joinErrors(ctx.errors);
        discard(*scene);
        return nullptr;
    }
    // Hooks see only scenes that were accepted, with references already settled, and run once for
    // each root object.
    for (Object* root : scene->rootObjects())
        for (const auto& [name, hook] : builtHooks()) hook(*root);
    return scene;
}

// Registering a name again replaces the function but keeps its place in the order, so repeated
// setup does not run a hook twice.
void addBuiltHook(const std::string& name, std::function<void(Object& root)> hook) {
    for (auto& [existing, fn] : builtHooks())
        if (existing == name) {
            fn = std::move(hook);
            return;
        }
    builtHooks().emplace_back(name, std::move(hook));
}

// The name has no folder or extension: "menu" reads "scenes/menu.json".
std::unique_ptr<Scene> loadSceneFile(const std::string& name, std::string& error) {
    std::string file = "scenes/" + name + ".json";
    std::string readError;
    auto text = assets().readText(file, &readError);
    if (!text) {
        error = readError;
        return nullptr;
    }
    // A load's worker may have parsed this very text already.
    if (auto prepared = preparedSceneDocument(name, *text)) return buildScene(*prepared, name, file, error);
    json doc;
    if (!parseJson(*text, file, doc, error)) return nullptr;
    return buildScene(doc, name, file, error);
}

Object* instantiate(const Prefab& prefab, Transform* parent, std::optional<Vec3> position,
                    std::optional<float> rotation) {
    Scene staging("staging");
    Object* root = buildStaged(prefab.object, json::json_pointer(), prefab.path, staging);
    if (!root) return nullptr;
    return place(root, parent, position, rotation);
}

// An empty result means that the prefab builds; the trial objects are destroyed again.
std::vector<std::string> validatePrefab(const Prefab& prefab) {
    Scene staging("validation");
    std::vector<std::string> errors;
    buildStaged(prefab.object, json::json_pointer(), prefab.path, staging, &errors);
    return errors;
}

Object* instantiateInto(const Prefab& prefab, Scene& scene) {
    Scene staging("staging");
    Object* root = buildStaged(prefab.object, json::json_pointer(), prefab.path, staging);
    if (!root) return nullptr;
    scene.attachRoot(root);
    return root;
}

// Builds the clone afresh from the original's description, so changes made to the original at run
// time are not carried over, apart from its name and, unless given, its current position and
// rotation. "Door" becomes "Door(Clone)".
Object* instantiate(const Object& original, Transform* parent, std::optional<Vec3> position,
                    std::optional<float> rotation) {
    auto src = std::static_pointer_cast<const SourceRef>(original.source);
    if (!src) {
        log::error("Cannot instantiate '" + original.name() + "': it was not built from data");
        return nullptr;
    }
    Scene staging("staging");
    Object* root = buildStaged(src->doc, src->pointer, src->file, staging);
    if (!root) return nullptr;
    if (!position) position = original.transform().position();
    if (!rotation) rotation = original.transform().rotation();
    root->setName(original.name() + "(Clone)");
    return place(root, parent, position, rotation);
}

void installDataLayer() {
    // What an unloaded scene alone used (its sprites above all) is freed with it.
    SceneManager::onScenesUnloaded = [] { assets().releaseUnused(); };
    // The second function decides whether a name can be loaded. It refuses slashes and "..", so a
    // scene name stays directly inside the scenes folder.
    SceneManager::setLoader(
        [](const std::string& name, std::string& error) { return loadSceneFile(name, error); },
        [](const std::string& name) {
            return name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
                   assets().exists("scenes/" + name + ".json");
        });
    SceneManager::setPreparer(prepareScene);
    // A slice of each frame while the load waits, so the frames around it keep their pace.
    SceneManager::setFinisher(
        [](const std::shared_ptr<void>& prepared) { return finishPreparedScene(prepared, 6); });
    assets().addLoader<Prefab>(
        [](const std::string& path, std::string& error) -> std::shared_ptr<Prefab> {
            std::string readError;
            auto text = assets().readText(path, &readError);
            if (!text) {
                error = readError;
                return nullptr;
            }
            json doc;
            if (!parseJson(*text, path, doc, error)) return nullptr;
            if (!doc.is_object() || !doc.contains("object")) {
                error = path + ": /: a prefab file is a JSON object with an \"object\"";
                return nullptr;
            }
            // Unlike a scene, which gathers its errors, a prefab file is refused at the first
            // unknown key.
            for (const auto& [key, v] : doc.items())
                if (key != "object" && key != "comment") {
                    error = path + ": /" + pointerSegment(key) + ": unknown prefab key '" +
                            clipForMessage(key) + "'";
                    return nullptr;
                }
            auto p = std::make_shared<Prefab>();
            p->path = path;
            // Only the part under "object" is kept and moved out of the document, which is why
            // paths inside a prefab start at its root object.
            p->object = std::make_shared<const json>(std::move(doc["object"]));
            return p;
        },
        {".json"});
    // Handles .json as well as the prefab loader does; the asset type asked for tells the two
    // apart, and here the text is kept unparsed.
    assets().addLoader<TextAsset>(
        [](const std::string& path, std::string& error) -> std::shared_ptr<TextAsset> {
            auto text = assets().readText(path, &error);
            if (!text) return nullptr;
            return std::make_shared<TextAsset>(TextAsset{std::move(*text)});
        },
        {".txt", ".json"});
    detail::componentTypeName = [](const Component& c) -> std::string {
        const TypeInfo* info = types().of(c);
        return info ? info->name : std::string();
    };
    detail::invokeMethod = [](Component& c, const std::string& method) { return types().invoke(c, method); };
}

// Returns -1 for an unknown name. An empty name is refused, as it would otherwise match the first
// undefined layer.
int Layers::nameToLayer(const std::string& name) {
    for (int i = 0; i < 32; ++i)
        if (!name.empty() && layers().names[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    return layer >= 0 && layer < 32 ? layers().names[static_cast<size_t>(layer)] : std::string();
}

void Layers::define(int layer, const std::string& name) {
    if (layer >= 0 && layer < 32) layers().names[static_cast<size_t>(layer)] = name;
}

// Sets one bit per layer: "Default" and "UI" give 1 + 32 = 33. Unknown names add nothing, so a
// list without a known name gives 0.
uint32_t Layers::mask(std::initializer_list<std::string> names) {
    uint32_t m = 0;
    for (const std::string& n : names)
        if (int l = nameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

}  // namespace engine
