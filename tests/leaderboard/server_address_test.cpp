/*
 * Runs a table of addresses through ParseServerBaseUrl, which hands back a bare scheme, host and
 * optional port or, for anything else, no value.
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = ParseServerBaseUrl(c.text);
        if (c.expected == nullptr) {
            // gtest evaluates the streamed *got only when the expectation fails, which is when
            // there is a value to print.
            EXPECT_FALSE(got.has_value()) << *got;
        } else {
            EXPECT_EQ(got, c.expected);
        }
    }
}

}  // namespace
}  // namespace zalvoria
