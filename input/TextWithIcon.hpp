#pragma once
// A UI text that shows a button picture in place of each "$" of its text: the
// first image under the text object goes to the first "$", the second to the
// second, each 80 × 80. The "$" is written with a fully transparent colour
// tag in the subtitles, so only the picture shows.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"

class TextWithIcon : public engine::ui::Text {
public:
    engine::Handle<engine::ui::Image> icon;
    engine::Vec3 iconPosition;
    /// The images under the text object, in hierarchy order.
    std::vector<engine::Handle<engine::ui::Image>> icons;
    /// The centre of each "$", in text order, in the text's local space (canvas units, y up).
    std::vector<engine::Vec3> positions;
    /// Picture size, canvas units.
    float _fontHeight = 0;
    float _fontWidth = 0;
    float ImageScalingFactor = 1;

    void Update() override;

    /// Code point positions of every "$" in the text object's text, tags included, in order.
    static std::vector<int32_t> getIndexes(const engine::ui::Text& textObject);
    /// The mean of the points; zero for none.
    static engine::Vec3 CenterOfVectors(const std::vector<engine::Vec3>& vectors);

protected:
    void onLayoutRebuilt(const engine::TextLayout& layout) override;
};
