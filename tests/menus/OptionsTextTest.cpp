// The options pages in every language at every text size: each text's laid-out lines stay inside
// its box, and the larger sizes really are larger where a box has room.

#include <gtest/gtest.h>

#include <string>

#include "MenuFixture.hpp"
#include "core/GameSettings.hpp"
#include "engine/ui/RectTransform.hpp"
#include "menus/MenuOptionsPages.hpp"

namespace {

using engine::SystemLanguage;
using menus_test::MenuTest;

class OptionsTextTest : public MenuTest {
protected:
    // The settings and the text scale are static, so a leftover 150% would change the layouts of
    // later tests. They are reset before the base class tears down its own state.
    void TearDown() override {
        GameSettings::current() = GameSettings{};
        engine::ui::Text::setSizeScale(1);
        MenuTest::TearDown();
    }
};

TEST_F(OptionsTextTest, EveryLabelFitsItsBoxInEveryLanguageAndTextSize) {
    for (SystemLanguage lang :
         {SystemLanguage::English, SystemLanguage::ChineseSimplified, SystemLanguage::ChineseTraditional,
          SystemLanguage::Japanese, SystemLanguage::Korean}) {
        LanguageManager::inst().LoadLanguage(lang);
        engine::Object* root = engine::Object::create("OptionsPages", &scene());
        // Anchors at 0 and 1 with no size delta stretch the root over its parent, so the boxes get
        // their real sizes.
        auto& rect = root->AddComponent<engine::ui::RectTransform>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        auto& pages = root->AddComponent<MenuOptionsPages>();
        frames(1);
        ASSERT_EQ(pages.nodes.size(), MenuOptionsPages::layout().size());
        for (int size : {100, 125, 150}) {
            engine::ui::Text::setSizeScale(static_cast<float>(size) / 100.0f);
            int grown = 0;
            // The argument true includes inactive children, so texts on hidden pages are measured
            // too.
            for (engine::ui::Text* text : root->GetComponentsInChildren<engine::ui::Text>(true)) {
                if (text->text.empty()) continue;
                const engine::TextLayout& l = text->layout();
                engine::Rect box = text->localRect();
                std::string where = std::string(engine::systemLanguageName(lang)) + " " +
                                    std::to_string(size) + "%: \"" + text->text + "\"";
                // Half a pixel of tolerance absorbs rounding. Height is checked for the whole
                // text, width for each character.
                EXPECT_LE(l.preferredSize.y, box.height + 0.5f) << where;
                for (const engine::TextChar& c : l.chars) {
                    EXPECT_GE(c.rect.x, box.x - 0.5f) << where;
                    EXPECT_LE(c.rect.x + c.rect.width, box.x + box.width + 0.5f) << where;
                }
                // The layout may choose a size other than the nominal one to fit the box, so
                // growth is counted, not required, for each text.
                if (l.fontSize > text->fontSize) ++grown;
            }
            if (size > 100) {
                EXPECT_GT(grown, 20) << engine::systemLanguageName(lang) << " at " << size << "%";
            }
        }
        engine::Object::Destroy(root);
        // The frame lets the destroyed pages go before the next language builds its own.
        frames(1);
    }
}

}  // namespace
