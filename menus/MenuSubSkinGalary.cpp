/*
 * Builds the base grid, then keeps one lock entry per item, null where none exists.
 */
#include "menus/MenuSubSkinGalary.hpp"

void MenuSubSkinGalary::Start() {
    MenuSubController::Start();
    levellock.clear();
    for (const auto& h : nodes) {
        engine::Transform* lock = h ? h->transform().find("Lock") : nullptr;
        levellock.emplace_back(lock ? &lock->gameObject() : nullptr);
    }
}
