#pragma once
// Results of slow, pure work (patches rendered to samples, SVGs rasterised) kept on disk between
// runs, so loading a scene reads them instead of computing them on the frame it loads. An entry
// is keyed by a hash of everything the result depends on: its source bytes and a salt naming
// the build that made it, so an edited file or a new build simply misses. Off until enabled (the
// game turns it on; tests compute everything afresh unless they enable it themselves).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DiskCache {
public:
    /// Keeps entries in `folder` from now on; `salt` goes into every key.
    static void enable(std::filesystem::path folder, std::string salt);
    static void disable();
    static bool enabled();
    static std::filesystem::path folder();
    /// The file an entry of this kind and source lives in.
    static std::filesystem::path entryFile(std::string_view kind, std::string_view source);
    /// The bytes stored for (kind, source), or nothing (disabled, missing, or damaged).
    static std::optional<std::vector<uint8_t>> find(std::string_view kind, std::string_view source);
    /// Stores the bytes; a failure only costs the next run the work again.
    static void store(std::string_view kind, std::string_view source, std::span<const uint8_t> bytes);
};

}  // namespace engine
