#include "app/ShowcaseTimeline.hpp"

#include "engine/core/Time.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/input/Input.hpp"

namespace app {

ShowcaseTimeline::ShowcaseTimeline() = default;
ShowcaseTimeline::~ShowcaseTimeline() = default;

void ShowcaseTimeline::Update() {
    elapsed_ += engine::Time::deltaTime;
    bool all = !key.empty() && engine::Input::GetKeyDown(key);
    // The lists are parallel and in time order; a call without a time never runs on its own.
    while (next_ < calls.size() && (all || (next_ < times.size() && elapsed_ >= times[next_])))
        calls[next_++].invoke();
}

void registerShowcaseTypes() {
    engine::types().add<ShowcaseTimeline>("ShowcaseTimeline", [](engine::TypeBuilder<ShowcaseTimeline>& t) {
        t.field("times", &ShowcaseTimeline::times)
            .field("calls", &ShowcaseTimeline::calls)
            .field("key", &ShowcaseTimeline::key);
    });
}

}  // namespace app
