// The telemetry catalogue against a recording stand-in of the library (what the game passes,
// in which order, and every failure message), and once through our real library.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/platform/DataPlatformApi.hpp"
#include "services/EventManager.hpp"
#include "services/Events.hpp"

namespace fs = std::filesystem;
using engine::platform::DataPlatformApi;

namespace {

/// What the recording library saw; `refuse` names a kind it turns down.
struct Recorder {
    std::vector<std::string> calls;
    std::string refuse;
    bool failCreate = false;
    // Starts as a non-null value that is never read through, so a later null proves that the game
    // really passed one.
    const char16_t* lastText = reinterpret_cast<const char16_t*>(1);
    // A copy of the text, because the pointer may be valid only during the call.
    std::u16string lastTextValue;
};
// The recording functions capture nothing and reach the recorder through this pointer, so it must
// be set before the first call and stay set until the last.
Recorder* gRec = nullptr;

int32_t note(const std::string& kind) {
    // The attempt is noted even when it is refused, so a refused parameter still counts in the
    // list of calls. An empty refuse matches no kind, and everything is accepted.
    gRec->calls.push_back(kind);
    return kind == gRec->refuse ? 0 : 1;
}

DataPlatformApi recordingApi() {
    DataPlatformApi api;
    api.create = [](const char* name) -> uintptr_t {
        gRec->calls.push_back(std::string("create:") + name);
        // 0 reports a failed creation; any other value serves as the event's handle.
        return gRec->failCreate ? 0 : 42;
    };
    api.addUnicodeString = [](uintptr_t, const char16_t* text) {
        gRec->lastText = text;
        // A null pointer is recorded as an empty text too, so tests that need to tell them apart
        // must look at lastText.
        gRec->lastTextValue = text ? std::u16string(text) : std::u16string();
        return note("UnicodeString");
    };
    api.addInt32 = [](uintptr_t, int32_t) { return note("Int32"); };
    api.addUInt32 = [](uintptr_t, uint32_t) { return note("UInt32"); };
    api.addFloat = [](uintptr_t, float) { return note("Float"); };
    api.addUInt64 = [](uintptr_t, uint64_t) { return note("UInt64"); };
    api.addGuid = [](uintptr_t, Guid16) { return note("GUID"); };
    api.writeEvent = [](uintptr_t) -> uint32_t {
        gRec->calls.push_back("write");
        return 0;
    };
    api.dispose = [](uintptr_t) { gRec->calls.push_back("dispose"); };
    return api;
}

class Telemetry : public ::testing::Test {
protected:
    void SetUp() override {
        gRec = &rec_;
        api_ = recordingApi();
        // The library table is handed over by address, so api_ has to outlive its use; TearDown
        // takes it out before the fixture is destroyed.
        engine::platform::setDataPlatformForTests(&api_);
        // Set by hand, because these tests send events without loading a manifest.
        EventManager::IsInitialized = true;
    }
    void TearDown() override {
        engine::platform::setDataPlatformForTests(nullptr);
        EventManager::IsInitialized = false;
        gRec = nullptr;
    }
    Recorder rec_;
    DataPlatformApi api_;
    Guid16 guid_{};
};

// Returns the message of the telemetry error, or an empty string when nothing is thrown. Other
// exception types pass through and fail the test.
std::string thrown(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const TelemetryError& e) {
        return e.what();
    }
    return "";
}

TEST_F(Telemetry, ParametersGoInTheCatalogueOrderAndTheEventIsWritten) {
    std::string user = "u1";
    Events::SendAchievementUnlocked(&user, guid_, 16);
    // Comparing the whole list checks the order and also that no dispose follows the write.
    EXPECT_EQ(rec_.calls, (std::vector<std::string>{"create:AchievementUnlocked", "UnicodeString", "GUID",
                                                    "Int32", "write"}))
        << "a sent event is the library's to release";
    EXPECT_EQ(rec_.lastTextValue, u"u1");
}

TEST_F(Telemetry, AMissingTextIsPassedAsNoPointer) {
    // The text arguments are pointers to strings, so a missing text and an empty one are different
    // values, and the library has to see the difference.
    Events::SendGameProgress(nullptr, guid_, 0.5f);
    EXPECT_EQ(rec_.lastText, nullptr);
    std::string empty;
    Events::SendGameProgress(&empty, guid_, 0.5f);
    ASSERT_NE(rec_.lastText, nullptr) << "an empty text is a text";
    EXPECT_EQ(rec_.lastTextValue, u"");
}

TEST_F(Telemetry, EachFailureStopsTheEventWithItsMessage) {
    EventManager::IsInitialized = false;
    EXPECT_EQ(thrown([&] { Events::SendSwimDistance(nullptr, guid_, 3.0f); }),
              "Dynamic Event Manifest has not been loaded, you cannot send any events before this has been "
              "loaded!");
    EXPECT_EQ(std::count(rec_.calls.begin(), rec_.calls.end(), "write"), 0);
    // Put back at once, because the cases below have to get past this check to reach their own
    // failure.
    EventManager::IsInitialized = true;

    struct Case {
        const char* refuse;
        std::function<void()> send;
        // Counted up to the first parameter of the refused kind. SendGameProgress passes a text, a
        // GUID and then a float, so refusing Float leaves 2 before it.
        size_t addsBefore;  // parameters passed before the refused one
    };
    std::string user = "u";
    const Case cases[] = {
        {"Float", [&] { Events::SendGameProgress(&user, guid_, 0.1f); }, 2},
        {"GUID", [&] { Events::SendViewOffer(&user, guid_, guid_, guid_); }, 1},
        {"UInt64",
         [&] {
             Events::SendMediaUsage(&user, nullptr, 1, &user, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, guid_, 5, 1, 1.0f, 0, 0, nullptr, nullptr, nullptr, nullptr, 0,
                                    0, nullptr, nullptr, 0.0f, 1);
         },
         11},
        {"UInt32",
         [&] {
             Events::SendMediaUsage(&user, nullptr, 1, &user, nullptr, nullptr, nullptr, nullptr, nullptr,
                                    nullptr, guid_, 5, 1, 1.0f, 0, 0, nullptr, nullptr, nullptr, nullptr, 0,
                                    0, nullptr, nullptr, 0.0f, 1);
         },
         2},
        {"Int32", [&] { Events::SendTotalPlayedMinutes(&user, guid_, 9); }, 2},
        {"UnicodeString", [&] { Events::SendPlayerSessionPause(&user, guid_, nullptr); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refuse);
        // Cleared for each case, since the count below covers a single event.
        rec_.calls.clear();
        rec_.refuse = c.refuse;
        std::string message = thrown(c.send);
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix; the rest of the message may vary.
        EXPECT_EQ(message.rfind(std::string("DynamicEvent (") + c.refuse +
                                    ") out of sync with manifest! Failed to add parameter.  ",
                                0),
                  0u)
            << message;
        EXPECT_NE(message.find(".man"), std::string::npos);
        // Three calls come on top of the accepted parameters. For Float that makes 2 + 3 = 5:
        // create, text, GUID, the refused float and dispose.
        ASSERT_EQ(rec_.calls.size(), c.addsBefore + 3)
            << "create, the accepted ones, the refused one, dispose";
        EXPECT_EQ(rec_.calls.back(), "dispose") << "a failed event is released, never written";
    }

    // No kind is refused any more, so the failing creation is the only thing that can stop this
    // event.
    rec_.refuse.clear();
    rec_.failCreate = true;
    EXPECT_EQ(thrown([&] { Events::SendGameProgress(&user, guid_, 0.1f); }),
              "Failed to create dynamic event object, something is wrong with the DataPlatform plugin!");
}

TEST(TelemetryCatalogue, MatchesTheShippedManifestAndReachesTheRealLibrary) {
    std::ifstream in(std::string(RB_SOURCE_ASSETS) + "/telemetry/events.man");
    nlohmann::json manifest = nlohmann::json::parse(in);
    ASSERT_EQ(Events::catalogue().size(), 25u);
    for (const EventDescription& e : Events::catalogue()) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(manifest["events"].contains(e.name));
        const nlohmann::json& params = manifest["events"][e.name];
        // The sizes must agree before the loop, which uses one index for both lists. The kind is
        // the second element of each manifest entry, after the name.
        ASSERT_EQ(params.size(), e.kinds.size());
        for (size_t i = 0; i < params.size(); ++i) EXPECT_EQ(params[i][1], e.kinds[i]) << "parameter " << i;
    }

    // Null takes out any recording table, so the calls below go to the real library. The flag is
    // cleared so that only loadManifest() can set it.
    engine::platform::setDataPlatformForTests(nullptr);
    EventManager::IsInitialized = false;
    fs::path queue = fs::temp_directory_path() / ("rb-telemetry-" + std::to_string(::getpid()) + ".jsonl");
    // A queue file left behind by an earlier process with the same id would put old lines ahead of
    // the two read below.
    fs::remove(queue);
    ASSERT_TRUE(
        EventManager::loadManifest(std::string(RB_SOURCE_ASSETS) + "/telemetry/events.man", queue.string()));
    EXPECT_TRUE(EventManager::IsInitialized);
    std::string user = "p1";
    Guid16 guid{};
    Events::SendAchievementUnlocked(&user, guid, 4);
    Events::SendGameProgress(&user, guid, 1.0f / 3.0f);
    // The queue is read straight after the sends, with nothing closed or flushed by the test, so
    // each event has to be on disk when its send returns, one JSON object per line in sending
    // order.
    std::ifstream lines(queue);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    EXPECT_EQ(nlohmann::json::parse(first)["params"]["UnlockId"], 4);
    EXPECT_EQ(nlohmann::json::parse(second)["event"], "GameProgress");
    // The flag is static and this test has no fixture to restore it, so it is cleared by hand.
    EventManager::IsInitialized = false;
    fs::remove(queue);
}

}  // namespace
