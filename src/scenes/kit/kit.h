#pragma once

// The scene kit: how every screen of the game is built.
//
// A screen is a short file under scenes/ that says what is on it. Its places are named
// constants (a Box for each piece, a Grid for keys and buttons, in canvas units: 1080 x 1920,
// origin top-left); its colours, type sizes, radii and key looks come from the theme; its
// objects come from the builders below, which give every button the same press (it shrinks
// while held), click sound and keyboard key. The behaviours the screen needs live in their
// subsystem's folder and are attached here with their fields set. Object names are what the
// driver's scripts and the tests find ("Canvas/Keypad/Key 7"): choose them plainly, keep them.
//
// A new screen, start to end:
//
//     constexpr kit::Box kHello = kit::Across(700, {900, 200});
//     constexpr kit::Box kPlay = kit::Across(1100, {560, 160});
//
//     void BuildHelloScene(World& world) {
//         GameObject& canvas = kit::MakeCanvas(world);
//         kit::MakeHeader(world, canvas, "Hello", [] { LeaveScreen("home"); });
//         kit::MakeLabel(world, &canvas, "Greeting", kHello, "Hello!", {kit::type::title});
//         kit::MakeButton(world, &canvas, "Play", kPlay, "Play", kit::look::goButton,
//                         [] { LeaveScreen("practice-add"); }, {"Return"});
//     }

#include "scenes/kit/answer_keypad.h"
#include "scenes/kit/answer_row.h"
#include "scenes/kit/button_grid.h"
#include "scenes/kit/buttons.h"
#include "scenes/kit/counter.h"
#include "scenes/kit/header.h"
#include "scenes/kit/keypad.h"
#include "scenes/kit/layout.h"
#include "scenes/kit/objects.h"
#include "scenes/kit/operation_sign.h"
#include "scenes/kit/panel.h"
#include "scenes/kit/progress_bar.h"
#include "scenes/kit/reading_side.h"
#include "scenes/kit/scenery.h"
#include "scenes/kit/slider.h"
#include "scenes/kit/theme.h"
