/*
 * Picks a colour from the level number and writes it to the sprite's material once, on waking.
 */
#include "world/WaterfallColorInit.hpp"

#include <algorithm>

#include "core/Const.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "level/GamePlay.hpp"

int WaterfallColorInit::colorIndex(int levelNum) {
    // Levels 100 and 101 need this case, as the formula below would start from 99 and 100; level 3
    // gives 2.
    if (levelNum == 1 || levelNum == 100 || levelNum == 101) return 0;
    return std::clamp(levelNum - 1, 0, int(Const::LevelColor.size()) - 1);
}

void WaterfallColorInit::Awake() {
    engine::Object* gp = engine::Object::Find("GamePlay");
    GamePlay* play = gp ? gp->GetComponent<GamePlay>() : nullptr;
    auto* sprite = GetComponent<engine::SpriteRenderer>();
    if (!play || !sprite) return;
    sprite->material().setColor("_Color0", Const::LevelColor[size_t(colorIndex(play->levelNum))]);
}
