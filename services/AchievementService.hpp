#pragma once
// The desktop's achievement service behind Const.unlockAchievement and updateGameProgress.
// It keeps its own unlocked set ("achievements.json" in the data folder, apart from the save)
// and announces an achievement with a toast the first time it is unlocked; the game repeats
// unlocks at every load, so a repeated index is quietly ignored.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

class AchievementService {
public:
    static constexpr int32_t kCount = 19;

    /// The service, reading its file on first use.
    static AchievementService& inst();
    /// Forgets the in-memory state (tests); the next inst() reads the file again.
    static void resetForTests();

    void unlock(int32_t index);
    void updateProgress(float percent);

    bool isUnlocked(int32_t index) const { return unlocked_.count(index) != 0; }
    float progress() const { return progress_; }

    /// Called for each new unlock (the toast); replaced by tests to watch announcements.
    std::function<void(int32_t)> announce;

    static std::filesystem::path filePath();

private:
    AchievementService();
    void write() const;

    std::set<int32_t> unlocked_;
    float progress_ = 0;
};
