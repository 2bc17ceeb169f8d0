/*
 * Turns a pixel lookup into a test result or a brightness value, for tests that read frames back
 * from the renderer. Alpha is not compared.
 */
#pragma once
// Pixel assertions for render tests: a failure names the pixel and both colours.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Renderer.hpp"

namespace engine::test {

inline ::testing::AssertionResult pixelNear(const Image& img, int x, int y, int r, int g, int b,
                                            int tolerance) {
    // Checked before the lookup, so a wrong coordinate fails with a message instead of reading
    // outside the image.
    if (x < 0 || y < 0 || x >= img.width || y >= img.height)
        return ::testing::AssertionFailure()
               << "pixel (" << x << "," << y << ") outside " << img.width << "x" << img.height;
    Color8 c = img.at(x, y);
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << "," << y << ") is (" << int(c.r) << "," << int(c.g) << "," << int(c.b)
           << "), expected (" << r << "," << g << "," << b << ") ±" << tolerance;
}

/// Brightness 0..255 (mean of r, g, b).
inline float luma(const Image& img, int x, int y) {
    // No bounds check here: callers must pass a pixel inside the image.
    Color8 c = img.at(x, y);
    return (float(c.r) + float(c.g) + float(c.b)) / 3.0f;
}

}  // namespace engine::test

// The fixed tolerance of 3 absorbs rounding: half of 255 may come out as 127 or 128.
#define EXPECT_PIXEL_NEAR(img, x, y, r, g, b) \
    EXPECT_TRUE(::engine::test::pixelNear((img), (x), (y), (r), (g), (b), 3))
