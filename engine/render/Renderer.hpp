#pragma once
// The drawing backend every visible thing goes through: a window with an
// accelerated SDL renderer, a software renderer into an offscreen surface for
// headless runs (same pixels, screenshots), or a null backend that draws nothing.
//
// Draw space: pixels of the current render target, origin top-left, y down.
// The frame (the default target) is a fixed 16:9 picture, letterboxed into the
// window when presented; width()/height() give its size.

#include <array>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/ScaledCopyCache.hpp"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_FRect;
struct SDL_Vertex;
union SDL_Event;

namespace engine {

struct PixelSpan;
struct ScaledBlit;

enum class BlendMode {
    Alpha,     ///< normal transparency
    Additive,  ///< adds colour × alpha: glows, lights, particles
    Multiply,  ///< darkens by the source colour
    Opaque,    ///< replaces the destination, alpha included
};

enum class RenderBackend {
    Window,    ///< SDL window, accelerated renderer (software if none)
    Software,  ///< offscreen surface, SDL's software renderer (headless with pixels)
    Null,      ///< no drawing at all (headless, fastest)
};

/// 8-bit RGBA pixel.
struct Color8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Color8&) const = default;
};

/// A CPU-side RGBA picture (read back from a target, or built by code).
struct Image {
    int width = 0, height = 0;
    std::vector<Color8> pixels;  ///< row-major, top row first

    Image() = default;
    Image(int w, int h, Color8 fill = {}) : width(w), height(h), pixels(size_t(w) * size_t(h), fill) {}
    bool empty() const { return pixels.empty(); }
    Color8& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    Color8 at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    /// The pixel as a 0..1 colour.
    Color colorAt(int x, int y) const {
        Color8 c = at(x, y);
        return Color::rgb8(c.r, c.g, c.b, c.a);
    }
};

/// A texture owned by the renderer. Survives a renderer restart as an object,
/// but its SDL texture is then gone (sdl() returns null); sprites re-upload.
class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Vec2 size() const { return {float(width_), float(height_)}; }
    bool isRenderTarget() const { return target_; }
    /// Every pixel fully opaque (known for textures made from or updated with an Image).
    bool opaque() const { return opaque_; }
    /// The SDL texture, or null on the null backend or after a renderer restart.
    SDL_Texture* sdl() const;
    /// Bilinear (default) or nearest sampling when scaled.
    void setLinearFiltering(bool linear);
    /// Replaces the whole content (streaming textures: video frames, CPU effects).
    void update(const Image& image);

private:
    friend class Renderer;
    Texture() = default;
    SDL_Texture* texture_ = nullptr;
    // The software backend's texture pixels (ARGB), read by its own scaled copy; null elsewhere.
    uint32_t* pixels_ = nullptr;
    int pitch_ = 0;  // in pixels
    // Per row, the first visible pixel and one past the last; worked out on the first copy.
    std::vector<int32_t> spans_;
    bool spansKnown_ = false;
    int width_ = 0, height_ = 0;
    bool target_ = false;
    bool opaque_ = false;
    bool linear_ = true;
    uint32_t generation_ = 0;
    uint64_t serial_ = 0;  // one for every texture ever made
    uint32_t edits_ = 0;   // content replaced since it was made
};
using TexturePtr = std::shared_ptr<Texture>;

/// One vertex of drawGeometry: position in draw-space pixels, uv 0..1 (top-left origin).
struct Vertex {
    Vec2 position;
    Color color = Color::white();
    Vec2 uv;
};

struct RendererConfig {
    RenderBackend backend = RenderBackend::Software;
    int width = 1280;  ///< frame size in pixels (window: initial window size)
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Riverbloom";
    /// Window: draw the frames with the engine's own copies straight into the window's pixels
    /// instead of through the accelerated renderer. Unset: RB_WINDOW_DRAWING=own or =renderer
    /// decides, else only when that renderer rasterises on the processor anyway
    /// (drawsOnTheProcessor).
    std::optional<bool> ownWindowDrawing = std::nullopt;
};

/// Whether a window renderer named like this draws with the processor: SDL's software
/// renderer, or OpenGL on one of Mesa's software rasterisers ("opengl, llvmpipe (LLVM 15...)").
bool drawsOnTheProcessor(const std::string& rendererName);

/// Where a window point lands in the frame: window points to drawable pixels (HiDPI), then
/// into the 16:9 letterbox of the drawable, scaled to the frame's own size. Pure, so every
/// window size can be checked without opening one.
Vec2 windowPointToFrame(Vec2 windowPoint, Vec2 windowSize, Vec2 drawableSize, Vec2 frameSize);
/// The inverse of windowPointToFrame.
Vec2 framePointToWindow(Vec2 framePoint, Vec2 windowSize, Vec2 drawableSize, Vec2 frameSize);

class Renderer {
public:
    /// The process-wide renderer (not initialised until init()).
    static Renderer& get();

    /// Opens the backend; false (and an error in the log) when it cannot.
    bool init(const RendererConfig& config);
    /// Closes the backend; every texture's SDL handle becomes null.
    void shutdown();
    bool isReady() const { return ready_; }
    RenderBackend backend() const { return config_.backend; }
    /// True when draw calls produce pixels (window or software backend).
    bool drawsPixels() const { return ready_ && renderer_ != nullptr; }
    /// False for offscreen frames nobody will see: headless runs with screenshots draw only
    /// the frames they save (the frame loop still runs every frame).
    bool frameWanted() const {
        return !(config_.backend == RenderBackend::Software && shotEvery_ > 1 &&
                 (frameIndex_ + 1) % shotEvery_ != 0);
    }

    /// Frame size in pixels (1280×720 headless; the letterboxed drawable area in a window).
    int width() const { return frameW_; }
    int height() const { return frameH_; }
    Vec2 size() const { return {float(frameW_), float(frameH_)}; }

    /// Starts a frame: target = the frame, cleared to opaque black.
    void beginFrame();
    /// Ends a frame: automatic screenshots, then letterboxed present (window).
    void endFrame();

    /// A static texture from RGBA pixels.
    TexturePtr createTexture(const Image& image);
    /// A static texture from a surface (SDL_ttf text, SDL_image pictures); the surface stays the caller's.
    TexturePtr createTexture(SDL_Surface* surface);
    /// A texture whose content is replaced often with Texture::update.
    TexturePtr createStreamingTexture(int width, int height);
    /// A texture that can be drawn into (setRenderTarget) and then drawn like any other.
    TexturePtr createRenderTarget(int width, int height);

    /// Draws into a texture from now on; null = the frame.
    void setRenderTarget(const TexturePtr& target);
    const TexturePtr& renderTarget() const { return target_; }
    /// Size in pixels of the current target.
    Vec2 targetSize() const;

    /// Fills the whole current target (clip ignored).
    void clear(Color color);
    /// Textured quad; corners in draw space in the order top-left, top-right,
    /// bottom-right, bottom-left of the uv rectangle. Null texture = flat colour.
    void drawQuad(const Texture* texture, const std::array<Vec2, 4>& corners, Rect uv = {0, 0, 1, 1},
                  Color tint = Color::white(), BlendMode blend = BlendMode::Alpha);
    /// Axis-aligned textured rectangle in draw space; null texture = flat colour.
    void drawImage(const Texture* texture, Rect dst, Rect uv = {0, 0, 1, 1}, Color tint = Color::white(),
                   BlendMode blend = BlendMode::Alpha);
    /// Flat-coloured rectangle in draw space.
    void fillRect(Rect dst, Color color, BlendMode blend = BlendMode::Alpha);
    /// Triangles; indices may be empty (then every three vertices form one).
    void drawGeometry(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices,
                      BlendMode blend = BlendMode::Alpha);
    /// Restricts drawing to a draw-space rectangle (whole pixels); nullopt = no clip.
    void setClip(std::optional<Rect> clip);
    std::optional<Rect> clip() const { return clip_; }

    /// The current target's pixels (empty on the null backend).
    Image readPixels() const;
    /// Writes the current target as a PNG; false on failure (logged).
    bool savePNG(const std::filesystem::path& file) const;

    /// Automatic screenshots: every `every` frames endFrame writes DIR/frame_NNNNNN.png.
    void setScreenshots(const std::filesystem::path& dir, int every);
    /// Folder F12 writes into (window backend).
    void setScreenshotFolder(const std::filesystem::path& dir) { f12Folder_ = dir; }
    /// Writes the last finished frame (or the current one) to the file now.
    bool saveScreenshot(const std::filesystem::path& file);

    /// Window keys (F11, Alt+Enter fullscreen; F12 screenshot) and resizes. The app forwards every event.
    void handleEvent(const SDL_Event& event);
    void setFullscreen(bool fullscreen);
    bool isFullscreen() const { return fullscreen_; }
    /// Window pixels (as SDL mouse events report them, top-left) to frame pixels (top-left).
    Vec2 windowToFrame(Vec2 windowPoint) const;
    /// The way back: where a frame pixel is in the window. Identity without a window.
    Vec2 frameToWindow(Vec2 framePoint) const;
    /// The window's size in window points; zero without a window.
    Vec2 windowSize() const;

    /// Target frames per second (≤ 0 = unlimited) and vsync; applied by paceFrame.
    void setFramePacing(int targetFrameRate, bool vsync);
    /// Sleeps what remains of this frame's time budget; never sleeps headless. A window's
    /// frame already waited for it in endFrame, just before it was shown.
    void paceFrame();

    /// Counts renderer restarts, so cached textures know they went stale.
    uint32_t generation() const { return generation_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    SDL_Window* sdlWindow() const { return window_; }
    /// Frames finished since init.
    int frameIndex() const { return frameIndex_; }
    /// True when a window's frames are drawn by the engine into the window's own pixels.
    bool drawsIntoWindowPixels() const { return intoWindow_; }

    /// Textured copies are cut to what lands inside the target (on by default;
    /// off only to compare against the uncut drawing).
    void setClipToTarget(bool on) { clipToTarget_ = on; }
    /// The software backend copies scaled, tinted pictures into the frame itself (on by
    /// default; off only to compare against SDL's own copy).
    void setOwnCopies(bool on) { ownCopies_ = on; }
    /// How many pictures are kept already filtered to the size they are drawn at.
    size_t keptCopies() const { return scaledCopies_.count(); }

    /// The part of a triangle inside r (draw pixels), as a list of triangles.
    static std::vector<Vertex> clipTriangle(const Vertex& a, const Vertex& b, const Vertex& c, const Rect& r);

private:
    Renderer() = default;
    TexturePtr wrap(SDL_Texture* texture, int w, int h, bool target);
    void applyBlend(SDL_Texture* texture, BlendMode blend) const;
    bool clipCopy(SDL_Rect& src, SDL_FRect& dst) const;
    bool ownCopy(Texture& texture, const SDL_Rect& src, const SDL_FRect& dst, Color tint, BlendMode blend);
    /// The copy already filtered to its size, kept for the next frames too; null if not kept.
    const ScaledCopyCache::Copy* keptCopy(const Texture& texture, const ScaledBlit& copy);
    /// The pixels our own copies may draw: the target's, cut to the clip.
    void ownClip(int& x0, int& y0, int& x1, int& y1) const;
    /// The target's pixels for our own copies, once SDL's queued drawing is in them.
    PixelSpan ownTarget();
    bool ownTriangles(const Texture& texture, std::span<const SDL_Vertex> triangles, BlendMode blend);
    void attachPixels(Texture& texture);
    void fillPixels(Texture& texture, const Image& image);
    void lendSurface(const Texture* target);
    void settleClear() const;
    int pixelAccess() const;
    void resizeFrame();
    bool openWindowPixels(uint32_t acceleratedFlags);
    void waitForBeat();
    void placeFrameInWindow();
    Vec2 drawableSize() const;
    void writeAutoScreenshot();

    RendererConfig config_;
    std::atomic<bool> ready_{false};  // read by workers that make pictures ahead
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;  // software backend's frame
    void* framePixels_ = nullptr;     // surface_'s own pixels while a target borrows it
    int framePitch_ = 0;
    TexturePtr frame_;  // window backend's frame (letterboxed on present)
    // A window drawn into its own pixels: the frame is the letterbox inside them.
    bool intoWindow_ = false;
    SDL_Surface* windowSurface_ = nullptr;  // null while the window has none to give
    std::vector<uint32_t> spareFrame_;      // the frame meanwhile
    TexturePtr target_;
    std::optional<Rect> clip_;
    bool clipToTarget_ = true;
    bool ownCopies_ = true;
    ScaledCopyCache scaledCopies_;
    mutable bool clearPending_ = false;  // the frame is still to be cleared to black
    int frameW_ = 1280, frameH_ = 720;
    bool fullscreen_ = false;
    uint32_t generation_ = 1;
    int frameIndex_ = 0;
    std::filesystem::path shotDir_;
    int shotEvery_ = 0;
    int shotCounter_ = 0;
    std::filesystem::path f12Folder_;
    bool f12Pending_ = false;
    int targetFps_ = -1;
    bool vsync_ = true;
    uint64_t lastFrameTicks_ = 0;
    bool pacedThisFrame_ = false;
};

}  // namespace engine
