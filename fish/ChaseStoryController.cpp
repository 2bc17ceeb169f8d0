#include "fish/ChaseStoryController.hpp"

#include <algorithm>
#include <array>

#include "core/Const.hpp"
#include "engine/core/Object.hpp"
#include "fish/BlackGeneratorController.hpp"
#include "fish/FishController.hpp"

namespace {

constexpr const char* kOpening = "黑鱼从四面八方涌来，继续向上游！";
// One line per catch, the fifth as the dark closes in.
constexpr std::array<const char*, 5> kCatches = {"被抓住了……可光还在你身上", "别停下，向着上游游去",
                                                 "身体越来越沉了", "黑暗再多，也别放弃", "黑暗吞没了一切……"};
constexpr const char* kEdge = "这里是世界的尽头";

}  // namespace

const std::vector<std::string>& ChaseStoryController::texts() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out = {kOpening, kEdge};
        out.insert(out.end(), kCatches.begin(), kCatches.end());
        return out;
    }();
    return all;
}

void ChaseStoryController::Start() {
    generator_ = GetComponent<BlackGeneratorController>();
    if (engine::Object* o = engine::Object::Find("#fish_zhuyu/#fish_zhuyu"))
        fish_ = o->GetComponent<FishController>();
}

void ChaseStoryController::Update() {
    FishController* fish = fish_.get();
    // The opening tour keeps the words; the chase speaks once the player swims.
    if (!opened_) {
        if (Const::gameState != gsGame) return;
        opened_ = true;
        Const::setSubtitle(kOpening);
    }
    if (BlackGeneratorController* g = generator_.get()) {
        int caught = std::min<int>(g->deadCounter, static_cast<int>(kCatches.size()));
        if (caught > catchesTold_) {
            catchesTold_ = caught;
            Const::setSubtitle(kCatches[static_cast<size_t>(caught - 1)]);
            return;
        }
    }
    if (!edgeSeen_ && fish && !fish->bounds.contains(fish->transform().position().xy())) {
        edgeSeen_ = true;
        Const::setSubtitle(kEdge);
    }
}
