// The privacy page's opener: only plain https addresses reach xdg-open, as one argument.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/input/Device.hpp"
#include "engine/platform/Secrets.hpp"
#include "engine/platform/UrlOpener.hpp"

namespace {

TEST(UrlOpener, OnlyPlainHttpsAddressesReachTheOpenerUnchanged) {
    std::vector<std::vector<std::string>> launched;
    // Records each command line instead of running it, and reports success, so a false result from
    // openWebAddress comes from its own check of the address.
    engine::device::setLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    const Case cases[] = {
        {"https://riverbloom.example.org/privacy?lang=zh#top", true},
        {"https://example.org:8443/p", true},
        {"http://example.org/privacy", false},
        {"file:///etc/passwd", false},
        {"https://", false},
        {"", false},
        {"https://user@evil.example/", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/$(reboot)", true},  // harmless: no shell ever sees it
        {"https://exa mple.org", false},
        {"https://example.org:/p", false},
        {"https://example.org:80x/", false},
        {"https://..example.org/", false},
        {"https://-x/", false},
        {"https://example.org/\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Emptied for each case, so the count below covers this address alone.
        launched.clear();
        EXPECT_EQ(engine::platform::openWebAddress(c.url), c.opens);
        if (c.opens) {
            ASSERT_EQ(launched.size(), 1u);
            // Compares the whole argument list: the address has to be a single element, with
            // nothing escaped, split or added.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            // A false result alone would not show that the refusal came before the launch.
            EXPECT_TRUE(launched.empty());
        }
    }
    // The recorder holds a reference to the local vector and must not outlive it.
    engine::device::setLauncher(nullptr);
}

// The mask keeps the length, one star per hidden character: 12 characters become 8 stars and the
// last 4. A secret of four characters or fewer is hidden entirely, since showing its last four
// would give all of it away.
TEST(Secrets, OnlyTheLastFourCharactersShow) {
    EXPECT_EQ(engine::platform::maskSecret("abcdefgh1234"), "********1234");
    EXPECT_EQ(engine::platform::maskSecret("abcd"), "****");
    EXPECT_EQ(engine::platform::maskSecret("ab"), "**");
    EXPECT_EQ(engine::platform::maskSecret(""), "");
}

}  // namespace
