#pragma once
// The scene's open-gate hub (one per scene): a script opens every listening
// dissolving gate with one OpenGate(). Gates subscribe when they start, so a
// gate in a part whose objects are still inactive is not reached yet.

#include <functional>
#include <vector>

#include "engine/core/Component.hpp"

class GameEvents : public engine::Component {
public:
    /// The hub of the running scene; null before one wakes and once it is gone.
    static GameEvents* current;

    /// Calls every subscribed opening, in subscription order.
    void OpenGate();
    /// Adds a listener; the id removes it again.
    int addOpenGateListener(std::function<void()> fn);
    void removeOpenGateListener(int id);
    size_t listenerCount() const { return OpenGateEvent.size(); }

    /// OpenGate() on the current hub, when there is one (the level scripts' gate step).
    static void openCurrent();

    void Awake() override;
    void OnDestroy() override;

private:
    std::vector<std::pair<int, std::function<void()>>> OpenGateEvent;
    int nextId_ = 1;
};
