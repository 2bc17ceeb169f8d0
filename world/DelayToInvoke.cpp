/*
 * Suspends for the delay, then runs the action unless it is empty.
 */
#include "world/DelayToInvoke.hpp"

engine::Routine DelayToInvoke::DelayToInvokeDo(std::function<void()> action, float delaySeconds) {
    co_await engine::wait(delaySeconds);
    if (action) action();
}
