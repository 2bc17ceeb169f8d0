/*
 * Keeps callbacks under numeric ids and runs them on request, with a static pointer to the hub
 * that woke last.
 */
#include "world/GameEvents.hpp"

#include <algorithm>

GameEvents* GameEvents::current = nullptr;

void GameEvents::Awake() { current = this; }

void GameEvents::OnDestroy() {
    // A newer hub may already have taken over, and its pointer must survive.
    if (current == this) current = nullptr;
}

void GameEvents::OpenGate() {
    // A copy: an opening may unsubscribe (a gate destroyed by its own effects).
    auto listeners = OpenGateEvent;
    for (auto& [id, fn] : listeners)
        if (fn) fn();
}

int GameEvents::addOpenGateListener(std::function<void()> fn) {
    // Ids count upwards and are not reused, so an outdated id removes nobody else's listener.
    int id = nextId_++;
    OpenGateEvent.emplace_back(id, std::move(fn));
    return id;
}

void GameEvents::removeOpenGateListener(int id) {
    std::erase_if(OpenGateEvent, [id](const auto& l) { return l.first == id; });
}

void GameEvents::openCurrent() {
    if (current) current->OpenGate();
}
