#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/vec2.h"

namespace zalvoria {

class GameObject;

// Widgets are data: behaviours set their fields, a backend draws them from the draw list.
// Every widget draws in its object's area (GameObject::size, centred on its position).

enum class TextAlign { left, center, right };

// Character spacing counts thousandths of the font size (the typesetter's unit of tracking):
// 70 adds 0.07 of the size after each character, so the digits of one number stay closer
// together than the blank between two numbers.
inline constexpr float kCharacterSpacingUnit = 0.001f;

struct TextLabel : Component {
    std::string text;
    float fontSize = 64.0f;         // canvas units (cap height is about 0.7 of it)
    float characterSpacing = 0.0f;  // extra space between characters, kCharacterSpacingUnit
    Color color = colors::black;
    TextAlign alignment = TextAlign::center;
    bool bold = false;
    // Above 0: the text stays on one line inside its area. Too wide, it shrinks to fit, down to
    // this size; still too wide there, it shows its end (what was typed last).
    float fitFloor = 0.0f;
    // With a fit floor: past the floor the text goes on more lines instead of showing its end
    // (a name, a sentence), and shrinks further only to stay inside its area.
    bool breakBelowFloor = false;
    // With a fit floor: the text also writes smaller, down to the floor, until the ink of its
    // letters stays inside its area's height, for a text whose area is its card's whole face (a
    // key's caption, a board row's name): a low comma, a deep descender or stacked accents of a
    // wide face would otherwise reach past the card's edge.
    bool keepInkInside = false;
    // Above 0: drawn in another language than English, the text keeps to its line as with a
    // fit floor, down to this size (or the fit floor, when that is lower) and clear of its
    // area's ends, since a translation is often longer than the English the area was made for.
    // English draws as it always did.
    float translatedFitFloor = 0.0f;
    // Its numbers drawn in groups of three digits (grouped_number.h); `text` keeps them plain,
    // as the game reads and compares them.
    bool groupDigits = false;
    // Every character drawn in its own cell of the layout's (digit_cells.h), so numbers line up
    // by place value in every face.
    bool digitCells = false;
};

enum class Shape { rectangle, roundedRectangle, circle };

// A filled shape: the game's panels, buttons, enemies and tiles.
struct SpriteRenderer : Component {
    Color color = colors::white;
    Shape shape = Shape::roundedRectangle;
    float cornerRadius = 24.0f;  // canvas units, for rounded rectangles
    int sortingOrder = 0;        // kept for authoring; drawing follows the object tree
};

// One of the game's own SVG pictures from assets/art/ (`image` is the file name without
// ".svg"), tinted by `color` (white keeps the picture's colours).
struct VectorImage : Component {
    std::string image;
    Color color = colors::white;
};

struct Outline : Component {
    bool enabled = true;
    Color color = colors::black;
    float width = 6.0f;
};

// Points in the object's local space, drawn as one polyline.
struct LineRenderer : Component {
    std::vector<Vec2> points;
    float width = 8.0f;
    Color color = colors::black;
};

// A clickable area. A click (press and release on the same button) calls every binding in
// order, but only while the button is interactable, enabled and selectable.
// `keyText` names the keyboard key that presses it too ("7", ".", "Backspace", "Return"),
// so the physical keyboard and the headless driver's `type` reach the on-screen keypad.
struct Button : Component {
    bool interactable = true;
    bool enabled = true;
    bool selectable = true;
    std::vector<std::function<void()>> onClick;
    std::string keyText;
    Color normalColor = colors::white;
    Color disabledColor = Color{0.78f, 0.78f, 0.78f, 1.0f};

    bool Clickable() const { return interactable && enabled && selectable; }
    void AddListener(std::function<void()> f) { onClick.push_back(std::move(f)); }
    // Calls the bindings once, as a click would; returns false when not clickable.
    bool Click();
};

struct Slider : Component {
    float value = 1.0f;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = true;
    Color trackColor = Color::Hex(0xd9e3f0);
    Color fillColor = Color::Hex(0x4aa3ff);
    Color knobColor = colors::white;
    std::vector<std::function<void(float)>> onValueChanged;

    // Clamps, stores and tells the listeners when the value changed.
    void SetValue(float v);
};

// A vertical scroll area over `content`, a child taller than the view. `normalizedPosition`
// is 1 at the top and 0 at the bottom, as a scroll bar reads.
struct ScrollView : Component {
    Ref<GameObject> content;
    float normalizedPosition = 1.0f;
    float SetNormalizedPosition(float v);
    // Places `content` for the current position; called each frame by the frame loop.
    void Apply();
};

struct InputField : Component {
    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit
    bool focused = false;
    float fontSize = 56.0f;
    Color color = colors::black;
    Color placeholderColor = Color::Hex(0x767676);  // a grey that still reads on white
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    void SetText(std::string value);
    void Type(const std::string& characters);
    void Backspace();
    void EndEdit();
};

enum class LayoutAxis { vertical, horizontal };

// Stacks the shown children along an axis, centred, in sibling order, each taking its own
// size along the axis plus `spacing`. Applied before drawing.
struct LayoutGroup : Component {
    LayoutAxis axis = LayoutAxis::vertical;
    float spacing = 0.0f;
    void Apply(GameObject& self) const;
};

}  // namespace zalvoria
