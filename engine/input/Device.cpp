/*
 * Answers questions about the host, such as size, density and language, and asks it to keep the
 * screen awake or open an address. Density and language come from an override in the shared
 * DeviceState if one is set, otherwise from SDL, with further fallbacks behind it. openURL first
 * checks the address with isOpenableURL, then hands a program and its arguments to the installed
 * launcher, or to spawnDetached when there is none. resetDevice drops the overrides again.
 */
#include "engine/input/Device.hpp"

#include <SDL2/SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <optional>
#include <unordered_map>

#include "engine/core/Log.hpp"
#include "engine/input/InputState.hpp"
#include "engine/ui/Ui.hpp"

namespace engine::device {
namespace {

constexpr float kDefaultDpi = 220.0f;

// An empty optional means no override, so the getter asks the system on every call.
struct DeviceState {
    std::optional<float> dotsPerInch;
    std::optional<SystemLanguage> language;
    bool keepAwake = false;
    Launcher launcher;
};

DeviceState& ds() {
    static DeviceState s;
    return s;
}

bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

SDL_Window* firstWindow() {
    // Window ids start at 1; the game has one window.
    for (Uint32 id = 1; id < 8; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Starts the program detached: the intermediate child exits at once, so the
// browser is re-parented to init and never lingers as a zombie of the game.
// Only fork, setsid, execvp and _exit run between fork and exec.
bool spawnDetached(const std::vector<std::string>& args) {
    if (args.empty()) return false;
    // Built before the fork, since allocating memory in the child of a threaded process can
    // deadlock. The pointers borrow from args, which outlives the calls, and execvp needs the null
    // at the end.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // A new session cuts the program off from the game's terminal, so Ctrl+C there does not
        // reach it.
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execvp(argv[0], argv.data());
            // _exit skips exit handlers and the flushing of output buffers, which are copies of
            // the game's own here.
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    // Reaps the intermediate child. The wait is short, because that child exits right after its
    // second fork.
    if (waitpid(child, &status, 0) < 0) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

// The size is the UI's, so touch positions and canvas positions always agree.
int screenWidth() { return static_cast<int>(ui::screenSize().x); }
int screenHeight() { return static_cast<int>(ui::screenSize().y); }

float dpi() {
    auto& s = ds();
    if (s.dotsPerInch) return *s.dotsPerInch;
    // The display is asked only with video running and a window open. A failed query or a density
    // of 0 falls through to the default.
    if (videoUp() && firstWindow()) {
        float d = 0;
        if (SDL_GetDisplayDPI(0, &d, nullptr, nullptr) == 0 && d > 0) return d;
    }
    return kDefaultDpi;
}

void setScreenSize(int width, int height) {
    ui::setScreenSize({static_cast<float>(width), static_cast<float>(height)});
}

void setDpi(float dotsPerInch) { ds().dotsPerInch = dotsPerInch; }

// "pt_BR.UTF-8" is cut to "pt_br" and split into "pt" and "br", which gives Portuguese. Parts
// after the first matter only for Chinese.
SystemLanguage languageFromLocale(std::string_view locale) {
    // "zh-Hant-TW.UTF-8@x" -> language "zh", the rest split on - and _.
    std::string text = lower(locale.substr(0, locale.find_first_of(".@")));
    std::vector<std::string> parts;
    size_t start = 0;
    // The <= lets empty text still yield one empty part, so parts[0] below exists; an empty
    // language then ends as Unknown.
    while (start <= text.size()) {
        size_t end = text.find_first_of("-_", start);
        if (end == std::string::npos) end = text.size();
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    const std::string& lang = parts[0];
    if (lang == "zh") {
        // The first telling part decides: "zh-Hans-HK" is Simplified because "hans" comes before
        // "hk". With no telling part, plain Chinese is returned.
        for (size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
        }
        return SystemLanguage::Chinese;
    }
    using L = SystemLanguage;
    // Several codes may share a language: "iw" and "in" are the older codes for Hebrew and
    // Indonesian, and both written forms of Norwegian map to one value.
    static const std::unordered_map<std::string, L> table = {
        {"af", L::Afrikaans},     {"ar", L::Arabic},        {"eu", L::Basque},
        {"be", L::Belarusian},    {"bg", L::Bulgarian},     {"ca", L::Catalan},
        {"cs", L::Czech},         {"da", L::Danish},        {"nl", L::Dutch},
        {"en", L::English},       {"et", L::Estonian},      {"fo", L::Faroese},
        {"fi", L::Finnish},       {"fr", L::French},        {"de", L::German},
        {"el", L::Greek},         {"he", L::Hebrew},        {"iw", L::Hebrew},
        {"hu", L::Hungarian},     {"is", L::Icelandic},     {"id", L::Indonesian},
        {"in", L::Indonesian},    {"it", L::Italian},       {"ja", L::Japanese},
        {"ko", L::Korean},        {"lv", L::Latvian},       {"lt", L::Lithuanian},
        {"nb", L::Norwegian},     {"nn", L::Norwegian},     {"no", L::Norwegian},
        {"pl", L::Polish},        {"pt", L::Portuguese},    {"ro", L::Romanian},
        {"ru", L::Russian},       {"sr", L::SerboCroatian}, {"hr", L::SerboCroatian},
        {"bs", L::SerboCroatian}, {"sh", L::SerboCroatian}, {"sk", L::Slovak},
        {"sl", L::Slovenian},     {"es", L::Spanish},       {"sv", L::Swedish},
        {"th", L::Thai},          {"tr", L::Turkish},       {"uk", L::Ukrainian},
        {"vi", L::Vietnamese},
    };
    auto it = table.find(lang);
    return it == table.end() ? L::Unknown : it->second;
}

SystemLanguage systemLanguage() {
    auto& s = ds();
    if (s.language) return *s.language;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        SystemLanguage found = SystemLanguage::Unknown;
        // SDL ends the array with an entry whose language is null. The first locale the table
        // knows wins, so an unknown first choice does not hide a known second one.
        for (SDL_Locale* l = locales; l->language; ++l) {
            std::string name = l->language;
            if (l->country) name += std::string("_") + l->country;
            found = languageFromLocale(name);
            if (found != SystemLanguage::Unknown) break;
        }
        // SDL hands over ownership of the list, so it is freed before either way out.
        SDL_free(locales);
        if (found != SystemLanguage::Unknown) return found;
    }
    // With LC_ALL=C and LANG=de_DE.UTF-8 the first gives Unknown and the second German. Unset and
    // empty variables are skipped.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        // "C" and "POSIX" name no language; a later variable may still.
        SystemLanguage lang = languageFromLocale(v);
        if (lang != SystemLanguage::Unknown) return lang;
    }
    return SystemLanguage::Unknown;
}

void setSystemLanguage(SystemLanguage language) {
    if (language == SystemLanguage::Unknown)
        ds().language.reset();
    else
        ds().language = language;
}

void setKeepAwake(bool keepAwake) {
    // Stored before the video check, so keepAwake reports the wish even when there is no video to
    // apply it to.
    ds().keepAwake = keepAwake;
    if (!videoUp()) return;
    if (keepAwake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool keepAwake() { return ds().keepAwake; }

void setLauncher(Launcher launcher) { ds().launcher = std::move(launcher); }

bool isOpenableURL(std::string_view url) {
    std::string head = lower(url.substr(0, 8));
    size_t schemeLength = head.starts_with("https://") ? 8 : head.starts_with("http://") ? 7 : 0;
    if (schemeLength == 0 || url.size() == schemeLength) return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

bool openURL(const std::string& url) {
    if (!isOpenableURL(url)) {
        log::warning("openURL: refused \"" + url + "\" (only http and https addresses open)");
        return false;
    }
    std::vector<std::string> argv = {"xdg-open", url};
    // An installed launcher replaces the process start entirely, and its result becomes the result
    // of openURL.
    bool ok = ds().launcher ? ds().launcher(argv) : spawnDetached(argv);
    if (!ok) log::warning("openURL: could not start xdg-open for " + url);
    return ok;
}

}  // namespace engine::device

namespace engine::input::detail {

void resetDevice() {
    auto& s = device::ds();
    s.dotsPerInch.reset();
    s.language.reset();
    s.keepAwake = false;
    s.launcher = nullptr;
    ui::setScreenSize({0, 0});
}

}  // namespace engine::input::detail
