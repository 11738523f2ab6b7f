/*
 * Checks ReadPlainStatisticUpdates, a narrow reader of statistic update bodies, against the
 * general way of parsing with nlohmann::json and then calling ReadStatisticUpdates. A table says
 * which bodies the narrow reader must take. For those, both results are turned into the same text
 * form and compared. For the others the test asks just that no value comes back, and the general
 * way is not run.
 */
#include "server/plain_statistic_updates.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/envelope.h"

namespace zalvoria {
namespace {

// What the general way reads from a body: the updates, or the refusal's error and details.
std::string GeneralReading(const std::string& body) {
    // The last argument turns parse exceptions off; bad input then gives a discarded value, which
    // the next check catches. A parse exception thrown here would be outside the try block and end
    // the test.
    nlohmann::json parsed = nlohmann::json::parse(body, nullptr, false);
    // Valid JSON that is not an object, such as an array, gets the same text as broken JSON,
    // because ReadStatisticUpdates is called on objects alone.
    if (parsed.is_discarded() || !parsed.is_object()) {
        return "not a JSON object";
    }
    try {
        std::string text;
        for (const StatisticUpdate& update : ReadStatisticUpdates(parsed)) {
            text += update.name + "=" + std::to_string(update.value) + ";";
        }
        return text;
    } catch (const ApiError& failure) {
        return failure.error + " " + failure.errorDetails.dump();
    }
}

// Writes the updates in the order given, so a reader that swapped two of them would fail the
// comparison. Name and value are the parts written; a Version in the body is not compared.
std::string Reading(const std::vector<StatisticUpdate>& updates) {
    std::string text;
    for (const StatisticUpdate& update : updates) {
        text += update.name + "=" + std::to_string(update.value) + ";";
    }
    return text;
}

TEST(PlainStatisticUpdates, ReadsOnlyWhatTheGeneralWayReadsTheSameAndLeavesItTheRest) {
    // One body and the expected answer of the plain reader.
    struct Case {
        std::string body;
        // Whether the plain reader takes it; when it does, it must read what the general way
        // reads, and when it does not, the general way answers as before.
        bool plain;
    };
    // Several cases sit in pairs on either side of a limit. Values 2147483647 and -2147483648 are
    // taken, while 2147483648 and -2147483649 are declined, which is the range of a signed 32-bit
    // integer. Version 4294967295 is taken and 4294967296 is not, the top of an unsigned 32-bit
    // one. A name of 100 characters is taken, one of 101 is left. When a limit moves, both sides
    // of its pair need to move with it.
    const Case cases[] = {
        {R"({"Statistics":[{"StatisticName":"CompetitionHighScore","Value":120}]})", true},
        {" \r\n\t{ \"Statistics\" : [ { \"Value\" : -7 , \"StatisticName\" : \"A\" } ] } \n", true},
        {R"({"Statistics":[{"StatisticName":"A","Value":1,"Version":0},)"
         R"({"StatisticName":"B","Value":2147483647},{"StatisticName":"C","Value":-2147483648}]})",
         true},
        {R"({"Statistics":[{"StatisticName":"A","Value":1,"Version":4294967295}]})", true},
        {R"({"Statistics":[{"StatisticName":"name with spaces & symbols!","Value":0}]})", true},
        {R"({"Statistics":[{"StatisticName":")" + std::string(100, 'x') + R"(","Value":0}]})",
         true},
        // Odd but valid: left to the general way, which reads them as always.
        {R"({"Statistics":[{"StatisticName":"\u0041","Value":1}]})", false},
        {R"({"Statistics":[{"StatisticName":"A\"B","Value":1}]})", false},
        {"{\"Statistics\":[{\"StatisticName\":\"\xC3\xA9t\xC3\xA9\",\"Value\":1}]}", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1,"StatisticName":"B"}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1}],"Statistics":[]})", false},
        {R"({"Other":1,"Statistics":[{"StatisticName":"A","Value":1}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1,"Extra":{"x":[1,2]}}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1,"Version":null}]})", false},
        // Refused by the general way, each with its own error: never taken here.
        {R"({"Statistics":[{"StatisticName":"A","Value":1},{"StatisticName":"A","Value":2}]})",
         false},
        {R"({"Statistics":[{"StatisticName":"A","Value":2147483648}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":-2147483649}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":99999999999999999999}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1.0}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1e3}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":"1"}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":-0}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":01}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":null}]})", false},
        {R"({"Statistics":[{"StatisticName":"A"}]})", false},
        {R"({"Statistics":[{"Value":1}]})", false},
        {R"({"Statistics":[{"StatisticName":"","Value":1}]})", false},
        {R"({"Statistics":[{"StatisticName":")" + std::string(101, 'x') + R"(","Value":0}]})",
         false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1,"Version":-1}]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1,"Version":4294967296}]})", false},
        {R"({"Statistics":[]})", false},
        {R"({"Statistics":{}})", false},
        {R"({"Statistics":[1]})", false},
        {R"({})", false},
        // Not JSON, or not all of it.
        {R"({"Statistics":[{"StatisticName":"A","Value":1}]})"
         "x",
         false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1}])", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1},]})", false},
        {R"({"Statistics":[{"StatisticName":"A","Value":1,}]})", false},
        {R"({"Statistics":[{"StatisticName":"A" "Value":1}]})", false},
        {"{\"Statistics\":[{\"StatisticName\":\"A\tB\",\"Value\":1}]}", false},
        {"\xEF\xBB\xBF{\"Statistics\":[{\"StatisticName\":\"A\",\"Value\":1}]}", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        std::optional<std::vector<StatisticUpdate>> plain = ReadPlainStatisticUpdates(c.body);
        // Stops the test at the first wrong answer, which also means the result below is read only
        // when it exists.
        ASSERT_EQ(plain.has_value(), c.plain);
        if (plain) {
            // If the plain reader took a body the general way refuses, the right side would hold
            // the error text and the strings would differ.
            EXPECT_EQ(Reading(*plain), GeneralReading(c.body));
        }
    }
}

}  // namespace
}  // namespace zalvoria
