#pragma once
// The device layer: keys, mouse, named axes, touches and the accelerometer as
// the game reads them in one frame. The app's loop hands every SDL event to
// input::handleEvent; input::beginFrame turns what arrived since the last
// frame into this frame's state, so a key that went down reads "down" for
// exactly one frame whichever component asks first.
//
// Screen positions (mouse, touches) are pixels with the origin at the
// bottom-left corner of the window and y growing upwards, so a drag upwards
// is a positive y like a stick pushed up.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/input/KeyCode.hpp"

union SDL_Event;

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// The mouse's left button acts as a finger with this id.
inline constexpr int kMouseFingerId = -1;

struct Touch {
    int fingerId = 0;
    /// Screen pixels, origin bottom-left.
    Vec2 position;
    /// Movement since the previous frame, screen pixels.
    Vec2 deltaPosition;
    /// Where the finger went down, screen pixels.
    Vec2 startPosition;
    TouchPhase phase = TouchPhase::Began;
    /// Went down this frame; also true for a tap that went down and lifted within the frame.
    bool newThisFrame = true;
};

class Input {
public:
    /// Held this frame.
    static bool GetKey(KeyCode code);
    /// Went down this frame.
    static bool GetKeyDown(KeyCode code);
    /// Went up this frame.
    static bool GetKeyUp(KeyCode code);
    /// The same by engine key name, ignoring case; an unknown name logs an error (once) and reads false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    /// Some key, mouse or controller button is held / went down this frame.
    static bool anyKey();
    static bool anyKeyDown();

    /// Mouse button 0 (left), 1 (right), 2 (middle), 3, 4 (side buttons).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    /// Screen pixels, origin bottom-left.
    static Vec2 mousePosition();

    /// A named axis of the input settings, smoothed for keys (-1..1; triggers 0..1). An unknown name
    /// logs an error (once) and reads 0.
    static float GetAxis(std::string_view name);
    /// The same without the keyboard smoothing: keys give -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    static bool hasAxis(std::string_view name);

    /// Fingers down this frame, including those that lifted this frame (phase Ended).
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const std::vector<Touch>& touches();

    /// Device acceleration in g (1 g = 9.81 m/s²) along the screen's x, y and z; zero without a sensor.
    static Vec3 acceleration();
};

namespace input {

/// Opens SDL's game-controller and sensor layers, loads the axis and action settings from
/// assetsDir/input and, when present, assetsDir/input/gamecontrollerdb.txt. Safe to call again.
void init(const std::filesystem::path& assetsDir);
/// Closes controllers and sensors.
void shutdown();

/// One platform event, as the app's loop polled it.
void handleEvent(const SDL_Event& event);
/// Whether a finger (not the mouse) has touched the screen since the start: on-screen touch
/// controls show only then, so a desktop player is not taught a stick they do not have.
bool touchUsed();
/// Turns the events since the last call into this frame's state and ramps the axes by
/// unscaledDelta seconds of real time. Runs first in every frame.
void beginFrame(float unscaledDelta);
/// Frames begun since the last reset.
int frameNumber();
/// The real seconds the current frame was begun with.
float frameDelta();

/// Forgets every key, touch, controller state, injection, timeline, gesture listener and device
/// override; the axis and action settings stay (between tests).
void reset();

/// Settings from JSON text; on failure false with the error naming the file and JSON path, and
/// the previous settings kept.
bool loadAxes(std::string_view json, const std::string& fileName, std::string& error);
bool loadAxesFile(const std::filesystem::path& path, std::string& error);

}  // namespace input
}  // namespace engine
