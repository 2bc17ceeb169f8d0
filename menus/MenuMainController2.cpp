/*
 * Fills `nodes` from the row's numbered items, then moves the border onto the first item and the
 * highlight onto the border; without a row it changes nothing.
 */
#include "menus/MenuMainController2.hpp"

#include <algorithm>
#include <string>

void MenuMainController2::Init() {
    engine::Object* row = mainMenu.get();
    if (!row) return;
    // The row's own border and highlight sit beside the items.
    int size = std::max(row->transform().childCount() - 2, 0);
    // Five children give three slots. A slot whose item isn't found stays an empty handle, so
    // index i still means item i + 1.
    nodes.assign(static_cast<size_t>(size), {});
    for (int i = 0; i < size; ++i)
        if (engine::Transform* t = row->transform().find("Item" + std::to_string(i + 1)))
            nodes[static_cast<size_t>(i)] = &t->gameObject();
    currentIndex = 0;
    if (engine::Transform* t = row->transform().find("FocusBorder")) focusBorder = &t->gameObject();
    if (engine::Transform* t = row->transform().find("FocusBack")) focusBack = &t->gameObject();
    engine::Object* first = nodes.empty() ? nullptr : nodes.front().get();
    if (engine::Object* border = focusBorder.get(); border && first)
        border->transform().setPosition(first->transform().position());
    if (engine::Object* back = focusBack.get(); back && focusBorder)
        back->transform().setPosition(focusBorder->transform().position());
    isMainMenu = true;
}
