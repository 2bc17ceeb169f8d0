/*
 * Turns a pending request in Const::sceneNotInBuild into one timed message: Start consumes the
 * request, translates the line and queues its fades.
 */
#include "menus/ComingSoonNotice.hpp"

#include "core/Const.hpp"
#include "engine/core/Log.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/Text.hpp"
#include "menus/LanguageManager.hpp"

namespace {
constexpr const char* kEndOfBuild = "后续关卡敬请期待";
constexpr float kFadeIn = 1.2f;
constexpr float kFadeOut = 1.5f;
// The title's own fade from white takes a moment; the line comes once the picture is there.
constexpr float kDelay = 1.0f;
}  // namespace

void ComingSoonNotice::Start() {
    auto* text = GetComponent<engine::ui::Text>();
    if (!text) return;
    // Hidden before the request is checked, so the early return below leaves the line invisible.
    text->color.a = 0;
    if (Const::sceneNotInBuild.empty()) return;
    engine::log::info("title: the build ends before '" + Const::sceneNotInBuild + "'");
    // Cleared only after the log has used the name; clearing it keeps the next visit to the title
    // from showing the line again.
    Const::sceneNotInBuild.clear();
    LanguageManager& lang = LanguageManager::inst();
    text->text = lang.GetValue(kEndOfBuild);
    if (lang.currentFont) text->font = lang.currentFont;
    engine::Handle<engine::ui::Text> h(text);
    auto alpha = [h](float to, float seconds) {
        return engine::tween::to([h] { return h ? h->color.a : 0.0f; },
                                 [h](float a) {
                                     if (h) h->color.a = a;
                                 },
                                 to, seconds)
            .setLink([h] { return static_cast<bool>(h); });
    };
    // With the default holdSeconds the whole run takes 1 + 1.2 + 5 + 1.5 = 8.7 seconds.
    engine::tween::sequence()
        .setUpdate(true)
        .setLink([h] { return static_cast<bool>(h); })
        .appendInterval(kDelay)
        .append(alpha(1, kFadeIn))
        .appendInterval(holdSeconds)
        .append(alpha(0, kFadeOut));
}
