/*
 * Ties string names to the UI components' fields, methods and enum values, so that scene data can
 * address them by name. A set of overloaded functions in the unnamed namespace describes one
 * component each, and registerUiTypes hands them to the shared type registry. The same call also
 * adds a loader that turns asset paths into fonts and a hook that places rects once an object tree
 * is built. The quoted names are the contract with the data: a C++ member can be renamed freely as
 * long as its string stays the same.
 */
#include "engine/ui/Register.hpp"

#include "engine/data/Assets.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/data/SceneLoader.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Font.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Ui.hpp"

namespace engine::ui {
namespace {

// Fields that the drawable components inherit from Graphic. T is the concrete component, so one
// template serves the builders of Image, RawImage and Text, and it is also registered directly for
// Graphic itself. A new drawable type has to call it from its own reflect, or its colour and
// raycast flag cannot be set by name.
template <class T>
void graphicFields(TypeBuilder<T>& t) {
    t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
}

void reflect(TypeBuilder<RectTransform>& t) {
    t.single()
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("pivot", &RectTransform::pivot);
}

void reflect(TypeBuilder<Canvas>& t) {
    t.single()
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("uiScaleMode", &Canvas::uiScaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("constantScaleFactor", &Canvas::constantScaleFactor);
}

void reflect(TypeBuilder<CanvasGroup>& t) {
    t.field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

// The inherited fields come from graphicFields; only what Image itself declares is listed here.
void reflect(TypeBuilder<Image>& t) {
    graphicFields(t);
    t.field("sprite", &Image::sprite)
        .field("overrideSprite", &Image::overrideSprite)
        // "type" names the component in scene data, so the image type goes by another name.
        .field("imageType", &Image::type)
        .field("fillMethod", &Image::fillMethod)
        .field("fillAmount", &Image::fillAmount)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect);
    t.method("SetNativeSize", &Image::SetNativeSize);
}

void reflect(TypeBuilder<RawImage>& t) {
    // The texture is set by code (a camera's target, the video surface).
    graphicFields(t);
    t.field("uvRect", &RawImage::uvRect);
}

void reflect(TypeBuilder<Text>& t) {
    graphicFields(t);
    t.field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontSize", &Text::fontSize)
        .field("alignment", &Text::alignment)
        .field("horizontalOverflow", &Text::horizontalOverflow)
        .field("lineSpacing", &Text::lineSpacing)
        .field("supportRichText", &Text::supportRichText);
}

// Button does not call graphicFields: its colours are separate fields, and the graphic it refers
// to is reached through targetGraphic.
void reflect(TypeBuilder<Button>& t) {
    t.field("interactable", &Button::interactable)
        .field("targetGraphic", &Button::targetGraphic)
        .field("normalColor", &Button::normalColor)
        .field("highlightedColor", &Button::highlightedColor)
        .field("pressedColor", &Button::pressedColor)
        .field("disabledColor", &Button::disabledColor)
        .field("colorMultiplier", &Button::colorMultiplier)
        .field("onClick", &Button::onClick);
    // Exposes Click under a string name, next to the onClick field, so it can be looked up as a
    // method and not only as data.
    t.method("Click", &Button::Click);
}

}  // namespace

void registerUiTypes() {
    TypeRegistry& r = types();
    // Each string is paired with its enumerator explicitly, so these names do not depend on
    // numeric values. The order of TextAnchor still matters elsewhere: the text layout derives row
    // and column from it by division.
    r.addEnum<TextAnchor>("TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft},
                                         {"UpperCenter", TextAnchor::UpperCenter},
                                         {"UpperRight", TextAnchor::UpperRight},
                                         {"MiddleLeft", TextAnchor::MiddleLeft},
                                         {"MiddleCenter", TextAnchor::MiddleCenter},
                                         {"MiddleRight", TextAnchor::MiddleRight},
                                         {"LowerLeft", TextAnchor::LowerLeft},
                                         {"LowerCenter", TextAnchor::LowerCenter},
                                         {"LowerRight", TextAnchor::LowerRight}});
    r.addEnum<HorizontalWrapMode>("HorizontalWrapMode", {{"Wrap", HorizontalWrapMode::Wrap},
                                                         {"Overflow", HorizontalWrapMode::Overflow}});
    r.addEnum<ImageType>("ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    r.addEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                         {"Vertical", FillMethod::Vertical},
                                         {"Radial360", FillMethod::Radial360}});
    r.addEnum<CanvasScaleMode>("CanvasScaleMode",
                               {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize},
                                {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});

    // Abstract, but references such as a button's targetGraphic name it as their wanted type.
    r.add<Graphic>("Graphic", graphicFields<Graphic>);
    // The bare name reflect stands for the whole overload set; the builder type that add expects
    // for this component picks the matching function. A component without its own overload fails
    // to compile here.
    r.add<RectTransform>("RectTransform", reflect);
    r.add<Canvas>("Canvas", reflect);
    r.add<CanvasGroup>("CanvasGroup", reflect);
    r.add<Image>("Image", reflect);
    r.add<RawImage>("RawImage", reflect);
    r.add<Text>("Text", reflect);
    r.add<Button>("Button", reflect);

    // Fonts are named by resource ("Fonts/HeiLight SDF"), mapped to faces by assets/fonts.json.
    assets().addLoader<Font>([](const std::string& path, std::string& error) -> std::shared_ptr<Font> {
        // The prefix is 10 characters long, so "resources/Fonts/HeiLight SDF" becomes
        // "Fonts/HeiLight SDF". A path without the prefix is passed on unchanged.
        std::string name = path.starts_with("resources/") ? path.substr(10) : path;
        // An unknown name gives a null pointer with the reason left in error, the same result that
        // Text::setFont tests for.
        return fonts::find(name, error);
    });

    // Parents come before their children, so each rect is placed in a parent already placed.
    addBuiltHook("ui.layout", [](Object& root) {
        // applySelf places one rect only, so the loop has to reach each rect under the root, and
        // in this order.
        for (RectTransform* rect : root.GetComponentsInChildren<RectTransform>(true)) rect->applySelf();
    });

    install();
}

}  // namespace engine::ui
