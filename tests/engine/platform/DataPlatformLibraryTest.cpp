// The telemetry library this project builds, loaded by name the way a game build finds it,
// checked against the shipped manifest: accepted and refused parameters, and what reaches
// the queue file.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/DataPlatformApi.hpp"

namespace fs = std::filesystem;
using engine::platform::DataPlatformApi;
using engine::platform::Guid16;

namespace {

// Gives each test a queue file of its own: the process id in the name keeps test processes running
// side by side apart, and the file is removed both before and after a test, because the tests
// count its lines.
class DataPlatformLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        engine::platform::setDataPlatformForTests(nullptr);
        queue_ = fs::temp_directory_path() / ("rb-queue-" + std::to_string(::getpid()) + ".jsonl");
        fs::remove(queue_);
    }
    void TearDown() override { fs::remove(queue_); }

    // Reads the queue file as one JSON document per line. A missing file yields an empty list,
    // since the stream fails to open and the loop never runs; a malformed line makes parse throw
    // and so fails the test.
    std::vector<nlohmann::json> queued() const {
        std::vector<nlohmann::json> lines;
        std::ifstream in(queue_);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }

    // Loads the shipped manifest and directs the queue to this test's file. It returns a value,
    // which rules out ASSERT macros here, so a caller checks complete() again before using the
    // table.
    const DataPlatformApi& loadWithManifest() {
        const DataPlatformApi& api = engine::platform::dataPlatform();
        EXPECT_TRUE(api.complete()) << "libDataPlatform.so was not found by name";
        EXPECT_NE(api.loadManifest, nullptr);
        std::string manifest = std::string(RB_SOURCE_ASSETS) + "/telemetry/events.man";
        EXPECT_EQ(api.loadManifest(manifest.c_str(), queue_.c_str()), 1);
        return api;
    }

    fs::path queue_;
};

TEST_F(DataPlatformLibrary, IsFoundByNameAndExportsTheNineEntryPoints) {
    const DataPlatformApi& api = engine::platform::dataPlatform();
    ASSERT_TRUE(api.complete());
    EXPECT_EQ(fs::path(engine::platform::dataPlatformSource()).filename(), "libDataPlatform.so");
}

TEST_F(DataPlatformLibrary, AcceptsTheManifestsParametersAndQueuesTheFinishedEvent) {
    const DataPlatformApi& api = loadWithManifest();
    ASSERT_TRUE(api.complete());
    EXPECT_EQ(api.create("NoSuchEvent"), 0u);

    uintptr_t e = api.create("GameProgress");
    ASSERT_NE(e, 0u);
    EXPECT_EQ(api.addUnicodeString(e, u"player-\u6cb3"), 1);
    // A refused parameter must not use up its position: the GUID that follows is still accepted as
    // the second one.
    EXPECT_EQ(api.addFloat(e, 0.5f), 0) << "GameProgress takes a GUID second, not a float";
    Guid16 guid{};
    // Multiplying by 17 doubles the hex digit, giving 00, 11, 22 up to ff (15 * 17 = 255). The
    // text form expected below lists these bytes in memory order, so any swapping within a group
    // would show.
    for (int i = 0; i < 16; ++i) guid.bytes[i] = static_cast<uint8_t>(i * 17);
    EXPECT_EQ(api.addGuid(e, guid), 1);
    EXPECT_EQ(api.addInt32(e, 1), 0) << "CompletionPercent is a float";
    EXPECT_EQ(api.addFloat(e, 0.5f), 1);
    EXPECT_EQ(api.addFloat(e, 0.5f), 0) << "one parameter too many";
    EXPECT_EQ(api.writeEvent(e), 0u);
    api.dispose(e);  // the library took the handle over at the write; this does nothing

    uintptr_t unfinished = api.create("AchievementUnlocked");
    // A null string counts as a parameter, so the failed write below comes from the parameters
    // still missing.
    EXPECT_EQ(api.addUnicodeString(unfinished, nullptr), 1);
    EXPECT_NE(api.writeEvent(unfinished), 0u) << "an event missing parameters is not queued";
    api.dispose(unfinished);

    std::vector<nlohmann::json> lines = queued();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "GameProgress");
    EXPECT_EQ(lines[0]["params"]["UserId"], "player-\u6cb3");
    EXPECT_EQ(lines[0]["params"]["PlayerSessionId"], "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_FLOAT_EQ(lines[0]["params"]["CompletionPercent"].get<float>(), 0.5f);
}

TEST_F(DataPlatformLibrary, WithoutAManifestNothingIsCreated) {
    const DataPlatformApi& api = engine::platform::dataPlatform();
    ASSERT_TRUE(api.complete());
    ASSERT_NE(api.loadManifest, nullptr);
    EXPECT_EQ(api.loadManifest("/nonexistent/events.man", queue_.c_str()), 0);
    // The shipped manifest does have this event, so 0 shows that a failed load leaves nothing to
    // create, even after another test in the same process loaded that manifest.
    EXPECT_EQ(api.create("GameProgress"), 0u);
}

}  // namespace
