/*
 * Runs ParseServerBaseUrl over a table of texts, each paired with the base URL it must give or
 * with a null pointer where it must be refused. An accepted text comes back as scheme, host and
 * optional port, without its trailing slash. The length limits are probed apart from the table,
 * with names built at run time.
 */
#include "leaderboard/server_address.h"

#include <gtest/gtest.h>

namespace zalvoria {
namespace {

TEST(ServerBaseUrl, TakesASchemeHostAndPortAndNothingElse) {
    struct Case {
        const char* text;
        const char* expected;  // nullptr: refused
    };
    const Case cases[] = {
        {"http://192.168.1.20:8787", "http://192.168.1.20:8787"},
        {"http://classroom.local:8787/", "http://classroom.local:8787"},
        {"https://scores.example-school.org", "https://scores.example-school.org"},
        {"http://[::1]:8787", "http://[::1]:8787"},
        {"192.168.1.20:8787", nullptr},
        {"ftp://host", nullptr},
        {"http://", nullptr},
        {"http://host:", nullptr},
        {"http://host:0", nullptr},
        {"http://host:65536", nullptr},
        {"http://host:80a", nullptr},
        {"http://host/Client/LoginWithCustomID", nullptr},
        {"http://host?x=1", nullptr},
        {"http://user:pw@host", nullptr},
        {"http://ho st", nullptr},
        {"http://host\r\nX-Evil: 1", nullptr},
        {"http://[::1", nullptr},
        // Hosts and addresses that can be reached, and ones that cannot.
        {"http://localhost", "http://localhost"},
        {"http://10.0.0.1", "http://10.0.0.1"},
        {"http://[2001:db8::7]:443", "http://[2001:db8::7]:443"},
        {"http://[::ffff:192.168.1.2]", "http://[::ffff:192.168.1.2]"},
        {"http://[1:2:3:4:5:6:7:8]", "http://[1:2:3:4:5:6:7:8]"},
        {"http://a1-b2.school3", "http://a1-b2.school3"},
        {"http://-", nullptr},
        {"http://...", nullptr},
        {"http://0", nullptr},
        {"http://1.2.3", nullptr},
        {"http://256.1.1.1", nullptr},
        {"http://01.2.3.4", nullptr},
        {"http://host.123", nullptr},
        {"http://-host.org", nullptr},
        {"http://host-.org", nullptr},
        {"http://a..b", nullptr},
        {"http://[::1::2]", nullptr},
        {"http://[12345::]", nullptr},
        {"http://[1:2:3:4:5:6:7:8:9]", nullptr},
        {"http://[:]", nullptr},
    };
    // A host name's length: 253 characters at most, 63 in a label.
    const std::string label(63, 'a');
    // Three labels of 63 and their three dots make 192, and 61 more letters reach exactly 253. The
    // last label has room for two more, so the extra "b" below breaks the total length and not the
    // label limit.
    const std::string longest = label + "." + label + "." + label + "." + std::string(61, 'b');
    ASSERT_EQ(longest.size(), 253u);
    EXPECT_TRUE(ParseServerBaseUrl("http://" + longest));
    EXPECT_FALSE(ParseServerBaseUrl("http://" + longest + "b"));
    // The whole name is only 68 characters here, so it is the 64-letter label alone that must be
    // refused.
    EXPECT_FALSE(ParseServerBaseUrl("http://" + std::string(64, 'a') + ".org"));
    EXPECT_FALSE(ParseServerBaseUrl("http://" + std::string(100'000, 'a')));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = ParseServerBaseUrl(c.text);
        if (c.expected == nullptr) {
            // The message is evaluated only when the expectation fails, which is just when `got`
            // holds a value to print.
            EXPECT_FALSE(got.has_value()) << *got;
        } else {
            // An empty optional compares unequal to the text, so a wrong refusal fails the row
            // without being dereferenced.
            EXPECT_EQ(got, c.expected);
        }
    }
}

}  // namespace
}  // namespace zalvoria
