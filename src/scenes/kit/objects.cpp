#include "scenes/kit/objects.h"

#include "platform/core/tween.h"

namespace zalvoria::kit {

GameObject& MakeCanvas(World& world) {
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
    label.fontSize = style.size;
    label.color = style.color;
    label.alignment = style.alignment;
    label.bold = style.bold;
    return label;
}

TextLabel& MakeLabel(World& world, GameObject* parent, std::string name, const Box& box,
                     std::string text, const TextStyle& style) {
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
    AddLabel(root, "", style);
    AddAppear(root);
    return t;
}

}  // namespace zalvoria::kit
