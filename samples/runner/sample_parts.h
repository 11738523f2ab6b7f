#pragma once

#include <functional>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"

namespace zalvoria::samples {

// The samples' colours: calm and bright, dark ink on cream paper.
inline constexpr Color kInk = Color::Hex(0x2d3a5a);
inline constexpr Color kSoftInk = Color::Hex(0x6b7c96);
inline constexpr Color kSky = Color::Hex(0x4aa3ff);
inline constexpr Color kGrass = Color::Hex(0x8fd694);
inline constexpr Color kSun = Color::Hex(0xffd23f);
inline constexpr Color kCoral = Color::Hex(0xff8a5b);

// Small builders for the samples' scenes: an object at a local position with one widget.
GameObject& MakeLabel(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size,
                      std::string text, float fontSize, Color color = kInk, bool bold = false);
GameObject& MakeShape(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size,
                      Color color, Shape shape = Shape::roundedRectangle, float radius = 32);
GameObject& MakePicture(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size,
                        std::string image);
// A white cloud of three puffs, about 300 x 200.
GameObject& MakeCloud(World& world, GameObject* parent, Vec2 at);
// A big rounded button with a bold caption; `key` lets a keyboard key press it too.
GameObject& MakeButton(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size,
                       std::string caption, Color color, std::function<void()> onClick,
                       std::string key = "");

}  // namespace zalvoria::samples
