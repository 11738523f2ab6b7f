#include <gtest/gtest.h>

#include <string>

#include "engine_test_support.h"
#include "platform/core/template.h"
#include "platform/services/grouped_number.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/widgets.h"

namespace zalvoria {
namespace {

using DrawListTextTest = testing::EngineTest;

std::string DrawnText(const World& world, const std::string& name) {
    for (const DrawCommand& c : BuildDrawList(world, colors::white, true).commands) {
        if (c.kind == DrawCommand::Kind::text && c.path.ends_with(name)) {
            return c.text;
        }
    }
    return "(not drawn)";
}

// A label that groups its digits draws them grouped and keeps them plain for the game; its
// copies group too, and a label without the flag (a column's digit cells) draws what it holds.
TEST_F(DrawListTextTest, ALabelThatGroupsDigitsDrawsThemGroupedAndKeepsItsTextPlain) {
    GameObject& canvas = world().Create("Canvas");
    Template line = Template::Make(world(), "Line");
    TextLabel& held = line.root().AddComponent<TextLabel>();
    held.groupDigits = true;
    GameObject& copy = line.Instantiate(&canvas);
    copy.name = "Question";
    copy.GetComponent<TextLabel>()->text = "123456 + 78901 = ?";
    auto& answer = world().Create("Answer", &canvas).AddComponent<TextLabel>();
    answer.text = "202357";
    answer.groupDigits = true;
    world().Create("Digits", &canvas).AddComponent<TextLabel>().text = "202357";

    const std::string gap(kDigitGroupGap);
    EXPECT_EQ(DrawnText(world(), "Question"), "123" + gap + "456 + 78" + gap + "901 = ?");
    EXPECT_EQ(DrawnText(world(), "Answer"), "202" + gap + "357");
    EXPECT_EQ(answer.text, "202357");
    EXPECT_EQ(DrawnText(world(), "Digits"), "202357");
}

}  // namespace
}  // namespace zalvoria
