/*
 * Loads the saved language, then walks the text components and swaps each source text for its
 * translation.
 */
#include "menus/GameCommonController.hpp"

#include "core/GameSaveData.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "menus/LanguageManager.hpp"

namespace {
// Translations run longer than the source text; the subtitle line gets room for two lines.
constexpr float kSubtitleHeight = 160;
}  // namespace

void GameCommonController::Start() { replaceLanguageAssets(); }

void GameCommonController::replaceLanguageAssets() {
    LanguageManager& lang = LanguageManager::inst();
    // Must come before the loop, which reads both the table and the font it loads.
    lang.LoadLanguage(GameSaveData::current.currentLangId);
    engine::Scene* own = gameObject().scene();
    for (engine::ui::Text* text : engine::findObjectsOfType<engine::ui::Text>(true)) {
        // The search can return texts of other loaded scenes; those are left alone.
        if (text->gameObject().scene() != own) continue;
        if (text->gameObject().name() == "Subtitle")
            if (auto* rect = text->GetComponent<engine::ui::RectTransform>())
                rect->setSize({rect->rect().width, kSubtitleHeight});
        // The displayed text is itself the lookup key and is overwritten here, so this pass
        // expects source text.
        text->text = lang.GetValue(text->text);
        if (lang.currentFont) text->font = lang.currentFont;
    }
}

void GameCommonController::SaveLanguageTotal() { LanguageManager::inst().SaveLanguageTotal(); }
