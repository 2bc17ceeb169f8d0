/*
 * Checks the path from UTF-8 bytes to placed glyphs: decoding, colour tags, line breaking,
 * alignment, and the font table with its fallback faces. Tests that use lay() measure with the box
 * font, so their expected positions follow from the font size, while the tests towards the end
 * open real font files. A laid-out character keeps its place in the source string as well as its
 * rect, which is how a test finds it once the tags are gone. Coordinates have y up, so a later
 * line has a smaller baseline. State behind fonts:: outlives a test, so TearDown resets it.
 */
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/RichText.hpp"
#include "engine/ui/TextLayout.hpp"
#include "engine/ui/Utf8.hpp"

using namespace engine;

namespace {

// The box font has fixed metrics (ascent 0.8 em, descent 0.2 em, narrow 0.5 em,
// CJK 1 em), so layouts can be checked to the pixel.
class TextLayoutTest : public ::testing::Test {
protected:
    void TearDown() override { fonts::reset(); }
    // Googletest builds a new fixture object for each test, so each one asks for the box font
    // afresh. The shared pointer keeps the font alive through the reset in TearDown.
    std::shared_ptr<Font> box = fonts::boxFont();

    // The default rect is wide enough that the short strings used with it stay on one line; tests
    // of wrapping or alignment pass their own.
    TextLayout lay(std::string_view text, TextSettings s, Rect rect = {0, 0, 1000, 100}) {
        return layoutText(text, *box, s, rect);
    }
    // Rebuilds a line from its characters, so trailing spaces that the layout keeps show up in the
    // result.
    static std::string lineText(const TextLayout& l, int line) {
        std::string out;
        for (const TextChar& c : l.chars)
            if (c.line == line) utf8::append(out, c.codepoint);
        return out;
    }
};

TEST_F(TextLayoutTest, Utf8DecodesCjkAndReplacesBrokenBytes) {
    EXPECT_EQ(utf8::decode("a键$"), (std::u32string{U'a', U'键', U'$'}));
    // 0xE9 announces a three-byte sequence that is cut short here. Each of the two stray bytes
    // gets its own replacement character, not one for the pair.
    EXPECT_EQ(utf8::decode("a\xE9\x94"), (std::u32string{U'a', utf8::kReplacement, utf8::kReplacement}));
    // 0xC0 0xAF is an overlong form of '/', which UTF-8 forbids. It must not decode to a slash,
    // and the '!' after it must survive.
    EXPECT_EQ(utf8::decode("\xC0\xAF!"), (std::u32string{utf8::kReplacement, utf8::kReplacement, U'!'}));
    std::string round;
    // The round trip covers sequences of one, three and four bytes, the last being the emoji.
    for (char32_t c : utf8::decode("按下 $ 键 😀")) utf8::append(round, c);
    EXPECT_EQ(round, "按下 $ 键 😀");
}

TEST_F(TextLayoutTest, ColourTagsAreStrippedAndColourTheirSpan) {
    auto chars = parseRichText("a<color=#FF000080>b<color=#00FF00>c</color>d</color>e<b>f</b><foo>");
    EXPECT_EQ(stripRichText("a<color=#FF000080>b<color=#00FF00>c</color>d</color>e<b>f</b><foo>"),
              "abcdef<foo>");
    // The unknown <foo> stays as text and adds characters after the six letters, so this is a
    // lower bound that guards the indexing below.
    ASSERT_GE(chars.size(), 6u);
    EXPECT_FALSE(chars[0].color);
    EXPECT_EQ(*chars[1].color, Color::rgb8(255, 0, 0, 128));
    EXPECT_EQ(*chars[2].color, Color::rgb8(0, 255, 0));
    // Closing the inner tag returns to the outer colour, not to none, so spans nest like a stack.
    EXPECT_EQ(*chars[3].color, Color::rgb8(255, 0, 0, 128));
    EXPECT_FALSE(chars[4].color);
    // 'b' comes after 'a' and a 17-byte tag in the source, second in the plain text.
    EXPECT_EQ(chars[1].sourceByte, 18);
    // Byte and character positions agree here because the text before 'b' is ASCII; after CJK text
    // they would differ.
    EXPECT_EQ(chars[1].sourceIndex, 18);
    EXPECT_EQ(chars[1].plainIndex, 1);
    // A malformed colour is text, not a tag.
    EXPECT_EQ(stripRichText("<color=#GG0000>x</color>"), "<color=#GG0000>x");
}

TEST_F(TextLayoutTest, DollarSitsBetweenItsNeighbours) {
    TextSettings s;
    s.fontSize = 20;
    TextLayout l = lay("a$b", s);
    ASSERT_EQ(l.chars.size(), 3u);
    const TextChar* dollar = l.atSourceByte(1);
    ASSERT_NE(dollar, nullptr);
    EXPECT_EQ(dollar->codepoint, U'$');
    // Neighbours share an edge exactly: each rect starts where the one before it ends, with no gap
    // or overlap.
    EXPECT_FLOAT_EQ(dollar->rect.x, l.chars[0].rect.xMax());
    EXPECT_FLOAT_EQ(l.chars[2].rect.x, dollar->rect.xMax());
    EXPECT_FLOAT_EQ(dollar->rect.y, l.chars[0].rect.y);
    // The rect is as tall as the line, ascent plus descent: 16 + 4 = 20.
    EXPECT_FLOAT_EQ(dollar->rect.height, 20.0f);
}

TEST_F(TextLayoutTest, HiddenDollarOfAnIconTextIsFoundByItsSourcePosition) {
    std::string text = "按下  <color=#00000000>$</color>  键";
    TextSettings s;
    s.fontSize = 40;
    s.alignment = TextAnchor::MiddleCenter;
    // The rect is centred on the origin, so a centred line has equal parts on both sides of x = 0.
    TextLayout l = lay(text, s, {-500, -50, 1000, 100});
    // The lookup takes a byte offset, as find() returns it: 6 bytes of CJK, 2 spaces and a 17-byte
    // tag put the '$' at 25, though its plain index is 4.
    const TextChar* dollar = l.atSourceByte(static_cast<int>(text.find('$')));
    ASSERT_NE(dollar, nullptr);
    EXPECT_TRUE(dollar->tagged);
    EXPECT_EQ(dollar->color.a, 0.0f);
    EXPECT_EQ(dollar->plainIndex, 4);
    // Two CJK (40 each) and two spaces (20 each) before it; the line is centred on x = 0.
    float lineWidth = 2 * 40 + 2 * 20 + 20 + 2 * 20 + 40;
    // The line is 220 wide and starts at -110; the 120 units before the '$' bring it to x = 10.
    EXPECT_FLOAT_EQ(dollar->rect.x, -lineWidth / 2 + 120);
    EXPECT_NEAR(dollar->rect.center().y, 0.0f, 0.01f);
}

TEST_F(TextLayoutTest, WrapsCjkAnywhereAndLatinAtSpaces) {
    TextSettings s;
    s.fontSize = 10;
    // 25 CJK characters of 10 in a 100 wide rect: lines of 10, 10 and 5.
    std::string cjk;
    for (int i = 0; i < 25; ++i) cjk += "水";
    TextLayout l = lay(cjk, s, {0, 0, 100, 100});
    ASSERT_EQ(l.lines.size(), 3u);
    EXPECT_EQ(l.lines[0].count, 10);
    EXPECT_EQ(l.lines[2].count, 5);
    EXPECT_FLOAT_EQ(l.lines[0].baseline - l.lines[1].baseline, 10.0f);
    // Character 10 is the first of the second line, so wrapping has to return it to the left edge.
    EXPECT_FLOAT_EQ(l.chars[10].rect.x, 0.0f);

    // Latin words stay whole: "hello world again" with 5 px letters in 40 px.
    TextLayout latin = lay("hello world again", s, {0, 0, 40, 100});
    // "hello " takes 30 and "hello world" would take 55, so the break falls at the space.
    ASSERT_EQ(latin.lines.size(), 3u);
    EXPECT_EQ(lineText(latin, 0), "hello ");
    EXPECT_EQ(lineText(latin, 1), "world ");
    EXPECT_EQ(lineText(latin, 2), "again");
    // The trailing space stays among the line's characters but is left out of its width: five
    // letters of 5, not 30. Otherwise centred and right-aligned lines would be shifted.
    EXPECT_FLOAT_EQ(latin.lines[0].width, 25.0f);

    // A closing mark never starts a line: it takes the character before it along.
    TextLayout punct = lay("水水水水水水水水水水。", s, {0, 0, 100, 100});
    // Ten characters fill the 100 exactly, and the mark is the eleventh. The first line gives up
    // its last character and keeps nine.
    ASSERT_EQ(punct.lines.size(), 2u);
    EXPECT_EQ(lineText(punct, 1), "水。");

    // Explicit newlines, and no wrapping when it is off.
    s.wrap = false;
    // The rect is 1 wide, so any wrapping would split the letters; with it off, the newline is the
    // one break.
    TextLayout lines = lay("ab\ncd", s, {0, 0, 1, 100});
    ASSERT_EQ(lines.lines.size(), 2u);
    EXPECT_EQ(lineText(lines, 1), "cd");
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    // Expected left edge of the first character and top edge of the first line.
    struct Case {
        TextAnchor anchor;
        float x, top;
    };
    // The block is 10 wide and 20 high. Centring gives x = (100 - 10) / 2 = 45 and a top of 50 +
    // 10 = 60; at the bottom the top is 20.
    const Rect rect{0, 0, 100, 100};
    // Two lines of "ab" (10 wide, 10 high each, single spacing).
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 100},    {TextAnchor::UpperCenter, 45, 100},
        {TextAnchor::UpperRight, 90, 100},  {TextAnchor::MiddleLeft, 0, 60},
        {TextAnchor::MiddleCenter, 45, 60}, {TextAnchor::LowerRight, 90, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        TextSettings s;
        s.fontSize = 10;
        s.alignment = c.anchor;
        TextLayout l = lay("ab\nab", s, rect);
        // The newline breaks the line without leaving a character, so index 2 is the 'a' of the
        // second line.
        ASSERT_EQ(l.chars.size(), 4u);
        EXPECT_FLOAT_EQ(l.chars[0].rect.x, c.x);
        EXPECT_FLOAT_EQ(l.chars[0].rect.yMax(), c.top);
        EXPECT_FLOAT_EQ(l.chars[2].rect.yMax(), c.top - 10);
    }
    TextSettings spaced;
    spaced.fontSize = 10;
    spaced.lineSpacing = 2;
    TextLayout l = lay("a\nb", spaced, rect);
    EXPECT_FLOAT_EQ(l.lines[0].baseline - l.lines[1].baseline, 20.0f);
}

TEST_F(TextLayoutTest, FontTableFallsBackAcrossFacesAndSurvivesMissingFiles) {
    // The process id keeps test processes running side by side out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("rb_fonts_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The inner scope closes the stream, so the table is fully written before loadTable()
        // reads it.
        std::ofstream out(dir / "fonts.json");
        out << R"({"searchPaths": ["/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/opentype/noto"],
                   "default": "Latin first",
                   "fonts": {"Latin first": [{"file": "no-such-face.ttf"}, {"file": "DejaVuSans.ttf"},
                                             {"file": "NotoSansCJK-Regular.ttc", "index": 2}],
                             "Gone": [{"file": "no-such-face.ttf"}]}})";
    }
    // The capture has to be in place before the font is looked up, or the warning about the
    // missing face would be lost.
    log::Capture logs;
    ASSERT_TRUE(fonts::loadTable(dir / "fonts.json"));
    std::string error;
    auto font = fonts::find("Latin first", error);
    ASSERT_TRUE(font) << error;
    EXPECT_TRUE(logs.contains("no-such-face.ttf is missing"));
    // A missing file is skipped and takes no index, so the Latin face becomes 0 and the CJK face
    // 1. The glyph checks below rely on this numbering.
    ASSERT_EQ(font->faceCount(), 2);
    EXPECT_EQ(font->glyph(U'a', 20).face, 0);
    EXPECT_EQ(font->glyph(U'键', 20).face, 1);
    EXPECT_GT(font->glyph(U'键', 20).advance, font->glyph(U'i', 20).advance);

    // A font with no face left still lays text out, as boxes.
    auto gone = fonts::find("Gone", error);
    // A listed font without usable faces is still a valid object, unlike an unknown name, which
    // gives null and an error that quotes the name.
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->faceCount(), 0);
    TextSettings s;
    s.fontSize = 20;
    TextLayout l = layoutText("ab键", *gone, s, {0, 0, 200, 40});
    ASSERT_EQ(l.chars.size(), 3u);
    // Face -1 marks a glyph drawn as a box; a CJK box is 1 em wide, so 20 at this size.
    EXPECT_EQ(l.chars[2].face, -1);
    EXPECT_FLOAT_EQ(l.chars[2].rect.width, 20.0f);
    EXPECT_FALSE(fonts::find("Fonts/NoSuchFont", error));
    EXPECT_NE(error.find("Fonts/NoSuchFont"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(TextLayoutTest, ShippedFontTableNamesTheGameFonts) {
    fonts::reset();
    for (const char* name : {"Fonts/HeiLight SDF", "Fonts/AppleGothic SDF", "Fonts/MFYueHei-Light SDF"}) {
        SCOPED_TRACE(name);
        std::string error;
        auto font = fonts::find(name, error);
        ASSERT_TRUE(font) << error;
        EXPECT_GE(font->faceCount(), 1);
        // One letter per script: Latin, Han, Hangul and kana. A face below 0 would mean the
        // character falls back to a box.
        for (char32_t c : {U'A', U'键', U'한', U'の'}) EXPECT_GE(font->glyph(c, 24).face, 0) << uint32_t(c);
    }
}

// One open face serves every size: going back and forth between sizes must measure and draw
// each glyph exactly as a face opened at that size does.
TEST_F(TextLayoutTest, AFaceSetToEachSizeInTurnMatchesOneOpenedAtIt) {
    const std::vector<Font::FaceFile> faces = {{"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
                                               {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2}};
    Font shared("shared", faces);
    if (shared.faceCount() < 2) GTEST_SKIP() << "the DejaVu and Noto CJK faces are not installed";
    // Sizes 30 and 12 come back after others were used, so state left by another size would show.
    // Each size pairs with the glyph at the same index, so both arrays need equal lengths.
    const int sizes[] = {30, 12, 48, 12, 30, 7};
    const char32_t glyphs[] = {U'A', U'g', U'键', U'W', U'の', U'Q'};
    for (size_t i = 0; i < std::size(sizes); ++i) {
        int size = sizes[i];
        char32_t c = glyphs[i];
        SCOPED_TRACE(std::to_string(size) + " px, U+" + std::to_string(uint32_t(c)));
        // Opened anew on each pass, so this font has never been set to another size.
        Font fresh("fresh", faces);
        EXPECT_EQ(shared.lineHeight(size), fresh.lineHeight(size));
        EXPECT_EQ(shared.ascent(size), fresh.ascent(size));
        const GlyphMetrics a = shared.glyph(c, size), b = fresh.glyph(c, size);
        EXPECT_EQ(a.advance, b.advance);
        EXPECT_EQ(a.minX, b.minX);
        EXPECT_EQ(a.maxY, b.maxY);
        EXPECT_EQ(a.face, b.face);
        SDL_Surface* drawn = shared.renderGlyph(c, size);
        SDL_Surface* expected = fresh.renderGlyph(c, size);
        ASSERT_TRUE(drawn && expected);
        // The sizes must agree before the pixels are compared, as the loop below uses the drawn
        // surface's dimensions to read both.
        ASSERT_EQ(drawn->w, expected->w);
        ASSERT_EQ(drawn->h, expected->h);
        bool same = true;
        // Rows are compared one at a time over their visible bytes, because a surface's pitch may
        // include padding whose content means nothing.
        for (int y = 0; y < drawn->h; ++y)
            same = same && std::memcmp(static_cast<const uint8_t*>(drawn->pixels) + y * drawn->pitch,
                                       static_cast<const uint8_t*>(expected->pixels) + y * expected->pitch,
                                       size_t(drawn->w) * drawn->format->BytesPerPixel) == 0;
        EXPECT_TRUE(same) << "the glyph's pixels differ";
        // renderGlyph() hands over the surfaces, so the caller frees them.
        SDL_FreeSurface(drawn);
        SDL_FreeSurface(expected);
    }
}

}  // namespace
