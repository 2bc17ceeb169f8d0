/*
 * Gives a scene two simple components, one that logs and one that turns, and registers them with
 * their fields so that scene data can name them.
 */
#include "app/SelfTest.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Reflect.hpp"

namespace app {

void LogMessage::Start() {
    engine::log::info(message);
    // The first repeat waits a full interval: 2 logs at 0, 2 and 4 seconds.
    if (interval > 0)
        InvokeRepeating(
            "log", [this] { engine::log::info(message); }, interval, interval);
}

// Scaled by frame time: 90 degrees per second over 1/30 s turns 3 degrees.
void Spin::Update() { transform().rotate(degreesPerSecond * engine::Time::deltaTime); }

namespace {
void reflectLogMessage(engine::TypeBuilder<LogMessage>& t) {
    t.field("message", &LogMessage::message).field("interval", &LogMessage::interval);
}
void reflectSpin(engine::TypeBuilder<Spin>& t) { t.field("degreesPerSecond", &Spin::degreesPerSecond); }
}  // namespace

void registerSelfTestTypes() {
    engine::types().add<LogMessage>("LogMessage", reflectLogMessage);
    engine::types().add<Spin>("Spin", reflectSpin);
}

}  // namespace app
