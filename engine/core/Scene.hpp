#pragma once
// Scenes and the scene manager. A scene owns its objects. Scenes are loaded
// on top of each other by name; the data layer installs the loader that
// builds a scene from its file.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.hpp"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Unique per loaded scene, never reused in a run.
    int handle() const { return handle_; }
    /// Built and activated (its objects have woken up).
    bool isLoaded() const { return activated_; }
    std::vector<Object*> rootObjects() const { return roots_; }
    int objectCount() const { return static_cast<int>(objects_.size()); }
    /// A root-relative path ("Canvas/PauseMenu"), inactive objects included.
    Object* find(std::string_view path) const;

    /// Wakes every object up (Awake, OnEnable) in hierarchy order.
    void activate();
    bool activated() const { return activated_; }

    /// Moves a root object and its subtree into this scene.
    void adopt(Object* root);
    /// Moves a root (from a staging scene) in as a root of this scene and wakes it if active.
    void attachRoot(Object* root);

private:
    friend class Object;
    friend class Transform;
    friend class World;
    friend class SceneManager;
    Object* addObject(std::unique_ptr<Object> object);
    std::unique_ptr<Object> release(Object* object);
    void addRoot(Object* o, int index = -1);
    void removeRoot(Object* o);

    std::string name_;
    int handle_;
    bool activated_ = false;
    std::vector<std::unique_ptr<Object>> objects_;
    std::vector<Object*> roots_;
};

enum class LoadSceneMode { Single, Additive };

struct ScenePreparation;

/// Progress of an asynchronous load or unload.
class AsyncOperation {
public:
    AsyncOperation();
    ~AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    /// 0..1; a load holds at 0.9 while allowSceneActivation is false.
    float progress = 0;
    bool isDone = false;
    bool allowSceneActivation = true;
    std::string sceneName;
    /// Called once when done.
    std::function<void(AsyncOperation&)> completed;

private:
    friend class SceneManager;
    bool unload = false;
    bool failed = false;
    LoadSceneMode mode = LoadSceneMode::Additive;
    std::unique_ptr<Scene> built;
    int targetHandle = 0;
    int framesWaited = 0;
    std::unique_ptr<ScenePreparation> preparation;
};

class SceneManager {
public:
    /// Builds a scene by name; returns null and writes `error` when it cannot.
    using Loader = std::function<std::unique_ptr<Scene>(const std::string& name, std::string& error)>;
    static void setLoader(Loader loader, std::function<bool(const std::string&)> exists);
    static bool exists(const std::string& name);
    /// The slow, pure part of a load (reading files, decoding pictures, rendering sounds into
    /// their caches), run on a worker thread from LoadSceneAsync on while the frames go on. It
    /// touches nothing of the running scenes; what it returns is kept until the scene is built,
    /// so the build finds its assets warm. `cancelled` turns true when the load is abandoned.
    using Preparer =
        std::function<std::shared_ptr<void>(const std::string& name, const std::atomic<bool>& cancelled)>;
    static void setPreparer(Preparer preparer);
    /// What only the main thread may do with a worker's result (make textures), a slice a
    /// frame: called once a frame after the worker is done and before the build, until it
    /// returns true. Only while loads do not wait for preparation; else the first draw does it.
    using Finisher = std::function<bool(const std::shared_ptr<void>& prepared)>;
    static void setFinisher(Finisher finisher);
    /// True (the default): a load is built on the frame after it was asked for, waiting for
    /// its worker if needed, so a run at fixed frames repeats exactly. False: the load stays
    /// pending (below 0.9) until its worker is done, and the frames keep their pace.
    static void setLoadsWaitForPreparation(bool wait);

    /// Loads and activates a scene now; null (with an error line) when it cannot be built.
    static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    /// Loads over the next frames; activation waits for allowSceneActivation.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                          LoadSceneMode mode = LoadSceneMode::Additive);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    /// Destroys a scene and its objects now.
    static void UnloadScene(Scene* scene);

    static Scene* GetActiveScene();
    static void SetActiveScene(Scene* scene);
    static int sceneCount();
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(const std::string& name);
    static Scene* GetSceneByHandle(int handle);
    /// The scene that holds objects kept across scene changes.
    static Scene* dontDestroyOnLoadScene();
    /// An empty scene made and activated now (tests, tools).
    static Scene* CreateScene(const std::string& name);

    /// Called after a scene has been activated.
    static int addSceneLoaded(std::function<void(Scene&)> fn);
    static void removeSceneLoaded(int id);
    /// Called after a scene's objects are gone (an unload, or a single load replacing scenes).
    static inline std::function<void()> onScenesUnloaded;
    /// Called when a load asks for a scene that does not exist.
    static inline std::function<void(const std::string&)> onMissingScene;
    /// Called when a scene exists but its data is refused (with the loader's reason).
    static inline std::function<void(const std::string& name, const std::string& reason)> onRefusedScene;

    /// Advances pending loads and unloads (the end of every frame).
    static void process();
    /// Unloads everything, the kept-objects scene too (tests, shutdown).
    static void unloadAll();

private:
    static Scene* install(std::unique_ptr<Scene> scene, LoadSceneMode mode);
};

}  // namespace engine
