/*
 * Flattens the tree of game objects into one flat list of draw commands. BuildDrawList starts a
 * walk at each root. Visit carries position, rotation, scale and alpha down the tree, and Draw
 * turns an object's components into commands with those already applied. Commands are appended
 * parent first, then children, and within an object in component order, so a painter following the
 * list puts children over their parents. The objects are only read, and the language is looked up
 * during the walk, so a list shows the state at the moment it was built.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/language.h"

namespace zalvoria {

namespace {

// How small a text field's text may get before it shows only its end, as a part of its size.
constexpr float kFieldFitFloor = 0.6f;

// What an object passes down to its children, already combined with all its ancestors. The
// defaults change nothing, which is why roots start from them.
struct Placement {
    Vec2 position;
    float rotation = 0.0f;
    Vec2 scale{1, 1};
    float alpha = 1.0f;
};

Color Faded(Color c, float alpha) {
    return c.WithAlpha(c.a * alpha);
}

class Builder {
public:
    Builder(DrawList& out, bool withPaths) : out_(out), withPaths_(withPaths) {}

    void Visit(const GameObject& o, const Placement& parent) {
        // An inactive object hides its whole subtree, since the children are never reached.
        if (!o.activeSelf()) {
            return;
        }
        Placement here;
        // The parent's scale applies before its rotation. With a parent at (100, 0), scale 2 and
        // no rotation, a child at (10, 0) lands at (120, 0). The object's own scale and rotation
        // do not move its own centre.
        here.position = parent.position + Rotated(o.localPosition * parent.scale, parent.rotation);
        here.rotation = parent.rotation + o.localRotation;
        here.scale = parent.scale * o.localScale;
        here.alpha = parent.alpha * o.alpha;
        // Skips only this object's own commands; the children are still visited, with this alpha
        // multiplied into theirs.
        if (here.alpha > 0.001f) {
            Draw(o, here);
        }
        for (auto& c : o.children()) {
            Visit(*c, here);
        }
    }

private:
    DrawCommand Base(const GameObject& o, const Placement& p, DrawCommand::Kind kind) {
        DrawCommand c;
        c.kind = kind;
        c.center = p.position;
        // A negative scale mirrors where children and line points go, but a size must stay
        // positive.
        c.size = {std::abs(o.size.x * p.scale.x), std::abs(o.size.y * p.scale.y)};
        c.rotation = p.rotation;
        if (withPaths_) {
            c.path = o.Path();
        }
        return c;
    }

    void Draw(const GameObject& o, const Placement& p) {
        // Button and Outline add no commands of their own; they only change how the object's
        // SpriteRenderer is drawn.
        const auto* button = o.GetComponent<Button>();
        const auto* outline = o.GetComponent<Outline>();
        for (auto& comp : o.components()) {
            if (auto* s = dynamic_cast<const SpriteRenderer*>(comp.get())) {
                DrawCommand c = Base(o, p, DrawCommand::Kind::shape);
                Color color = s->color;
                if (button && !button->Clickable()) {
                    // Tints by multiplying, and keeps the sprite's own alpha: red 0.8 under a
                    // disabled red of 0.5 gives 0.4.
                    color = {color.r * button->disabledColor.r, color.g * button->disabledColor.g,
                             color.b * button->disabledColor.b, color.a};
                }
                c.color = Faded(color, p.alpha);
                c.shape = s->shape;
                // Lengths without a direction, such as radii, outline and line widths and font
                // sizes, follow the vertical scale alone.
                c.cornerRadius = s->cornerRadius * std::abs(p.scale.y);
                if (outline && outline->enabled) {
                    c.outlineWidth = outline->width * std::abs(p.scale.y);
                    c.outlineColor = Faded(outline->color, p.alpha);
                }
                out_.commands.push_back(std::move(c));
            } else if (auto* img = dynamic_cast<const VectorImage*>(comp.get())) {
                if (img->image.empty()) {
                    continue;
                }
                DrawCommand c = Base(o, p, DrawCommand::Kind::image);
                c.image = img->image;
                c.color = Faded(img->color, p.alpha);
                out_.commands.push_back(std::move(c));
            } else if (auto* t = dynamic_cast<const TextLabel*>(comp.get())) {
                if (t->text.empty()) {
                    continue;
                }
                DrawCommand c = Base(o, p, DrawCommand::Kind::text);
                // The label keeps the English text and the plain numbers the game reads; what is
                // drawn is in the child's language.
                const std::string& shown = Translated(t->text);
                c.text = DrawnNumbers(shown, CurrentLanguage().numbers, t->groupDigits);
                c.fontSize = t->fontSize * std::abs(p.scale.y);
                c.characterSpacing = t->characterSpacing;
                c.alignment = t->alignment;
                c.bold = t->bold;
                c.fitFloor = t->fitFloor * std::abs(p.scale.y);
                c.digitCells = t->digitCells;
                c.breakBelowFloor = t->breakBelowFloor;
                // Compares addresses, not contents: it asks whether Translated handed back the
                // label's own string. `shown` must therefore stay a reference, as a copy would
                // make this true for every label.
                if (t->translatedFitFloor > 0 && &shown != &t->text) {
                    // Fitted clear of the rounded ends of its button, half its size each side.
                    const float floor = t->fitFloor > 0
                                            ? std::min(t->fitFloor, t->translatedFitFloor)
                                            : t->translatedFitFloor;
                    // A fitFloor of 0 counts as unset here. Floors of 20 and 14 give 14, and so do
                    // 0 and 14, before scaling.
                    c.fitFloor = floor * std::abs(p.scale.y);
                    // Needs the scaled font size set above. A width of 200 at font size 40 leaves
                    // 160, and a very narrow label stops at 0.
                    c.size.x = std::max(0.0f, c.size.x - c.fontSize);
                }
                c.color = Faded(t->color, p.alpha);
                out_.commands.push_back(std::move(c));
            } else if (auto* l = dynamic_cast<const LineRenderer*>(comp.get())) {
                if (l->points.size() < 2) {
                    continue;
                }
                DrawCommand c = Base(o, p, DrawCommand::Kind::line);
                for (Vec2 pt : l->points) {
                    // Points go through the same transform as child positions, so the command
                    // holds them in final coordinates.
                    c.points.push_back(p.position + Rotated(pt * p.scale, p.rotation));
                }
                c.lineWidth = l->width * std::abs(p.scale.y);
                c.color = Faded(l->color, p.alpha);
                out_.commands.push_back(std::move(c));
            } else if (auto* sl = dynamic_cast<const Slider*>(comp.get())) {
                DrawSlider(o, p, *sl);
            } else if (auto* in = dynamic_cast<const InputField*>(comp.get())) {
                DrawCommand c = Base(o, p, DrawCommand::Kind::text);
                const bool empty = in->text.empty();
                // Only the placeholder is translated; typed text is drawn as it is.
                c.text = empty ? Translated(in->placeholder) : in->text;
                if (in->focused) {
                    // Added after `empty` was taken, so a focused empty field keeps the
                    // placeholder colour, and shows the bar even without a placeholder.
                    c.text += "|";
                }
                if (c.text.empty()) {
                    continue;
                }
                c.fontSize = in->fontSize * std::abs(p.scale.y);
                // What is typed stays on the field's line, smaller, then showing its end.
                c.fitFloor = c.fontSize * kFieldFitFloor;
                c.color = Faded(empty ? in->placeholderColor : in->color, p.alpha);
                out_.commands.push_back(std::move(c));
            }
        }
    }

    void DrawSlider(const GameObject& o, const Placement& p, const Slider& s) {
        const float range = s.maxValue - s.minValue;
        // Value 3 between 1 and 5 gives 0.5. Equal limits give 0 instead of a division by zero.
        const float t = range != 0 ? (s.value - s.minValue) / range : 0.0f;
        DrawCommand track = Base(o, p, DrawCommand::Kind::shape);
        const float h = track.size.y;
        track.size.y = h * 0.35f;
        track.shape = Shape::roundedRectangle;
        track.cornerRadius = track.size.y / 2;
        track.color = Faded(s.trackColor, p.alpha);
        // Copied once the track is complete, so the fill shares its height, shape and corner
        // radius.
        DrawCommand fill = track;
        fill.size.x = track.size.x * t;
        // Keeps the left ends together. For a track 200 wide centred at 100 with t 0.25, the fill
        // is 50 wide and centred at 25, and the knob sits at 50, the fill's right end.
        fill.center.x = track.center.x - track.size.x / 2 + fill.size.x / 2;
        fill.color = Faded(s.fillColor, p.alpha);
        DrawCommand knob = Base(o, p, DrawCommand::Kind::shape);
        knob.size = {h, h};
        knob.shape = Shape::circle;
        knob.center.x = track.center.x - track.size.x / 2 + track.size.x * t;
        knob.color = Faded(s.knobColor, p.alpha);
        knob.outlineWidth = 4;
        knob.outlineColor = Faded(s.fillColor, p.alpha);
        out_.commands.push_back(track);
        // At the minimum value the fill has no width and is left out.
        if (fill.size.x > 0) {
            out_.commands.push_back(fill);
        }
        out_.commands.push_back(knob);
    }

    // Held by reference, so the list must outlive the builder.
    DrawList& out_;
    bool withPaths_;
};

}  // namespace

DrawList BuildDrawList(const World& world, Color background, bool withPaths) {
    DrawList list;
    list.background = background;
    list.letters = CurrentLetters();
    list.rightToLeft = CurrentLanguage().rightToLeft;
    Builder b(list, withPaths);
    for (auto& r : world.roots()) {
        b.Visit(*r, Placement{});
    }
    return list;
}

}  // namespace zalvoria
