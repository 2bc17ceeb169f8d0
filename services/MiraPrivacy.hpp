#pragma once
// The privacy notice of the login screen: opens the policy page in the browser (through the
// safe opener: https addresses only), fades out on agreement or closes at once.
// Needs: its own canvas group, and `page`, the notice panel.

#include <string>

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

namespace engine::ui {
class CanvasGroup;
}

class MiraPrivacy : public engine::Component {
public:
    std::string url;
    engine::Handle<engine::Object> page;
    engine::Handle<engine::ui::CanvasGroup> group;

    void Start() override;
    void Open();
    void Agree();
    void Close();
    /// Brings the notice back (its button on the login screen).
    void Show();
};
