// Asynchronous loads with a worker: the frames go on while it works, scenes are built in the
// order they were asked for, activation still waits for allowSceneActivation, a fixed-frame run
// builds on the frame it always did, and no worker outlives the scenes.

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Object.hpp"
#include "engine/data/SceneLoader.hpp"
#include "support/EngineTest.hpp"

using namespace engine;

namespace {

class AsyncLoadTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::setLoader(
            [this](const std::string& name, std::string&) {
                built.push_back(name);
                std::lock_guard lock(mutex);
                warmAtBuild.push_back(prepared.count(name) != 0);
                return std::make_unique<Scene>(name);
            },
            [](const std::string&) { return true; });
        SceneManager::setPreparer([this](const std::string& name, const std::atomic<bool>& cancelled) {
            while (name == "slow" && !release && !cancelled)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (cancelled) sawCancel = true;
            std::lock_guard lock(mutex);
            prepared.insert(name);
            return std::make_shared<int>(1);
        });
        loadedId = SceneManager::addSceneLoaded([this](Scene& s) { activated.push_back(s.name()); });
    }
    void TearDown() override {
        SceneManager::removeSceneLoaded(loadedId);
        EngineTest::TearDown();
        SceneManager::setLoadsWaitForPreparation(true);
        SceneManager::setFinisher(nullptr);
        installDataLayer();  // the scene files and their worker again for the tests after this one
    }
    // Frames at the real pace until the condition holds (the worker runs beside them).
    template <class Done>
    bool framesUntil(Done done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    std::atomic<bool> release{false};
    std::atomic<bool> sawCancel{false};
    std::mutex mutex;
    std::set<std::string> prepared;
    std::vector<std::string> built, activated;
    std::vector<bool> warmAtBuild;
    int loadedId = 0;
};

TEST_F(AsyncLoadTest, AtTheRealPaceScenesWaitForTheirWorkerAndKeepTheirOrder) {
    SceneManager::setLoadsWaitForPreparation(false);
    // The main thread's part of a preparation takes a slice of several frames before the build.
    std::vector<size_t> builtBeforeSlice;
    SceneManager::setFinisher([&](const std::shared_ptr<void>&) {
        builtBeforeSlice.push_back(built.size());
        return builtBeforeSlice.size() >= 3;
    });
    auto slow = SceneManager::LoadSceneAsync("slow");
    auto fast = SceneManager::LoadSceneAsync("fast");
    slow->allowSceneActivation = false;
    frames(5);
    EXPECT_TRUE(built.empty()) << "the later load waits for the earlier one's worker";
    EXPECT_LT(slow->progress, 0.9f);
    EXPECT_LT(fast->progress, 0.9f);

    release = true;
    ASSERT_TRUE(framesUntil([&] { return fast->isDone; }));
    EXPECT_EQ(built, (std::vector<std::string>{"slow", "fast"}));
    EXPECT_EQ(warmAtBuild, (std::vector<bool>{true, true}));
    EXPECT_EQ(builtBeforeSlice, (std::vector<size_t>{0, 0, 0, 1}));
    // Held back until allowed, however long ago its worker finished; the other one is in.
    frames(3);
    EXPECT_FLOAT_EQ(slow->progress, 0.9f);
    EXPECT_FALSE(slow->isDone);
    EXPECT_EQ(activated, (std::vector<std::string>{"fast"}));
    slow->allowSceneActivation = true;
    frames(1);
    EXPECT_TRUE(slow->isDone);
    EXPECT_EQ(activated, (std::vector<std::string>{"fast", "slow"}));
    EXPECT_EQ(SceneManager::GetSceneAt(2)->name(), "slow");
}

TEST_F(AsyncLoadTest, AtFixedFramesTheBuildWaitsForTheWorkerOnItsUsualFrame) {
    auto op = SceneManager::LoadSceneAsync("slow");
    std::thread releaser([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        release = true;
    });
    frames(1);
    releaser.join();
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(warmAtBuild, (std::vector<bool>{true}));
    frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(activated, (std::vector<std::string>{"slow"}));
}

TEST_F(AsyncLoadTest, UnloadingEverythingStopsABusyWorker) {
    SceneManager::setLoadsWaitForPreparation(false);
    auto op = SceneManager::LoadSceneAsync("slow");
    frames(2);
    SceneManager::unloadAll();
    EXPECT_TRUE(sawCancel) << "asked to stop and joined before unloadAll returned";
    frames(2);
    EXPECT_TRUE(built.empty());
    EXPECT_FALSE(op->isDone) << "an abandoned load never completes";
}

}  // namespace
