#pragma once
// The save manager (object "GameDataManager", in the title scene and every level
// scene): reads the save once per run, prepares the running level records, counts
// play time and writes the record at the save points. Also the achievement rules.

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/core/Object.hpp"

class GameDataManager : public engine::Component {
public:
    bool isFirstPart = false;
    int32_t levelNumber = 0;  ///< zero-based: 0 is level 1
    int32_t partNumber = 0;   ///< zero-based

    void Awake() override;

    /// Writes GameSaveData::current (running the achievement check first when asked).
    void MenuSave(bool useDialogs, bool refreshTrophies);
    /// Reads the save file into GameSaveData::current; a fresh record when it cannot.
    void MenuLoad(bool useDialogs);
    void StartToLoad();
    void MenuExists() { StartToLoad(); }
    void InitSave();
    /// The achievement rules tested at every save.
    void CalculateTrophies();
    void TotalTimer();

    /// Appends an achievement once, announces it and unlocks its skin; false when it was held.
    static bool award(int32_t index);
    /// The rules tested when their counter changes (5, 6, 8, 12, 13, 15, 16, 17): award and
    /// save at once through the scene's manager.
    static void checkTrophy(int32_t index);
    /// The skin an achievement unlocks, or -1.
    static int32_t skinForTrophy(int32_t index);
    /// The scene's manager (object "GameDataManager"), or null.
    static GameDataManager* scene();

    static std::filesystem::path savePath();

    /// A damaged save.dat found at load: kept aside before the next save replaces it.
    static inline bool damagedFileOnDisk = false;
};
