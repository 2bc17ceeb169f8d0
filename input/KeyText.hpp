#pragma once
// A line that names a key in its words ("Press {0} to watch the trailer"): "{0}" becomes the key
// the player has bound now, and a pad or a finger reads the direction's own word instead. The line
// follows a rebinding in the options at once. Sits beside the Text it writes.

#include <string>

#include "engine/core/Component.hpp"

class KeyText : public engine::Component {
public:
    /// The line's translation key, with "{0}" where the key goes.
    std::string line;
    /// What the key does: a button action ("Submit") or one side of an axis action ("Vertical-").
    std::string binding = "Vertical-";
    /// The translation key of the word for it ("下"): said on a pad, and for the arrow key itself.
    std::string word;

    void Update() override;

    /// The words for the key: on the keyboard the bound key's label ("K"), the translated word for
    /// an arrow key or an action without keys; elsewhere the translated word.
    static std::string keyName(const std::string& binding, const std::string& word, bool keyboard);
    /// The translated line with the key's name in it.
    std::string shownText(bool keyboard) const;
};
