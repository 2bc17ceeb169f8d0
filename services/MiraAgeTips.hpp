#pragma once
// The age-rating notice of the login screen: hidden when the screen starts, shown and hidden
// by its buttons. Needs: `AgeTipsBoard`, the notice.

#include "engine/core/Handle.hpp"
#include "engine/core/Object.hpp"

class MiraAgeTips : public engine::Component {
public:
    engine::Handle<engine::Object> AgeTipsBoard;

    void Start() override { CloseBoard(); }
    void OpenBoard() {
        if (engine::Object* b = AgeTipsBoard.get()) b->SetActive(true);
    }
    void CloseBoard() {
        if (engine::Object* b = AgeTipsBoard.get()) b->SetActive(false);
    }
};
