/*
 * Holds the unlocked set and the progress value in memory and mirrors both to a JSON file. The
 * first inst() call runs the constructor, which reads the file; afterwards unlock() and
 * updateProgress() change the memory state and rewrite the whole file. A new unlock is stored
 * before it is announced.
 */
#include "services/AchievementService.hpp"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/data/Files.hpp"
#include "services/AchievementToast.hpp"

using nlohmann::json;

namespace {
std::unique_ptr<AchievementService> gInstance;
}  // namespace

AchievementService& AchievementService::inst() {
    if (!gInstance) gInstance.reset(new AchievementService());
    return *gInstance;
}

void AchievementService::resetForTests() { gInstance.reset(); }

std::filesystem::path AchievementService::filePath() {
    return engine::Paths::persistentDataPath() / "achievements.json";
}

AchievementService::AchievementService() {
    // Set before the early returns below, so the toast also works with a missing or unreadable
    // file.
    announce = [](int32_t index) { AchievementToast::show(index); };
    auto text = engine::files::readText(filePath());
    if (!text) return;
    json doc = json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        engine::log::warning("achievements: unreadable " + filePath().string() + ", starting empty");
        return;
    }
    // Bad entries are dropped one by one. The range is tested as 64 bits before narrowing, so
    // 4294967296 is rejected and cannot wrap to 0.
    if (auto it = doc.find("unlocked"); it != doc.end() && it->is_array())
        for (const json& v : *it)
            if (v.is_number_integer() && v.get<int64_t>() >= 0 && v.get<int64_t>() < kCount)
                unlocked_.insert(v.get<int32_t>());
    if (auto it = doc.find("progress"); it != doc.end() && it->is_number()) progress_ = it->get<float>();
}

void AchievementService::unlock(int32_t index) {
    if (index < 0 || index >= kCount) {
        engine::log::warning("achievements: no achievement " + std::to_string(index));
        return;
    }
    // A repeat stops here, with no write and no announcement.
    if (!unlocked_.insert(index).second) return;
    engine::log::info("achievement unlocked: " + std::to_string(index));
    write();
    if (announce) announce(index);
}

void AchievementService::updateProgress(float percent) {
    progress_ = percent;
    engine::log::info("game progress: " + std::to_string(percent));
    write();
}

void AchievementService::write() const {
    json doc{{"unlocked", json(unlocked_)}, {"progress", progress_}};
    std::string error;
    // A failed write is only logged; the memory state stays, and the next change writes it in
    // full.
    if (!engine::Paths::ensure(filePath().parent_path()) ||
        !engine::files::writeAtomic(filePath(), doc.dump(2), &error))
        engine::log::warning("achievements: cannot write " + filePath().string() + ": " + error);
}
