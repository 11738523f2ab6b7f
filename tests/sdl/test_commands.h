/*
 * Builds single draw commands for tests: each helper starts from a default DrawCommand, sets its
 * kind and the fields that kind needs, and leaves the rest at their defaults.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/ui/draw_list.h"

// Draw commands for the renderer's tests, built the way the engine builds them.
namespace zalvoria::testing {

// After this declaration, plain Shape inside this namespace names the function and hides the type.
inline DrawCommand Shape(Shape shape, Vec2 center, Vec2 size, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::shape;
    c.shape = shape;
    c.center = center;
    c.size = size;
    c.color = color;
    // Set for every shape, whatever its kind; the shape fill test leaves out 40 units at each end
    // to match.
    c.cornerRadius = 40;
    return c;
}

inline DrawCommand Label(std::string text, Vec2 center, Vec2 size, TextAlign alignment) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::text;
    c.text = std::move(text);
    c.center = center;
    c.size = size;
    c.fontSize = 80;
    c.alignment = alignment;
    c.color = Color::Hex(0x2d3a5a);
    return c;
}

inline DrawCommand Picture(std::string name, Vec2 center, Vec2 size) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::image;
    c.image = std::move(name);
    c.center = center;
    c.size = size;
    return c;
}

inline DrawCommand Line(std::vector<Vec2> points, float width, Color color) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::line;
    // The points alone place a line, so center and size stay unset.
    c.points = std::move(points);
    c.lineWidth = width;
    c.color = color;
    return c;
}

}  // namespace zalvoria::testing
