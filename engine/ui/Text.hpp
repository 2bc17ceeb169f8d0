#pragma once
// A UI text: UTF-8 with <color> tags, wrapped and aligned in the rect, drawn
// glyph by glyph from the font's face chain. The layout (every character's
// rect) is public so that components can place pictures on characters.

#include <memory>
#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {
class Font;
}

namespace engine::ui {

enum class HorizontalWrapMode { Wrap, Overflow };

class Text : public Graphic {
public:
    std::string text;
    /// A font resource ("Fonts/HeiLight SDF"); none = the font table's default.
    std::shared_ptr<Font> font;
    int fontSize = 14;  ///< canvas units
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    float lineSpacing = 1;
    bool supportRichText = true;

    /// The layout for the current text, settings and rect (local space, y up), rebuilt when any changed.
    const TextLayout& layout();
    /// The font drawn with: `font`, else the default font.
    Font& activeFont();
    /// Width and height the whole text needs, canvas units.
    Vec2 preferredSize();
    /// Looks a font resource up by name; false (font unchanged, message logged) when unknown.
    bool setFont(const std::string& resourceName);

    void draw(DrawContext& ctx) override;

    /// The player's text size for every UI text (1, 1.25, 1.5). A text grows by it as far as its
    /// rect allows: it wraps again at the larger size and steps back down rather than overflow.
    static void setSizeScale(float scale);
    static float sizeScale();

protected:
    /// Called each time the layout is rebuilt (text, settings or rect changed).
    virtual void onLayoutRebuilt(const TextLayout&) {}

private:
    TextLayout layout_;
    bool valid_ = false;
    std::string laidText_;
    const Font* laidFont_ = nullptr;
    TextSettings laidSettings_;
    Rect laidRect_;
    float laidScale_ = 1;
};

/// Draws a laid-out text; `m` maps its local space to UI world space, `pixelScale` is screen
/// pixels per canvas unit (glyphs are rasterised at that size).
void drawTextLayout(DrawContext& ctx, const TextLayout& layout, Font& font, const Affine2D& m,
                    float pixelScale, Color tintMultiplier = Color::white());
/// Drops every cached glyph texture (tests; a renderer restart drops them anyway).
void clearGlyphCache();

}  // namespace engine::ui
