/*
 * Looks the stone up once, then copies its position every frame.
 */
#include "fish/followBody.hpp"

void followBody::Start() { stone = engine::Object::Find("fixesStone"); }

void followBody::Update() {
    if (engine::Object* s = stone.get()) transform().setPosition(s->transform().position());
}
