/*
 * Builds scene objects that carry ready-made widgets. The label, shape and picture builders get a
 * positioned, sized object from Place and add one component to it; the cloud and the button are
 * put together from those builders, with the parts as children. What comes back is a reference to
 * an object made by world.Create, so the caller can go on changing it.
 */
#include "sample_parts.h"

namespace zalvoria::samples {

namespace {
GameObject& Place(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size) {
    GameObject& o = world.Create(std::move(name), parent);
    o.localPosition = at;
    o.size = size;
    return o;
}
}  // namespace

GameObject& MakeLabel(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size,
                      std::string text, float fontSize, Color color, bool bold) {
    GameObject& o = Place(world, parent, std::move(name), at, size);
    auto& label = o.AddComponent<TextLabel>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return o;
}

GameObject& MakeShape(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size,
                      Color color, Shape shape, float radius) {
    GameObject& o = Place(world, parent, std::move(name), at, size);
    auto& sprite = o.AddComponent<SpriteRenderer>();
    sprite.color = color;
    sprite.shape = shape;
    sprite.cornerRadius = radius;
    return o;
}

GameObject& MakePicture(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size,
                        std::string image) {
    GameObject& o = Place(world, parent, std::move(name), at, size);
    o.AddComponent<VectorImage>().image = std::move(image);
    return o;
}

// The cloud object has no widget and is given no size; moving it moves the three puffs.
GameObject& MakeCloud(World& world, GameObject* parent, Vec2 at) {
    GameObject& cloud = world.Create("Cloud", parent);
    cloud.localPosition = at;
    MakeShape(world, &cloud, "Puff", {-70, 10}, {150, 110}, colors::white, Shape::circle);
    MakeShape(world, &cloud, "Puff", {60, 10}, {170, 120}, colors::white, Shape::circle);
    MakeShape(world, &cloud, "Puff", {-5, -30}, {170, 150}, colors::white, Shape::circle);
    return cloud;
}

GameObject& MakeButton(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size,
                       std::string caption, Color color, std::function<void()> onClick,
                       std::string key) {
    // A radius of half the height rounds the ends fully: 150 high gives 75.
    GameObject& o = MakeShape(world, parent, std::move(name), at, size, color,
                              Shape::roundedRectangle, size.y / 2);
    o.raycastTarget = true;
    auto& outline = o.AddComponent<Outline>();
    // The rim is the fill at 80% of each colour channel, and opaque even when the fill is not.
    outline.color = Color{color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1.0f};
    outline.width = 8;
    auto& button = o.AddComponent<Button>();
    button.AddListener(std::move(onClick));
    button.keyText = std::move(key);
    // A child at the button's centre, with text that scales with the height: 150 gives 67.5.
    MakeLabel(world, &o, "Caption", {0, 0}, size, std::move(caption), size.y * 0.45f, colors::white,
              true);
    return o;
}

}  // namespace zalvoria::samples
