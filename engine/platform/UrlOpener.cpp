#include "engine/platform/UrlOpener.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <thread>
#include <vector>

#include "engine/core/Log.hpp"

extern char** environ;

namespace engine::platform {
namespace {

std::function<bool(const std::string&, const std::string&)> gLauncher;

constexpr const char* kOpener = "xdg-open";
constexpr size_t kMaxLength = 2048;

bool refuse(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

bool hostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

bool spawnOpener(const std::string& program, const std::string& url) {
    std::vector<char*> argv{const_cast<char*>(program.c_str()), const_cast<char*>(url.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The opener's and the browser's chatter is not the game's log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return false;
    // Some openers run the browser in the foreground: reap it off the main thread so the
    // game neither waits for the browser nor leaves a zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    return true;
}

}  // namespace

bool isSafeWebAddress(const std::string& url, std::string* why) {
    static const std::string scheme = "https://";
    if (url.size() > kMaxLength) return refuse(why, "too long");
    if (url.compare(0, scheme.size(), scheme) != 0) return refuse(why, "not an https address");
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7F || u >= 0x80) return refuse(why, "space, control or non-ASCII character");
        if (c == '"' || c == '\'' || c == '`' || c == '\\' || c == '<' || c == '>')
            return refuse(why, "quote, backslash or angle bracket");
    }
    size_t hostStart = scheme.size();
    size_t hostEnd = url.find_first_of(":/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    std::string host = url.substr(hostStart, hostEnd - hostStart);
    if (host.empty()) return refuse(why, "no host");
    if (host.front() == '.' || host.front() == '-' || host.find("..") != std::string::npos)
        return refuse(why, "malformed host");
    for (char c : host)
        if (!hostCharacter(c)) return refuse(why, "user name or odd character in the host");
    if (hostEnd < url.size() && url[hostEnd] == ':') {
        size_t portEnd = url.find_first_of("/?#", hostEnd + 1);
        if (portEnd == std::string::npos) portEnd = url.size();
        if (portEnd == hostEnd + 1) return refuse(why, "empty port");
        for (size_t i = hostEnd + 1; i < portEnd; ++i)
            if (!std::isdigit(static_cast<unsigned char>(url[i]))) return refuse(why, "port is not a number");
    }
    return true;
}

bool openWebAddress(const std::string& url) {
    std::string why;
    if (!isSafeWebAddress(url, &why)) {
        engine::log::warning("refused to open a web address: " + why);
        return false;
    }
    bool started = gLauncher ? gLauncher(kOpener, url) : spawnOpener(kOpener, url);
    if (!started) engine::log::warning("could not open the web address in a browser");
    return started;
}

void setUrlLauncherForTests(std::function<bool(const std::string&, const std::string&)> launcher) {
    gLauncher = std::move(launcher);
}

}  // namespace engine::platform
