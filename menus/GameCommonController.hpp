#pragma once
// Placed once in a scene: when the scene starts it loads the saved language and
// translates every text of the scene (inactive ones too) from its source text,
// giving each the language's font.

#include "engine/core/Object.hpp"

class GameCommonController : public engine::Component {
public:
    /// Translates the texts of this controller's scene.
    void replaceLanguageAssets();
    /// Writes the key template of every text looked up so far (a translator's tool).
    void SaveLanguageTotal();

    void Start() override;
};
