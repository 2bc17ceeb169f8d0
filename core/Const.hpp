#pragma once
// The state every behaviour shares: the global game state, tuning distances,
// colour tables, level titles, and the handful of operations many behaviours
// call (slow motion, blur, subtitles, scene changes, vibration, platform hooks).
// Process-wide; nothing resets it during a run.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/GameEnums.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/SystemLanguage.hpp"
#include "engine/tween/Tween.hpp"

class Director;
class AudioSourceRef;

namespace engine {
class Object;
class PostProcessVolume;
struct DepthOfField;
class AudioSource;
namespace ui {
class Image;
}
}  // namespace engine

struct Const {
    static inline Director* director = nullptr;
    static inline bool supportTwoPlayer = false;
    static inline bool collectLanguages = true;
    static inline int32_t unlockLevel = -1;
    static inline engine::Vec2 shadowOffset{0.5f, -0.5f};
    static inline float flowerSensor = 2;     ///< world units
    static inline float smallFishSensor = 2;  ///< world units
    static inline float smallFishFollow = 3;  ///< world units
    static inline float smallFishBreak = 20;  ///< world units
    static inline bool fishLost = true;
    static inline float blackFishSensor = 3;  ///< world units
    static inline float hintDistance = 1;     ///< world units
    static inline float zoomDelay = 1.5f;     ///< seconds
    static inline float deadDelay = 10;       ///< seconds
    static inline bool canBlossomFlower = true;
    static inline std::string nextSceneName;
    /// A scene the game asked for that this build does not have yet (the level after the last
    /// one shipped); the title tells the player and clears it. Empty otherwise.
    static inline std::string sceneNotInBuild;
    static inline int32_t slowCount = 0;
    static inline float cameraFollowSpeed = 5;
    static inline bool isSaveLoaded = false;
    static inline int32_t playerCount = 1;
    static const std::array<engine::Color, 9> FishColor;
    static const std::array<engine::Color, 10> LevelColor;
    static const std::array<engine::Color, 10> ShadowColor;
    static inline engine::Tween slowTween;
    static const std::map<int32_t, std::string> GameStoryText;
    static inline GameState gameState = gsGame;

    /// A point where the line from xy touches the circle of radius around center (radians inside).
    static engine::Vec2 tangentPoint(engine::Vec2 xy, engine::Vec2 center, float radius, int32_t direction);
    static void pauseSlow(bool isPause);
    /// Opens a slow-motion moment: time scale to `speed` over `duration` real seconds.
    static void slowDown(float duration, float speed, bool showMask = false);
    /// Closes one; time returns to `speed` once no moment is open.
    static void speedUp(float duration, float speed);
    /// Closes every open moment at once and puts time and the physics step back to normal (scene changes).
    static void endSlowMoments();
    /// The one way to set the time scale: the physics step follows it (scale / 60 s).
    static void setTimeScale(float value);
    /// The depth-of-field effect of the main camera's post volume, or null.
    static engine::DepthOfField* GetBlur();
    static void GoBlur(float duration);
    static void ExitBlur(float duration);
    /// Fades to white on real time and hands the scene to the director.
    static void loadNextScene(const std::string& nextSceneName, bool isBlur);
    static void setSubtitle(const std::string& sub, bool openCircle = false);
    static std::string getPlatformString(const std::string& name) { return name; }
    static std::string getAboutSceneName();
    /// Fades the music object "BGM" to silence over 1 second of real time and destroys it;
    /// nothing without one.
    static void fadeOutMusic();
    static void PhoneVibration(int64_t milliseconds);
    static void PadSetVibration(int32_t playerId, int32_t leftMotor, int32_t rightMotor);
    /// The vibration length PadSetVibration asks for; 0 for none.
    static int64_t vibrationMilliseconds(int32_t leftMotor, int32_t rightMotor);

    static void bindAudioSource(engine::AudioSource* aus);
    static void unlockAchievement(int32_t unlockId);
    static void updateGameProgress(float percent);

    /// The start-up hook: runs once before the first scene loads.
    static void OnBeforeSceneLoadRuntimeMethod();

    // Links to subsystems above this one, installed when they register.
    /// The localised text of a key (the language manager); the key itself without one.
    static inline std::function<std::string(const std::string&)> textLookup;
    /// Loads the language of a save record (the language manager).
    static inline std::function<void(engine::SystemLanguage)> loadLanguage;
    /// Platform services: achievements, progress, audio routing, store analytics.
    struct PlatformHooks {
        std::function<void(int32_t)> unlockAchievement;
        std::function<void(float)> updateGameProgress;
        std::function<void(engine::AudioSource*)> bindAudioSource;
        std::function<void(const std::string& event, const std::string& property)> trackEvent;
        std::function<void(const std::string& properties)> userInitialise;
        std::function<void(const std::string& properties)> userUpdate;
    };
    static inline PlatformHooks platform;
    /// Cuts input off from the scene being left: disables the input pump of the camera's object
    /// (the input layer installs it).
    static inline std::function<void(engine::Object& camera)> stopInputPump;
    /// Controller rumble for vibration requests (the input layer installs it).
    static inline std::function<void(int32_t playerId, int64_t ms)> vibrate;
    /// Resets the process-wide values to their start-up values (tests).
    static void resetForTests();

    static engine::ui::Image* whiteMask();
};
