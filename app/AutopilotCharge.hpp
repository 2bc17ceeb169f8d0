#pragma once
// The charge: a part that waits for the confirm button held for three seconds. Taps never
// reach it, so while such a part waits the autopilot keeps the button down, and lets go
// once the charge has taken.

namespace app::autopilot_charge {

/// Once a frame. `keyFree`: no tap of the autopilot's own is pressing the button just now.
/// True while a charge is waited for or held (the caller then presses nothing else).
bool hold(bool keyFree);
/// Lets go of the button (a new scene).
void reset();

}  // namespace app::autopilot_charge
