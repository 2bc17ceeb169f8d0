#pragma once
// Writes RGBA pictures as PNG files. Screenshot runs save a picture every frame, so the
// compression is the fast kind: files a little larger, written many times quicker.

#include <filesystem>
#include <string>

namespace engine {

struct Image;

/// Writes the picture (8-bit RGBA); false with `error` set when the file cannot be written.
bool writePng(const Image& image, const std::filesystem::path& file, std::string& error);

}  // namespace engine
