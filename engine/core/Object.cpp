/*
 * Keeps the tree of scene objects: where each one sits, whether it is active, and which component
 * callbacks run as that changes. Transforms store local values and derive world values by walking
 * the parent chain, caching the world matrix against a version number taken from one shared
 * counter. SetActive and setParent both end in updateActiveInHierarchy, which carries the active
 * state down the tree and runs Awake, OnEnable and OnDisable on the way. Structural edits must
 * keep both sides of a link in step: the child's parent pointer, and the parent's child list or
 * the scene's root list. Destruction is handed on to World.
 */
#include "engine/core/Object.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"

namespace engine {
namespace {

// One counter for all transforms, so a new stamp is higher than every earlier one. That lets
// version() take a plain maximum over the chain and still notice a move to a parent with older
// stamps, since setParent stamps the moved transform itself.
uint64_t gTransformCounter = 1;

// Empty segments are dropped, so "/a//b/" gives "a", "b", and "" or "/" gives an empty list. The
// parts are views into `path`, so its text must outlive them.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// Whether `o` has an active descendant chain matching parts[i..].
Object* matchActivePath(Object* o, const std::vector<std::string_view>& parts, size_t i) {
    if (i == parts.size()) return o;
    for (Transform* child : o->transform().children()) {
        Object& c = child->gameObject();
        // A dead end further down makes the loop go on to the next child. With two children named
        // "Menu", the second is still tried when the first has no matching child below it.
        if (c.activeInHierarchy() && !c.isDestroying() && c.name() == parts[i])
            if (Object* found = matchActivePath(&c, parts, i + 1)) return found;
    }
    return nullptr;
}

// Walks depth first, parents before children, and tries the whole path from every active object.
// `parts` must not be empty, because parts[0] is read unchecked; Find makes sure of that.
Object* findActiveDeep(Object* o, const std::vector<std::string_view>& parts) {
    if (!o->activeInHierarchy() || o->isDestroying()) return nullptr;
    if (o->name() == parts[0])
        if (Object* found = matchActivePath(o, parts, 1)) return found;
    for (Transform* child : o->transform().children())
        if (Object* found = findActiveDeep(&child->gameObject(), parts)) return found;
    return nullptr;
}

// Scenes in search order: the active scene first, then the others in load order.
std::vector<Scene*> searchOrder() {
    std::vector<Scene*> out;
    Scene* active = SceneManager::GetActiveScene();
    // The active scene goes in first and is skipped in the two steps below, so it is not searched
    // twice.
    if (active) out.push_back(active);
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (Scene* s = SceneManager::GetSceneAt(i); s != active) out.push_back(s);
    if (Scene* keep = SceneManager::dontDestroyOnLoadScene(); keep && keep != active) out.push_back(keep);
    return out;
}

void collectWithTag(Object* o, std::string_view tag, std::vector<Object*>& out) {
    // An inactive object ends the walk for its whole branch, since nothing below it can be active
    // in the hierarchy.
    if (!o->activeInHierarchy() || o->isDestroying()) return;
    if (o->tag() == tag) out.push_back(o);
    for (Transform* child : o->transform().children()) collectWithTag(&child->gameObject(), tag, out);
}

}  // namespace

// ---- Transform ----

void Transform::changed() { version_ = ++gTransformCounter; }

// Walks up to the root on each call, so moving a parent costs nothing for its descendants: they
// find the newer stamp when next asked.
uint64_t Transform::version() const {
    uint64_t v = version_;
    for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
    return v;
}

Affine2D Transform::localToWorld() const {
    // Every change here or above bumps version() past what it was when this was worked out.
    uint64_t v = version();
    // worldVersion_ starts at 0 and version_ at 1, so the first call never matches and always
    // computes.
    if (v == worldVersion_) return world_;
    Affine2D local = Affine2D::trs(localPosition_.xy(), localRotation_, localScale_.xy());
    // The recursion goes through the parent's own cache, so siblings read one after another share
    // the parent's matrix.
    world_ = parent_ ? parent_->localToWorld() * local : local;
    worldVersion_ = v;
    return world_;
}

Vec3 Transform::position() const {
    Affine2D m = localToWorld();
    float z = localPosition_.z;
    // Depth only adds up along the chain; parent scale and rotation do not touch it. Local z of 1
    // under a parent at z 2 gives 3.
    for (const Transform* p = parent_; p; p = p->parent_) z += p->localPosition_.z;
    return {m.tx, m.ty, z};
}

void Transform::setPosition(Vec3 p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    // x and y go back through the parent's full matrix, while z is a plain difference, mirroring
    // how position() builds them.
    Vec2 local = parent_->inverseTransformPoint(p.xy());
    setLocalPosition({local, p.z - parent_->position().z});
}

float Transform::rotation() const {
    float r = localRotation_;
    // Angles are summed and not wrapped, so 270 under a parent at 180 reads as 450.
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::setRotation(float degrees) {
    // A world angle of 90 under a parent at 30 is stored as a local 60.
    setLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies scales axis by axis and ignores rotation between levels, so any skew from a
    // rotated, unevenly scaled parent is not represented.
    for (const Transform* p = parent_; p; p = p->parent_) s = Vec3::scale(s, p->localScale_);
    return s;
}

// Built from rotation alone, so scale, even a negative one, has no effect. At 90 degrees right()
// is about (0, 1) and up() about (-1, 0).
Vec2 Transform::right() const {
    float r = rotation() * kDeg2Rad;
    return {std::cos(r), std::sin(r)};
}

Vec2 Transform::up() const {
    float r = rotation() * kDeg2Rad;
    return {-std::sin(r), std::cos(r)};
}

// Rotates only: no translation and no scale, so the length of the vector is kept, unlike with
// transformPoint.
Vec2 Transform::transformDirection(Vec2 local) const {
    float r = rotation() * kDeg2Rad, c = std::cos(r), s = std::sin(r);
    return {c * local.x - s * local.y, s * local.x + c * local.y};
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// An index out of range gives null instead of failing.
Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

Transform* Transform::find(std::string_view path) const {
    const Transform* t = this;
    // An empty path has no parts, so the transform itself is returned.
    for (std::string_view part : splitPath(path)) {
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject().name() == part && !c->gameObject().isDestroying()) {
                // The first child with a matching name is final for this level. Unlike
                // matchActivePath, the search does not come back to try a later sibling of the
                // same name.
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

// The walk starts at this transform, so a transform counts as a child of itself. setParent relies
// on that to refuse an object as its own parent.
bool Transform::isChildOf(const Transform& other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == &other) return true;
    return false;
}

int Transform::siblingIndex() const {
    // Canvases ask every frame for every ancestor; the place found last time is checked first,
    // so only a hierarchy that changed is searched again.
    auto lookup = [this](const auto& list, auto isThis) {
        size_t guess = static_cast<size_t>(siblingHint_);
        // The hint may be stale or past the end of a list that shrank or was swapped for another,
        // so both the bound and the identity are checked before it is used.
        if (guess < list.size() && isThis(list[guess])) return siblingHint_;
        auto it = std::find_if(list.begin(), list.end(), isThis);
        siblingHint_ = it == list.end() ? 0 : static_cast<int>(it - list.begin());
        return siblingHint_;
    };
    if (parent_) return lookup(parent_->children_, [this](const Transform* t) { return t == this; });
    if (Scene* s = object_.scene())
        return lookup(s->roots_, [this](const Object* o) { return &o->transform() == this; });
    // With neither parent nor scene there is no list to be in, and the answer is 0.
    return 0;
}

void Transform::setSiblingIndex(int index) {
    if (parent_) {
        auto& list = parent_->children_;
        std::erase(list, this);
        // The range is taken after this entry is removed, so `index` means the final place. In [A,
        // B, C], moving A to 2 leaves [B, C], then inserts at the end to give [B, C, A].
        index = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + index, this);
    } else if (Scene* s = object_.scene()) {
        s->removeRoot(&object_);
        s->addRoot(&object_, index);
    }
    changed();
}

// Any index past the end means last; the clamp brings this one down to the size of the sibling
// list.
void Transform::setAsLastSibling() { setSiblingIndex(1 << 30); }

std::string Transform::path() const {
    std::string p = object_.name();
    for (const Transform* t = parent_; t; t = t->parent_) p = t->object_.name() + "/" + p;
    return p;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Without this test the parent chain could form a loop, and every walk towards the root would
    // never end.
    if (newParent && newParent->isChildOf(*this)) {
        log::error("setParent: '" + object_.name() + "' cannot become a child of its own descendant");
        return;
    }
    // World values must be read before the links change, because afterwards they would be worked
    // out through the new parent.
    Vec3 worldPos = position();
    float worldRot = rotation();
    Vec3 worldScale = lossyScale();

    Scene* scene = object_.scene();
    if (parent_) {
        std::erase(parent_->children_, this);
    } else if (scene) {
        scene->removeRoot(&object_);
    }
    Scene* targetScene = newParent ? newParent->object_.scene() : scene;
    // Only a change of scene needs an adoption. An object moved to the root level has no new
    // parent to follow and stays in its current scene.
    if (targetScene && targetScene != scene) targetScene->adopt(&object_);
    parent_ = newParent;
    if (parent_) {
        parent_->children_.push_back(this);
    } else if (targetScene) {
        targetScene->addRoot(&object_);
    }

    if (worldPositionStays) {
        if (parent_) {
            Vec3 ps = parent_->lossyScale();
            // A parent scale near zero cannot be divided out, so the world value is kept as the
            // local one. Normally a world scale of 2 under a parent scale of 4 becomes 0.5.
            auto safeDiv = [](float a, float b) { return std::fabs(b) > 1e-6f ? a / b : a; };
            // The fields are written directly, not through the setters, so the whole move is
            // stamped once by the changed() call below.
            localScale_ = {safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                           safeDiv(worldScale.z, ps.z)};
            localRotation_ = worldRot - parent_->rotation();
            Vec2 local = parent_->inverseTransformPoint(worldPos.xy());
            localPosition_ = {local, worldPos.z - parent_->position().z};
        } else {
            localScale_ = worldScale;
            localRotation_ = worldRot;
            localPosition_ = worldPos;
        }
    }
    changed();
    bool parentActive =
        parent_ ? parent_->object_.activeInHierarchy() : (object_.scene() && object_.scene()->activated());
    // Comes last because it can run component callbacks, which must find the links and the
    // position already settled.
    object_.updateActiveInHierarchy(parentActive, true);
}

// ---- Component ----

Transform& Component::transform() const { return object_->transform(); }
const std::string& Component::name() const { return object_->name(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    // Setting the same value again does nothing, so callbacks follow real changes only.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive object only the flag is stored; activateComponents reads it when the object
    // becomes active.
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    // Before Awake has run, OnEnable is left to the code that runs Awake, which keeps the order
    // Awake, then OnEnable.
    if (enabled && !enabledCalled_ && awoken_) {
        // The flag is set before the callback, so a nested enable or activation from inside
        // OnEnable does not run it a second time.
        enabledCalled_ = true;
        World::guarded(*this, "OnEnable", [&] { OnEnable(); });
    } else if (!enabled && enabledCalled_) {
        enabledCalled_ = false;
        World::guarded(*this, "OnDisable", [&] { OnDisable(); });
    }
}

bool Component::CompareTag(std::string_view tag) const { return object_->CompareTag(tag); }

RoutineHandle Component::StartCoroutine(Routine routine) {
    // A routine is refused on an inactive object, and the caller gets a default handle. Invoke and
    // InvokeRepeating make no such check.
    if (!object_ || !object_->activeInHierarchy()) {
        log::warning("StartCoroutine on inactive object '" + (object_ ? object_->name() : std::string("?")) +
                     "'");
        return {};
    }
    return routines::start(this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& routine) { routines::stop(routine); }
void Component::StopAllCoroutines() { routines::stopOwnedBy(this, false); }

namespace {
// Repeats are scheduled from the first call's time, so they do not drift by a frame each time.
Routine invokeRoutine(std::function<void()> fn, float delay, float rate) {
    double due = Time::time + delay;
    co_await waitUntilTime(due);
    fn();
    while (rate > 0) {
        due += rate;
        co_await waitUntilTime(due);
        fn();
    }
}
}  // namespace

void Component::Invoke(const std::string& name, std::function<void()> fn, float delay) {
    // The name is passed along so that CancelInvoke and IsInvoking can find this call later.
    routines::start(this, invokeRoutine(std::move(fn), delay, 0), true, name);
}

void Component::InvokeRepeating(const std::string& name, std::function<void()> fn, float delay, float rate) {
    // A zero rate would spin; it means "once" like Invoke.
    routines::start(this, invokeRoutine(std::move(fn), delay, std::max(rate, 0.0f)), true, name);
}

void Component::CancelInvoke(const std::string& name) { routines::stopNamed(this, name); }
void Component::CancelInvoke() { routines::stopOwnedBy(this, true); }
bool Component::IsInvoking(const std::string& name) const { return routines::hasNamed(this, name); }

// ---- Object ----

Object::Object(std::string name) : name_(std::move(name)) {}

Object::~Object() = default;

Object* Object::create(std::string name, Scene* scene, Transform* parent) {
    // The parent decides the scene, overriding the argument, so a child and its parent begin in
    // the same one. Without a parent the fallbacks are the active scene, then a newly created one,
    // so there is always an owner.
    if (parent) scene = parent->gameObject().scene();
    if (!scene) scene = SceneManager::GetActiveScene();
    if (!scene) scene = SceneManager::CreateScene("Untitled");
    Object* o = scene->addObject(std::unique_ptr<Object>(new Object(std::move(name))));
    if (parent) {
        // Linked by hand, not through setParent: the new object has no earlier place to leave, and
        // its default local values are meant relative to the parent.
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
    } else {
        scene->addRoot(o);
    }
    bool parentActive = parent ? parent->gameObject().activeInHierarchy() : scene->activated();
    // Set directly without callbacks, as there are no components yet to tell.
    o->activeInHierarchy_ = o->activeSelf_ && parentActive;
    return o;
}

Component& Object::addComponent(std::unique_ptr<Component> component) {
    // The reference stays valid after the move below, which passes on the pointer and leaves the
    // component where it is.
    Component& c = *component;
    c.object_ = this;
    c.serial_ = World::nextSerial();
    components_.push_back(std::move(component));
    World::add(c);
    // On an inactive object neither callback runs now; activateComponents makes up for both on
    // first activation.
    if (activeInHierarchy_) {
        c.awoken_ = true;
        World::guarded(c, "Awake", [&] { c.Awake(); });
        // Everything is tested again because Awake may have disabled or destroyed the component,
        // switched the object off, or already caused OnEnable to run.
        if (c.enabled_ && activeInHierarchy_ && !c.destroyed_ && !c.enabledCalled_) {
            c.enabledCalled_ = true;
            World::guarded(c, "OnEnable", [&] { c.OnEnable(); });
        }
    }
    return c;
}

void Object::SetActive(bool active) {
    // Compares the object's own flag, not its effective state, so a change under an inactive
    // parent is still recorded and takes effect once the parent is active.
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    bool parentActive =
        transform_.parent_ ? transform_.parent_->object_.activeInHierarchy_ : (scene_ && scene_->activated());
    updateActiveInHierarchy(parentActive, true);
}

void Object::updateActiveInHierarchy(bool parentActive, bool notify) {
    // The last term is one-way: an object being destroyed can still turn inactive, but once
    // inactive it cannot be brought back.
    bool now = activeSelf_ && parentActive && !(destroying_ && !activeInHierarchy_);
    if (now == activeInHierarchy_) {
        // Children may still differ (a reparent into an active branch).
        for (size_t i = 0; i < transform_.children_.size(); ++i)
            transform_.children_[i]->object_.updateActiveInHierarchy(activeInHierarchy_, notify);
        return;
    }
    activeInHierarchy_ = now;
    if (notify) {
        if (now)
            activateComponents();
        else
            deactivateComponents();
    }
    // Runs after the object's own callbacks and reads the member again, not `now`, since a
    // callback may have flipped the state. Indexing copes with callbacks that add or remove
    // children.
    for (size_t i = 0; i < transform_.children_.size(); ++i)
        transform_.children_[i]->object_.updateActiveInHierarchy(activeInHierarchy_, notify);
}

void Object::activateComponents() {
    // Index loop: Awake may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // The object's state is checked for every component, because an earlier Awake or OnEnable
        // may have switched it off. Each component gets both callbacks before the next one gets
        // its first.
        if (c->destroyed_ || !activeInHierarchy_) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            World::guarded(*c, "Awake", [&] { c->Awake(); });
        }
        if (c->enabled_ && !c->enabledCalled_ && activeInHierarchy_) {
            c->enabledCalled_ = true;
            World::guarded(*c, "OnEnable", [&] { c->OnEnable(); });
        }
    }
}

void Object::deactivateComponents() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        // Routines stop before OnDisable runs, and also for components that were already disabled.
        routines::stopOwnedBy(c, false);
        // Only a component with an open OnEnable gets OnDisable, which keeps the two calls paired.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            World::guarded(*c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
}

void Object::Destroy(Object* object, float delay) {
    if (object) World::scheduleDestroy(object, delay);
}

void Object::Destroy(Component* component, float delay) {
    if (component) World::scheduleDestroy(component, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (object) World::destroyObjectNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    if (object->transform_.parent_) {
        log::warning("DontDestroyOnLoad only works for root objects: '" + object->name_ + "'");
        return;
    }
    Scene* keep = SceneManager::dontDestroyOnLoadScene();
    if (object->scene_ == keep) return;
    // Leaves the old scene's root list before joining the other scene, so it is not listed as a
    // root in both.
    object->scene_->removeRoot(object);
    keep->adopt(object);
    keep->addRoot(object);
}

Object* Object::Find(std::string_view path) {
    // A leading slash ties the first name to a root object. "/Canvas/PauseMenu" must start at a
    // root, while "Canvas/PauseMenu" may start at any depth.
    bool rooted = !path.empty() && path.front() == '/';
    auto parts = splitPath(path);
    if (parts.empty()) return nullptr;
    for (Scene* s : searchOrder()) {
        for (Object* root : s->rootObjects()) {
            if (rooted) {
                if (root->activeInHierarchy() && !root->isDestroying() && root->name() == parts[0])
                    if (Object* found = matchActivePath(root, parts, 1)) return found;
            } else if (Object* found = findActiveDeep(root, parts)) {
                return found;
            }
        }
    }
    return nullptr;
}

// Results follow scene search order, then depth first with parents ahead of children, so
// FindWithTag returns the first in that order.
std::vector<Object*> Object::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<Object*> out;
    for (Scene* s : searchOrder())
        for (Object* root : s->rootObjects()) collectWithTag(root, tag, out);
    return out;
}

Object* Object::FindWithTag(std::string_view tag) {
    // Collects every match before taking one, so it costs as much as the full search.
    auto all = FindGameObjectsWithTag(tag);
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
