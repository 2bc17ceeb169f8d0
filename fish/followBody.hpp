#pragma once
// Keeps its object on the moving stone "fixesStone".

#include "engine/core/Component.hpp"

class followBody : public engine::Component {
public:
    void Start() override;
    void Update() override;

private:
    engine::Handle<engine::Object> stone;
};
