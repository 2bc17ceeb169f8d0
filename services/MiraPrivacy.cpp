#include "services/MiraPrivacy.hpp"

#include "engine/platform/UrlOpener.hpp"
#include "engine/tween/TweenManager.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace {
constexpr float kAgreeFade = 0.3f;  ///< seconds
}  // namespace

void MiraPrivacy::Start() {
    group = engine::Handle<engine::ui::CanvasGroup>(GetComponent<engine::ui::CanvasGroup>());
}

void MiraPrivacy::Open() { engine::platform::openWebAddress(url); }

void MiraPrivacy::Agree() {
    engine::Handle<engine::ui::CanvasGroup> g = group;
    engine::Handle<engine::Object> p = page;
    engine::tween::to([g] { return g ? g->alpha : 0.0f; },
                      [g](float a) {
                          if (g) g->alpha = a;
                      },
                      0.0f, kAgreeFade)
        .onComplete([p] {
            if (p) p->SetActive(false);
        });
}

void MiraPrivacy::Close() {
    if (engine::Object* p = page.get()) p->SetActive(false);
}

void MiraPrivacy::Show() {
    if (engine::Object* p = page.get()) p->SetActive(true);
    if (engine::ui::CanvasGroup* g = group.get()) g->alpha = 1;
}
