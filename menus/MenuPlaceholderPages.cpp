/*
 * Collects the children page1, page2 and on, stopping at the first missing number, and parks each
 * at the right screen edge with zero scale for the base to slide in.
 */
#include "menus/MenuPlaceholderPages.hpp"

#include <string>

#include "menus/MenuTweens.hpp"

void MenuPlaceholderPages::Start() {
    MenuPageBase::Start();
    nodes.clear();
    float width = menu_tweens::screenWidth();
    for (int i = 1;; ++i) {
        engine::Transform* t = transform().find("page" + std::to_string(i));
        if (!t) break;
        nodes.emplace_back(&t->gameObject());
        engine::Vec3 p = t->position();
        t->setPosition({width, p.y, p.z});
        t->setLocalScale({0, 0, 0});
    }
}
