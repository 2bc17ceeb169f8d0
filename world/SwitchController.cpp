/*
 * Blinks a list of objects by letting play and stop schedule each other. play waits the on time,
 * hides the element and calls stop; stop waits the off time, shows it and calls play.
 */
#include "world/SwitchController.hpp"

#include "world/DelayToInvoke.hpp"

void SwitchController::Start() { startBlinking(powers, stopDurtaion, playDuration); }

void SwitchController::startBlinking(const std::vector<engine::Handle<engine::Object>>& elements,
                                     const std::vector<float>& off, const std::vector<float>& on) {
    // The lists are parallel; an element without both durations stays as the scene set it.
    size_t n = std::min({elements.size(), off.size(), on.size()});
    // With three elements but one off time, only the first one blinks.
    for (size_t i = 0; i < n; ++i) play(elements[i], off[i], on[i]);
}

void SwitchController::play(engine::Handle<engine::Object> element, float off, float on) {
    // The delayed call holds a handle instead of `this`, so it ends the cycle if the component is
    // gone by then. A lost element is merely skipped while its timers go on.
    engine::Handle<SwitchController> self(this);
    StartCoroutine(DelayToInvoke::DelayToInvokeDo(
        [self, element, off, on] {
            SwitchController* c = self.get();
            if (!c) return;
            if (engine::Object* e = element.get()) e->SetActive(false);
            c->stop(element, off, on);
        },
        on));
}

void SwitchController::stop(engine::Handle<engine::Object> element, float off, float on) {
    engine::Handle<SwitchController> self(this);
    StartCoroutine(DelayToInvoke::DelayToInvokeDo(
        [self, element, off, on] {
            SwitchController* c = self.get();
            if (!c) return;
            if (engine::Object* e = element.get()) e->SetActive(true);
            c->play(element, off, on);
        },
        off));
}
