#include "input/TextWithIcon.hpp"

#include "engine/ui/RectTransform.hpp"

namespace {

// The button pictures are drawn at this size whatever the font size.
constexpr float kIconSize = 80;

}  // namespace

std::vector<int32_t> TextWithIcon::getIndexes(const engine::ui::Text& textObject) {
    std::vector<int32_t> out;
    int32_t index = 0;
    for (unsigned char c : textObject.text) {
        if ((c & 0xC0) == 0x80) continue;  // UTF-8 continuation byte: same code point
        if (c == '$') out.push_back(index);
        ++index;
    }
    return out;
}

engine::Vec3 TextWithIcon::CenterOfVectors(const std::vector<engine::Vec3>& vectors) {
    if (vectors.empty()) return {};
    engine::Vec3 sum;
    for (const engine::Vec3& v : vectors) sum += v;
    return sum / static_cast<float>(vectors.size());
}

void TextWithIcon::onLayoutRebuilt(const engine::TextLayout& layout) {
    positions.clear();
    std::vector<int32_t> indexes = getIndexes(*this);
    icons.clear();
    for (engine::ui::Image* image : GetComponentsInChildren<engine::ui::Image>()) icons.emplace_back(image);
    for (int32_t k : indexes) {
        const engine::TextChar* c = layout.atSourceIndex(k);
        if (!c) continue;  // not laid out (cut off): no place to show a picture
        // The glyph cell's four corners: its centre is where the picture belongs.
        const engine::Rect& r = c->rect;
        positions.push_back(CenterOfVectors({{r.xMin(), r.yMin(), 0},
                                             {r.xMin(), r.yMax(), 0},
                                             {r.xMax(), r.yMax(), 0},
                                             {r.xMax(), r.yMin(), 0}}));
        _fontHeight = kIconSize;
        _fontWidth = kIconSize;
    }
}

void TextWithIcon::Update() {
    layout();  // rebuilds (and calls onLayoutRebuilt) only when the text or its rect changed
    for (size_t i = 0; i < icons.size() && i < positions.size(); ++i) {
        engine::ui::Image* image = icons[i].get();
        if (!image) continue;
        engine::ui::RectTransform* rt = image->rectTransform();
        if (!rt) continue;
        // positions are in the text's space; a picture is placed from its anchors in its parent's.
        engine::Vec2 target{positions[i].x, positions[i].y};
        engine::Transform* parent = image->transform().parent();
        if (parent && parent != &transform())
            target = parent->inverseTransformPoint(transform().transformPoint(target));
        engine::Rect pr = rt->parentRect();
        engine::Vec2 aMin{pr.x + rt->anchorMin.x * pr.width, pr.y + rt->anchorMin.y * pr.height};
        engine::Vec2 aMax{pr.x + rt->anchorMax.x * pr.width, pr.y + rt->anchorMax.y * pr.height};
        engine::Vec2 reference{engine::math::lerp(aMin.x, aMax.x, rt->pivot.x),
                               engine::math::lerp(aMin.y, aMax.y, rt->pivot.y)};
        rt->setSize({_fontWidth, _fontHeight});
        rt->setAnchoredPosition(target - reference);
    }
}
