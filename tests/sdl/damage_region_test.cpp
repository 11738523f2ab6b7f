/*
 * Checks the two pieces behind partial drawing: DamageRegion gathers the rectangles to repaint as
 * a short list without overlaps, and KeptCommands matches a new command list against the previous
 * one to find what stayed.
 */
#include "platform/sdl/damage_region.h"

#include <gtest/gtest.h>

#include "platform/sdl/kept_commands.h"

namespace zalvoria {
namespace {

TEST(DamageRegionTest, RectanglesAreClippedMergedWhereTheyOverlapAndKeptFew) {
    DamageRegion region(PixelRect{0, 0, 100, 100}, 3);
    region.Add({-10, -10, 10, 10});
    EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{0, 0, 10, 10}}));
    region.Add({50, 50, 60, 60});
    // The joined rectangle covers both and moves to the end of the list, behind {50, 50, 60, 60}.
    region.Add({5, 5, 20, 20});  // overlaps the first
    EXPECT_EQ(region.rects(), (std::vector<PixelRect>{{50, 50, 60, 60}, {0, 0, 20, 20}}));
    region.Add({200, 200, 300, 300});  // outside
    region.Add({90, 0, 100, 10});
    // Joining the last two adds 100 to their summed area of 200; joining either with {0, 0, 20,
    // 20} would add far more.
    region.Add({90, 20, 100, 30});  // a fourth: the two that grow least are joined
    EXPECT_EQ(region.rects().size(), 3u);
    EXPECT_EQ(region.rects().back(), (PixelRect{90, 0, 100, 30}));
    for (std::size_t i = 0; i < region.rects().size(); ++i) {
        for (std::size_t j = i + 1; j < region.rects().size(); ++j) {
            EXPECT_FALSE(region.rects()[i].Intersects(region.rects()[j]));
        }
    }
}

// Each result holds the index in the old list of the matching command, or -1 for none, and the
// indices must rise: after the swap c takes 2, so b, at 1, counts as new while d still matches at
// 3.
TEST(DamageRegionTest, KeptCommandsKeepTheirOrderAndMissWhatChangedOrMoved) {
    auto named = [](const char* path) {
        DrawCommand c;
        c.path = path;
        return c;
    };
    const std::vector<DrawCommand> before{named("a"), named("b"), named("c"), named("d")};
    struct Case {
        const char* name;
        std::vector<DrawCommand> after;
        std::vector<int> kept;
    } const cases[] = {
        {"the same", before, {0, 1, 2, 3}},
        {"one changed", {named("a"), named("B"), named("c"), named("d")}, {0, -1, 2, 3}},
        {"one gone", {named("a"), named("c"), named("d")}, {0, 2, 3}},
        {"one new on top",
         {named("a"), named("b"), named("c"), named("d"), named("e")},
         {0, 1, 2, 3, -1}},
        {"two swapped", {named("a"), named("c"), named("b"), named("d")}, {0, 2, -1, 3}},
        {"all new", {named("x"), named("y")}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeptCommands(before, c.after), c.kept);
    }
}

}  // namespace
}  // namespace zalvoria
