#include "scenes/kit/objects.h"

#include <algorithm>

#include "platform/core/tween.h"
#include "platform/ui/letters.h"
#include "scenes/kit/reading_look.h"

namespace zalvoria::kit {

namespace {

// How much of its area's height a label's type may fill when a larger text size grows it, and
// how far a one-line label may shrink below its normal size to fit its width.
constexpr float kLineShare = 0.9f;
constexpr float kOneLineFloorShare = 0.8f;

// A label's type at the player's text size: larger, but not past what its area holds (nor
// smaller than the style's own size).
float ScaledSize(const TextStyle& style, Vec2 area) {
    if (!style.scales || TextScale() == 1.0f) {
        return style.size;
    }
    const float grown = style.size * TextScale();
    return area.y > 0 ? std::min(grown, std::max(style.size, area.y * kLineShare)) : grown;
}

}  // namespace

GameObject& MakeCanvas(World& world) {
    TakeUpReadingSettings();
    return Place(world, nullptr, "Canvas", {0, 0}, kCanvas);
}

GameObject& Place(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size) {
    GameObject& o = world.Create(std::move(name), parent);
    o.localPosition = at;
    o.size = size;
    return o;
}

GameObject& Place(World& world, GameObject* parent, std::string name, const Box& box) {
    return Place(world, parent, std::move(name), box.at, box.size);
}

TextLabel& AddLabel(GameObject& object, std::string text, const TextStyle& style) {
    auto& label = object.AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = ScaledSize(style, object.size);
    // A one-line label in a wider face or a larger size writes smaller rather than run out of
    // its area (down to a little under its normal size).
    const bool roomy = TextScale() == 1.0f && CurrentLetters() == Letters::plain;
    if (style.scales && !roomy && object.size.y > 0 && object.size.y < 2 * label.fontSize) {
        label.fitFloor = style.size * kOneLineFloorShare;
    }
    label.color = style.color;
    label.alignment = style.alignment;
    label.bold = style.bold;
    return label;
}

TextLabel& MakeLabel(World& world, GameObject* parent, std::string name, const Box& box,
                     std::string text, const TextStyle& style) {
    // Returns the label, not the object; callers that need the object take it through
    // gameObject().
    return AddLabel(Place(world, parent, std::move(name), box), std::move(text), style);
}

TextLabel& FitInArea(TextLabel& label, float floor) {
    label.fitFloor = floor;
    label.breakBelowFloor = true;
    return label;
}

GameObject& MakeShape(World& world, GameObject* parent, std::string name, const Box& box,
                      Color color, Shape shape, float radius) {
    GameObject& o = Place(world, parent, std::move(name), box);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.color = color;
    sprite.shape = shape;
    sprite.cornerRadius = radius;
    return o;
}

GameObject& MakeCard(World& world, GameObject* parent, std::string name, const Box& box,
                     const CardLook& look) {
    GameObject& o = MakeShape(world, parent, std::move(name), box, look.fill,
                              Shape::roundedRectangle, look.radius);
    // A look with edge width 0, such as goButton, gets no Outline component at all.
    if (look.edgeWidth > 0) {
        AddEdge(o, look.edge, look.edgeWidth);
    }
    return o;
}

void AddEdge(GameObject& object, Color color, float width) {
    auto& edge = object.AddComponent<Outline>();
    edge.color = color;
    edge.width = width;
}

VectorImage& MakePicture(World& world, GameObject* parent, std::string name, const Box& box,
                         std::string image) {
    auto& picture = Place(world, parent, std::move(name), box).AddComponent<VectorImage>();
    picture.image = std::move(image);
    return picture;
}

void AddAppear(GameObject& object) {
    object.AddComponent<NamedAnimations>().Add("appear", AnimationClip::Appear());
}

Template MakeTextCellTemplate(World& world, std::string name, const Box& box,
                              const TextStyle& style) {
    Template t = Template::Make(world, std::move(name));
    GameObject& root = t.root();
    root.localPosition = box.at;
    root.size = box.size;
    root.alpha = 0.0f;
    TextStyle fixed = style;
    fixed.scales = false;
    AddLabel(root, "", fixed).digitCells = true;
    AddAppear(root);
    return t;
}

}  // namespace zalvoria::kit
