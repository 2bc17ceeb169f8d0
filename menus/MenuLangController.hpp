#pragma once
// The language pages: one page "zi_<n>" per offered language. The scene holds a
// page for each language the game may offer; at start the offered ones (filter,
// indexes into langArray) are renumbered in page order and the rest destroyed,
// and so are the page points beyond the offered count. Confirming a language
// loads it, saves, and reloads the scene so every text is set up again.

#include <cstdint>
#include <vector>

#include "engine/core/SystemLanguage.hpp"
#include "menus/MenuPageBase.hpp"

class MenuLangController : public MenuPageBase {
public:
    using Lang = engine::SystemLanguage;
    std::vector<Lang> langArray{Lang::ChineseSimplified, Lang::ChineseTraditional,
                                Lang::English,           Lang::Korean,
                                Lang::Japanese,          Lang::German,
                                Lang::Russian,           Lang::French,
                                Lang::Portuguese,        Lang::Spanish,
                                Lang::Italian,           Lang::Arabic};
    /// Language pages the scene provides.
    int32_t maxOptionCount = 5;
    /// The languages offered, in page order.
    std::vector<int32_t> filter{0, 1, 2, 3, 4};
    /// A text refreshed when a language is chosen.
    engine::Handle<engine::Object> tmpUI;

    /// The page of the saved language, 0 when it is not offered.
    static int32_t startPage(const std::vector<Lang>& langArray, const std::vector<int32_t>& filter,
                             Lang saved);
    /// The number page point `a` takes with `offered` languages of `maxOptions`; 0: the point goes.
    static int32_t pointNumber(int32_t a, int32_t offered, int32_t maxOptions);

    void Start() override;
    void Update() override;

private:
    void buildPages();
    void renumberPoints();
    void chooseLanguage();
};
