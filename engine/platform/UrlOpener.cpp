/*
 * Checks a web address and passes it to the device's opener only when every check succeeds. The
 * checks go from the whole text (length, scheme, characters) to its parts (host, port), and the
 * first to fail gives the reason. The log gets that reason but not the address.
 */
#include "engine/platform/UrlOpener.hpp"

#include <cctype>

#include "engine/core/Log.hpp"
#include "engine/input/Device.hpp"

namespace engine::platform {
namespace {

constexpr size_t kMaxLength = 2048;

// Returns false so that a check can report and leave in one statement; `why` may be null.
bool refuse(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

bool hostCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'; }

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
    // The device's opener starts xdg-open with the address as its one argument, no shell.
    return engine::device::openURL(url);
}

}  // namespace engine::platform
