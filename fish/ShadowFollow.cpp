/*
 * Start colours the shadow and, for a 3D one, keeps the materials of shadow and fish; Update then
 * copies the fish's speed and pose each frame. is3D selects the route for colour and speed:
 * material values for a 3D shadow, renderer colour and animator speed for a sprite. The pose is
 * copied the same way for both.
 */
#include "fish/ShadowFollow.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "core/GameDataManager.hpp"
#include "engine/anim/Animator.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/SpriteRenderer.hpp"

using engine::Vec3;

namespace {

// Without a GameDataManager this is the colour of level 0; numbers outside the table take its
// nearest end.
engine::Color levelShadowColor() {
    GameDataManager* manager = GameDataManager::scene();
    int level = manager ? manager->levelNumber : 0;
    return Const::ShadowColor[size_t(std::clamp(level, 0, int(Const::ShadowColor.size()) - 1))];
}

}  // namespace

void ShadowFollow::Start() {
    auto* own = GetComponent<engine::SpriteRenderer>();
    if (!is3D) {
        if (own) own->color = levelShadowColor();
        return;
    }
    if (own) {
        shadowMat = own->materialPtr();
        shadowMat->setColor("_Color0", levelShadowColor());
    }
    // The fish's material is fetched only here, so a 3D shadow needs its fish set before Start to
    // match the swim speed.
    if (engine::Object* f = fish.get())
        if (auto* fishRenderer = f->GetComponent<engine::SpriteRenderer>())
            targetMat = fishRenderer->materialPtr();
}

void ShadowFollow::Update() {
    engine::Object* f = fish.get();
    if (!f) return;
    if (is3D) {
        if (shadowMat && targetMat) shadowMat->setFloat("_speed", targetMat->getFloat("_speed"));
    } else if (auto* fishAnim = f->GetComponent<engine::Animator>()) {
        if (auto* ownAnim = GetComponent<engine::Animator>()) ownAnim->speed = fishAnim->speed;
    }
    const engine::Transform& ft = f->transform();
    engine::Transform& tf = transform();
    tf.setRotation(ft.rotation());
    Vec3 p = ft.position();
    // zOffset is added to the fish's own depth, so the shadow keeps its distance when the fish
    // changes depth.
    fishPos = Vec3{p.x + Const::shadowOffset.x, p.y + Const::shadowOffset.y, p.z + zOffset};
    tf.setPosition(fishPos);
    tf.setLocalScale(ft.localScale());
}
