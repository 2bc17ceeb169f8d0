// Rasterised SVGs come back from the disk cache as they were drawn, and an edited SVG is drawn anew.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/DiskCache.hpp"
#include "engine/render/Sprite.hpp"

using namespace engine;

// Loads one SVG path three times: drawn anew, unchanged, and after an edit. The process id in the
// folder name keeps parallel runs apart.
TEST(SpriteDiskCache, EditedPicturesAreRasterisedAgain) {
    auto dir = std::filesystem::temp_directory_path() / ("rb-svgcache-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    DiskCache::enable(dir / "cache", "test build");
    auto file = dir / "dot.svg";
    auto write = [&](const char* fill) {
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before the next load.
        std::ofstream(file) << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\">"
                            << "<rect width=\"8\" height=\"8\" fill=\"" << fill << "\"/></svg>";
    };
    auto centre = [&] {
        // Drops the sprites held in memory; otherwise the load could be answered without reaching
        // the disk cache.
        Sprite::clearCache();
        auto s = Sprite::load(file);
        return s ? s->pixels().at(4, 4) : Color8{};
    };

    write("#ff0000");
    EXPECT_EQ(centre(), (Color8{255, 0, 0, 255}));
    EXPECT_EQ(centre(), (Color8{255, 0, 0, 255})) << "from the cache, as drawn";
    // Both colours are equally long, so the file size stays the same and cannot give the edit
    // away.
    write("#0000ff");
    EXPECT_EQ(centre(), (Color8{0, 0, 255, 255})) << "the edit shows";

    DiskCache::disable();
    Sprite::clearCache();
    std::filesystem::remove_all(dir);
}
