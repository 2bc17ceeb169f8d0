// A fault in one behaviour costs that behaviour, never the frame: throwing hooks,
// wait conditions, event handlers and behaviours are logged by name and the game goes on.

#include <SDL.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.hpp"
#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

// Not derived from std::exception, as third-party code sometimes throws.
struct Oddity {};

// The two kinds reach different catch clauses: the runtime_error carries the text the log must
// show, while an Oddity slips past a catch of std::exception and has no message to report. Being
// noreturn lets it stand as the whole body of a lambda that must return bool.
[[noreturn]] void raise(bool standard) {
    if (standard) throw std::runtime_error("it broke");
    throw Oddity{};
}

class Ticker : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};

class Thrower : public Component {
public:
    bool standard = true;
    void Update() override { raise(standard); }
};

// Takes the condition by value so that the coroutine frame owns it, since the caller's lambda is
// gone before later frames poll it. The flag is written only if the wait ends normally, and what
// it points to must outlive the routine.
Routine waitOn(std::function<bool()> condition, bool* after) {
    co_await until(std::move(condition));
    *after = true;
}

using FrameFaultsTest = testing_support::EngineTest;

TEST_F(FrameFaultsTest, AThrowingHookConditionHandlerOrBehaviourIsLoggedAndTheFrameGoesOn) {
    struct Case {
        const char* name;
        bool standard;
        const char* logged;  // names the one who failed
    };
    const Case kinds[] = {{"std::exception", true, "it broke"},
                          {"any other exception", false, "unknown exception"}};
    const char* places[] = {"hook", "until", "event", "behaviour"};
    for (const char* place : places) {
        for (const Case& c : kinds) {
            SCOPED_TRACE(std::string(place) + " throwing " + c.name);
            // The fixture has already run SetUp before the body, so each combination tears down
            // first and builds anew; the last SetUp is left for the fixture's own TearDown.
            TearDown();
            SetUp();
            logs.clear();
            Object* ticking = Object::create("Ticking", &scene());
            // The healthy bystander, on an object of its own and created before the faulty part,
            // whose count shows whether frames still reach it.
            Ticker& ticker = ticking->AddComponent<Ticker>();
            const bool standard = c.standard;
            bool after = false;
            std::string who;
            int handler = 0;
            if (std::string(place) == "hook") {
                Engine::addHook(FramePhase::AfterUpdate, "faulty hook", [standard] { raise(standard); });
                who = "faulty hook";
            } else if (std::string(place) == "until") {
                Object* waiting = Object::create("Waiting", &scene());
                Ticker& host = waiting->AddComponent<Ticker>();
                host.StartCoroutine(waitOn([standard]() -> bool { raise(standard); }, &after));
                who = "'Waiting'";
            } else if (std::string(place) == "event") {
                handler = Engine::addEventHandler([standard](const SDL_Event&) { raise(standard); });
                who = "event handler";
            } else {
                Object* broken = Object::create("Broken", &scene());
                broken->AddComponent<Thrower>().standard = standard;
                who = "'Broken'";
            }
            SDL_Event event{};
            event.type = SDL_USEREVENT;
            // Each round sends one event and runs one frame, so every kind of fault gets three
            // chances to stop the ticker.
            for (int i = 0; i < 3; ++i) {
                Engine::dispatchEvent(event);
                frames(1);
            }
            EXPECT_GE(ticker.updates, 3) << "the other behaviours keep running";
            EXPECT_FALSE(after) << "a routine whose condition threw does not go on";
            // Fatal on failure, because front() below must not be called on an empty list.
            ASSERT_FALSE(logs.errors().empty());
            EXPECT_NE(logs.errors().front().find(who), std::string::npos) << logs.errors().front();
            EXPECT_NE(logs.errors().front().find(c.logged), std::string::npos) << logs.errors().front();
            Engine::removeHook("faulty hook");
            Engine::removeEventHandler(handler);
            if (std::string(place) == "until") {
                // Three frames have run by now, so a condition polled again after its fault would
                // have thrown more than once.
                EXPECT_EQ(logs.errors().size(), 1u) << "the routine ends at its fault";
            }
        }
    }
}

}  // namespace
