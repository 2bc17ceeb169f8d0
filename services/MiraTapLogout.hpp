#pragma once
// The logout button of the store build: hides itself when nobody is signed in; a click signs
// out of the age-check kit and the store account and goes back to the login screen. A build
// that signs in through the publisher's SDK leaves it alone.

#include "engine/core/Object.hpp"
#include "engine/core/Routine.hpp"

class MiraTapLogout : public engine::Component {
public:
    void Start() override;
    void TapLogout();

private:
    engine::Routine checkSignedIn();
    engine::Routine logout();
};
