#pragma once
// A picture placed in the world: pixels rasterised once from an SVG or read
// from a PNG, a pixels-per-unit scale and a pivot. Effect variants (dissolve
// steps, glow halos) are cached on the sprite and die with it.

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/Renderer.hpp"

namespace engine {

struct SpriteOptions {
    /// Raster height in pixels; 0 = the file's own height times Sprite::rasterScale().
    int pixelHeight = 0;
    /// Pixels per world unit at the file's own size; 0 = the file's data-ppu, else 100.
    float pixelsPerUnit = 0;
    /// Pivot in 0..1 of the picture, (0, 0) bottom-left; negative = the file's data-pivot, else the centre.
    Vec2 pivot{-1, -1};
};

class Sprite {
public:
    /// Loads "sprites/fish.svg" style paths under the assets root, or an absolute file. Cached by (path,
    /// size).
    static std::shared_ptr<Sprite> load(const std::filesystem::path& file, const SpriteOptions& options = {},
                                        std::string* error = nullptr);
    /// A sprite from pixels built by code.
    static std::shared_ptr<Sprite> fromImage(Image image, float pixelsPerUnit = 100,
                                             Vec2 pivot = {0.5f, 0.5f}, std::string name = {});
    /// Drops the load cache (tests; scene changes that release assets).
    static void clearCache();
    /// Extra raster resolution for SVGs loaded from now on (2 on a HiDPI window); world sizes stay.
    static void setRasterScale(float scale) { rasterScale_ = scale > 0 ? scale : 1; }
    static float rasterScale() { return rasterScale_; }

    const std::string& name() const { return name_; }
    /// Size in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    float pixelsPerUnit() const { return ppu_; }
    /// 0..1 of the picture, (0, 0) bottom-left.
    Vec2 pivot() const { return pivot_; }
    /// Size in world units.
    Vec2 worldSize() const { return {float(width_) / ppu_, float(height_) / ppu_}; }
    /// Local rectangle in world units around the pivot (x, y = bottom-left).
    Rect localBounds() const {
        Vec2 s = worldSize();
        return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
    }
    /// The RGBA pixels. A sprite loaded while nothing draws (headless without pictures) makes
    /// them on the first call.
    const Image& pixels() const;
    /// The GPU copy, uploaded on first use and again after a renderer restart.
    const Texture* texture() const;

    /// A cached derived texture (effect variants), made by build(pixels) on first use.
    template <class Build>
    const Texture* variant(const std::string& key, Build&& build) const {
        auto& slot = variants_[key];
        if (!slot || (slot->sdl() == nullptr && Renderer::get().drawsPixels())) {
            Image img = build(pixels());
            slot = Renderer::get().createTexture(img);
        }
        return slot.get();
    }
    size_t variantCount() const { return variants_.size(); }

private:
    Sprite() = default;
    static inline float rasterScale_ = 1;
    std::string name_;
    mutable Image image_;
    mutable std::string deferredSvg_;  // the SVG text until its pixels are first needed
    int width_ = 0, height_ = 0;
    float ppu_ = 100;
    Vec2 pivot_{0.5f, 0.5f};
    mutable TexturePtr texture_;
    mutable std::map<std::string, TexturePtr> variants_;
};

/// Registers the Sprite asset loader with the data layer (paths relative to assets/).
void registerSpriteLoader();

}  // namespace engine
