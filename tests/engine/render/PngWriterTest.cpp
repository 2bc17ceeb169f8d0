// Screenshots are written by our own PNG writer: what it writes must read back exactly.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/render/PngWriter.hpp"
#include "engine/render/Renderer.hpp"

using namespace engine;

// Writes a small picture with varied colours and alpha, then loads it through SDL_image, so the
// check doesn't rest on the writer's own idea of the format.
TEST(PngWriter, WritesPicturesThatReadBackPixelForPixel) {
    Image img(37, 21);
    // Clear pixels keep their colours, so a writer that dropped colour where alpha is 0 would
    // fail. Only blue wraps: x * y reaches 36 * 20 = 720, hence the mask.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            img.at(x, y) = Color8{uint8_t(x * 7), uint8_t(255 - y * 11), uint8_t((x * y) & 0xff),
                                  uint8_t(x % 5 == 0 ? 0 : 200 + y)};
    auto file = std::filesystem::temp_directory_path() / ("rb-png-" + std::to_string(::getpid()) + ".png");
    std::string error;
    ASSERT_TRUE(writePng(img, file, error)) << error;

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_TRUE(loaded) << IMG_GetError();
    // RGBA32 puts the bytes in r, g, b, a order on either endianness, which the raw row comparison
    // below relies on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(rgba);
    ASSERT_EQ(rgba->w, img.width);
    ASSERT_EQ(rgba->h, img.height);
    for (int y = 0; y < img.height; ++y) {
        // Rows are found by pitch, since a surface may pad them.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch);
        EXPECT_EQ(std::memcmp(row, &img.pixels[size_t(y) * size_t(img.width)], size_t(img.width) * 4), 0)
            << "row " << y;
    }
    SDL_FreeSurface(rgba);
    std::filesystem::remove(file);

    EXPECT_FALSE(writePng(img, "/nonexistent-folder/x.png", error));
    EXPECT_FALSE(writePng(Image{}, file, error));
}
