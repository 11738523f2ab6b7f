#pragma once

#include <functional>
#include <string>

#include "platform/core/ref.h"
#include "scenes/kit/keypad.h"

namespace zalvoria::kit {

// The keypad a child types an answer on: the digits 7 8 9 / 4 5 6 / 1 2 3 in three columns
// with a wide 0 and the point under them, the two typing directions, erasing one character or
// all, and the tall check key. Named "Keypad"; its keys "Key 7", "Key .", "Backward Typing",
// "Forward Typing", "Erase One", "Erase All" and "Check" answer to the keyboard's digits, ".",
// Left, Right, Backspace, Delete and Return.
struct AnswerKeyActions {
    std::function<void(const std::string&)> enter;
    std::function<void()> backward;
    std::function<void()> forward;
    std::function<void()> eraseOne;
    std::function<void()> erase;
    std::function<void()> check;
};

// Where the keys stand on the grid: (column, row) of the digit 7, of each other key, and the
// rows the check key spans.
struct AnswerKeyPlaces {
    struct Cell {
        int column = 0;
        int row = 0;
    };
    Cell digits;
    Cell backward;
    Cell forward;
    Cell eraseOne;
    Cell erase;
    Cell check;
    int checkRows = 4;
};

struct AnswerKeypad {
    GameObject& keypad;
    Button& backwardKey;
    Button& forwardKey;
};

// Typing starts left to right: the forward key shows lit and cannot be pressed, as the active
// direction's key always does.
AnswerKeypad MakeAnswerKeypad(World& world, GameObject* parent, const Grid& grid,
                              const AnswerKeyPlaces& places, AnswerKeyActions actions);

// The same keypad bound to a controller that types, erases and checks answers the usual way
// (EnterNumber, SetBackwardTyping, SetForwardTyping, EraseOne, Erase, CheckAnswer), whose
// typing-direction keys it sets.
template <class Controller>
void MakeAnswerKeypadFor(World& world, GameObject* parent, const Grid& grid,
                         const AnswerKeyPlaces& places, Controller& c) {
    const AnswerKeypad keypad =
        MakeAnswerKeypad(world, parent, grid, places,
                         {[&c](const std::string& d) { c.EnterNumber(d); },
                          [&c] { c.SetBackwardTyping(); }, [&c] { c.SetForwardTyping(); },
                          [&c] { c.EraseOne(); }, [&c] { c.Erase(); }, [&c] { c.CheckAnswer(); }});
    c.btnBackwardTyping = Ref<Button>(keypad.backwardKey);
    c.btnForwardTyping = Ref<Button>(keypad.forwardKey);
}

}  // namespace zalvoria::kit
