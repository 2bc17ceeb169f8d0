/*
 * Builds a complete PNG in memory, then writes it in one go. writePng filters the rows, compresses
 * them with zlib and wraps the results in chunks; the file is opened only after that, so a failed
 * compression leaves an existing file untouched.
 */
#include "engine/render/PngWriter.hpp"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/render/Renderer.hpp"

namespace engine {

namespace {

// PNG stores numbers with the highest byte first: 258 becomes 0, 0, 1, 2.
void putU32(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(uint8_t(v >> 24));
    out.push_back(uint8_t(v >> 16));
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}

// The array type admits only four-letter literals; their terminating zero is not copied.
void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t size) {
    putU32(out, uint32_t(size));
    // Taken after the length field, because the checksum covers the type and data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    uLong crc = crc32(0L, out.data() + start, uInt(out.size() - start));
    putU32(out, uint32_t(crc));
}

}  // namespace

bool writePng(const Image& image, const std::filesystem::path& file, std::string& error) {
    if (image.empty()) {
        error = "empty picture";
        return false;
    }
    const size_t w = size_t(image.width), h = size_t(image.height);
    const size_t stride = w * 4;
    // Each row stores its difference to the pixel on its left (filter "Sub"): flat colours
    // and gradients become runs the fast compression level still packs well.
    std::vector<uint8_t> raw((stride + 1) * h);
    const auto* pixels = reinterpret_cast<const uint8_t*>(image.pixels.data());
    for (size_t y = 0; y < h; ++y) {
        uint8_t* row = &raw[y * (stride + 1)];
        const uint8_t* src = pixels + y * stride;
        row[0] = 1;
        for (size_t i = 0; i < 4; ++i) row[1 + i] = src[i];
        // Differences wrap modulo 256: 4 after 250 is stored as 10. The first pixel has no left
        // neighbour and is stored unchanged.
        for (size_t i = 4; i < stride; ++i) row[1 + i] = uint8_t(src[i] - src[i - 4]);
    }
    std::vector<uint8_t> packed(compressBound(uLong(raw.size())));
    // Goes in as the buffer's capacity and comes back as the bytes used.
    uLongf packedSize = uLongf(packed.size());
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_SPEED) != Z_OK) {
        error = "cannot compress the picture";
        return false;
    }

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    putU32(header, uint32_t(w));
    putU32(header, uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, adaptive filters, no interlace
    putChunk(out, "IHDR", header.data(), header.size());
    putChunk(out, "IDAT", packed.data(), packedSize);
    putChunk(out, "IEND", nullptr, 0);

    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(file.string().c_str(), "wb"), &std::fclose);
    if (!f || std::fwrite(out.data(), 1, out.size(), f.get()) != out.size()) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace engine
