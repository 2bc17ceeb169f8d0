/*
 * Turns SVG and other picture files into shared sprites carrying pixels, pixel size, pixels per
 * unit and pivot. Sprite::load first tries a locked map of weak pointers, then reads the file and
 * either rasterises the SVG, by way of DiskCache, or decodes and perhaps resizes the picture. SVG
 * pixels may be put off: the sprite then holds the SVG text until pixels() is first called.
 * texture() draws on pixels(), so asking for a texture can set off that work.
 * registerSpriteLoader() connects all this to the asset system and to scene preparation.
 */
#include "engine/render/Sprite.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"
#include "engine/data/DiskCache.hpp"
#include "engine/data/ScenePreparer.hpp"
#include "engine/render/SvgInfo.hpp"

namespace engine {

namespace {

// Holds the options as asked for, not the values load() settles on, so leaving pixelsPerUnit unset
// and passing the very value it would resolve to make two separate sprites.
struct CacheKey {
    std::string path;
    int pixelHeight;
    float ppu;
    Vec2 pivot;
    bool operator<(const CacheKey& o) const {
        if (path != o.path) return path < o.path;
        if (pixelHeight != o.pixelHeight) return pixelHeight < o.pixelHeight;
        if (ppu != o.ppu) return ppu < o.ppu;
        if (pivot.x != o.pivot.x) return pivot.x < o.pivot.x;
        return pivot.y < o.pivot.y;
    }
};

// Shares a sprite between its users without keeping it alive: the asset cache and the scenes
// decide how long pixels stay in memory. A scene load's worker fills it too, hence the lock;
// two threads loading the same picture at once both make it, and either copy serves.
std::map<CacheKey, std::weak_ptr<Sprite>>& cache() {
    static std::map<CacheKey, std::weak_ptr<Sprite>> c;
    return c;
}

std::mutex& cacheLock() {
    static std::mutex m;
    return m;
}

// The caller still owns s; only the converted surface is freed here. A failed conversion gives an
// empty image, which callers test for.
Image imageFromSurface(SDL_Surface* s) {
    Image img;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return img;
    img = Image(rgba->w, rgba->h);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        // SDL's pitch may be larger than width * 4, while img.pixels has no gaps between rows, so
        // the picture can't be copied in one block.
        std::memcpy(&img.pixels[size_t(y) * size_t(rgba->w)], row, size_t(rgba->w) * 4);
    }
    SDL_FreeSurface(rgba);
    return img;
}

bool readFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// Rasterising a level-wide picture takes longer than a frame; a run before may have done it.
Image rasteriseSvg(const std::string& bytes, int w, int h, std::string& why) {
    // The key is the SVG text plus the size, for example ending in "@640x360": an edited file or
    // another raster size misses the old entry instead of getting the wrong pixels.
    std::string cacheSource = bytes + "\n@" + std::to_string(w) + "x" + std::to_string(h);
    // A stored entry counts only if its length is exactly w * h colours; with any other length the
    // picture is rasterised again.
    if (auto cached = DiskCache::find("svg", cacheSource);
        cached && cached->size() == size_t(w) * size_t(h) * sizeof(Color8)) {
        Image img(w, h);
        std::memcpy(img.pixels.data(), cached->data(), cached->size());
        return img;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        why = SDL_GetError();
        return {};
    }
    Image img = imageFromSurface(surface);
    SDL_FreeSurface(surface);
    if (img.empty()) {
        why = "cannot convert the picture";
        return img;
    }
    DiskCache::store("svg", cacheSource,
                     std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(img.pixels.data()),
                                              img.pixels.size() * sizeof(Color8)));
    return img;
}

// Without an asset root, relative sprite paths fall back to a directory fixed at compile time.
std::filesystem::path spriteAssetRoot() {
    const std::filesystem::path& root = assets().root();
    return root.empty() ? std::filesystem::path(RB_SOURCE_ASSETS) : root;
}

}  // namespace

std::shared_ptr<Sprite> Sprite::load(const std::filesystem::path& file, const SpriteOptions& options,
                                     std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Sprite> {
        if (error) *error = why;
        return nullptr;
    };
    // With no fixed height, the negated raster scale takes its place: a scale of 1.5 gives -1500,
    // which can't be mistaken for a real height. Sprites made at different raster scales are thus
    // kept apart, to a thousandth.
    CacheKey key{file.generic_string(),
                 options.pixelHeight > 0 ? options.pixelHeight : -int(rasterScale_ * 1000),
                 options.pixelsPerUnit, options.pivot};
    {
        std::lock_guard lock(cacheLock());
        if (auto it = cache().find(key); it != cache().end()) {
            if (auto alive = it->second.lock()) return alive;
        }
        // A miss also sweeps out entries whose sprites have died, so the map doesn't fill up with
        // them. The lock ends with this block, leaving other threads free while the file is read
        // and rasterised.
        std::erase_if(cache(), [](const auto& entry) { return entry.second.expired(); });
    }

    std::filesystem::path full = file.is_absolute() ? file : spriteAssetRoot() / file;
    std::string bytes;
    if (!readFile(full, bytes)) return fail("cannot read sprite " + full.string());

    std::string ext = full.extension().string();
    for (char& ch : ext) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    sprite->name_ = file.generic_string();
    float ppu = options.pixelsPerUnit > 0 ? options.pixelsPerUnit : 100.0f;
    Vec2 pivot = options.pivot;

    // The stream reads straight from bytes without copying. The SVG branch may move bytes away,
    // which works because there rw is only closed, never read.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* surface = nullptr;
    if (ext == ".svg") {
        SvgInfo info = readSvgInfo(bytes);
        if (info.width <= 0 || info.height <= 0) {
            SDL_RWclose(rw);
            return fail("sprite " + full.string() + " has no size (width/height or viewBox)");
        }
        // A value from the caller wins over the file's own. A negative pivot.x means no pivot was
        // given; if the file has none either, the centre is used at the end.
        if (options.pixelsPerUnit <= 0 && info.pixelsPerUnit > 0) ppu = info.pixelsPerUnit;
        if (pivot.x < 0 && info.hasPivot) pivot = info.pivot;
        // Scale goes into both the raster size and ppu. A file 200 high at 100 pixels per unit,
        // asked for at 400 pixels, gets scale 2 and ppu 200, and stays 2 units high.
        float scale = options.pixelHeight > 0 ? float(options.pixelHeight) / info.height : rasterScale_;
        int w = std::max(1, int(std::lround(info.width * scale)));
        int h = std::max(1, int(std::lround(info.height * scale)));
        // World size follows the file's own size whatever the raster resolution.
        ppu *= scale;
        sprite->width_ = w;
        sprite->height_ = h;
        // Deferring needs a renderer that is ready and known not to draw; before that the pixels
        // are made at once. Width, height and ppu are settled either way, so layout doesn't depend
        // on rasterising.
        if (Renderer::get().isReady() && !Renderer::get().drawsPixels()) {
            // Nothing will draw it: the pixels are made only if something asks for them.
            sprite->deferredSvg_ = std::move(bytes);
        } else {
            std::string why;
            sprite->image_ = rasteriseSvg(bytes, w, h, why);
            if (sprite->image_.empty()) {
                SDL_RWclose(rw);
                return fail("cannot decode sprite " + full.string() + ": " + why);
            }
        }
    } else {
        // The 0 leaves rw open, so the one SDL_RWclose after both branches closes it exactly once.
        surface = IMG_Load_RW(rw, 0);
        if (surface && options.pixelHeight > 0 && options.pixelHeight != surface->h) {
            int h = options.pixelHeight;
            // Width follows height to keep the proportions: 300 x 150 asked for at 100 high
            // becomes 200 x 100. ppu shrinks by the same 100/150, so the world size stays as it
            // was.
            int w = std::max(1, int(std::lround(float(surface->w) * float(h) / float(surface->h))));
            SDL_Surface* scaled = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Surface* src = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            if (scaled && src) SDL_BlitScaled(src, nullptr, scaled, nullptr);
            if (src) SDL_FreeSurface(src);
            ppu *= float(h) / float(surface->h);
            SDL_FreeSurface(surface);
            surface = scaled;
        }
    }
    SDL_RWclose(rw);
    if (ext != ".svg") {
        if (!surface) return fail("cannot decode sprite " + full.string() + ": " + SDL_GetError());
        sprite->image_ = imageFromSurface(surface);
        SDL_FreeSurface(surface);
        if (sprite->image_.empty()) return fail("cannot convert sprite " + full.string());
        sprite->width_ = sprite->image_.width;
        sprite->height_ = sprite->image_.height;
    }
    sprite->ppu_ = ppu;
    sprite->pivot_ = pivot.x < 0 ? Vec2{0.5f, 0.5f} : pivot;
    std::lock_guard lock(cacheLock());
    // Overwrites an entry another thread may have added meanwhile; later loads share this sprite,
    // and the other lives on with its own users.
    cache()[key] = sprite;
    return sprite;
}

// Never enters the cache, so each call makes a sprite of its own. Unlike in load(), a negative
// pivot is taken as it stands.
std::shared_ptr<Sprite> Sprite::fromImage(Image image, float pixelsPerUnit, Vec2 pivot, std::string name) {
    auto sprite = std::shared_ptr<Sprite>(new Sprite());
    // The size must be read before image is moved from below.
    sprite->width_ = image.width;
    sprite->height_ = image.height;
    sprite->image_ = std::move(image);
    sprite->ppu_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    sprite->pivot_ = pivot;
    sprite->name_ = std::move(name);
    return sprite;
}

// Sprites in use stay alive through their owners; only the sharing ends, and the next load of the
// same file makes a new one.
void Sprite::clearCache() {
    std::lock_guard lock(cacheLock());
    cache().clear();
}

const Image& Sprite::pixels() const {
    if (!deferredSvg_.empty()) {
        std::string why;
        image_ = rasteriseSvg(deferredSvg_, width_, height_, why);
        if (image_.empty()) log::warning("Sprite " + name_ + ": cannot draw the picture: " + why);
        // Cleared even when rasterising failed, so a bad picture is tried and logged once and
        // stays empty from then on.
        deferredSvg_.clear();
        deferredSvg_.shrink_to_fit();
    }
    return image_;
}

const Texture* Sprite::texture() const {
    // A texture whose sdl() is null is good enough while the renderer draws no pixels; once it
    // does, the texture is made again from the pixels.
    if (!texture_ || (texture_->sdl() == nullptr && Renderer::get().drawsPixels()))
        texture_ = Renderer::get().createTexture(pixels());
    return texture_.get();
}

void registerSpriteLoader() {
    assets().addLoader<Sprite>(
        [](const std::string& path, std::string& error) { return Sprite::load(path, {}, &error); },
        {".svg", ".png"});
    assets().setReleasable(std::type_index(typeid(Sprite)));
    // Pictures rasterise on a scene load's worker; PNGs are quick and stay with the build.
    // SDL shares a pixel format between surfaces and frees it with the last of them: the ones
    // pictures use are made here once and kept, so threads never make and free them in turn.
    static SDL_PixelFormat* const kept[] = {SDL_AllocFormat(SDL_PIXELFORMAT_RGBA32),
                                            SDL_AllocFormat(SDL_PIXELFORMAT_ARGB8888)};
    (void)kept;
    // Their textures are made on the main thread in the frames before the build, a few a frame.
    addAssetPreparer(
        "sprites",
        [](const std::string& path) -> std::shared_ptr<void> {
            if (!path.ends_with(".svg")) return nullptr;
            // The cache holds only weak pointers, so the prepared sprite stays available to later
            // loads only while someone keeps this returned pointer.
            return Sprite::load(path);
        },
        [](const std::shared_ptr<void>& sprite) {
            // Called for its side effect: the texture is stored in the sprite, ready for the first
            // draw.
            if (Renderer::get().drawsPixels()) static_cast<const Sprite*>(sprite.get())->texture();
        });
}

}  // namespace engine
