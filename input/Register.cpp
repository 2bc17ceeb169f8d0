/*
 * Tells the engine's type registry about the input components and enums, and plugs input functions
 * into hooks that the game core owns. Each reflect function pairs field names with member pointers
 * for one component, and registerInputGameTypes hands them to the registry together with the
 * type's name. The hooks go the other way: the core calls through GameLoader and Const, so it
 * reaches menu input, rumble and the input pump only after registration has run.
 */
#include "input/Register.hpp"

#include "core/Const.hpp"
#include "core/GameLoader.hpp"
#include "engine/data/Reflect.hpp"
#include "engine/input/Controllers.hpp"
#include "engine/input/Gamepad.hpp"
#include "input/ButtonIcon.hpp"
#include "input/CornerPrompt.hpp"
#include "input/GamepadManager.hpp"
#include "input/InputProbe.hpp"
#include "input/InputUpdater.hpp"
#include "input/KeyText.hpp"
#include "input/MenuInput.hpp"
#include "input/PadloomTest.hpp"
#include "input/SubtitleDress.hpp"
#include "input/TextWithIcon.hpp"

using engine::TypeBuilder;

namespace {

// A vibration request is one short pulse at full strength on both motors.
constexpr float kRumbleStrength = 1.0f;

// Only the settings are listed. The player pointer, the axes and the button flags are left out
// because Awake and GetInput fill them at run time. The names are separate strings, so renaming a
// member does not change the name the registry knows.
void reflectPadloom(TypeBuilder<PadloomTest>& t) {
    t.field("usePadloom", &PadloomTest::usePadloom)
        .field("playerID", &PadloomTest::playerID)
        .field("HorizontalStr", &PadloomTest::HorizontalStr)
        .field("VerticalStr", &PadloomTest::VerticalStr)
        .field("SubmitStr", &PadloomTest::SubmitStr)
        .field("CancleStr", &PadloomTest::CancleStr)
        .field("PauseStr", &PadloomTest::PauseStr)
        .field("repeatTime", &PadloomTest::repeatTime);
}

// Some of these fields are results as well as settings. A layout rebuild clears icons and
// positions and fills them again from the child images and the laid-out "$" signs, and sets both
// font sizes to 80 once a sign has a place. Values given here last only until then.
void reflectTextWithIcon(TypeBuilder<TextWithIcon>& t) {
    t.base<engine::ui::Text>()
        .field("icon", &TextWithIcon::icon)
        .field("iconPosition", &TextWithIcon::iconPosition)
        .field("icons", &TextWithIcon::icons)
        .field("positions", &TextWithIcon::positions)
        .field("_fontHeight", &TextWithIcon::_fontHeight)
        .field("_fontWidth", &TextWithIcon::_fontWidth)
        .field("ImageScalingFactor", &TextWithIcon::ImageScalingFactor);
}

void reflectButtonIcon(TypeBuilder<ButtonIcon>& t) { t.field("action", &ButtonIcon::action); }
void reflectCornerPrompt(TypeBuilder<CornerPrompt>& t) {
    t.field("opacity", &CornerPrompt::opacity).field("fadeSeconds", &CornerPrompt::fadeSeconds);
}
// The last dressed text and the current side stay out: they are working state that Update brings
// up to date from the line and the fish.
void reflectSubtitleDress(TypeBuilder<SubtitleDress>& t) {
    t.field("plate", &SubtitleDress::plate)
        .field("plateAlpha", &SubtitleDress::plateAlpha)
        .field("edgeOffset", &SubtitleDress::edgeOffset)
        .field("lowFraction", &SubtitleDress::lowFraction);
}
void reflectKeyText(TypeBuilder<KeyText>& t) {
    t.field("line", &KeyText::line).field("binding", &KeyText::binding).field("word", &KeyText::word);
}
void reflectProbe(TypeBuilder<InputProbe>& t) { t.field("step", &InputProbe::step); }
void reflectUpdater(TypeBuilder<InputUpdater>& t) { t.single(); }
void reflectManager(TypeBuilder<GamepadManager>& t) { t.single(); }

// Rumble goes to the pad the player last used; before that, to every connected pad.
void rumble(int32_t playerId, int64_t ms) {
    // Stays 0 unless the player exists, has an active controller and that controller is a
    // joystick. If joystick 2 was used last, the pulse goes to 2; if the keyboard was, the value
    // is still 0 and the request goes to every pad.
    int controller = 0;
    if (const engine::gamepad::Player* p = engine::gamepad::player(playerId))
        if (const engine::gamepad::Controller* c = p->GetLastActiveController())
            if (c->type == engine::gamepad::ControllerType::Joystick) controller = c->number;
    engine::input::vibrate(controller, kRumbleStrength, kRumbleStrength, static_cast<int>(ms));
}

}  // namespace

void registerInputGameTypes() {
    auto& types = engine::types();
    // The pairs are written by hand, so a new enumerator has no name in the registry until it is
    // added here.
    types.addEnum<InputType>("InputType", {{"Up", InputType::Up},
                                           {"Down", InputType::Down},
                                           {"Left", InputType::Left},
                                           {"Right", InputType::Right},
                                           {"button0Down", InputType::button0Down},
                                           {"button0Move", InputType::button0Move},
                                           {"button0Up", InputType::button0Up},
                                           {"button1Down", InputType::button1Down},
                                           {"button1Move", InputType::button1Move},
                                           {"button1Up", InputType::button1Up},
                                           {"button2Down", InputType::button2Down},
                                           {"button2Move", InputType::button2Move},
                                           {"button2Up", InputType::button2Up},
                                           {"button3Down", InputType::button3Down},
                                           {"button3Move", InputType::button3Move},
                                           {"button3Up", InputType::button3Up},
                                           {"Pause", InputType::Pause},
                                           {"buttonR1", InputType::buttonR1},
                                           {"buttonL1", InputType::buttonL1},
                                           {"buttonL2", InputType::buttonL2},
                                           {"None", InputType::None}});
    // The text name is plain "EOF", but the enumerator carries an underscore because EOF is a
    // macro of the C standard library.
    types.addEnum<TouchScheme>("TouchScheme", {{"Null", TouchScheme::Null},
                                               {"Guide", TouchScheme::Guide},
                                               {"Focus", TouchScheme::Focus},
                                               {"SlideH", TouchScheme::SlideH},
                                               {"Interact", TouchScheme::Interact},
                                               {"Simple", TouchScheme::Simple},
                                               {"EOF", TouchScheme::EOF_}});

    types.add<InputUpdater>("InputUpdater", reflectUpdater);
    types.add<PadloomTest>("PadloomTest", reflectPadloom);
    types.add<GamepadManager>("GamepadManager", reflectManager);
    types.add<TextWithIcon>("TextWithIcon", reflectTextWithIcon);
    types.add<ButtonIcon>("ButtonIcon", reflectButtonIcon);
    types.add<CornerPrompt>("CornerPrompt", reflectCornerPrompt);
    types.add<SubtitleDress>("SubtitleDress", reflectSubtitleDress);
    types.add<KeyText>("KeyText", reflectKeyText);
    types.add<InputProbe>("InputProbe", reflectProbe);

    // The menu input object is looked up at each call, not captured, so the hook holds no pointer
    // that a reset could leave behind. Any event other than None counts as input, Pause included.
    GameLoader::anyInput = [] { return MenuInput::inst().GetInput(0) != InputType::None; };
    Const::vibrate = rumble;
    // Switches off every pump on the camera object, not just the first. The components stay
    // attached, so they can be enabled again.
    Const::stopInputPump = [](engine::Object& camera) {
        for (InputUpdater* pump : camera.GetComponents<InputUpdater>()) pump->setEnabled(false);
    };
}

// Resets only the singletons: the registered types and the core's hooks stay in place. For the
// gamepad adapter this clears the shared flag and handle without destroying the component, so the
// next adapter to wake becomes the instance.
void resetInputGameForTests() {
    MenuInput::resetForTests();
    PadloomTest::resetForTests();
    GamepadManager::resetForTests();
}
