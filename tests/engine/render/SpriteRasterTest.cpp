// When SVGs become pixels: on load when something draws (from the disk cache when a run before
// made them, anew when the file changed), on first use when nothing draws.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/DiskCache.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

using namespace engine;

TEST(SpriteRaster, EditedPicturesAreRasterisedAgain) {
    // The process id keeps test runs at the same time out of each other's directory; leftovers
    // under the same name are removed first.
    auto dir = std::filesystem::temp_directory_path() / ("rb-svgcache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DiskCache::enable(dir / "cache", "test build");
    auto file = dir / "dot.svg";
    auto write = [&](const char* fill) {
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the next load reads it.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                            << "<rect width=\"8\" height=\"8\" fill=\"" << fill << "\"/></svg>";
    };
    auto centre = [&] {
        // Emptying the memory cache makes the load go back to the file or the disk cache;
        // otherwise the old sprite would simply be returned.
        Sprite::clearCache();
        auto s = Sprite::load(file);
        return s ? s->pixels().at(4, 4) : Color8{};
    };

    write("#ff0000");
    EXPECT_EQ(centre(), (Color8{255, 0, 0, 255}));
    EXPECT_EQ(centre(), (Color8{255, 0, 0, 255})) << "from the cache, as drawn";
    // Both colours have seven characters, so the file keeps its size and a check of the size alone
    // would miss the edit.
    write("#0000ff");
    EXPECT_EQ(centre(), (Color8{0, 0, 255, 255})) << "the edit shows";

    // The disk cache is switched off before its directory is deleted, so later tests don't use it.
    DiskCache::disable();
    Sprite::clearCache();
    std::filesystem::remove_all(dir);
}

TEST(SpriteRaster, WithoutPixelsToDrawTheyAreMadeOnFirstUse) {
    ASSERT_TRUE(Renderer::get().init(RendererConfig{.backend = RenderBackend::Null}));
    auto s = Sprite::load("sprites/test/quadrants.svg", SpriteOptions{.pixelHeight = 40});
    ASSERT_TRUE(s);
    // The square picture keeps its proportions, so a height of 40 gives a width of 40.
    EXPECT_EQ(s->width(), 40);
    EXPECT_FLOAT_EQ(s->worldSize().y, 1.0f) << "sizes known before any pixel is made";
    EXPECT_EQ(s->pixels().width, 40);
    Color8 topLeft = s->pixels().at(5, 5);
    EXPECT_GT(topLeft.r, 200);
    EXPECT_LT(topLeft.g, 50);
    s.reset();
    Sprite::clearCache();
    Renderer::get().shutdown();
}
