#pragma once
#include <string>
#include <vector>

#include "platform/core/vec2.h"
#include "platform/ui/letters.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class World;

// The portrait reference canvas every draw list is laid out on; backends scale it to fit.
inline constexpr Vec2 kCanvasSize{1080.0f, 1920.0f};

// What one frame shows, in canvas units, back to front. The engine builds it from the shown
// objects; backends only draw it. Comparing two lists tells whether anything changed.
struct DrawCommand {
    enum class Kind { shape, text, image, line };
    Kind kind = Kind::shape;
    Vec2 center;
    Vec2 size;
    float rotation = 0.0f;
    Color color;
    // shape
    Shape shape = Shape::rectangle;
    float cornerRadius = 0.0f;
    float outlineWidth = 0.0f;
    Color outlineColor;
    // text
    std::string text;
    float fontSize = 0.0f;
    float characterSpacing = 0.0f;
    TextAlign alignment = TextAlign::center;
    bool bold = false;
    float fitFloor = 0.0f;    // see TextLabel
    bool digitCells = false;  // see TextLabel
    bool breakBelowFloor = false;
    // image
    std::string image;
    // line (world points)
    std::vector<Vec2> points;
    float lineWidth = 0.0f;
    // The object that made it, for tests and the driver ("Keypad/Key 7").
    std::string path;

    bool operator==(const DrawCommand&) const = default;
};

struct DrawList {
    Color background = Color::Hex(0xfff8e7);
    Letters letters = Letters::plain;  // the face every text of the list is drawn in
    // The child's language reads right to left: a text in its script starts at the right (a
    // left-aligned one is drawn right-aligned) and reads from there (text_order.h).
    bool rightToLeft = false;
    std::vector<DrawCommand> commands;
    bool operator==(const DrawList&) const = default;
};

// Walks the shown objects in tree order and turns their widgets into commands.
DrawList BuildDrawList(const World& world, Color background, bool withPaths = false);

}  // namespace zalvoria
