/*
 * Checks how a locale becomes a system language, which addresses are passed to the launcher, and
 * the screen and sensor values that can be set by hand. OpenURL and Screen are other names for the
 * same fixture, which gives each group its own suite name. The launcher is replaced in both URL
 * tests, so no browser is started. The environment test changes variables of the whole process,
 * and its steps build on one another.
 */
#include <cstdlib>

#include "InputFixture.hpp"

namespace engine::testing {
namespace {

TEST(Locale, MapsToSystemLanguages) {
    using L = SystemLanguage;
    struct Case {
        const char* locale;
        L language;
    };
    // Upper and lower case, "_" or "-" as separator, and endings such as ".UTF-8" or "@latin" make
    // no difference. A script tag outweighs the region: zh-Hant-CN is Traditional although CN
    // alone means Simplified.
    const Case cases[] = {
        {"zh_CN", L::ChineseSimplified},
        {"zh_SG.UTF-8", L::ChineseSimplified},
        {"zh-Hans", L::ChineseSimplified},
        {"zh_TW", L::ChineseTraditional},
        {"zh_HK", L::ChineseTraditional},
        {"zh-Hant-CN", L::ChineseTraditional},
        {"zh", L::Chinese},
        {"en_US.UTF-8", L::English},
        {"EN", L::English},
        {"ja_JP", L::Japanese},
        {"ko_KR", L::Korean},
        {"pt_BR", L::Portuguese},
        {"nb_NO", L::Norwegian},
        {"sr_RS@latin", L::SerboCroatian},
        {"he_IL", L::Hebrew},
        {"de", L::German},
        {"uk_UA", L::Ukrainian},
        {"C", L::Unknown},
        {"POSIX", L::Unknown},
        {"", L::Unknown},
        {"xx_YY", L::Unknown},
    };
    for (const auto& c : cases)
        EXPECT_EQ(device::languageFromLocale(c.locale), c.language)
            << c.locale << " gave " << systemLanguageName(device::languageFromLocale(c.locale));
}

TEST(Locale, EnvironmentIsReadWhenSdlHasNone) {
    // SDL reads its locale hint first; with it naming nothing usable the environment decides.
    setenv("SDL_PREFERRED_LOCALES", "", 1);
    // LC_ALL and LC_MESSAGES normally take precedence over LANG, so they are blanked to let LANG
    // decide whatever the machine running the test has set.
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "ja_JP.UTF-8", 1);
    EXPECT_EQ(device::systemLanguage(), SystemLanguage::Japanese);
    setenv("SDL_PREFERRED_LOCALES", "ko_KR", 1);
    EXPECT_EQ(device::systemLanguage(), SystemLanguage::Korean);
    device::setSystemLanguage(SystemLanguage::French);
    // The hint still says Korean here, so a language set by hand outranks both the hint and the
    // environment.
    EXPECT_EQ(device::systemLanguage(), SystemLanguage::French);
    device::setSystemLanguage(SystemLanguage::Unknown);
    unsetenv("SDL_PREFERRED_LOCALES");
}

using OpenURL = InputTest;

TEST_F(OpenURL, OnlyWebAddressesReachTheLauncherAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    device::setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched whole and in any letter case, so "httpx" fails and "HTTPS" passes. An
    // address also needs something after "//" and may not contain a space or a line break.
    const Case cases[] = {
        {"https://example.org/river?x=1&y=2", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-x", false},
        {"", false},
        {"https://", false},
        {"http://a b", false},
        {"https://a\nb", false},
        {"ftp://example.org", false},
        {"httpx://example.org", false},
    };
    for (const auto& c : cases) {
        launched.clear();
        log::Capture capture;
        EXPECT_EQ(device::openURL(c.url), c.opens) << c.url;
        if (c.opens) {
            ASSERT_EQ(launched.size(), 1u) << c.url;
            // The address stays one argument and is passed on unchanged, so the "&" in the first
            // case cannot split it and capitals are kept.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
            EXPECT_TRUE(capture.contains("openURL: refused")) << c.url;
        }
    }
}

TEST_F(OpenURL, FailedLaunchIsReported) {
    device::setLauncher([](const std::vector<std::string>&) { return false; });
    log::Capture capture;
    EXPECT_FALSE(device::openURL("https://example.org"));
    EXPECT_TRUE(capture.contains("could not start xdg-open"));
}

using Screen = InputTest;

TEST_F(Screen, HeadlessValuesAreSettable) {
    EXPECT_EQ(device::screenWidth(), 1920);
    EXPECT_EQ(device::screenHeight(), 1080);
    EXPECT_EQ(device::dpi(), 220.0f);
    device::setScreenSize(800, 600);
    device::setDpi(160);
    EXPECT_EQ(device::screenWidth(), 800);
    EXPECT_EQ(device::screenHeight(), 600);
    EXPECT_EQ(device::dpi(), 160.0f);
    device::setKeepAwake(true);
    EXPECT_TRUE(device::keepAwake());
}

TEST_F(Screen, AccelerometerIsZeroWithoutASensor) {
    // Without a sensor the reading is a zero vector, not an error, so callers need no separate
    // check.
    EXPECT_EQ(Input::acceleration(), (Vec3{}));
    input::inject::acceleration({0, -1, 0});
    EXPECT_EQ(Input::acceleration(), (Vec3{0, -1, 0}));
}

}  // namespace
}  // namespace engine::testing
