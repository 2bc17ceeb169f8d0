// Software rendering at 1280×720: the world layer (sprites with material
// effects through a camera, with and without post effects), and one frame of each
// shipped level scene from "level1_part3" on, side by side with bare SDL copying the
// same visible source rectangles ("vs_sdl" is the engine's time over bare SDL's).

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include "app/App.hpp"
#include "core/Const.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Transform.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/Files.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/PostProcessVolume.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"

using namespace engine;

namespace {

// 500 sprites over the screen, one in five of each kind: plain, dissolving,
// glowing, opening petals, purifying with a swimming wave; a third rotated.
struct SpriteField {
    PostProcessVolume* volume = nullptr;

    explicit SpriteField(int count) {
        Engine::reset();
        Renderer::get().init(RendererConfig{});
        SceneManager::CreateScene("Bench");
        Object* cam = Object::create("Main Camera");
        cam->setTag("MainCamera");
        cam->AddComponent<Camera>().orthographicSize = 3.6f;
        volume = &Object::create("Volume")->AddComponent<PostProcessVolume>();
        auto square = Sprite::load("sprites/test/quadrants.svg", SpriteOptions{.pixelHeight = 64});
        auto petal = Sprite::load("sprites/test/petal.svg", SpriteOptions{.pixelHeight = 64});
        for (int i = 0; i < count; ++i) {
            Object* o = Object::create("s" + std::to_string(i));
            float x = float(i % 25) / 25.0f * 12.8f - 6.4f + 0.25f,
                  y = float(i / 25) / 20.0f * 7.2f - 3.6f + 0.2f;
            o->transform().setPosition(Vec3{x, y, float(i % 7)});
            if (i % 3 == 0) o->transform().setLocalRotation(float(i * 13 % 360));
            o->transform().setLocalScale(Vec3{0.6f, 0.6f, 1});
            auto& r = o->AddComponent<SpriteRenderer>();
            r.sprite = i % 5 == 3 ? petal : square;
            r.color = Color(1, 1, 1, 0.9f);
            switch (i % 5) {
                case 0:
                    break;
                case 1:
                    r.material().setFloat("_FX", float(i % 32) / 32.0f);
                    break;
                case 2:
                    r.material().setFloat("_HDR", 6);
                    r.material().setColor("_ColorHDR", Color(1, 0.8f, 0.3f, 1));
                    break;
                case 3:
                    r.material().setFloat("_FX_open", float(i % 3));
                    break;
                case 4:
                    r.material().setFloat("_FX_purification", 0.5f);
                    r.material().setFloat("_speed", 5);
                    break;
            }
        }
    }
    ~SpriteField() {
        Engine::reset();
        Sprite::clearCache();
        Renderer::get().shutdown();
    }
};

void BM_World500SpritesWithMaterials(benchmark::State& state) {
    SpriteField field(500);
    for (auto _ : state) {
        Renderer::get().beginFrame();
        renderCameras();
        Renderer::get().endFrame();
    }
    state.SetItemsProcessed(state.iterations() * 500);
}
BENCHMARK(BM_World500SpritesWithMaterials)->Unit(benchmark::kMillisecond);

void BM_World500SpritesBlurAndExposure(benchmark::State& state) {
    SpriteField field(500);
    field.volume->depthOfField.active = true;
    field.volume->depthOfField.focusDistance = 1.2f;
    field.volume->colorAdjustments.postExposure = 0.5f;
    for (auto _ : state) {
        Renderer::get().beginFrame();
        renderCameras();
        Renderer::get().endFrame();
    }
}
BENCHMARK(BM_World500SpritesBlurAndExposure)->Unit(benchmark::kMillisecond);

double millisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// What a frame of the scene costs when nothing but SDL does the work: every sprite the camera
// sees, as its own texture, copied from the visible part of its picture to the visible part of
// the frame. Rotated sprites are copied as their bounding boxes.
class BareSdlFrame {
public:
    BareSdlFrame() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        Camera* camera = Camera::main();
        if (!camera || !renderer_) return;
        WorldView view = camera->view();
        Rect screen{0, 0, 1280, 720};
        for (WorldRenderer* w : WorldRenderer::all()) {
            auto* r = dynamic_cast<SpriteRenderer*>(w);
            if (!r || !r->isActiveAndEnabled() || !r->sprite) continue;
            Rect b = r->bounds();
            Vec2 p0 = view.toPixels({b.x, b.yMax()}), p1 = view.toPixels({b.xMax(), b.y});
            Rect dst = Rect::fromMinMax(p0, p1);
            if (!dst.overlaps(screen)) continue;
            Rect vis = Rect::fromMinMax({std::max(dst.x, 0.0f), std::max(dst.y, 0.0f)},
                                        {std::min(dst.xMax(), 1280.0f), std::min(dst.yMax(), 720.0f)});
            const Image& img = r->sprite->pixels();
            float sx = float(img.width) / dst.width, sy = float(img.height) / dst.height;
            SDL_Rect src{int((vis.x - dst.x) * sx), int((vis.y - dst.y) * sy),
                         std::max(1, int(vis.width * sx)), std::max(1, int(vis.height * sy))};
            // The engine keeps its textures as ARGB8888, the frame's own format.
            std::vector<uint32_t> argb(img.pixels.size());
            for (size_t i = 0; i < argb.size(); ++i) {
                Color8 c = img.pixels[i];
                argb[i] = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
            }
            SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               img.width, img.height);
            SDL_UpdateTexture(t, nullptr, argb.data(), img.width * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            copies_.push_back({t, src, SDL_FRect{vis.x, vis.y, vis.width, vis.height}});
        }
    }
    ~BareSdlFrame() {
        for (Copy& c : copies_) SDL_DestroyTexture(c.texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    size_t copies() const { return copies_.size(); }
    double medianMilliseconds(int runs) {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            auto start = std::chrono::steady_clock::now();
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            for (const Copy& c : copies_) SDL_RenderCopyF(renderer_, c.texture, &c.src, &c.dst);
            SDL_RenderFlush(renderer_);
            times.push_back(millisecondsSince(start));
        }
        return median(times);
    }

private:
    struct Copy {
        SDL_Texture* texture;
        SDL_Rect src;
        SDL_FRect dst;
    };
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<Copy> copies_;
};

void BM_LevelFrame(benchmark::State& state, const std::string& scene) {
    static const bool registered = [] {
        assets().setRoot(RB_SOURCE_ASSETS);
        app::registerAll();
        return true;
    }();
    // Whatever the scenes save goes to a folder of the bench's own, gone when it ends.
    static const struct DataFolder {
        std::filesystem::path dir =
            std::filesystem::temp_directory_path() / ("rb-bench-render-" + std::to_string(::getpid()));
        DataFolder() {
            std::filesystem::create_directories(dir);
            Paths::init(dir.string());
        }
        ~DataFolder() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } data;
    (void)registered;
    Engine::reset();
    Renderer::get().init(RendererConfig{});
    Const::resetForTests();
    Const::OnBeforeSceneLoadRuntimeMethod();
    // The same frame every run: ripples and drifting things come from the random numbers.
    Random::seed(1);
    if (!SceneManager::LoadScene(scene, LoadSceneMode::Additive)) {
        state.SkipWithError("scene does not load");
        return;
    }
    // Let the scene settle (the camera finds the fish, the first animations run).
    for (int i = 0; i < 30; ++i) Engine::frame(1.0f / 30);
    BareSdlFrame bare;
    bare.medianMilliseconds(5);
    double reference = bare.medianMilliseconds(31);
    std::vector<double> times;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        Renderer::get().beginFrame();
        renderCameras();
        Renderer::get().endFrame();
        times.push_back(millisecondsSince(start));
    }
    double engineMs = median(times);
    state.counters["median_ms"] = engineMs;
    state.counters["sdl_ms"] = reference;
    state.counters["vs_sdl"] = reference > 0 ? engineMs / reference : 0;
    state.counters["sprites"] = double(bare.copies());
    Engine::reset();
    Sprite::clearCache();
    Renderer::get().shutdown();
}

// "level1_part3" and every level scene after it that ships, the title and the level select.
const bool levelCases = [] {
    std::vector<std::string> names;
    for (const auto& e :
         std::filesystem::directory_iterator(std::filesystem::path(RB_SOURCE_ASSETS) / "scenes")) {
        std::string name = e.path().stem().string();
        bool earlier = name.rfind("level1_part", 0) == 0 && name < "level1_part3";
        // The animated title ("Press any key") and the level select behind it.
        bool title = name == "LogoScene" || name == "LevelSelectScene2";
        if (e.path().extension() == ".json" && (name.rfind("level", 0) == 0 || title) && !earlier)
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& name : names)
        benchmark::RegisterBenchmark(("BM_LevelFrame/" + name).c_str(), BM_LevelFrame, name)
            ->Unit(benchmark::kMillisecond)
            ->MinTime(1.0);
    return true;
}();

}  // namespace
