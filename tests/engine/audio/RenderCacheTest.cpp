// Rendered patches come back from the disk cache unchanged, and an edited patch renders anew.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioClip.hpp"
#include "engine/data/DiskCache.hpp"

using namespace engine;

namespace {

// Points DiskCache at a temporary folder and checks that AudioClip::fromPatchText stores its
// renders there and reads them back. Each test starts with an empty folder, and the cache is
// disabled before the folder is deleted. Entries are looked up directly through entryFile and
// find, to tell a hit from a fresh render. An entry is tied to the patch text and to the build
// string given to enable, so changing either is a miss.
class RenderCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("rb-cache-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        DiskCache::enable(dir, "test build");
    }
    void TearDown() override {
        DiskCache::disable();
        std::filesystem::remove_all(dir);
    }
    static size_t entries(const std::filesystem::path& folder) {
        std::error_code ec;
        size_t n = 0;
        // With the error code, a folder that cannot be opened gives the end iterator, so the count
        // is 0 and nothing is thrown by the open.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             it != std::filesystem::recursive_directory_iterator(); ++it)
            n += it->is_regular_file() ? 1 : 0;
        return n;
    }
    std::filesystem::path dir;
};

constexpr const char* kChime =
    R"({"length": 0.25, "voices": [{"osc": "sine", "note": "A4", "gain": 0.5, "duration": 0.1}]})";
// Differs from kChime in the note alone, so the renders have the same length and differ only in
// sound.
constexpr const char* kLowerChime =
    R"({"length": 0.25, "voices": [{"osc": "sine", "note": "A3", "gain": 0.5, "duration": 0.1}]})";

}  // namespace

TEST_F(RenderCacheTest, PatchesRenderOnceAndAgainWhenEdited) {
    std::string error;
    auto first = AudioClip::fromPatchText(kChime, "audio/chime.json", error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(entries(dir), 1u);
    EXPECT_TRUE(std::filesystem::exists(DiskCache::entryFile("patch", kChime)));

    auto again = AudioClip::fromPatchText(kChime, "audio/chime.json", error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pcm().samples, first->pcm().samples) << "read back as rendered";

    // Same clip name, new text: the text decides the entry, not the name. The old entry stays,
    // which makes two files.
    auto edited = AudioClip::fromPatchText(kLowerChime, "audio/chime.json", error);
    ASSERT_TRUE(edited);
    EXPECT_NE(edited->pcm().samples, first->pcm().samples) << "an edited patch is not the old render";
    EXPECT_EQ(entries(dir), 2u);

    // Another build's entries are not this one's.
    DiskCache::enable(dir, "another build");
    EXPECT_FALSE(DiskCache::find("patch", kChime));
}

TEST_F(RenderCacheTest, DamagedEntriesAreMissesNotSounds) {
    std::string error;
    auto clip = AudioClip::fromPatchText(kChime, "audio/chime.json", error);
    ASSERT_TRUE(clip) << error;
    std::filesystem::path file = DiskCache::entryFile("patch", kChime);
    // Cut slightly short, cut to ten bytes, and empty. The full size is read once, before the
    // loop, and each pass needs the whole entry that the previous pass stored again.
    for (auto size : {std::filesystem::file_size(file) - 7, uintmax_t(10), uintmax_t(0)}) {
        std::filesystem::resize_file(file, size);
        EXPECT_FALSE(DiskCache::find("patch", kChime)) << size;
        auto rendered = AudioClip::fromPatchText(kChime, "audio/chime.json", error);
        ASSERT_TRUE(rendered);
        EXPECT_EQ(rendered->pcm().samples, clip->pcm().samples) << "rendered again, and stored again";
        EXPECT_TRUE(DiskCache::find("patch", kChime));
    }
    // A file of the right length whose key is someone else's is not taken either.
    std::ofstream(file, std::ios::binary | std::ios::in | std::ios::out).write("RBCACHE1XXXXXXXX", 16);
    // Opening for both reading and writing keeps the old contents, so only the first 16 bytes
    // changed.
    EXPECT_FALSE(DiskCache::find("patch", kChime));
}
