#pragma once
// Fonts for UI texts: a resource name ("Fonts/HeiLight SDF") maps, through
// assets/fonts.json, to a chain of installed faces; a glyph missing in one
// face comes from the next. A font whose faces are all missing still lays
// text out with built-in box metrics, so a bare machine shows boxes, not a crash.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Surface;
typedef struct _TTF_Font TTF_Font;

namespace engine {

/// Horizontal and vertical extent of one glyph at a pixel size, y up from the baseline.
struct GlyphMetrics {
    float advance = 0;
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    int face = -1;  ///< index in the font's chain; -1 when no face has the glyph
};

class Font {
public:
    struct FaceFile {
        std::filesystem::path file;
        int index = 0;  ///< face inside a .ttc collection
    };

    /// Faces whose file is missing are logged and left out of the chain.
    Font(std::string name, std::vector<FaceFile> faces);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& name() const { return name_; }
    /// Unique per font object in a run (glyph caches key on it).
    std::uint64_t id() const { return id_; }
    /// Faces that exist on disk, in fallback order.
    int faceCount() const { return static_cast<int>(faces_.size()); }

    /// Distance from the baseline up to the top of a line, in pixels at `size`.
    float ascent(int size);
    /// Distance from the baseline down to the bottom of a line (positive), pixels at `size`.
    float descent(int size);
    /// Baseline-to-baseline distance for single line spacing, pixels at `size`.
    float lineHeight(int size);
    /// Metrics of a code point at a pixel size, from the first face that has it.
    const GlyphMetrics& glyph(char32_t codepoint, int size);
    /// A white picture of the glyph's cell (left at the pen position, top at the
    /// ascent), to be tinted; nullptr when nothing is drawn. The caller frees it.
    SDL_Surface* renderGlyph(char32_t codepoint, int size);

private:
    struct Face {
        FaceFile file;
        bool broken = false;
        // One open face, set to each size in turn: opening a large collection again for
        // every size cost milliseconds, setting the size a few microseconds.
        TTF_Font* font = nullptr;
        int size = 0;
    };
    TTF_Font* open(int face, int size);
    int faceFor(char32_t codepoint);

    std::string name_;
    std::uint64_t id_;
    std::vector<Face> faces_;
    std::unordered_map<char32_t, int> faceOf_;
    std::unordered_map<std::uint64_t, GlyphMetrics> metrics_;
};

namespace fonts {

/// The font for a resource name, shared by every text that uses it; nullptr
/// with a message in `error` when the name is not in the font table.
std::shared_ptr<Font> find(const std::string& resourceName, std::string& error);
/// The font texts use when they name none (the table's "default" entry).
std::shared_ptr<Font> defaultFont();
/// Reads a font table in place of assets/fonts.json (tests); false with a log line on failure.
bool loadTable(const std::filesystem::path& file);
/// Forgets the table and every loaded font; the next lookup reads assets/fonts.json again.
void reset();
/// A font with no faces: built-in box metrics (narrow 0.5 em, wide 1 em), for layout tests.
std::shared_ptr<Font> boxFont();

}  // namespace fonts
}  // namespace engine
