/*
 * Turns resource names into shared fonts and answers metric and glyph requests from a chain of
 * SDL_ttf faces. A lookup loads the JSON table once, then builds a font or reuses one that is
 * still alive. Inside a font, each code point is matched to the first face that provides it, and
 * that face is opened lazily and switched to the wanted size. Face choices and metrics are cached
 * per font, and box metrics stand in wherever no face can answer.
 */
#include "engine/ui/Font.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/core/FrameProfile.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Assets.hpp"
#include "engine/ui/Utf8.hpp"

namespace engine {
namespace {

// Box metrics for a font without faces, as fractions of the pixel size.
constexpr float kBoxAscent = 0.8f;
constexpr float kBoxDescent = 0.2f;
constexpr float kBoxNarrow = 0.5f;

bool ensureTtf() {
    if (TTF_WasInit()) return true;
    if (TTF_Init() == 0) return true;
    log::error(std::string("fonts: SDL_ttf failed to start: ") + TTF_GetError());
    return false;
}

// Size in the high 32 bits, code point in the low 32, so the two cannot overlap: size 16 with
// U+0041 gives 0x1000000041.
std::uint64_t metricsKey(char32_t cp, int size) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(size)) << 32) | cp;
}

}  // namespace

Font::Font(std::string name, std::vector<FaceFile> faces) : name_(std::move(name)) {
    static std::uint64_t serial = 0;
    // Ids start at 1 and are not reused when a font dies, so a cache entry of an old font cannot
    // match a new one.
    id_ = ++serial;
    for (FaceFile& f : faces) {
        // The error_code overload does not throw on a file system error; such a face is treated as
        // missing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(f.file, ec)) {
            log::warning("fonts: '" + name_ + "' face " + f.file.string() +
                         " is missing; using the next face");
            continue;
        }
        faces_.push_back(Face{std::move(f), false, {}});
    }
    // An empty name marks the deliberate box font, which needs no warning.
    if (faces_.empty() && !name_.empty())
        log::warning("fonts: '" + name_ + "' has no usable face; texts draw as boxes");
}

Font::~Font() {
    // SDL_ttf may already be shut down at exit; its faces went with it then.
    if (!TTF_WasInit()) return;
    for (Face& face : faces_)
        if (face.font) TTF_CloseFont(face.font);
}

// The handle stays owned by the face and is shared by all sizes, so a later call with another size
// changes it: use it before opening again. Returns nullptr for a broken face, a size of zero or
// less, or a size that cannot be set.
TTF_Font* Font::open(int face, int size) {
    Face& f = faces_[face];
    if (f.broken || size <= 0) return nullptr;
    if (f.font) {
        // TTF_SetFontSize returns 0 on success, and only then is the size recorded. A failure does
        // not mark the face broken, so other sizes can still work.
        if (f.size != size && TTF_SetFontSize(f.font, size) == 0) f.size = size;
        if (f.size == size) return f.font;
        log::warning("fonts: '" + name_ + "' cannot set " + f.file.file.string() + " to " +
                     std::to_string(size) + " px: " + TTF_GetError());
        return nullptr;
    }
    FrameProfile::Section timed("font.open");
    TTF_Font* font =
        ensureTtf() ? TTF_OpenFontIndex(f.file.file.string().c_str(), size, f.file.index) : nullptr;
    if (!font) {
        log::warning("fonts: '" + name_ + "' cannot open " + f.file.file.string() + "#" +
                     std::to_string(f.file.index) + ": " + TTF_GetError());
        // Remembered so that later lookups skip this face instead of trying the file and logging
        // again.
        f.broken = true;
        return nullptr;
    }
    f.font = font;
    f.size = size;
    return font;
}

int Font::faceFor(char32_t cp) {
    auto it = faceOf_.find(cp);
    if (it != faceOf_.end()) return it->second;
    int found = -1;
    // Any size answers whether a face has the glyph: the one it is set to saves a change.
    for (int i = 0; i < faceCount() && found < 0; ++i) {
        int size = faces_[size_t(i)].size > 0 ? faces_[size_t(i)].size : 16;
        if (TTF_Font* font = open(i, size); font && TTF_GlyphIsProvided32(font, cp)) found = i;
    }
    // A miss is stored as -1 too, so the chain is searched once per code point.
    faceOf_.emplace(cp, found);
    return found;
}

// Line metrics come from the first face that opens, not from the faces of the glyphs on the line,
// so fallback glyphs do not change the line's height.
float Font::ascent(int size) {
    for (int i = 0; i < faceCount(); ++i)
        if (TTF_Font* font = open(i, size)) return static_cast<float>(TTF_FontAscent(font));
    return kBoxAscent * static_cast<float>(size);
}

// SDL_ttf reports the descent as a negative number below the baseline; the sign is flipped to give
// a positive distance.
float Font::descent(int size) {
    for (int i = 0; i < faceCount(); ++i)
        if (TTF_Font* font = open(i, size)) return static_cast<float>(-TTF_FontDescent(font));
    return kBoxDescent * static_cast<float>(size);
}

float Font::lineHeight(int size) {
    for (int i = 0; i < faceCount(); ++i)
        if (TTF_Font* font = open(i, size)) return static_cast<float>(TTF_FontLineSkip(font));
    return (kBoxAscent + kBoxDescent) * static_cast<float>(size);
}

// The reference outlives later insertions, because a rehash of an unordered_map does not move its
// elements.
const GlyphMetrics& Font::glyph(char32_t cp, int size) {
    auto key = metricsKey(cp, size);
    auto it = metrics_.find(key);
    if (it != metrics_.end()) return it->second;
    GlyphMetrics m;
    float s = static_cast<float>(size);
    int face = faceFor(cp);
    TTF_Font* font = face >= 0 ? open(face, size) : nullptr;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (font && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        m = {static_cast<float>(advance), static_cast<float>(minx), static_cast<float>(maxx),
             static_cast<float>(miny),    static_cast<float>(maxy), face};
    } else {
        // No face has it: a box of the built-in width, which the text renderer outlines.
        float w = (utf8::isWide(cp) ? 1.0f : kBoxNarrow) * s;
        // For a narrow code point at size 20, the advance is 10 and the box runs from x 1 to 9 and
        // from the baseline up to 14.4.
        m = {w, 0.1f * w, 0.9f * w, 0, kBoxAscent * s * 0.9f, -1};
        // Blanks keep their advance but get an empty box, so nothing is outlined for them.
        if (cp == U' ' || cp == U'\t') m.minX = m.maxX = m.maxY = 0;
        if (cp == 0x3000) m.minX = m.maxX = m.maxY = 0;
    }
    return metrics_.emplace(key, m).first->second;
}

// Picks face and size the same way as glyph(), so the picture matches the metrics.
SDL_Surface* Font::renderGlyph(char32_t cp, int size) {
    int face = faceFor(cp);
    if (face < 0) return nullptr;
    TTF_Font* font = open(face, size);
    if (!font) return nullptr;
    return TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
}

namespace fonts {
namespace {

struct Table {
    bool loaded = false;
    std::string defaultName;
    std::map<std::string, std::vector<Font::FaceFile>> entries;
    // Weak, so a font closes its faces when its last user lets go.
    std::map<std::string, std::weak_ptr<Font>> live;
    std::shared_ptr<Font> fallback;  // kept so texts without a font do not reopen faces
};

Table& table() {
    static Table t;
    return t;
}

std::filesystem::path defaultTablePath() {
    const std::filesystem::path& root = assets().root();
    return (root.empty() ? std::filesystem::path(RB_SOURCE_ASSETS) : root) / "fonts.json";
}

// Entries go into the table one by one, so those read before an exception stay. Only "fonts" is
// required; the other keys have defaults.
bool parseTable(const std::filesystem::path& file, Table& t) {
    std::ifstream in(file);
    if (!in) {
        log::warning("fonts: cannot read " + file.string() + "; texts draw as boxes");
        return false;
    }
    try {
        nlohmann::json j = nlohmann::json::parse(in);
        std::vector<std::filesystem::path> search;
        for (const auto& p : j.value("searchPaths", nlohmann::json::array()))
            search.emplace_back(p.get<std::string>());
        // Added last, so listed search paths win. It also keeps the list from being empty, which
        // search.front() below relies on.
        search.push_back(file.parent_path());
        t.defaultName = j.value("default", std::string());
        for (const auto& [name, faces] : j.at("fonts").items()) {
            std::vector<Font::FaceFile> chain;
            for (const auto& face : faces) {
                std::filesystem::path path = face.at("file").get<std::string>();
                if (path.is_relative()) {
                    // If no directory has the file, this first candidate stays, and the Font
                    // constructor reports it as missing.
                    std::filesystem::path first = search.front() / path;
                    for (const auto& dir : search) {
                        std::error_code ec;
                        if (std::filesystem::exists(dir / path, ec)) {
                            first = dir / path;
                            break;
                        }
                    }
                    path = first;
                }
                chain.push_back({path, face.value("index", 0)});
            }
            t.entries[name] = std::move(chain);
        }
    } catch (const std::exception& e) {
        log::error("fonts: " + file.string() + ": " + e.what());
        return false;
    }
    return true;
}

Table& loadedTable() {
    Table& t = table();
    if (!t.loaded) {
        // Set before parsing, so an unreadable table is not read again on every lookup.
        t.loaded = true;
        parseTable(defaultTablePath(), t);
    }
    return t;
}

}  // namespace

std::shared_ptr<Font> find(const std::string& resourceName, std::string& error) {
    Table& t = loadedTable();
    if (auto live = t.live.find(resourceName); live != t.live.end())
        if (auto font = live->second.lock()) return font;
    auto it = t.entries.find(resourceName);
    if (it == t.entries.end()) {
        error = "no font named '" + resourceName + "' in fonts.json";
        return nullptr;
    }
    auto font = std::make_shared<Font>(resourceName, it->second);
    t.live[resourceName] = font;
    return font;
}

// Tries the named default, then the first entry in name order, then the box font. Whichever is
// found is kept until reset().
std::shared_ptr<Font> defaultFont() {
    Table& t = loadedTable();
    if (t.fallback) return t.fallback;
    std::string error;
    if (!t.defaultName.empty()) t.fallback = find(t.defaultName, error);
    if (!t.fallback && !t.entries.empty()) t.fallback = find(t.entries.begin()->first, error);
    if (!t.fallback) t.fallback = boxFont();
    return t.fallback;
}

bool loadTable(const std::filesystem::path& file) {
    reset();
    Table& t = table();
    // Marked as loaded even if parsing fails; otherwise the next lookup would read the default
    // table over this one.
    t.loaded = true;
    return parseTable(file, t);
}

// Fonts still held by texts live on, but the table no longer knows them: finding the same name
// again builds a new font with a new id.
void reset() { table() = Table{}; }

std::shared_ptr<Font> boxFont() {
    return std::make_shared<Font>(std::string(), std::vector<Font::FaceFile>{});
}

}  // namespace fonts
}  // namespace engine
