#include "engine/render/Renderer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <numeric>

#include "engine/core/FrameProfile.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/PngWriter.hpp"
#include "engine/render/ScaledBlit.hpp"
#include "engine/render/TexturedTriangles.hpp"

namespace engine {

namespace {

// The software renderer blits fastest between surfaces of its own format, so
// every texture is kept as ARGB8888 whatever the backend.
constexpr uint32_t kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

uint32_t packArgb(Color8 c) {
    return (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

uint8_t to8(float v) { return uint8_t(std::lround(math::clamp01(v) * 255.0f)); }

SDL_BlendMode sdlBlend(BlendMode blend) {
    switch (blend) {
        case BlendMode::Alpha:
            return SDL_BLENDMODE_BLEND;
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::Multiply:
            return SDL_BLENDMODE_MUL;
        case BlendMode::Opaque:
            return SDL_BLENDMODE_NONE;
    }
    return SDL_BLENDMODE_BLEND;
}

// The largest 16:9 rectangle inside w×h, centred.
SDL_Rect letterbox(int w, int h) {
    int fw = w, fh = w * 9 / 16;
    if (fh > h) {
        fh = h;
        fw = h * 16 / 9;
    }
    fw = std::max(fw, 16);
    fh = std::max(fh, 9);
    return SDL_Rect{(w - fw) / 2, (h - fh) / 2, fw, fh};
}

bool allOpaque(const Image& image) {
    return std::all_of(image.pixels.begin(), image.pixels.end(), [](const Color8& c) { return c.a == 255; });
}

std::vector<uint32_t> toArgb(const Image& image) {
    std::vector<uint32_t> out(image.pixels.size());
    for (size_t i = 0; i < out.size(); ++i) out[i] = packArgb(image.pixels[i]);
    return out;
}

// The window renderer's name and, for OpenGL, the GL driver's own ("opengl, llvmpipe (...)").
std::string windowDrawer(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "an unknown renderer";
    std::string name = info.name;
    if (name.rfind("opengl", 0) == 0) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned kGlRenderer = 0x1F01;
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        if (const unsigned char* gl = getString ? getString(kGlRenderer) : nullptr)
            name += std::string(", ") + reinterpret_cast<const char*>(gl);
    }
    return name;
}

// How our own copies treat the pixels under them for a blend mode SDL would use.
ScaledBlit::Op ownOp(BlendMode blend) {
    return blend == BlendMode::Additive ? ScaledBlit::Op::Add
           : blend == BlendMode::Opaque ? ScaledBlit::Op::Copy
                                        : ScaledBlit::Op::Blend;
}

}  // namespace

bool drawsOnTheProcessor(const std::string& name) {
    if (name == "software") return true;
    if (name.rfind("opengl", 0) != 0) return false;
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (name.find(rasteriser) != std::string::npos) return true;
    return false;
}

Texture::~Texture() {
    Renderer& r = Renderer::get();
    if (texture_ && generation_ == r.generation() && r.sdlRenderer()) SDL_DestroyTexture(texture_);
}

SDL_Texture* Texture::sdl() const { return generation_ == Renderer::get().generation() ? texture_ : nullptr; }

void Texture::setLinearFiltering(bool linear) {
    linear_ = linear;
    if (SDL_Texture* t = sdl())
        SDL_SetTextureScaleMode(t, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void Texture::update(const Image& image) {
    SDL_Texture* t = sdl();
    if (!t || image.width != width_ || image.height != height_) return;
    std::vector<uint32_t> argb = toArgb(image);
    SDL_UpdateTexture(t, nullptr, argb.data(), width_ * 4);
    opaque_ = allOpaque(image);
    spansKnown_ = false;
    ++edits_;
}

Renderer& Renderer::get() {
    static Renderer instance;
    return instance;
}

bool Renderer::init(const RendererConfig& config) {
    if (ready_) shutdown();
    config_ = config;
    frameW_ = std::max(config.width, 16);
    frameH_ = std::max(config.height, 9);
    fullscreen_ = config.fullscreen;
    vsync_ = config.vsync;
    frameIndex_ = 0;

    switch (config.backend) {
        case RenderBackend::Null:
            break;
        case RenderBackend::Software: {
            surface_ = SDL_CreateRGBSurfaceWithFormat(0, frameW_, frameH_, 32, kTextureFormat);
            if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
            if (surface_) {
                framePixels_ = surface_->pixels;
                framePitch_ = surface_->pitch;
            }
            if (!renderer_) {
                log::error(std::string("Renderer: cannot create the software renderer: ") + SDL_GetError());
                if (surface_) SDL_FreeSurface(surface_);
                surface_ = nullptr;
                return false;
            }
            break;
        }
        case RenderBackend::Window: {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                log::error(std::string("Renderer: cannot start video: ") + SDL_GetError());
                return false;
            }
            Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
            if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
            window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       config.width, config.height, flags);
            if (!window_) {
                log::error(std::string("Renderer: cannot open a window: ") + SDL_GetError());
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return false;
            }
            SDL_SetWindowMinimumSize(window_, 320, 180);
            Uint32 rflags = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
            if (vsync_) rflags |= SDL_RENDERER_PRESENTVSYNC;
            renderer_ = SDL_CreateRenderer(window_, -1, rflags);
            if (!renderer_) {
                log::warning(std::string("Renderer: no accelerated renderer, using software: ") +
                             SDL_GetError());
                renderer_ =
                    SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
            }
            if (!renderer_) {
                log::error(std::string("Renderer: cannot create a renderer: ") + SDL_GetError());
                SDL_DestroyWindow(window_);
                window_ = nullptr;
                SDL_QuitSubSystem(SDL_INIT_VIDEO);
                return false;
            }
            std::string drawer = windowDrawer(renderer_);
            bool own = drawsOnTheProcessor(drawer);
            if (const char* forced = SDL_getenv("RB_WINDOW_DRAWING"); forced && *forced)
                own = SDL_strcmp(forced, "own") == 0;
            own = config.ownWindowDrawing.value_or(own);
            ready_ = true;  // resizeFrame creates textures, which needs a live renderer
            if (own && openWindowPixels(rflags)) {
                log::info("Renderer: the window's renderer (" + drawer +
                          ") draws on the processor; the engine draws the frames into the window itself");
            } else {
                log::info("Renderer: the window draws with " + drawer);
                resizeFrame();
            }
            break;
        }
    }
    ready_ = true;
    // Pictures kept at their drawn size may take up to eight frames' worth of memory together.
    scaledCopies_.clear();
    scaledCopies_.setBudget(std::min<size_t>(size_t(frameW_) * size_t(frameH_) * 4 * 8, size_t(64) << 20));
    lastFrameTicks_ = SDL_GetPerformanceCounter();
    setRenderTarget(nullptr);
    return true;
}

void Renderer::shutdown() {
    if (!ready_) return;
    clearPending_ = false;
    if (surface_ && renderer_) lendSurface(nullptr);
    target_.reset();
    frame_.reset();
    scaledCopies_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // Every SDL texture died with the renderer; stale Texture objects see a new generation.
    ++generation_;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    framePixels_ = nullptr;
    windowSurface_ = nullptr;  // the window's own, gone with it
    intoWindow_ = false;
    spareFrame_.clear();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    clip_.reset();
    shotEvery_ = 0;
    shotDir_.clear();
    f12Pending_ = false;
    ready_ = false;
}

bool Renderer::openWindowPixels(uint32_t acceleratedFlags) {
    // Rasterising on the processor either way, the engine's own copies into the window's
    // pixels beat the same frame going through a software OpenGL (its flushes at every target
    // switch and its buffer swap cost more than the whole frame does here).
    SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    // Else SDL would hand out the window's pixels through a texture of that same renderer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* pixels = SDL_GetWindowSurface(window_);
    bool fits =
        pixels && pixels->format->BytesPerPixel == 4 &&
        (pixels->format->format == SDL_PIXELFORMAT_RGB888 || pixels->format->format == kTextureFormat);
    if (fits) {
        // The frame's surface only points into the window's pixels (placeFrameInWindow).
        surface_ = SDL_CreateRGBSurfaceWithFormatFrom(pixels->pixels, pixels->w, pixels->h, 32, pixels->pitch,
                                                      kTextureFormat);
        if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    }
    if (!renderer_) {
        log::warning(std::string("Renderer: cannot draw into the window's pixels: ") +
                     (fits ? SDL_GetError() : "their format is not 32-bit RGB"));
        if (surface_) SDL_FreeSurface(surface_);
        surface_ = nullptr;
        renderer_ = SDL_CreateRenderer(window_, -1, acceleratedFlags);
        if (!renderer_)
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        return false;
    }
    windowSurface_ = pixels;
    intoWindow_ = true;
    placeFrameInWindow();
    return true;
}

void Renderer::placeFrameInWindow() {
    // A resize replaces the window's pixels; asking again gives the new ones (and frees the old).
    SDL_Surface* pixels = SDL_GetWindowSurface(window_);
    if (!pixels || pixels->w < 16 || pixels->h < 9) {
        // None for now (the window is being remade): frames go into memory until there are.
        windowSurface_ = nullptr;
        spareFrame_.assign(size_t(frameW_) * size_t(frameH_), 0xff000000u);
        framePixels_ = spareFrame_.data();
        framePitch_ = frameW_ * 4;
        lendSurface(target_.get());
        return;
    }
    windowSurface_ = pixels;
    spareFrame_.clear();
    SDL_FillRect(pixels, nullptr, SDL_MapRGB(pixels->format, 0, 0, 0));  // the bars stay black
    SDL_Rect box = letterbox(pixels->w, pixels->h);
    frameW_ = box.w;
    frameH_ = box.h;
    framePixels_ =
        static_cast<uint8_t*>(pixels->pixels) + size_t(box.y) * size_t(pixels->pitch) + size_t(box.x) * 4;
    framePitch_ = pixels->pitch;
    lendSurface(target_.get());
}

Vec2 Renderer::drawableSize() const {
    if (windowSurface_) return {float(windowSurface_->w), float(windowSurface_->h)};
    if (intoWindow_) {
        int w = 0, h = 0;
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        return {float(w), float(h)};
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    return {float(ow), float(oh)};
}

void Renderer::resizeFrame() {
    if (intoWindow_) {
        placeFrameInWindow();
        return;
    }
    if (!window_ || !renderer_) return;
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_Rect box = letterbox(ow, oh);
    if (frame_ && box.w == frameW_ && box.h == frameH_) return;
    bool wasFrame = !target_;
    frameW_ = box.w;
    frameH_ = box.h;
    SDL_Texture* t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_TARGET, frameW_, frameH_);
    if (!t) {
        log::error(std::string("Renderer: cannot create the frame texture: ") + SDL_GetError());
        return;
    }
    frame_ = wrap(t, frameW_, frameH_, true);
    if (wasFrame) setRenderTarget(nullptr);
}

TexturePtr Renderer::wrap(SDL_Texture* texture, int w, int h, bool target) {
    static std::atomic<uint64_t> serials{0};
    auto t = TexturePtr(new Texture());
    t->serial_ = ++serials;
    t->texture_ = texture;
    t->width_ = w;
    t->height_ = h;
    t->target_ = target;
    t->generation_ = generation_;
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return t;
}

int Renderer::pixelAccess() const {
    // Streaming textures of the software renderer can be locked, which hands out their pixels.
    return surface_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
}

void Renderer::attachPixels(Texture& texture) {
    if (!surface_ || !texture.texture_) return;
    // The software renderer keeps a streaming texture's pixels in one place for its whole life,
    // and locking it only points at them: the pointer stays good after the unlock.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.texture_, nullptr, &pixels, &pitch) != 0) return;
    SDL_UnlockTexture(texture.texture_);
    if (pitch % 4 != 0) return;
    texture.pixels_ = static_cast<uint32_t*>(pixels);
    texture.pitch_ = pitch / 4;
}

TexturePtr Renderer::createTexture(const Image& image) {
    if (image.width <= 0 || image.height <= 0) return nullptr;
    FrameProfile::Section timed("texture.create");
    SDL_Texture* t = nullptr;
    if (renderer_) {
        t = SDL_CreateTexture(renderer_, kTextureFormat, pixelAccess(), image.width, image.height);
        if (!t) {
            log::error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
    }
    TexturePtr texture = wrap(t, image.width, image.height, false);
    attachPixels(*texture);
    if (texture->pixels_) {
        fillPixels(*texture, image);
        return texture;
    }
    if (t) {
        std::vector<uint32_t> argb = toArgb(image);
        SDL_UpdateTexture(t, nullptr, argb.data(), image.width * 4);
    }
    texture->opaque_ = allOpaque(image);
    return texture;
}

void Renderer::fillPixels(Texture& texture, const Image& image) {
    // Our own copies read the pixels straight from the texture: one pass writes them and
    // learns what a first copy would otherwise work out over the whole picture (a level-wide
    // backdrop's first draw cost milliseconds), whether it is opaque and each row's visible span.
    bool opaque = true;
    texture.spans_.assign(size_t(image.height) * 2, 0);
    for (int y = 0; y < image.height; ++y) {
        const Color8* from = image.pixels.data() + size_t(y) * size_t(image.width);
        uint32_t* to = texture.pixels_ + size_t(y) * size_t(texture.pitch_);
        int first = -1, last = -1;
        for (int x = 0; x < image.width; ++x) {
            Color8 c = from[x];
            to[x] = packArgb(c);
            if (c.a != 0) {
                if (first < 0) first = x;
                last = x;
            }
            opaque = opaque && c.a == 255;
        }
        texture.spans_[size_t(y) * 2] = first < 0 ? image.width : first;
        texture.spans_[size_t(y) * 2 + 1] = first < 0 ? image.width : last + 1;
    }
    texture.spansKnown_ = true;
    texture.opaque_ = opaque;
}

TexturePtr Renderer::createTexture(SDL_Surface* surface) {
    if (!surface) return nullptr;
    FrameProfile::Section timed("texture.create.surface");
    SDL_Texture* t = nullptr;
    if (renderer_) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, kTextureFormat, 0);
        if (!converted) {
            log::error(std::string("Renderer: cannot convert a surface: ") + SDL_GetError());
            return nullptr;
        }
        t = SDL_CreateTexture(renderer_, kTextureFormat, pixelAccess(), converted->w, converted->h);
        if (t) SDL_UpdateTexture(t, nullptr, converted->pixels, converted->pitch);
        SDL_FreeSurface(converted);
        if (!t) {
            log::error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
    }
    TexturePtr texture = wrap(t, surface->w, surface->h, false);
    attachPixels(*texture);
    return texture;
}

TexturePtr Renderer::createStreamingTexture(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    SDL_Texture* t = nullptr;
    if (renderer_) {
        t = SDL_CreateTexture(renderer_, kTextureFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!t) {
            log::error(std::string("Renderer: cannot create a texture: ") + SDL_GetError());
            return nullptr;
        }
    }
    TexturePtr texture = wrap(t, width, height, false);
    attachPixels(*texture);
    return texture;
}

TexturePtr Renderer::createRenderTarget(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    FrameProfile::Section timed("target.create");
    SDL_Texture* t = nullptr;
    if (renderer_) {
        // The software backend draws into a target through the frame's surface (lendSurface),
        // so its targets are plain textures whose pixels can be reached.
        t = SDL_CreateTexture(renderer_, kTextureFormat, surface_ ? pixelAccess() : SDL_TEXTUREACCESS_TARGET,
                              width, height);
        if (!t) {
            log::error(std::string("Renderer: cannot create a render target: ") + SDL_GetError());
            return nullptr;
        }
    }
    TexturePtr p = wrap(t, width, height, true);
    attachPixels(*p);
    if (t) {
        // A fresh target holds garbage on some drivers.
        TexturePtr previous = target_;
        setRenderTarget(p);
        clear(Color::clear());
        setRenderTarget(previous);
    }
    return p;
}

void Renderer::setRenderTarget(const TexturePtr& target) {
    target_ = target;
    clip_.reset();
    if (!renderer_) return;
    if (surface_) {
        lendSurface(target.get());
        return;
    }
    SDL_Texture* t = target ? target->sdl() : (frame_ ? frame_->sdl() : nullptr);
    FrameProfile::Section timed("target.switch");
    SDL_SetRenderTarget(renderer_, t);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void Renderer::lendSurface(const Texture* target) {
    // SDL's software renderer draws into one surface. Pointing that surface at a target
    // texture's pixels (they keep their place for the texture's life) makes every drawing
    // path, SDL's and ours, land in the target; pointing it back restores the frame.
    SDL_RenderFlush(renderer_);
    void* pixels = framePixels_;
    int w = frameW_, h = frameH_, pitch = framePitch_;
    if (target && target->pixels_ && target->sdl()) {
        pixels = target->pixels_;
        w = target->width();
        h = target->height();
        pitch = target->pitch_ * 4;
    }
    surface_->pixels = pixels;
    surface_->w = w;
    surface_->h = h;
    surface_->pitch = pitch;
    SDL_SetClipRect(surface_, nullptr);
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

Vec2 Renderer::targetSize() const {
    if (target_) return target_->size();
    return size();
}

void Renderer::beginFrame() {
    setRenderTarget(nullptr);
    // The clear waits for the first drawing: a camera filling the whole frame replaces it.
    clearPending_ = renderer_ != nullptr;
}

void Renderer::settleClear() const {
    if (!clearPending_ || target_) return;
    clearPending_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (clip_) const_cast<Renderer*>(this)->setClip(clip_);
}

void Renderer::endFrame() {
    if (!ready_) return;
    scaledCopies_.endFrame(frameIndex_);
    ++frameIndex_;
    setRenderTarget(nullptr);
    settleClear();
    if (shotEvery_ > 0 && frameIndex_ % shotEvery_ == 0) writeAutoScreenshot();
    if (f12Pending_) {
        f12Pending_ = false;
        std::time_t now = std::time(nullptr);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d_%H%M%S", std::localtime(&now));
        std::filesystem::path dir = f12Folder_.empty() ? std::filesystem::path("screenshots") : f12Folder_;
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        auto file = dir / (std::string("screenshot_") + stamp + "_" + std::to_string(frameIndex_) + ".png");
        if (saveScreenshot(file)) log::info("Screenshot: " + file.string());
    }
    if (!renderer_) return;
    if (window_) {
        // The frame is shown on the beat rather than as soon as it is drawn: a frame that
        // costs more than the one before still reaches the screen a budget after it.
        waitForBeat();
        pacedThisFrame_ = true;
    }
    if (intoWindow_) {
        SDL_RenderFlush(renderer_);
        FrameProfile::Section timed("present");
        // Fails once the window was resized and its pixels are not asked for yet.
        if (!windowSurface_ || SDL_UpdateWindowSurface(window_) != 0) placeFrameInWindow();
    } else if (window_ && frame_) {
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        SDL_Rect box = letterbox(ow, oh);
        SDL_SetTextureBlendMode(frame_->sdl(), SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(frame_->sdl(), 255, 255, 255);
        SDL_SetTextureAlphaMod(frame_->sdl(), 255);
        SDL_RenderCopy(renderer_, frame_->sdl(), nullptr, &box);
        FrameProfile::Section timed("present");
        SDL_RenderPresent(renderer_);
        SDL_SetRenderTarget(renderer_, frame_->sdl());
    } else {
        SDL_RenderFlush(renderer_);
    }
}

void Renderer::writeAutoScreenshot() {
    std::error_code ec;
    std::filesystem::create_directories(shotDir_, ec);
    char name[40];
    std::snprintf(name, sizeof name, "frame_%06d.png", frameIndex_);
    saveScreenshot(shotDir_ / name);
}

void Renderer::setScreenshots(const std::filesystem::path& dir, int every) {
    shotDir_ = dir;
    shotEvery_ = dir.empty() ? 0 : std::max(every, 1);
}

bool Renderer::saveScreenshot(const std::filesystem::path& file) {
    TexturePtr previous = target_;
    setRenderTarget(nullptr);
    bool ok = savePNG(file);
    setRenderTarget(previous);
    return ok;
}

void Renderer::applyBlend(SDL_Texture* texture, BlendMode blend) const {
    if (texture)
        SDL_SetTextureBlendMode(texture, sdlBlend(blend));
    else
        SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
}

void Renderer::clear(Color color) {
    if (!renderer_) return;
    if (!target_) clearPending_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, to8(color.r), to8(color.g), to8(color.b), to8(color.a));
    SDL_RenderClear(renderer_);
    if (clip_) setClip(clip_);
}

void Renderer::drawQuad(const Texture* texture, const std::array<Vec2, 4>& c, Rect uv, Color tint,
                        BlendMode blend) {
    if (!renderer_) return;
    bool axisAligned = c[0].y == c[1].y && c[3].y == c[2].y && c[0].x == c[3].x && c[1].x == c[2].x &&
                       c[1].x > c[0].x && c[3].y > c[0].y;
    if (axisAligned) {
        drawImage(texture, Rect{c[0].x, c[0].y, c[1].x - c[0].x, c[3].y - c[0].y}, uv, tint, blend);
        return;
    }
    Vertex v[4] = {{c[0], tint, {uv.x, uv.y}},
                   {c[1], tint, {uv.x + uv.width, uv.y}},
                   {c[2], tint, {uv.x + uv.width, uv.y + uv.height}},
                   {c[3], tint, {uv.x, uv.y + uv.height}}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    drawGeometry(texture, v, kIdx, blend);
}

void Renderer::drawImage(const Texture* texture, Rect dst, Rect uv, Color tint, BlendMode blend) {
    if (!renderer_ || dst.width <= 0 || dst.height <= 0) return;
    if (clearPending_ && !target_) {
        // An opaque fill over the whole frame leaves nothing of the clear to see.
        Rect frame{0, 0, float(frameW_), float(frameH_)};
        auto covers = [&](const Rect& r) {
            return r.x <= 0 && r.y <= 0 && r.xMax() >= frame.width && r.yMax() >= frame.height;
        };
        if (!texture && blend == BlendMode::Opaque && covers(dst) && (!clip_ || covers(*clip_)))
            clearPending_ = false;
        else
            settleClear();
    }
    // Blending or adding at no alpha leaves every pixel as it was.
    if (to8(tint.a) == 0 && (blend == BlendMode::Alpha || blend == BlendMode::Additive)) return;
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    SDL_Texture* t = texture ? texture->sdl() : nullptr;
    if (!texture) {
        applyBlend(nullptr, blend);
        SDL_SetRenderDrawColor(renderer_, to8(tint.r), to8(tint.g), to8(tint.b), to8(tint.a));
        SDL_RenderFillRectF(renderer_, &d);
        return;
    }
    if (!t) return;
    float tw = float(texture->width()), th = float(texture->height());
    SDL_Rect s{int(std::lround(uv.x * tw)), int(std::lround(uv.y * th)), int(std::lround(uv.width * tw)),
               int(std::lround(uv.height * th))};
    if (s.w <= 0 || s.h <= 0) return;
    if (ownCopies_ && ownCopy(const_cast<Texture&>(*texture), s, d, tint, blend)) return;
    if (clipToTarget_ && !clipCopy(s, d)) return;
    // An opaque picture at full colour covers what is under it: copying skips the blend and,
    // when scaled, the temporary the blend goes through. Only whole inside the target: SDL
    // cuts a scaled copy at the edge with its own rounding, which moves the sampling a little.
    Vec2 size = targetSize();
    if (blend == BlendMode::Alpha && texture->opaque() && to8(tint.r) == 255 && to8(tint.g) == 255 &&
        to8(tint.b) == 255 && to8(tint.a) == 255 && !clip_ && d.x >= 0 && d.y >= 0 && d.x + d.w <= size.x &&
        d.y + d.h <= size.y)
        blend = BlendMode::Opaque;
    applyBlend(t, blend);
    SDL_SetTextureColorMod(t, to8(tint.r), to8(tint.g), to8(tint.b));
    SDL_SetTextureAlphaMod(t, to8(tint.a));
    SDL_RenderCopyF(renderer_, t, &s, &d);
}

bool Renderer::ownCopy(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint,
                       BlendMode blend) {
    if (!surface_ || !texture.pixels_ || !texture.linear_ || !texture.sdl()) return false;
    if (blend == BlendMode::Multiply || texture.pixels_ == surface_->pixels) return false;
    if (src.x < 0 || src.y < 0 || src.x + src.w > texture.width() || src.y + src.h > texture.height())
        return false;
    constexpr float kFar = float(1 << 24);
    if (!(std::fabs(dst.x) < kFar && std::fabs(dst.y) < kFar && dst.w < kFar && dst.h < kFar)) return false;
    ScaledBlit b;
    b.source = texture.pixels_;
    b.sourcePitch = texture.pitch_;
    b.srcX = src.x;
    b.srcY = src.y;
    b.srcW = src.w;
    b.srcH = src.h;
    // SDL places a copy at whole pixels by cutting the fractions off position and size alike.
    b.dstX = int(dst.x);
    b.dstY = int(dst.y);
    b.dstW = int(dst.w);
    b.dstH = int(dst.h);
    if (b.dstW <= 0 || b.dstH <= 0) return true;
    // A target's pixels change with every drawing into it; a picture's stay.
    if (!texture.isRenderTarget()) {
        if (!texture.spansKnown_) {
            FrameProfile::Section timed("texture.spans");
            texture.spans_ =
                ScaledBlit::rowSpansOf(texture.pixels_, texture.width(), texture.height(), texture.pitch_);
            texture.spansKnown_ = true;
        }
        b.rowSpans = texture.spans_.data();
        if (const ScaledCopyCache::Copy* kept = keptCopy(texture, b)) {
            b.source = kept->pixels.get();
            b.sourcePitch = b.dstW;
            b.srcX = b.srcY = 0;
            b.srcW = b.dstW;
            b.srcH = b.dstH;
            b.rowSpans = kept->spans.data();
            b.prescaled = true;
        }
    }
    ownClip(b.clipX0, b.clipY0, b.clipX1, b.clipY1);
    b.r = to8(tint.r);
    b.g = to8(tint.g);
    b.b = to8(tint.b);
    b.a = to8(tint.a);
    b.op = ownOp(blend);
    return b.run(ownTarget());
}

const ScaledCopyCache::Copy* Renderer::keptCopy(const Texture& texture, const ScaledBlit& copy) {
    // Kept only where it saves work and memory alike: a picture drawn smaller than it is, and
    // big enough on screen for its filtering to count.
    constexpr int64_t kKeepFrom = 128 * 128;  // destination pixels
    int64_t drawn = int64_t(copy.dstW) * copy.dstH;
    if (drawn < kKeepFrom || drawn >= int64_t(copy.srcW) * copy.srcH || copy.dstW < 2 || copy.dstH < 2 ||
        copy.srcW < 2 || copy.srcH < 2)
        return nullptr;
    ScaledCopyCache::Key key{texture.serial_, texture.edits_, copy.srcX, copy.srcY,
                             copy.srcW,       copy.srcH,      copy.dstW, copy.dstH};
    return scaledCopies_.find(key, frameIndex_, [&](uint32_t* pixels, int pitch) {
        FrameProfile::Section timed("copy.keep");
        return copy.wholeAtSize().run({pixels, copy.dstW, copy.dstH, pitch});
    });
}

void Renderer::ownClip(int& x0, int& y0, int& x1, int& y1) const {
    x0 = 0;
    y0 = 0;
    x1 = surface_->w;
    y1 = surface_->h;
    if (clip_) {
        x0 = int(std::floor(clip_->x));
        y0 = int(std::floor(clip_->y));
        x1 = std::min(x1, int(std::ceil(clip_->xMax())));
        y1 = std::min(y1, int(std::ceil(clip_->yMax())));
    }
}

PixelSpan Renderer::ownTarget() {
    // What SDL still has queued lands first.
    SDL_RenderFlush(renderer_);
    return {static_cast<uint32_t*>(surface_->pixels), surface_->w, surface_->h, surface_->pitch / 4};
}

bool Renderer::clipCopy(SDL_Rect& src, SDL_FRect& dst) const {
    // A scaled copy reaching outside the target goes through a temporary surface the size of
    // the whole destination (a level-wide backdrop: hundreds of megabytes per draw). Only the
    // source pixels that land on the target are submitted, with one spare source pixel each
    // side so the filtering at the edge still sees its neighbours. A copy inside the target
    // is left whole: SDL cuts it to the clip itself, without a temporary.
    Vec2 size = targetSize();
    float a0x = 0, a0y = 0, a1x = size.x, a1y = size.y;
    auto axis = [](int& s0, int& sw, float& d0, float& dw, float lo, float hi) {
        float d1 = d0 + dw;
        if (d1 <= lo || d0 >= hi) return false;
        if (d0 >= lo && d1 <= hi) return true;
        float scale = dw / float(sw);  // destination pixels per source pixel
        int first = std::max(0, int(std::floor((std::max(d0, lo) - d0) / scale)) - 1);
        int last = std::min(sw, int(std::ceil((std::min(d1, hi) - d0) / scale)) + 1);
        if (last <= first) return false;
        d0 += float(first) * scale;
        dw = float(last - first) * scale;
        s0 += first;
        sw = last - first;
        return true;
    };
    return axis(src.x, src.w, dst.x, dst.w, a0x, a1x) && axis(src.y, src.h, dst.y, dst.h, a0y, a1y);
}

void Renderer::fillRect(Rect dst, Color color, BlendMode blend) { drawImage(nullptr, dst, {}, color, blend); }

void Renderer::drawGeometry(const Texture* texture, std::span<const Vertex> vertices,
                            std::span<const int> indices, BlendMode blend) {
    if (!renderer_ || vertices.empty()) return;
    settleClear();
    SDL_Texture* t = texture ? texture->sdl() : nullptr;
    if (texture && !t) return;
    // SDL's software rasteriser overflows on triangles reaching far outside the target, so
    // triangles that leave it are clipped to a band around it first.
    Vec2 size = targetSize();
    const float margin = 64;
    Rect band{-margin, -margin, size.x + 2 * margin, size.y + 2 * margin};
    auto toSdl = [](const Vertex& v) {
        SDL_Vertex out;
        out.position = {v.position.x, v.position.y};
        out.color = {to8(v.color.r), to8(v.color.g), to8(v.color.b), to8(v.color.a)};
        out.tex_coord = {v.uv.x, v.uv.y};
        return out;
    };
    thread_local std::vector<SDL_Vertex> sv;
    sv.clear();
    size_t count = indices.empty() ? vertices.size() : indices.size();
    for (size_t i = 0; i + 2 < count; i += 3) {
        const Vertex* tri[3];
        bool inside = true;
        for (size_t k = 0; k < 3; ++k) {
            size_t idx = indices.empty() ? i + k : static_cast<size_t>(indices[i + k]);
            if (idx >= vertices.size()) return;
            tri[k] = &vertices[idx];
            inside = inside && band.contains(tri[k]->position);
        }
        if (inside) {
            for (const Vertex* v : tri) sv.push_back(toSdl(*v));
            continue;
        }
        for (const Vertex& v : clipTriangle(*tri[0], *tri[1], *tri[2], band)) sv.push_back(toSdl(v));
    }
    if (sv.empty()) return;
    if (texture && ownTriangles(*texture, sv, blend)) return;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    applyBlend(t, blend);
    // Without indices SDL's software renderer matches each triangle's corners against the one
    // before and takes a pair sharing two corners on axis-aligned legs for a rectangle: two
    // triangles of a fan then come out as the filled box around them (a radial fill turned by
    // 45 degrees drew a white square). Indices that no two triangles share keep every triangle
    // a triangle; axis-aligned rectangles take drawImage's copy instead.
    thread_local std::vector<int> order;
    if (order.size() < sv.size()) {
        size_t from = order.size();
        order.resize(sv.size());
        std::iota(order.begin() + std::ptrdiff_t(from), order.end(), int(from));
    }
    SDL_RenderGeometry(renderer_, t, sv.data(), int(sv.size()), order.data(), int(sv.size()));
}

bool Renderer::ownTriangles(const Texture& texture, std::span<const SDL_Vertex> triangles, BlendMode blend) {
    // A window drawn into its own pixels draws turned pictures filtered, as OpenGL did there;
    // headless frames keep SDL's own drawing, pixel for pixel.
    if (!intoWindow_ || !surface_ || !texture.pixels_ || !texture.linear_ || !texture.sdl()) return false;
    if (blend == BlendMode::Multiply || texture.pixels_ == surface_->pixels) return false;
    TexturedTriangles fill;
    fill.source = texture.pixels_;
    fill.sourceWidth = texture.width();
    fill.sourceHeight = texture.height();
    fill.sourcePitch = texture.pitch_;
    ownClip(fill.clipX0, fill.clipY0, fill.clipX1, fill.clipY1);
    fill.op = ownOp(blend);
    const PixelSpan frame = ownTarget();
    auto corner = [](const SDL_Vertex& v) {
        return TexturedTriangles::Corner{v.position.x,     v.position.y,     v.tex_coord.x,
                                         v.tex_coord.y,    float(v.color.r), float(v.color.g),
                                         float(v.color.b), float(v.color.a)};
    };
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        fill.draw(frame, corner(triangles[i]), corner(triangles[i + 1]), corner(triangles[i + 2]));
    return true;
}

std::vector<Vertex> Renderer::clipTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Rect& r) {
    // Sutherland-Hodgman against the four edges, then a fan of triangles.
    std::vector<Vertex> poly{a, b, c}, next;
    auto lerp = [](const Vertex& p, const Vertex& q, float t) {
        return Vertex{Vec2::lerp(p.position, q.position, t), Color::lerp(p.color, q.color, t),
                      Vec2::lerp(p.uv, q.uv, t)};
    };
    auto clip = [&](auto dist) {
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const Vertex& p = poly[i];
            const Vertex& q = poly[(i + 1) % poly.size()];
            float dp = dist(p.position), dq = dist(q.position);
            if (dp >= 0) next.push_back(p);
            if ((dp >= 0) != (dq >= 0)) next.push_back(lerp(p, q, dp / (dp - dq)));
        }
        poly.swap(next);
    };
    clip([&](Vec2 p) { return p.x - r.xMin(); });
    clip([&](Vec2 p) { return r.xMax() - p.x; });
    clip([&](Vec2 p) { return p.y - r.yMin(); });
    clip([&](Vec2 p) { return r.yMax() - p.y; });
    std::vector<Vertex> out;
    for (size_t i = 1; i + 1 < poly.size(); ++i) out.insert(out.end(), {poly[0], poly[i], poly[i + 1]});
    return out;
}

void Renderer::setClip(std::optional<Rect> clip) {
    clip_ = clip;
    if (!renderer_) return;
    if (!clip) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    int x0 = int(std::floor(clip->x)), y0 = int(std::floor(clip->y));
    int x1 = int(std::ceil(clip->xMax())), y1 = int(std::ceil(clip->yMax()));
    SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    if (r.w == 0 || r.h == 0) {
        // SDL treats an empty clip as "no clip"; a 1-pixel rectangle off the target clips everything.
        r = SDL_Rect{-10, -10, 1, 1};
    }
    SDL_RenderSetClipRect(renderer_, &r);
}

Image Renderer::readPixels() const {
    if (!renderer_) return {};
    settleClear();
    Vec2 s = targetSize();
    Image img(int(s.x), int(s.y));
    SDL_Rect full{0, 0, img.width, img.height};
    if (SDL_RenderReadPixels(renderer_, &full, SDL_PIXELFORMAT_RGBA32, img.pixels.data(), img.width * 4) !=
        0) {
        log::error(std::string("Renderer: cannot read pixels: ") + SDL_GetError());
        return {};
    }
    return img;
}

bool Renderer::savePNG(const std::filesystem::path& file) const {
    Image img = readPixels();
    if (img.empty()) return false;
    std::string error;
    bool ok = writePng(img, file, error);
    if (!ok) log::error("Renderer: cannot write " + file.string() + ": " + error);
    return ok;
}

void Renderer::handleEvent(const SDL_Event& e) {
    if (!window_) return;
    if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        SDL_Keycode k = e.key.keysym.sym;
        bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
        if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
            setFullscreen(!fullscreen_);
        else if (k == SDLK_F12)
            f12Pending_ = true;
    } else if (e.type == SDL_WINDOWEVENT && (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                             e.window.event == SDL_WINDOWEVENT_RESIZED)) {
        resizeFrame();
    }
}

void Renderer::setFullscreen(bool fullscreen) {
    fullscreen_ = fullscreen;
    if (!window_) return;
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    resizeFrame();
}

Vec2 windowPointToFrame(Vec2 p, Vec2 window, Vec2 drawable, Vec2 frame) {
    if (window.x <= 0 || window.y <= 0 || drawable.x <= 0 || drawable.y <= 0) return p;
    // HiDPI: window points are not drawable pixels.
    Vec2 px{p.x * drawable.x / window.x, p.y * drawable.y / window.y};
    SDL_Rect box = letterbox(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    return {(px.x - float(box.x)) * frame.x / float(box.w), (px.y - float(box.y)) * frame.y / float(box.h)};
}

Vec2 framePointToWindow(Vec2 p, Vec2 window, Vec2 drawable, Vec2 frame) {
    if (window.x <= 0 || window.y <= 0 || drawable.x <= 0 || drawable.y <= 0 || frame.x <= 0 || frame.y <= 0)
        return p;
    SDL_Rect box = letterbox(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    Vec2 px{p.x * float(box.w) / frame.x + float(box.x), p.y * float(box.h) / frame.y + float(box.y)};
    return {px.x * window.x / drawable.x, px.y * window.y / drawable.y};
}

Vec2 Renderer::windowSize() const {
    if (!window_) return {};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {float(ww), float(wh)};
}

Vec2 Renderer::windowToFrame(Vec2 p) const {
    if (!window_ || !renderer_) return p;
    return windowPointToFrame(p, windowSize(), drawableSize(), size());
}

Vec2 Renderer::frameToWindow(Vec2 p) const {
    if (!window_ || !renderer_) return p;
    return framePointToWindow(p, windowSize(), drawableSize(), size());
}

void Renderer::setFramePacing(int targetFrameRate, bool vsync) {
    targetFps_ = targetFrameRate;
    if (vsync != vsync_ && renderer_ && window_ && !intoWindow_) SDL_RenderSetVSync(renderer_, vsync ? 1 : 0);
    vsync_ = vsync;
}

void Renderer::paceFrame() {
    // A window's frame waited for its beat before it was shown.
    if (pacedThisFrame_) {
        pacedThisFrame_ = false;
        return;
    }
    waitForBeat();
}

void Renderer::waitForBeat() {
    uint64_t freq = SDL_GetPerformanceFrequency();
    uint64_t now = SDL_GetPerformanceCounter();
    int fps = targetFps_;
    if (fps <= 0 && vsync_ && intoWindow_) {
        // The window's pixels have no vsync to wait for: the display's rate stands in for it.
        SDL_DisplayMode mode{};
        int display = SDL_GetWindowDisplayIndex(window_);
        fps = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0
                  ? mode.refresh_rate
                  : 60;
    }
    if (config_.backend == RenderBackend::Window && fps > 0) {
        uint64_t budget = freq / uint64_t(fps);
        uint64_t due = lastFrameTicks_ + budget;
        if (now < due) {
            uint64_t waitMs = (due - now) * 1000 / freq;
            if (waitMs > 1) SDL_Delay(Uint32(waitMs - 1));
            while (SDL_GetPerformanceCounter() < due) {
            }
            now = SDL_GetPerformanceCounter();
        }
        // A long stall must not make the next frames rush to catch up.
        lastFrameTicks_ = (now - due > budget) ? now : due;
        return;
    }
    lastFrameTicks_ = now;
}

}  // namespace engine
