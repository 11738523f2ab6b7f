/*
 * Builds the toy chooser: a header that leads home and two large picture buttons, each of which
 * leaves for its toy's scene. MakeToyButton does the work for both, so a further toy needs a box
 * and one more call.
 */
#include "scenes/shell_scene_parts.h"
#include "scenes/toy_scenes.h"
#include "shell/stage/load_scene.h"

namespace zalvoria {

namespace {

using kit::Box;

constexpr Box kLato = kit::Across(640, {860, 580});
constexpr Box kMemory = kit::Across(1300, {860, 580});
// On each toy's button: its picture and its name.
constexpr Box kToyPicture{{0, -50}, {380, 380}};
// The picture ends at 140 and the name begins at 160, both within the button's lower edge at 290.
constexpr Box kToyName{{0, 210}, {800, 100}};
constexpr kit::KeyLook kToyLook{
    {kit::colour::card, kit::colour::keyEdge, kit::kPanelEdge, kit::radius::board},
    kit::colour::ink,
    kit::type::button};

void MakeToyButton(World& w, GameObject& canvas, const char* name, const Box& box,
                   const char* picture, const char* scene) {
    const std::string target = scene;
    // The button's own caption stays empty, because the name is a separate label under the
    // picture.
    Button& button =
        kit::MakeButton(w, &canvas, name, box, "", kToyLook, [target] { LeaveScreen(target); });
    kit::MakePicture(w, &button.gameObject(), "Picture", kToyPicture, picture);
    kit::FitInArea(kit::MakeLabel(w, &button.gameObject(), "Name", kToyName, name,
                                  {kit::type::button, kit::colour::ink}));
}

}  // namespace

void BuildToysScene(World& w) {
    GameObject& canvas = kit::MakeCanvas(w);
    AddEffectPlayer(w, canvas);
    kit::MakeHeader(w, canvas, "Toys", [] { LeaveScreen("home"); });
    MakeToyButton(w, canvas, "Lato-lato", kLato, "toy_lato", "toy-lato");
    MakeToyButton(w, canvas, "Memory match", kMemory, "toy_memory", "toy-memory");
}

}  // namespace zalvoria
