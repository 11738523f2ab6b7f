/*
 * Tests which addresses count as web links and that the recording opener goes by the same rule.
 * The table covers the scheme, the host, and characters such as blanks, quotes and control
 * characters.
 */
#include "platform/services/link_opener.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/headless/recording_link_opener.h"

namespace zalvoria {
namespace {

TEST(WebLink, OnlyPlainHttpAndHttpsAddressesMayBeOpened) {
    struct Case {
        // A std::string can hold a zero byte. The case with length 21 is 20 characters of address
        // and the zero; read as a C string it would end before the zero and look like a good link.
        std::string url;
        bool web;
    };
    const Case cases[] = {
        {"https://play.example.org/store/apps/details?id=zalvoria&hl=ms", true},
        {"http://192.168.1.20:8787/", true},
        {"HTTPS://Example.org", true},
        {"https://example.org/a%20b#top", true},
        {"", false},
        {"https://", false},
        {"https:///path", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=zalvoria", false},
        {"example.org", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/$(reboot)", false},
        {"https://example.org/`id`", false},
        {"https://example.org/\"x\"", false},
        {"https://example.org/'x'", false},
        {"https://example.org/\n", false},
        {std::string("https://example.org/\0x", 21), false},
        {"https://ex\xc3\xa4mple.org", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(IsWebLink(c.url), c.web);
    }
}

TEST(WebLink, TheRecordingOpenerRefusesWhatIsNoWebLink) {
    RecordingLinkOpener opener;
    EXPECT_FALSE(opener.Open("file:///home"));
    EXPECT_TRUE(opener.Open("https://example.org"));
    // The refused address leaves no trace in the list, so the list holds just what was opened.
    EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://example.org"}));
}

}  // namespace
}  // namespace zalvoria
