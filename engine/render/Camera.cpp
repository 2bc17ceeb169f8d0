/*
 * Draws the world through each active camera and converts points between world, screen and
 * viewport space. Enabled cameras sit in a shared registry; renderCameras() takes them in drawing
 * order, skips those a later one covers, and calls Render() on the rest. Render() draws the sorted
 * world straight into the target, or through a chain of shrinking buffers when blur or exposure is
 * wanted. Drawing and conversions share viewportPixels() and view(), so a change there moves both.
 * installRenderHooks() ties all this to the frame loop.
 */
#include "engine/render/Camera.hpp"

#include <SDL.h>

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/FrameProfile.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/WorldRenderer.hpp"

namespace engine {

namespace {

// A function-local static is built on first use, so it is ready whenever the first camera
// registers.
std::vector<Camera*>& registry() {
    static std::vector<Camera*> list;
    return list;
}

// Depth of field halves the picture up to this many times when fully blurred.
constexpr int kMaxBlurLevels = 5;
// Halvings of the full picture a blurred world always goes through.
constexpr int kAveragedLevels = 3;

}  // namespace

Camera::~Camera() {
    // Covers a camera destroyed while still enabled, which would otherwise leave a dangling
    // pointer in the registry.
    if (listed_) std::erase(registry(), this);
}

void Camera::OnEnable() {
    // The flag keeps a repeated enable from listing the camera twice.
    if (!listed_) registry().push_back(this);
    listed_ = true;
}

void Camera::OnDisable() {
    if (listed_) std::erase(registry(), this);
    listed_ = false;
}

// Among active cameras the first one tagged MainCamera wins, in order of enabling; without a
// tagged one the first active camera serves. Null means no camera is active.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : registry()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : registry())
        if (c->isActiveAndEnabled()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) {
        bool ta = a->targetTexture_ != nullptr, tb = b->targetTexture_ != nullptr;
        if (ta != tb) return ta;  // pictures shown elsewhere are ready before the screen draws
        if (a->depth != b->depth) return a->depth < b->depth;
        // Settles equal depths, so the order does not depend on which camera was enabled last.
        return a->creationSerial() < b->creationSerial();
    });
    return out;
}

Vec2 Camera::targetPixels() const {
    if (targetTexture_) return targetTexture_->size();
    return Renderer::get().size();
}

// `rect` is in fractions of the target with y counted from the bottom, while the result is in
// pixels with y counted from the top. A rect of {0, 0, 1, 0.5} on a target 1080 high gives y = (1
// - 0 - 0.5) * 1080 = 540, the lower half.
Rect Camera::viewportPixels() const {
    Vec2 t = targetPixels();
    Rect r = rect;
    return {r.x * t.x, (1 - r.y - r.height) * t.y, r.width * t.x, r.height * t.y};
}

int Camera::pixelWidth() const { return int(std::lround(viewportPixels().width)); }
int Camera::pixelHeight() const { return int(std::lround(viewportPixels().height)); }
float Camera::aspect() const {
    Rect v = viewportPixels();
    return v.height > 0 ? v.width / v.height : 1;
}

WorldView Camera::view() const {
    WorldView v;
    v.viewport = viewportPixels();
    v.center = transform().position().xy();
    // orthographicSize is half the visible height in world units: size 5 in a viewport 1080 high
    // gives 108 pixels per unit. The floor avoids dividing by zero.
    v.pixelsPerUnit = v.viewport.height / (2 * std::max(orthographicSize, 1e-4f));
    return v;
}

Rect Camera::worldRect() const { return view().worldRect(); }

// Screen points count y from the bottom of the target, hence the flip; z becomes the distance from
// the camera along z, which ScreenToWorldPoint() adds back.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 p = view().toPixels(world.xy());
    return {p.x, targetPixels().y - p.y, world.z - transform().position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 w = view().toWorld({screen.x, targetPixels().y - screen.y});
    return {w, transform().position().z + screen.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    Rect v = viewportPixels();
    // The viewport's lower edge in screen terms: for the upper half of a target 1080 high yMax is
    // 540, so bottom is 540.
    float bottom = targetPixels().y - v.yMax();
    return {(screen.x - v.x) / v.width, (screen.y - bottom) / v.height, screen.z};
}

Vec3 Camera::ViewportToScreenPoint(Vec3 vp) const {
    Rect v = viewportPixels();
    float bottom = targetPixels().y - v.yMax();
    return {v.x + vp.x * v.width, bottom + vp.y * v.height, vp.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    return ScreenToViewportPoint(WorldToScreenPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const { return ScreenToWorldPoint(ViewportToScreenPoint(vp)); }

void Camera::drawWorld(const WorldView& v) {
    struct Item {
        float depth;
        int layer;
        int order;
        uint64_t serial;
        WorldRenderer* renderer;
    };
    // Kept between calls so its storage is reused instead of allocated for each camera.
    thread_local std::vector<Item> items;
    items.clear();
    for (WorldRenderer* r : WorldRenderer::all()) {
        if (!r->isActiveAndEnabled()) continue;
        int layer = r->gameObject().layer();
        // Bit n of the mask stands for layer n: a mask of 5 draws layers 0 and 2 and skips 1. A
        // layer outside 0 to 31 has no bit and is drawn.
        if (layer >= 0 && layer < 32 && ((uint32_t(cullingMask) >> layer) & 1u) == 0) continue;
        items.push_back({r->sortingDepth(), WorldRenderer::sortingLayerIndex(r->sortingLayerName),
                         r->sortingOrder, r->creationSerial(), r});
    }
    // Painter's order: greater depth is drawn first and ends up underneath. The serial breaks full
    // ties, since std::sort alone does not keep equal items in a fixed order.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.serial < b.serial;
    });
    RenderContext ctx{this, v, Time::time};
    for (const Item& it : items) it.renderer->draw(ctx);
}

void Camera::Render() {
    Renderer& r = Renderer::get();
    if (!r.drawsPixels()) return;
    // Both the plain and the effects path put this target back before returning.
    TexturePtr previous = r.renderTarget();
    r.setRenderTarget(targetTexture_);

    float blur = 0, exposure = 1;
    if (postProcessing)
        for (PostProcessVolume* pv : PostProcessVolume::all()) {
            if (!pv->isGlobal || !pv->isActiveAndEnabled() ||
                pv->gameObject().scene() != gameObject().scene())
                continue;
            // The strongest blur wins, while exposures multiply: factors 0.5 and 2 cancel out to 1
            // and need no effects pass.
            blur = std::max(blur, pv->blurAmount());
            exposure *= pv->exposureFactor();
        }

    Rect vp = viewportPixels();
    WorldView v = view();
    bool post = blur > 0.005f || std::fabs(exposure - 1) > 0.005f;
    auto drawPlain = [&] {
        // Frees the blur buffers, so a camera holds none while its effects are off.
        chain_.clear();
        if (r.renderTarget() != targetTexture_) r.setRenderTarget(targetTexture_);
        r.setClip(vp);
        if (clearFlags == CameraClearFlags::SolidColor) r.fillRect(vp, backgroundColor, BlendMode::Opaque);
        drawWorld(v);
        r.setClip(std::nullopt);
        r.setRenderTarget(previous);
    };
    if (!post) {
        drawPlain();
        return;
    }

    FrameProfile::Section timed("camera.post");
    int w = std::max(1, int(std::lround(vp.width))), h = std::max(1, int(std::lround(vp.height)));
    float levels = blur * kMaxBlurLevels;
    // The whole part picks a halving level and the fraction blends towards the next. Blur 0.5
    // gives 2.5 levels: l0 = 2, frac = 0.5, needed = 3. Full blur gives l0 = 5, frac = 0 and
    // needed = 5.
    int l0 = int(std::floor(levels));
    float frac = levels - float(l0);
    int needed = std::min(kMaxBlurLevels, l0 + (frac > 0.01f ? 1 : 0));
    // A strongly blurred world is drawn smaller to begin with: the halvings it skips would
    // only average away detail the blur hides anyway. Three real halvings stay, so small
    // bright things are still averaged into the blur rather than caught or missed by sampling.
    int first = std::max(0, l0 - kAveragedLevels);
    chain_.resize(size_t(needed) + 1);
    // Levels above the start are not drawn into, so their buffers are released.
    for (int k = 0; k < first; ++k) chain_[size_t(k)].reset();
    for (int k = first; k <= needed; ++k) {
        int kw = std::max(1, w >> k), kh = std::max(1, h >> k);
        // A buffer is reused only while its size still fits and its SDL texture exists.
        if (!chain_[size_t(k)] || chain_[size_t(k)]->width() != kw || chain_[size_t(k)]->height() != kh ||
            !chain_[size_t(k)]->sdl())
            chain_[size_t(k)] = r.createRenderTarget(kw, kh);
        if (!chain_[size_t(k)]) {
            // Without the buffers the world is still drawn, only without its effects: the
            // cameras before this one were left out because it covers them.
            drawPlain();
            return;
        }
    }

    bool opaque = clearFlags == CameraClearFlags::SolidColor;
    const Texture& world = *chain_[size_t(first)];
    r.setRenderTarget(chain_[size_t(first)]);
    // Without a solid background the buffer starts transparent, so that what is already in the
    // target shows through when the result is blended over it.
    r.clear(opaque ? backgroundColor : Color::clear());
    WorldView local = v;
    local.viewport = {0, 0, float(world.width()), float(world.height())};
    // Scaled with the buffer so the same stretch of world fits: 480 pixels for a viewport 1920
    // wide means a quarter of the pixels per unit.
    local.pixelsPerUnit = v.pixelsPerUnit * float(world.width()) / float(w);
    {
        FrameProfile::Section timedWorld("camera.post.world");
        drawWorld(local);
    }
    {
        FrameProfile::Section timedHalvings("camera.post.halve");
        // Each halving averages 2×2 pixels (bilinear at half size); stretching back up spreads them.
        for (int k = first + 1; k <= needed; ++k) {
            r.setRenderTarget(chain_[size_t(k)]);
            r.clear(Color::clear());
            r.drawImage(chain_[size_t(k - 1)].get(),
                        {0, 0, float(chain_[size_t(k)]->width()), float(chain_[size_t(k)]->height())},
                        {0, 0, 1, 1}, Color::white(), BlendMode::Opaque);
        }
    }

    r.setRenderTarget(targetTexture_);
    FrameProfile::Section timedCompose("camera.post.compose");
    r.setClip(vp);
    // The min keeps the index inside the chain when l0 is above the cap.
    const Texture* base = chain_[size_t(std::min(l0, needed))].get();
    r.drawImage(base, vp, {0, 0, 1, 1}, Color::white(), opaque ? BlendMode::Opaque : BlendMode::Alpha);
    // Fades in the next smaller level by the fraction, so a changing blur does not jump from one
    // level to the next.
    if (needed > l0) r.drawImage(chain_[size_t(needed)].get(), vp, {0, 0, 1, 1}, Color(1, 1, 1, frac));
    if (exposure > 1) {
        // Adding the picture onto itself k times more multiplies its light by 1 + k.
        float extra = std::min(exposure - 1, 8.0f);
        while (extra > 0.001f) {
            float k = std::min(extra, 1.0f);
            r.drawImage(base, vp, {0, 0, 1, 1}, Color(k, k, k, 1), BlendMode::Additive);
            extra -= k;
        }
    } else if (exposure < 1) {
        // Multiplying darkens everything in the viewport, including what earlier cameras left
        // there.
        r.fillRect(vp, Color(exposure, exposure, exposure, 1), BlendMode::Multiply);
    }
    r.setClip(std::nullopt);
    r.setRenderTarget(previous);
}

namespace {

// A camera that clears the whole of its target to a solid colour makes whatever was drawn
// into that target before it invisible: the director's white backdrop under a scene's own
// camera, a scene leaving under the one that replaces it.
bool hidesAllBefore(const Camera& later, const Camera& earlier) {
    const Rect& r = later.rect;
    return later.clearFlags == CameraClearFlags::SolidColor &&
           later.targetTexture() == earlier.targetTexture() && r.x <= 0 && r.y <= 0 && r.xMax() >= 1 &&
           r.yMax() >= 1;
}

}  // namespace

// Only cameras later in the order can hide one, so the search starts just after it. The last
// camera is therefore always drawn.
void renderCameras() {
    std::vector<Camera*> cameras = Camera::allCameras();
    for (size_t i = 0; i < cameras.size(); ++i) {
        bool hidden = std::any_of(cameras.begin() + std::ptrdiff_t(i) + 1, cameras.end(),
                                  [&](const Camera* later) { return hidesAllBefore(*later, *cameras[i]); });
        if (hidden) continue;
        FrameProfile::Section timed("camera");
        cameras[i]->Render();
    }
}

void installRenderHooks() {
    Engine::addHook(
        FramePhase::Render, "render.world",
        [] {
            Renderer& r = Renderer::get();
            // Cameras are drawn only between beginFrame() and the endFrame() of the present hook,
            // and not at all when no frame is wanted.
            if (!r.isReady() || !r.frameWanted()) return;
            r.beginFrame();
            renderCameras();
        },
        hook_priority::kWorld);
    Engine::addHook(
        FramePhase::EndOfFrame, "render.present", [] { Renderer::get().endFrame(); },
        hook_priority::kPresent);
    // The id is remembered so that calling this again replaces the event handler, and no SDL event
    // reaches the renderer twice.
    static int handler = -1;
    if (handler >= 0) Engine::removeEventHandler(handler);
    handler = Engine::addEventHandler([](const SDL_Event& e) { Renderer::get().handleEvent(e); });
}

}  // namespace engine
