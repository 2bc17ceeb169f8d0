// A hint that names a key in its words ("Press Down to watch the trailer") names the key bound now
// on the keyboard, and keeps the direction's word for a pad.

#include <gtest/gtest.h>

#include "InputGameFixture.hpp"
#include "core/Const.hpp"
#include "engine/input/Gamepad.hpp"
#include "engine/ui/Text.hpp"
#include "input/KeyText.hpp"

namespace input_test {
namespace {

using KeyTextTest = InputGameTest;

// Takes one hint through the default key, a rebinding, a pad and back to the keyboard. A frame
// runs after each change because the component rewrites its text then.
TEST_F(KeyTextTest, TheLineNamesTheKeyBoundNow) {
    using engine::KeyCode;
    namespace gp = engine::gamepad;
    auto lookup = Const::textLookup;
    // The bindings and the lookup are shared by the whole run, so they are put back in a
    // destructor, which also runs when a test leaves early.
    struct Restore {
        std::function<std::string(const std::string&)> lookup;
        ~Restore() {
            gp::restoreDefaultBindings();
            Const::textLookup = lookup;
        }
    } restore{lookup};
    Const::textLookup = [](const std::string& key) {
        if (key == "按「{0}」键观看预告片") return std::string("Press {0} to watch the trailer");
        return key == "下" ? std::string("Down") : key;
    };
    engine::Object* o = engine::Object::create("Soon");
    auto& text = o->AddComponent<engine::ui::Text>();
    text.text = "按「{0}」键观看预告片";
    auto& hint = o->AddComponent<KeyText>();
    // The template is kept apart from the text, since the text is overwritten with the finished
    // line and loses its {0}.
    hint.line = text.text;
    hint.binding = "Vertical-";
    hint.word = "下";
    frames(1);
    EXPECT_EQ(text.text, "Press Down to watch the trailer") << "the arrow key keeps its word";

    // Two keys are bound here, and the hint names the first, K.
    gp::setBinding("Vertical", true, {{KeyCode::K, KeyCode::DownArrow}, {}});
    frames(1);
    EXPECT_EQ(text.text, "Press K to watch the trailer") << "a rebinding shows at once";

    engine::input::inject::controllerButton(1, 1, true);
    frames(1);
    EXPECT_EQ(text.text, "Press Down to watch the trailer") << "a pad's d-pad is still down";
    engine::input::inject::controllerButton(1, 1, false);
    // Pressing a key makes the keyboard the device in use again, which brings the key's name back.
    engine::input::inject::keyDown("K");
    frames(1);
    EXPECT_EQ(text.text, "Press K to watch the trailer");

    // A bound action gives the name of its key; the word is the fallback.
    EXPECT_EQ(KeyText::keyName("Submit", "确认", true), "Space");
    EXPECT_EQ(KeyText::keyName("Jump", "跳", true), "跳") << "an unknown action says its word";
}

}  // namespace
}  // namespace input_test
