/*
 * Keeps the loaded scenes and carries out loads and unloads, at once or spread over frames. Both
 * kinds of load build a scene through the installed loader and end in install, which replaces or
 * joins the running scenes, wakes the new one and tells the handlers. The asynchronous calls only
 * queue an operation; process builds a load in one call and installs it in a later one. A worker
 * thread may prepare a load's data beforehand and is joined before the build. The manager's state
 * has no lock: worker and main thread share only the load's ScenePreparation.
 */
#include "engine/core/Scene.hpp"

#include <algorithm>
#include <system_error>
#include <thread>

#include "engine/core/FrameProfile.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {

int gNextHandle = 1;

struct Manager {
    std::vector<std::unique_ptr<Scene>> scenes;  // load order
    std::unique_ptr<Scene> keep;                 // objects kept across scene changes
    Scene* active = nullptr;
    SceneManager::Loader loader;
    std::function<bool(const std::string&)> exists;
    std::vector<std::shared_ptr<AsyncOperation>> pending;
    std::vector<std::pair<int, std::function<void(Scene&)>>> loadedCallbacks;
    int nextCallbackId = 1;
    SceneManager::Preparer preparer;
    SceneManager::Finisher finisher;
    bool waitForPreparation = true;
};

Manager& mgr() {
    static Manager m;
    return m;
}

void collectSubtree(Object* o, std::vector<Object*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().children()) collectSubtree(&c->gameObject(), out);
}

void notifyLoaded(Scene& s) {
    // A copy, so a handler may add or remove handlers; one removed during the round is still
    // called, and one added waits for the next load.
    auto callbacks = mgr().loadedCallbacks;
    for (auto& [id, fn] : callbacks) {
        try {
            fn(s);
        } catch (const std::exception& e) {
            log::error("Exception in a scene-loaded handler for '" + s.name() + "': " + e.what());
        } catch (...) {
            log::error("Exception in a scene-loaded handler for '" + s.name() + "': unknown exception");
        }
    }
}

}  // namespace

// A load's worker. It only reads what it was given and writes its own fields, so the frames
// may go on beside it; it is joined before anything it made is read, and before it is freed.
struct ScenePreparation {
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    bool finished = false;  // the main thread's part
    std::shared_ptr<void> result;
    std::thread worker;

    // Blocks until the worker has ended; destroying a std::thread that is still joinable would
    // terminate the program.
    ~ScenePreparation() { cancel(); }
    void join() {
        if (worker.joinable()) worker.join();
    }
    void cancel() {
        cancelled = true;
        join();
    }
};

// Defined here and not in the header because the unique_ptr to ScenePreparation needs the complete
// type.
AsyncOperation::AsyncOperation() = default;
AsyncOperation::~AsyncOperation() = default;

// Handles count up from 1, so an operation's default targetHandle of 0 matches no scene.
Scene::Scene(std::string name) : name_(std::move(name)), handle_(gNextHandle++) {}

Scene::~Scene() = default;

Object* Scene::addObject(std::unique_ptr<Object> object) {
    object->scene_ = this;
    objects_.push_back(std::move(object));
    return objects_.back().get();
}

// Hands ownership to the caller without destroying the object, or returns null when this scene
// doesn't own it. roots_ is left untouched, so the caller has to keep the root list right.
std::unique_ptr<Object> Scene::release(Object* object) {
    auto it =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == object; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<Object> out = std::move(*it);
    objects_.erase(it);
    return out;
}

void Scene::addRoot(Object* o, int index) {
    // With three roots, index 1 makes o the second one, while -1, 3 or anything higher appends it.
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(o);
    else
        roots_.insert(roots_.begin() + index, o);
}

void Scene::removeRoot(Object* o) { std::erase(roots_, o); }

// Moves ownership object by object, since each scene holds its objects in one flat list. Objects
// already here are skipped, and neither scene's root list changes.
void Scene::adopt(Object* root) {
    std::vector<Object*> subtree;
    collectSubtree(root, subtree);
    for (Object* o : subtree) {
        Scene* from = o->scene_;
        if (from == this) continue;
        std::unique_ptr<Object> owned = from ? from->release(o) : nullptr;
        if (owned) addObject(std::move(owned));
    }
}

void Scene::attachRoot(Object* root) {
    // Must come before adopt, which overwrites scene_ and so loses track of the scene whose root
    // list still names root.
    if (Scene* from = root->scene_) from->removeRoot(root);
    adopt(root);
    addRoot(root);
    root->updateActiveInHierarchy(activated_, true);
}

// For "Canvas/PauseMenu" the slash is at 6: "PauseMenu" is looked up under a root named "Canvas".
// Roots may share a name, so a miss goes on to the next one. Roots being destroyed are passed
// over.
Object* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (Object* root : roots_) {
        if (root->name() != first || root->isDestroying()) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::activate() {
    if (activated_) return;
    // Set before the walk, so a nested call made while objects wake returns at once. The walk uses
    // a copy because waking objects may change roots_.
    activated_ = true;
    auto roots = roots_;
    for (Object* root : roots) root->updateActiveInHierarchy(true, true);
}

// ---- SceneManager ----

void SceneManager::setLoader(Loader loader, std::function<bool(const std::string&)> exists) {
    mgr().loader = std::move(loader);
    mgr().exists = std::move(exists);
}

bool SceneManager::exists(const std::string& name) { return mgr().exists && mgr().exists(name); }

void SceneManager::setPreparer(Preparer preparer) { mgr().preparer = std::move(preparer); }

void SceneManager::setFinisher(Finisher finisher) { mgr().finisher = std::move(finisher); }

void SceneManager::setLoadsWaitForPreparation(bool wait) { mgr().waitForPreparation = wait; }

Scene* SceneManager::install(std::unique_ptr<Scene> scene, LoadSceneMode mode) {
    if (mode == LoadSceneMode::Single) {
        // The old scenes leave the list and active is cleared first, so lookups made while their
        // objects are destroyed find none of them. The kept-objects scene is not in this list and
        // lives on.
        auto old = std::move(mgr().scenes);
        mgr().scenes.clear();
        mgr().active = nullptr;
        for (auto& s : old) {
            auto roots = s->rootObjects();
            for (Object* r : roots) World::destroyObjectNow(r);
        }
        if (!old.empty() && onScenesUnloaded) onScenesUnloaded();
    }
    Scene* s = scene.get();
    mgr().scenes.push_back(std::move(scene));
    if (!mgr().active) mgr().active = s;
    Time::timeSinceLevelLoad = 0;
    // By now the scene is listed and the level time reset, so code that wakes up can look its
    // scene up and sees the time start at 0.
    s->activate();
    notifyLoaded(*s);
    return s;
}

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    if (!mgr().loader || !exists(name)) {
        log::error("Scene '" + name + "' couldn't be loaded: it does not exist");
        if (onMissingScene) onMissingScene(name);
        return nullptr;
    }
    std::string error;
    // Built before install unloads anything, so a refused scene leaves the running ones as they
    // were, even in Single mode.
    std::unique_ptr<Scene> scene = mgr().loader(name, error);
    if (!scene) {
        log::error("Scene '" + name + "' couldn't be loaded: " + error);
        if (onRefusedScene) onRefusedScene(name, error);
        return nullptr;
    }
    return install(std::move(scene), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = name;
    op->mode = mode;
    if (!mgr().loader || !exists(name)) {
        log::error("Scene '" + name + "' couldn't be loaded: it does not exist");
        op->failed = true;
        op->isDone = true;
        if (onMissingScene) onMissingScene(name);
        return op;
    }
    if (mgr().preparer) {
        auto preparation = std::make_unique<ScenePreparation>();
        ScenePreparation* p = preparation.get();
        try {
            // The thread gets the raw pointer, which stays valid when the unique_ptr moves into
            // op, and its own copies of the preparer and the name, so it never reads the manager.
            p->worker = std::thread([p, fn = mgr().preparer, name] {
                try {
                    p->result = fn(name, p->cancelled);
                } catch (...) {
                    // The build on the main thread meets the same fault and reports it.
                }
                p->done = true;
            });
            op->preparation = std::move(preparation);
        } catch (const std::system_error& e) {
            // op->preparation stays null here, and process then goes straight to the build.
            log::warning("Scene '" + name + "' loads without a worker: " + e.what());
        }
    }
    mgr().pending.push_back(op);
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    op->unload = true;
    if (!scene) {
        op->isDone = true;
        op->failed = true;
        return op;
    }
    op->sceneName = scene->name();
    // Kept as a handle, not a pointer: if the scene is gone before process runs, the lookup gives
    // null, UnloadScene does nothing and the operation still completes.
    op->targetHandle = scene->handle();
    mgr().pending.push_back(op);
    return op;
}

void SceneManager::UnloadScene(Scene* scene) {
    auto& scenes = mgr().scenes;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& p) { return p.get() == scene; });
    // Null and the kept-objects scene match nothing in the list, so they end here.
    if (it == scenes.end()) return;
    std::unique_ptr<Scene> owned = std::move(*it);
    scenes.erase(it);
    if (mgr().active == scene) mgr().active = scenes.empty() ? nullptr : scenes.front().get();
    {
        FrameProfile::Section timed("scene.unload.objects");
        auto roots = owned->rootObjects();
        for (Object* r : roots) World::destroyObjectNow(r);
        owned.reset();
    }
    FrameProfile::Section timed("scene.unload.release");
    if (onScenesUnloaded) onScenesUnloaded();
}

void SceneManager::process() {
    // Walk a copy: completion callbacks may queue more work.
    auto pending = mgr().pending;
    // A load whose worker is still busy keeps every later load waiting too: scenes are built
    // in the order they were asked for.
    bool earlierLoadWaits = false;
    for (auto& op : pending) {
        if (op->isDone) continue;
        if (op->unload) {
            FrameProfile::Section timed("scene.unload");
            UnloadScene(GetSceneByHandle(op->targetHandle));
            op->progress = 1;
            op->isDone = true;
        } else {
            if (!op->built && !op->failed) {
                // With the first load's worker busy and the second's done, the second still isn't
                // built. Only building keeps this order: a built load held by allowSceneActivation
                // does not delay later ones.
                if (earlierLoadWaits) continue;
                if (ScenePreparation* p = op->preparation.get()) {
                    if (!mgr().waitForPreparation && !p->done) {
                        earlierLoadWaits = true;
                        continue;
                    }
                    p->join();
                    if (!mgr().waitForPreparation && !p->finished && p->result && mgr().finisher) {
                        FrameProfile::Section timed("scene.finish");
                        try {
                            p->finished = mgr().finisher(p->result);
                        } catch (const std::exception& e) {
                            log::error("Scene '" + op->sceneName + "': preparing it failed: " + e.what());
                            // Counts as finished so that the load goes on to the build instead of
                            // calling the finisher again every frame.
                            p->finished = true;
                        }
                        if (!p->finished) {
                            earlierLoadWaits = true;
                            continue;
                        }
                    }
                }
                std::string error;
                {
                    FrameProfile::Section timed("scene.build");
                    op->built = mgr().loader(op->sceneName, error);
                }
                // What the worker made is held by the built scene now (or was not needed).
                op->preparation.reset();
                if (!op->built) {
                    log::error("Scene '" + op->sceneName + "' couldn't be loaded: " + error);
                    op->failed = true;
                    op->isDone = true;
                    op->progress = 1;
                    if (onRefusedScene) onRefusedScene(op->sceneName, error);
                } else {
                    // Installing sits in the other branch, so it takes at least one more call to
                    // process, even when activation is allowed.
                    op->progress = 0.9f;
                }
            } else if (op->built && op->allowSceneActivation) {
                FrameProfile::Section timed("scene.install");
                install(std::move(op->built), op->mode);
                op->progress = 1;
                op->isDone = true;
            }
        }
        if (op->isDone && op->completed) op->completed(*op);
    }
    std::erase_if(mgr().pending, [](const auto& op) { return op->isDone; });
}

Scene* SceneManager::GetActiveScene() { return mgr().active; }
void SceneManager::SetActiveScene(Scene* scene) {
    if (scene) mgr().active = scene;
}
int SceneManager::sceneCount() { return static_cast<int>(mgr().scenes.size()); }
Scene* SceneManager::GetSceneAt(int index) {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return mgr().scenes[static_cast<size_t>(index)].get();
}
Scene* SceneManager::GetSceneByName(const std::string& name) {
    for (auto& s : mgr().scenes)
        if (s->name() == name) return s.get();
    return nullptr;
}
Scene* SceneManager::GetSceneByHandle(int handle) {
    for (auto& s : mgr().scenes)
        if (s->handle() == handle) return s.get();
    return nullptr;
}

Scene* SceneManager::dontDestroyOnLoadScene() {
    // Made on first use and activated while empty, so roots attached later can wake at once. It
    // stays out of scenes, so counts, lookups and single loads pass it by.
    if (!mgr().keep) {
        mgr().keep = std::make_unique<Scene>("DontDestroyOnLoad");
        mgr().keep->activate();
    }
    return mgr().keep.get();
}

// Unlike install, this neither resets the level time nor calls the scene-loaded handlers.
Scene* SceneManager::CreateScene(const std::string& name) {
    auto s = std::make_unique<Scene>(name);
    Scene* raw = s.get();
    mgr().scenes.push_back(std::move(s));
    if (!mgr().active) mgr().active = raw;
    raw->activate();
    return raw;
}

int SceneManager::addSceneLoaded(std::function<void(Scene&)> fn) {
    int id = mgr().nextCallbackId++;
    mgr().loadedCallbacks.emplace_back(id, std::move(fn));
    return id;
}

void SceneManager::removeSceneLoaded(int id) {
    std::erase_if(mgr().loadedCallbacks, [&](const auto& p) { return p.first == id; });
}

void SceneManager::unloadAll() {
    // Callers may still hold the operation, so clearing the list alone might not end its worker;
    // the reset cancels and joins it now.
    for (auto& op : mgr().pending) op->preparation.reset();
    mgr().pending.clear();
    while (!mgr().scenes.empty()) UnloadScene(mgr().scenes.back().get());
    // Emptied by hand because UnloadScene finds only listed scenes.
    if (mgr().keep) {
        auto roots = mgr().keep->rootObjects();
        for (Object* r : roots) World::destroyObjectNow(r);
        mgr().keep.reset();
    }
    mgr().active = nullptr;
}

}  // namespace engine
