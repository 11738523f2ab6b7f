/*
 * Draws small hand-built frames through WritePngShot into PNG files in a temporary folder, loads
 * them back with SDL_image and checks the decoded pixels against what each frame asked for. The
 * fixture's Write does the drawing half and Shot the reading half. Tests then either probe single
 * pixels with At and Near, or measure the extent of ink, meaning pixels that differ from the paper
 * colour, with InkColumns and InkRuns. The picture has one pixel per canvas unit, so canvas
 * coordinates serve directly as pixel coordinates. The failure test calls WritePngShot itself,
 * because Write expects success.
 */
#include "platform/sdl/png_shot.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>

#include "platform/temp_folder.h"
#include "platform/ui/digit_cells.h"
#include "platform/ui/letters.h"
#include "sdl/test_commands.h"
#include "test_assets.h"

namespace zalvoria {
namespace {

using testing::Label;
using testing::Picture;
using testing::Shape;

// Both the background handed to WritePngShot and the reference the ink searches compare with; if
// the two differed, the whole background would count as ink.
const Color kPaper = Color::Hex(0xfff8e7);

// A written shot, read back.
class Shot {
public:
    explicit Shot(const std::filesystem::path& file)
        : pixels_(IMG_Load(file.c_str()), SDL_FreeSurface) {
        if (pixels_) {
            // At reads 32-bit words, so whatever layout the PNG decoded to is converted first. The
            // argument is evaluated before reset frees the loaded surface. A failed conversion
            // returns null and leaves the Shot empty.
            pixels_.reset(SDL_ConvertSurfaceFormat(pixels_.get(), SDL_PIXELFORMAT_ARGB8888, 0));
        }
    }
    // False when the file could not be loaded or converted. The other members dereference the
    // surface without checking, so ask this before reading pixels.
    explicit operator bool() const { return bool(pixels_); }
    int width() const { return pixels_->w; }
    int height() const { return pixels_->h; }
    SDL_Color At(int x, int y) const {
        // The pitch is a row's length in bytes and may include padding, so the row is found with a
        // byte pointer before the cast to 32-bit pixels. x and y must lie inside the picture.
        const auto* row = static_cast<const Uint8*>(pixels_->pixels) + y * pixels_->pitch;
        const Uint32 p = reinterpret_cast<const Uint32*>(row)[x];
        // ARGB8888 keeps alpha in the top byte: 0xffff5a5f gives r 0xff, g 0x5a, b 0x5f and alpha
        // 0xff. The casts to Uint8 drop the higher bits.
        return SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
    }
    // The columns [first, last] within a box where anything differs from `paper`; {-1, -1}
    // when nothing does.
    std::pair<int, int> InkColumns(SDL_Rect box, Color paper) const {
        std::pair<int, int> ink{-1, -1};
        for (int x = box.x; x < box.x + box.w; ++x) {
            for (int y = box.y; y < box.y + box.h; ++y) {
                // A tolerance of 8 per channel keeps the faintest edge smoothing from counting as
                // ink. One differing pixel settles a column, hence the break below.
                if (!Near(At(x, y), paper, 8)) {
                    // The first inked column is kept and the last keeps moving, so blank columns
                    // in between are not noticed: ink at 10 and 30 alone gives {10, 30}.
                    ink.first = ink.first < 0 ? x : ink.first;
                    ink.second = x;
                    break;
                }
            }
        }
        return ink;
    }
    // The runs of ink columns within a box, left to right: one for each glyph that stands apart.
    std::vector<std::pair<int, int>> InkRuns(SDL_Rect box, Color paper) const {
        std::vector<std::pair<int, int>> runs;
        for (int x = box.x; x < box.x + box.w; ++x) {
            // A box one column wide makes InkColumns a yes-or-no test: from is either x or -1.
            const auto [from, to] = InkColumns({x, box.y, 1, box.h}, paper);
            if (from < 0) {
                continue;
            }
            // Only a directly adjacent column extends the run: ink at 10, 11 and 14 gives {10, 11}
            // and {14, 14}. Glyphs that touch therefore merge into one run, and a glyph with an
            // empty column inside would count as two.
            if (!runs.empty() && runs.back().second == x - 1) {
                runs.back().second = x;
            } else {
                runs.push_back({x, x});
            }
        }
        return runs;
    }
    // Compares red, green and blue, each within the tolerance inclusive; alpha is ignored. The
    // wanted channel is scaled from 0..1 to 0..255 and rounded, so 0.5 becomes 128 and a tolerance
    // of 3 accepts 125 to 131.
    static bool Near(SDL_Color p, Color c, int tolerance) {
        auto close = [&](Uint8 have, float want) {
            return std::abs(int(have) - int(std::lround(want * 255))) <= tolerance;
        };
        return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
    }

private:
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> pixels_;
};

class PngShotTest : public ::testing::Test {
public:
    std::filesystem::path Write(const DrawList& frame, const RenderAssets& assets =
                                                           RenderAssetsFor(testing::TestAssets())) {
        // The counter gives every call in a test its own file name, so a second shot does not
        // overwrite the first.
        const auto file = folder.path / ("shot" + std::to_string(++shots) + ".png");
        std::string error;
        // A non-fatal check, since gtest's ASSERT macros cannot be used in a function that returns
        // a value. After a failed write the path is still returned, and loading it gives an empty
        // Shot.
        EXPECT_TRUE(WritePngShot(frame, kPaper, file, error, assets)) << error;
        return file;
    }
    // gtest builds a new fixture object for each test, so the folder member and the counter start
    // afresh every time.
    testing::TempFolder folder;
    int shots = 0;
};

TEST_F(PngShotTest, TheCanvasIsDrawnAtFullSizeWithShapesWhereTheyStand) {
    DrawList frame;
    const Color red = Color::Hex(0xff5a5f), green = Color::Hex(0x3fd07a),
                blue = Color::Hex(0x4aa3ff);
    frame.commands.push_back(Shape(Shape::rectangle, {200, 300}, {200, 100}, red));
    frame.commands.push_back(Shape(Shape::roundedRectangle, {600, 300}, {300, 200}, green));
    frame.commands.push_back(Shape(Shape::circle, {540, 1000}, {400, 400}, blue));
    DrawCommand faded =
        Shape(Shape::rectangle, {900, 1600}, {100, 100}, colors::black.WithAlpha(0.5f));
    frame.commands.push_back(faded);
    DrawCommand ringed = Shape(Shape::roundedRectangle, {540, 1500}, {300, 200}, colors::white);
    ringed.outlineWidth = 20;
    ringed.outlineColor = red;
    frame.commands.push_back(ringed);

    const Shot shot(Write(frame));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot.width(), 1080);
    EXPECT_EQ(shot.height(), 1920);
    // Positions are centres, so the rectangle spans x 100 to 300 and y 250 to 350: (102, 252) is
    // just inside and (97, 300) just outside. The circle's probe at (345, 805) is about 276 units
    // from its centre, beyond the radius of 200. Half-transparent black halves the paper: 248/255
    // becomes 0.486. The outlined shape's top edge is at 1400, so 1410 falls within its 20-unit
    // band.
    struct Case {
        const char* where;
        int x, y;
        Color expected;
    } const cases[] = {
        {"background", 5, 5, kPaper},
        {"rectangle middle", 200, 300, red},
        {"rectangle corner, inside", 102, 252, red},
        {"just left of the rectangle", 97, 300, kPaper},
        {"rounded rectangle middle", 600, 300, green},
        {"rounded rectangle's cut corner", 452, 202, kPaper},
        {"circle middle", 540, 1000, blue},
        {"circle's bounding-box corner", 345, 805, kPaper},
        {"half-transparent black on paper", 900, 1600, Color{0.5f, 0.486f, 0.453f}},
        {"outline band", 540, 1410, red},
        {"inside the outline", 540, 1500, colors::white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_TRUE(Shot::Near(shot.At(c.x, c.y), c.expected, 3));
    }
}

TEST_F(PngShotTest, LabelsPutInkWhereTheirAlignmentAndSpacingSay) {
    // "1234" at 80 units is about 190 pixels of ink; the area spans x 140 to 940.
    constexpr int kNone = -1;
    struct Case {
        const char* name;
        TextAlign alignment;
        float spacing;
        int left, middle, right;  // where the ink must start, centre or end (kNone: anywhere)
        int minWidth, maxWidth;
    } const cases[] = {
        {"left", TextAlign::left, 0, 140, kNone, kNone, 170, 215},
        {"centred", TextAlign::center, 0, kNone, 540, kNone, 170, 215},
        {"right", TextAlign::right, 0, kNone, kNone, 940, 170, 215},
        {"spaced by half the size", TextAlign::center, 500, kNone, 540, kNone, 290, 335},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList frame;
        DrawCommand label = Label("1234", {540, 400}, {800, 120}, c.alignment);
        // Spacing counts in thousandths of the font size: 500 at size 80 adds 40 units in each of
        // the three gaps between four digits. That is 120 in all, which turns the bounds 170 and
        // 215 into 290 and 335.
        label.characterSpacing = c.spacing;
        frame.commands.push_back(label);
        const Shot shot(Write(frame));
        ASSERT_TRUE(shot);
        const auto [from, to] = shot.InkColumns({0, 300, 1080, 200}, kPaper);
        // Stops here on {-1, -1}, which would otherwise feed meaningless positions to the checks
        // below.
        ASSERT_GE(from, 0) << "no ink";
        if (c.left != kNone) {
            EXPECT_NEAR(from, c.left, 12);
        }
        if (c.middle != kNone) {
            // Also shows that no spacing is counted after the last digit: a trailing 40 units
            // would push the ink's middle 20 to the left, far past the tolerance of 6.
            EXPECT_NEAR((from + to) / 2, c.middle, 6);
        }
        if (c.right != kNone) {
            EXPECT_NEAR(to, c.right, 12);
        }
        EXPECT_GE(to - from, c.minWidth);
        EXPECT_LE(to - from, c.maxWidth);
    }
}

// The digits of one number sit visibly closer together than two numbers a blank apart: at the
// widest spacing the question layout uses (70 in columns, 30 on one line), the gap between two
// digits stays under half the gap a plain blank leaves between a number and its sign.
TEST_F(PngShotTest, DigitsOfANumberStandCloserThanTheNumberToItsSign) {
    // Draws the sum with the given spacing and returns the four distances between neighbouring
    // glyphs, left to right: 4 to 2, 2 to +, + to 8, 8 to 6.
    auto gaps = [&](float spacing) {
        DrawList frame;
        DrawCommand label = Label("42 + 86", {540, 400}, {1000, 120}, TextAlign::center);
        label.fontSize = 100;
        label.characterSpacing = spacing;
        frame.commands.push_back(label);
        const Shot shot(Write(frame));
        const auto runs = shot.InkRuns({0, 300, 1080, 200}, kPaper);
        EXPECT_EQ(runs.size(), 5u);  // 4, 2, +, 8, 6
        std::vector<int> out;
        // Written as i + 1 < size because size() - 1 would wrap round to a huge number if there
        // were no runs.
        for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
            // Measured from last ink column to first ink column, so it is one more than the blank
            // columns between: runs ending at 20 and starting at 26 give 6.
            out.push_back(runs[i + 1].first - runs[i].second);
        }
        return out;
    };
    const std::vector<int> plain = gaps(0);
    ASSERT_EQ(plain.size(), 4u);
    // The narrower of the two blanks around the sign makes the bound the strictest one.
    const int blankGap = std::min(plain[1], plain[2]);
    for (const float spacing : {70.0f, 30.0f}) {
        SCOPED_TRACE(spacing);
        const std::vector<int> spaced = gaps(spacing);
        ASSERT_EQ(spaced.size(), 4u);
        // Entries 0 and 3 are the gaps inside 42 and 86. With a blank of 40, for instance, the
        // wider of them could be at most 19.
        EXPECT_LT(2 * std::max(spaced[0], spaced[3]), blankGap);
    }
}

// A label with a fit floor keeps to one line in its area: a text too wide shrinks to fit, and
// past the floor its end (what was typed last) is what shows.
TEST_F(PngShotTest, AFittedLabelShrinksToItsAreaThenShowsItsEnd) {
    constexpr int kLeft = 540 - 380, kRight = 540 + 380;
    struct Case {
        const char* name;
        std::string text;
        // The lower bound catches shrinking too much, as the edge checks catch shrinking too
        // little: a text too wide for the 760 units must still fill at least 700 of them.
        int minWidth;
    } const cases[] = {
        {"fits as it is", "12345", 270},
        {"shrinks", "12345678901234", 700},
        {"past the floor", std::string(40, '0') + ".", 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList frame;
        DrawCommand label = Label(c.text, {540, 400}, {760, 150}, TextAlign::center);
        label.fontSize = 96;
        label.fitFloor = 56;
        frame.commands.push_back(label);
        const Shot shot(Write(frame));
        ASSERT_TRUE(shot);
        const auto runs = shot.InkRuns({0, 300, 1080, 200}, kPaper);
        ASSERT_FALSE(runs.empty());
        EXPECT_GE(runs.front().first, kLeft);
        EXPECT_LE(runs.back().second, kRight);
        EXPECT_GE(runs.back().second - runs.front().first, c.minWidth);
        // Still one line: nothing above or below the middle line's ink band.
        EXPECT_EQ(shot.InkColumns({0, 300, 1080, 40}, kPaper).first, -1);
        EXPECT_EQ(shot.InkColumns({0, 460, 1080, 40}, kPaper).first, -1);
    }
    // The end shown ends in the point: the last run is a dot, far narrower than a digit.
    DrawList frame;
    DrawCommand label = Label(cases[2].text, {540, 400}, {760, 150}, TextAlign::center);
    label.fontSize = 96;
    label.fitFloor = 56;
    frame.commands.push_back(label);
    const Shot shot(Write(frame));
    const auto runs = shot.InkRuns({0, 300, 1080, 200}, kPaper);
    ASSERT_GE(runs.size(), 2u);
    EXPECT_LT(runs.back().second - runs.back().first, 20);
    // A zero at the same size spans more than 25 columns, which shows that the bound of 20 above
    // really tells a point from a digit.
    EXPECT_GT(runs.front().second - runs.front().first, 25);
}

// A fitted label that keeps its ink inside (a key's caption, a board row's name) keeps it inside
// its area's height too: where a face's comma sits low, its descenders reach deep or accents
// stack high, the text writes smaller rather than leave the area.
TEST_F(PngShotTest, AFittedLabelKeepsItsInkWithinItsAreasHeight) {
    struct Case {
        const char* name;
        Letters letters;
        const char* text;
        float fontSize;
        Vec2 area;
    } const cases[] = {
        {"a comma on a key", Letters::andika, ",", 88, {237, 94}},
        {"a word with a descender on a button", Letters::andika, "Change", 94, {380, 120}},
        {"stacked accents in a row",
         Letters::openDyslexic,
         "Ch\u00e9 Ana\u0308\u0301\u0302 Ren",
         52,
         {900, 62}},
        {"a plain word that fits as it is", Letters::plain, "Change", 72, {380, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList frame;
        frame.letters = c.letters;
        DrawCommand label = Label(c.text, {540, 400}, c.area, TextAlign::center);
        label.fontSize = c.fontSize;
        label.fitFloor = 40;
        // A fit floor alone is about the text's width; this flag brings the ink's height into the
        // fit as well.
        label.keepInkInside = true;
        frame.commands.push_back(label);
        const Shot shot(Write(frame));
        ASSERT_TRUE(shot);
        // For the key's area, 94 high, this gives 353 and 447. The bottom is one past the last
        // allowed row, so it is compared with "less than" below.
        const int top = 400 - int(c.area.y) / 2, bottom = 400 + int(c.area.y) / 2;
        int first = -1, last = -1;
        // The scan goes 60 rows beyond the area on both sides; searching only the area would never
        // see ink that left it.
        for (int y = top - 60; y < bottom + 60; ++y) {
            // A box one row high turns the column search into a test of whether this row has ink.
            if (shot.InkColumns({0, y, 1080, 1}, kPaper).first >= 0) {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        ASSERT_GE(first, 0) << "drawn";
        EXPECT_GE(first, top);
        EXPECT_LT(last, bottom);
    }
}

TEST_F(PngShotTest, ALabelTakesItsColourAndWrapsToItsArea) {
    DrawList frame;
    DrawCommand label = Label("Well done", {540, 960}, {300, 400}, TextAlign::center);
    label.color = Color::Hex(0xff0000);
    label.bold = true;
    frame.commands.push_back(label);
    const Shot shot(Write(frame));
    ASSERT_TRUE(shot);
    // Two lines: ink above and below the middle, each no wider than the area.
    const auto top = shot.InkColumns({0, 860, 1080, 90}, kPaper);
    const auto bottom = shot.InkColumns({0, 970, 1080, 90}, kPaper);
    ASSERT_GE(top.first, 0);
    ASSERT_GE(bottom.first, 0);
    // The area is 300 wide around 540, so it runs from 390 to 690.
    EXPECT_GE(top.first, 390);
    EXPECT_LE(top.second, 690);
    bool red = false;
    for (int x = top.first; x <= top.second && !red; ++x) {
        for (int y = 860; y < 950 && !red; ++y) {
            // Smoothed edge pixels blend with the paper, so the search asks for just one pixel of
            // solid red, somewhere inside a stroke.
            red = Shot::Near(shot.At(x, y), Color::Hex(0xff0000), 2);
        }
    }
    EXPECT_TRUE(red);
}

TEST_F(PngShotTest, TextWithBrokenCharactersStillDraws) {
    DrawList frame;
    // 0xff never occurs in UTF-8, 0xc3 needs a continuation byte but meets "3", and 0xe2 0x82 is a
    // three-byte character cut short. The literal is split because a hex escape swallows every hex
    // digit after it: "\xff12" would be read as one escape.
    frame.commands.push_back(
        Label("\xff"
              "12\xc3"
              "3\xe2\x82",
              {540, 960}, {800, 200}, TextAlign::center));
    const Shot shot(Write(frame));
    ASSERT_TRUE(shot);
    EXPECT_GE(shot.InkColumns({0, 860, 1080, 200}, kPaper).first, 0);
}

TEST_F(PngShotTest, EveryPictureOfTheGameDrawsInsideItsArea) {
    const RenderAssets assets = RenderAssetsFor(testing::TestAssets());
    int pictures = 0;
    // Walking the folder brings each new .svg file under this test without a list to maintain. The
    // file's stem is the name a picture command uses.
    for (const auto& entry : std::filesystem::directory_iterator(assets.artFolder)) {
        if (entry.path().extension() != ".svg") {
            continue;
        }
        ++pictures;
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        DrawList frame;
        frame.commands.push_back(Picture(name, {540, 960}, {400, 400}));
        const Shot shot(Write(frame));
        ASSERT_TRUE(shot);
        const auto inside = shot.InkColumns({340, 760, 400, 400}, kPaper);
        // With no ink both ends are -1 and the difference is 0, so an empty drawing fails here
        // too.
        EXPECT_GE(inside.second - inside.first, 150) << "little or nothing drawn";
        // The area covers x 340 to 739. The side strips stop about 10 pixels short of it, leaving
        // room for soft edges, and reach 60 rows above and below it.
        EXPECT_EQ(shot.InkColumns({0, 700, 330, 520}, kPaper).first, -1)
            << "drawn left of its area";
        EXPECT_EQ(shot.InkColumns({750, 700, 330, 520}, kPaper).first, -1) << "drawn right of it";
    }
    // Without this, a folder holding no .svg files would pass with nothing checked.
    EXPECT_GT(pictures, 0);
}

TEST_F(PngShotTest, APictureTakesItsTint) {
    DrawList frame;
    DrawCommand plain = Picture("cross", {300, 960}, {300, 300});
    DrawCommand tinted = Picture("cross", {780, 960}, {300, 300});
    // The tint multiplies the picture's channels, so zero red and green leave a red area black.
    tinted.color = Color{0, 0, 1, 1};  // keeps only the blue
    frame.commands = {plain, tinted};
    const Shot shot(Write(frame));
    ASSERT_TRUE(shot);
    // The middle of the cross is red in the picture and black once only its blue is kept.
    EXPECT_GT(shot.At(300, 960).r, 180);
    EXPECT_LT(shot.At(780, 960).r, 20);
}

TEST_F(PngShotTest, TheSameFrameGivesTheSamePixels) {
    DrawList frame;
    frame.commands.push_back(Shape(Shape::circle, {540, 700}, {333, 333}, Color::Hex(0x4aa3ff)));
    DrawCommand turned = Label("7 × 8 = 56", {540, 1100}, {900, 200}, TextAlign::center);
    turned.rotation = 12;
    frame.commands.push_back(turned);
    frame.commands.push_back(Picture("enemy", {540, 1500}, {300, 300}));
    // Reads the whole file, which makes the comparison cover the PNG encoding as well as the
    // pixels. A file that cannot be opened reads as an empty string.
    auto bytes = [](const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string first = bytes(Write(frame));
    // Two failed reads would compare equal, so the first must be shown to hold something.
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, bytes(Write(frame)));
}

TEST_F(PngShotTest, WhatAFrameCannotBeDrawnWithIsAClearErrorAndNoFile) {
    RenderAssets noFont = RenderAssetsFor(testing::TestAssets());
    // The frame below keeps its default letters and the label is not bold, so this regular file is
    // the one it needs. The folder exists but the font in it does not.
    noFont.faces[0].regular = folder.path / "missing.ttf";
    // Each case has one thing wrong and names the text the error must contain, so that the message
    // points at the cause.
    struct Case {
        const char* name;
        DrawCommand command;
        RenderAssets assets;
        std::filesystem::path file;
        std::string mentions;
    } const cases[] = {
        {"missing picture", Picture("no_such_picture", {540, 960}, {200, 200}),
         RenderAssetsFor(testing::TestAssets()), folder.path / "a.png", "no_such_picture.svg"},
        {"missing font", Label("12", {540, 960}, {400, 200}, TextAlign::center), noFont,
         folder.path / "b.png", "missing.ttf"},
        {"unwritable place", Shape(Shape::circle, {540, 960}, {100, 100}, colors::black),
         RenderAssetsFor(testing::TestAssets()), folder.path / "no folder" / "c.png", "no folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList frame;
        frame.commands.push_back(c.command);
        std::string error;
        EXPECT_FALSE(WritePngShot(frame, kPaper, c.file, error, c.assets));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // In the first two cases the folder exists and could take a file, so this shows that a
        // failed draw leaves none behind.
        EXPECT_FALSE(std::filesystem::exists(c.file));
    }
}

}  // namespace
}  // namespace zalvoria

namespace zalvoria {
namespace {

// In every face, a number drawn in digit cells puts each glyph in the middle of the cell the
// layout gave it, so "1818" over "8181" stand digit under digit, however wide the face's own
// digits are.
TEST_F(PngShotTest, NumbersInDigitCellsStandInTheLayoutsCellsInEveryFace) {
    constexpr DigitCells cells;
    constexpr float kSize = 100;
    // The right edge of the labels' area: 540 plus half of 720. The cells are counted leftwards
    // from here.
    constexpr float kRight = 900;
    for (const Letters face : {Letters::plain, Letters::andika, Letters::openDyslexic}) {
        SCOPED_TRACE(LettersName(face));
        DrawList frame;
        frame.letters = face;
        for (const auto& [text, y] : {std::pair{"1818", 400.0f}, std::pair{"8181", 600.0f}}) {
            DrawCommand c = testing::Label(text, {540, y}, {720, 160}, TextAlign::right);
            c.fontSize = kSize;
            c.digitCells = true;
            c.bold = true;
            frame.commands.push_back(c);
        }
        const Shot shot(Write(frame));
        ASSERT_TRUE(shot);
        for (const float y : {400.0f, 600.0f}) {
            const auto runs = shot.InkRuns({180, int(y) - 80, 740, 160}, kPaper);
            // Fatal because the loop below indexes four runs. It also requires neighbouring digits
            // to stay apart, since touching ones would merge.
            ASSERT_EQ(runs.size(), 4u) << "row " << y;
            for (int i = 0; i < 4; ++i) {
                // A cell is cells.digit times the font size wide. The last digit (i = 3) starts
                // one cell left of 900 and the first (i = 0) four cells left of it.
                const float cellLeft = kRight - float(4 - i) * cells.digit * kSize;
                const float middle =
                    float(runs[std::size_t(i)].first + runs[std::size_t(i)].second) / 2;
                EXPECT_NEAR(middle, cellLeft + cells.digit * kSize / 2, 3.0f)
                    << "digit " << i << " of row " << y;
                // One pixel of slack on each side allows for smoothed edges; beyond that a glyph
                // would be spilling into its neighbour's cell.
                EXPECT_GE(runs[std::size_t(i)].first, int(cellLeft) - 1) << "digit " << i;
                EXPECT_LE(runs[std::size_t(i)].second, int(cellLeft + cells.digit * kSize) + 1)
                    << "digit " << i;
            }
        }
    }
}

// A sign the face has not (OpenDyslexic has no tick) is drawn from the plain face, not as a box.
TEST_F(PngShotTest, ASignAFaceHasNotComesFromThePlainFace) {
    // Gives the first and last ink columns of the tick drawn in the given face, searched over
    // exactly the label's area.
    auto inkOf = [&](Letters face) {
        DrawList frame;
        frame.letters = face;
        frame.commands.push_back(
            testing::Label("\u2713", {540, 960}, {400, 300}, TextAlign::center));
        const Shot shot(Write(frame));
        return shot.InkColumns({340, 810, 400, 300}, kPaper);
    };
    // Equal columns mean the same width at the same place, which a placeholder box from the other
    // face would not be expected to match.
    EXPECT_EQ(inkOf(Letters::openDyslexic), inkOf(Letters::plain));
}

}  // namespace
}  // namespace zalvoria
