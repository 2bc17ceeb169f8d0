// The same seed and the same input timeline give the same frames: replays of bug reports and
// the scripted tests stand on it. A level is played headless twice and every drawn frame is
// compared by a hash of its pixels.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "ScriptedRun.hpp"
#include "app/App.hpp"
#include "engine/core/Engine.hpp"
#include "engine/data/Files.hpp"
#include "engine/render/Renderer.hpp"

namespace {

namespace fs = std::filesystem;
using engine::json;

constexpr int kFrames = 240;
constexpr int kEvery = 40;  ///< frames drawn: one in this many

std::uint64_t fnv1a(const engine::Image& image) {
    std::uint64_t h = 1469598103934665603ull;
    for (const engine::Color8& p : image.pixels)
        for (std::uint8_t byte : {p.r, p.g, p.b, p.a}) h = (h ^ byte) * 1099511628211ull;
    return h;
}

/// Plays level1_part1 with the timeline and returns the hash of every drawn frame.
std::vector<std::uint64_t> playAndHash(const std::string& run, const json& timeline, std::uint32_t seed) {
    fs::path data = fs::temp_directory_path() / ("rb-determinism-" + run + "-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    EXPECT_TRUE(engine::files::writeAtomic(data / "timeline.json", json{{"frames", timeline}}.dump()));

    app_test::freshSession();
    app::Options o;
    o.scene = "level1_part1";
    o.headless = true;
    o.seed = seed;
    o.frames = kFrames;
    o.dataDir = (data / "save").string();
    o.inputFile = (data / "timeline.json").string();
    // Screenshots switch the headless renderer to real pixels.
    o.screenshotDir = (data / "shots").string();
    o.every = kEvery;
    std::vector<std::uint64_t> hashes;
    engine::Engine::addHook(
        engine::FramePhase::EndOfFrame, "determinism",
        [&hashes] {
            engine::Renderer& r = engine::Renderer::get();
            if (r.drawsPixels() && r.frameWanted()) hashes.push_back(fnv1a(r.readPixels()));
        },
        engine::hook_priority::kPresent - 1);
    EXPECT_EQ(app::run(o, ""), 0);
    engine::Engine::removeHook("determinism");
    fs::remove_all(data);
    return hashes;
}

TEST(Determinism, TheSameSeedAndTimelineDrawTheSameFrames) {
    json timeline = json::array();
    auto keys = [&timeline](int frame, const char* action, std::vector<std::string> names) {
        timeline.push_back(json{{"frame", frame}, {action, names}});
    };
    // Swim about, press the action button on the way: the fish, the camera and the partner
    // fish all move, and the ripples draw from the seeded random numbers.
    keys(20, "keyDown", {"RightArrow"});
    keys(80, "keyDown", {"UpArrow"});
    keys(110, "keyUp", {"RightArrow"});
    keys(120, "keyDown", {"Space"});
    keys(124, "keyUp", {"Space"});
    keys(160, "keyUp", {"UpArrow"});
    keys(170, "keyDown", {"LeftArrow"});
    keys(220, "keyUp", {"LeftArrow"});

    std::vector<std::uint64_t> first = playAndHash("first", timeline, 7);
    std::vector<std::uint64_t> second = playAndHash("second", timeline, 7);
    ASSERT_EQ(first.size(), static_cast<size_t>(kFrames / kEvery));
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i], second[i]) << "drawn frame " << (i + 1) * kEvery << " differs";
    EXPECT_NE(first.front(), first.back()) << "the run must show something moving to prove anything";
}

}  // namespace
