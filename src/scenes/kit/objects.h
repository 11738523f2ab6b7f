#pragma once

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/world.h"
#include "platform/ui/widgets.h"
#include "scenes/kit/layout.h"
#include "scenes/kit/theme.h"

namespace zalvoria::kit {

// The plain pieces every screen is made of: an empty object, a label, a card, a picture.

// How a text is drawn. Text is bold unless said otherwise: children read bold text better.
struct TextStyle {
    float size = type::body;
    Color color = colour::ink;
    TextAlign alignment = TextAlign::center;
    bool bold = true;
    // Written larger with the player's text size (see reading_look.h); the question board's
    // text keeps its size, so the board keeps its spacing.
    bool scales = true;
};

// The screen's root: "Canvas", the whole canvas. It takes up the reading settings (the face
// and the text size) for the screen.
GameObject& MakeCanvas(World& world);

// An object at `at` in its parent's space, `size` its area (zero for a pure holder).
GameObject& Place(World& world, GameObject* parent, std::string name, Vec2 at, Vec2 size = {});
GameObject& Place(World& world, GameObject* parent, std::string name, const Box& box);

TextLabel& AddLabel(GameObject& object, std::string text, const TextStyle& style);
TextLabel& MakeLabel(World& world, GameObject* parent, std::string name, const Box& box,
                     std::string text, const TextStyle& style);

// Keeps a label inside its area whatever it says (a name, a compliment): it shrinks to `floor`,
// then goes on more lines, smaller still only as far as the area's height needs.
TextLabel& FitInArea(TextLabel& label, float floor = type::smallest);

// A rounded card with its edge.
GameObject& MakeCard(World& world, GameObject* parent, std::string name, const Box& box,
                     const CardLook& look);
// A plain filled shape (a puff of cloud, a bar).
GameObject& MakeShape(World& world, GameObject* parent, std::string name, const Box& box,
                      Color color, Shape shape = Shape::roundedRectangle, float radius = 0);
void AddEdge(GameObject& object, Color color, float width);

// One of the game's pictures (assets/art/<image>.svg).
VectorImage& MakePicture(World& world, GameObject* parent, std::string name, const Box& box,
                         std::string image);

// The "appear" animation the question drawings restart to bring a piece in.
void AddAppear(GameObject& object);

// A template of one text cell, hidden until its "appear" brings it in: what the question
// drawings copy for each number. Its text is drawn in digit cells at the style's own size.
Template MakeTextCellTemplate(World& world, std::string name, const Box& box,
                              const TextStyle& style);

}  // namespace zalvoria::kit
