#pragma once
// Scene objects, their transform and their components.
//
// An Object lives in one Scene, which owns it. Parent and child links are
// plain pointers kept by the Transform; everything outside the hierarchy holds
// a Handle. Destruction is deferred to the end of the frame.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Handle.hpp"
#include "engine/core/Math.hpp"

namespace engine {

class Object;
class Component;
class Scene;
class Collider2D;
struct Collision2D;
class RoutineHandle;
class Routine;

namespace detail {
inline constexpr uint8_t kNoFixedUpdate = 1, kNoUpdate = 2, kNoLateUpdate = 4;
// Whether T leaves a per-frame hook to Component's empty one (an override anywhere below it,
// or one that cannot be seen from here, counts as work).
template <class T>
concept InheritsFixedUpdate = requires {
    requires std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
};
template <class T>
concept InheritsUpdate = requires {
    requires std::is_same_v<decltype(&T::Update), void (Component::*)()>;
};
template <class T>
concept InheritsLateUpdate = requires {
    requires std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
};
/// The per-frame hooks T leaves empty: the frame walks skip them.
template <class T>
constexpr uint8_t emptyHooks() {
    return (InheritsFixedUpdate<T> ? kNoFixedUpdate : 0) | (InheritsUpdate<T> ? kNoUpdate : 0) |
           (InheritsLateUpdate<T> ? kNoLateUpdate : 0);
}
/// Marks a new component, before it is added, with emptyHooks of its type.
void markEmptyHooks(Component& c, uint8_t hooks);
}  // namespace detail

class Transform {
public:
    explicit Transform(Object& owner) : object_(owner) {}

    Object& gameObject() const { return object_; }

    /// Local values relative to the parent: position in world units, rotation in degrees about z.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        changed();
    }
    float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees) {
        localRotation_ = degrees;
        changed();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        changed();
    }

    /// World position; z is the parent's z plus the local z.
    Vec3 position() const;
    void setPosition(Vec3 p);
    void setPosition(Vec2 p) { setPosition(Vec3{p, position().z}); }
    /// World rotation in degrees about z.
    float rotation() const;
    void setRotation(float degrees);
    Vec3 lossyScale() const;
    /// The object's local x and y axes in world space (unit length).
    Vec2 right() const;
    Vec2 up() const;

    /// Local-to-world 2D transform.
    Affine2D localToWorld() const;
    Vec2 transformPoint(Vec2 local) const { return localToWorld().apply(local); }
    Vec2 inverseTransformPoint(Vec2 world) const { return localToWorld().inverse().apply(world); }
    Vec2 transformDirection(Vec2 local) const;

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    void rotate(float degrees) { setLocalRotation(localRotation_ + degrees); }

    Transform* parent() const { return parent_; }
    Transform* root();
    /// Moves under a new parent (null: scene root). worldPositionStays keeps world values.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by relative path ("a/b"), inactive ones included; null if none.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    /// "Parent/Child" path from the scene root.
    std::string path() const;

    /// Bumped on every change of this transform or an ancestor; renderers and bodies compare it.
    uint64_t version() const;

private:
    friend class Object;
    friend class Scene;
    friend class World;
    void changed();

    Object& object_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint64_t version_ = 1;
    mutable int siblingHint_ = 0;  // where siblingIndex found this last time
    // localToWorld as of version() == worldVersion_: read far more often than anything moves.
    mutable Affine2D world_{};
    mutable uint64_t worldVersion_ = 0;
};

class Component : public Entity {
public:
    Component() = default;
    ~Component() override = default;

    Object& gameObject() const { return *object_; }
    Transform& transform() const;
    const std::string& name() const;
    /// The registered type name ("SpriteRenderer"), or the C++ name when unregistered.
    std::string typeName() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    /// Its own flag and every ancestor object active.
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(std::string_view tag) const;

    /// Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& routine);
    void StopAllCoroutines();
    /// Calls fn after delay seconds of scaled time, then every rate seconds when rate > 0.
    void Invoke(const std::string& name, std::function<void()> fn, float delay);
    void InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Collider2D&) {}
    virtual void OnTriggerExit2D(Collider2D&) {}
    virtual void OnCollisionEnter2D(Collision2D&) {}
    virtual void OnCollisionExit2D(Collision2D&) {}
    virtual void OnApplicationFocus(bool) {}
    virtual void OnApplicationPause(bool) {}
    /// Per-type update priority: lower runs first; equal priorities run in creation order.
    virtual int executionOrder() const { return 0; }

    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }
    bool isDestroyed() const { return destroyed_; }
    uint64_t creationSerial() const { return serial_; }

private:
    friend class Object;
    friend class World;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
    bool destroyed_ = false;
    uint8_t emptyHooks_ = 0;  // detail::kNo… bits: per-frame hooks the type leaves to the base
    uint64_t serial_ = 0;
    friend void detail::markEmptyHooks(Component& c, uint8_t hooks);
};

class Object : public Entity {
public:
    /// Creates an empty object in scene (null: the active scene) under parent (null: a root).
    static Object* create(std::string name, Scene* scene = nullptr, Transform* parent = nullptr);
    ~Object() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    template <class T, class... Args>
    T& AddComponent(Args&&... args);
    /// Adds an already built component (the data loader's path).
    Component& addComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// Calls a data-callable method by name on every component that has it; false if none did.
    bool SendMessage(const std::string& method) const;

    /// Marks for destruction at the end of this frame (or after delay seconds of scaled time).
    static void Destroy(Object* object, float delay = 0);
    static void Destroy(Component* component, float delay = 0);
    static void DestroyImmediate(Object* object);
    bool isDestroying() const { return destroying_; }
    /// Keeps the object (a root) alive across scene changes.
    static void DontDestroyOnLoad(Object* object);

    /// An active object by name, or by path ("Canvas/PauseMenu"); null if none.
    static Object* Find(std::string_view path);
    static std::vector<Object*> FindGameObjectsWithTag(std::string_view tag);
    static Object* FindWithTag(std::string_view tag);

    /// Extra data the loader keeps to clone this object later (its JSON description).
    std::shared_ptr<const void> source;
    std::string sourceFile;

private:
    friend class Scene;
    friend class World;
    friend class Component;
    friend class Transform;
    explicit Object(std::string name);
    void updateActiveInHierarchy(bool parentActive, bool notify);
    void activateComponents();
    void deactivateComponents();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
};

/// Every live component of type T in loaded scenes; inactive ones only when asked.
template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive = false);
template <class T>
T* findObjectOfType(bool includeInactive = false);

namespace detail {
void forEachComponent(bool includeInactive, const std::function<void(Component&)>& fn);
void registerComponent(Component& c);

/// What a type look-up remembers between calls: per concrete component type seen so far,
/// whether it is the type asked for (-1 not judged yet).
struct TypeQuery {
    bool (*is)(Component*);
    std::vector<signed char> matches;
};
/// Like forEachComponent, over the components `query` accepts, in the same order.
void forEachComponentOf(bool includeInactive, TypeQuery& query, const std::function<void(Component&)>& fn);

/// The component as a T, or null. Look-ups run many times a frame and dynamic_cast compares
/// type names along the class tree every time, so the answer is learnt once per concrete type.
template <class T>
T* componentAs(Component* c) {
    if constexpr (std::is_same_v<T, Component>) {
        return c;
    } else if constexpr (!std::is_base_of_v<Component, T>) {
        return dynamic_cast<T*>(c);  // an interface beside the component tree
    } else {
        static std::vector<std::pair<const std::type_info*, bool>> known;
        const std::type_info* type = &typeid(*c);
        for (const auto& [t, is] : known)
            if (t == type) return is ? static_cast<T*>(c) : nullptr;
        T* cast = dynamic_cast<T*>(c);
        known.emplace_back(type, cast != nullptr);
        return cast;
    }
}
}  // namespace detail

// ---- templates ----

template <class T, class... Args>
T& Object::AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    detail::markEmptyHooks(*c, detail::emptyHooks<T>());
    T& ref = *c;
    addComponent(std::move(c));
    return ref;
}

template <class T>
T* Object::GetComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = detail::componentAs<T>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed_)
            if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.children())
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.children())
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T>
T* Object::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return object_->GetComponentsInChildren<T>(includeInactive);
}

template <class T>
std::vector<T*> findObjectsOfType(bool includeInactive) {
    static detail::TypeQuery query{[](Component* c) { return detail::componentAs<T>(c) != nullptr; }, {}};
    std::vector<T*> out;
    detail::forEachComponentOf(includeInactive, query, [&](Component& c) {
        if (auto* t = detail::componentAs<T>(&c)) out.push_back(t);
    });
    return out;
}

template <class T>
T* findObjectOfType(bool includeInactive) {
    auto all = findObjectsOfType<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine

namespace engine::detail {
/// Installed by the data layer: registered type names and data-callable methods.
inline std::string (*componentTypeName)(const Component&) = nullptr;
inline bool (*invokeMethod)(Component&, const std::string& method) = nullptr;
}  // namespace engine::detail
