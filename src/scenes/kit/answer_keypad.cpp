/*
 * Builds the answer keypad as a list of KeySpecs, which MakeKeypad turns into buttons on the
 * caller's grid. Digits and the point share one `enter` callback, while each other key takes over
 * its own action. The two direction keys are then looked up again by name, given their starting
 * state and returned for the caller to switch later.
 */
#include "scenes/kit/answer_keypad.h"

#include <utility>
#include <vector>

#include "platform/services/number_words.h"

namespace zalvoria::kit {

namespace {

// Takes the look by value, so the shared theme look stays as it is. With art set, MakeButton draws
// the picture and leaves the key's caption out.
KeyLook WithArt(KeyLook keyLook, const char* art) {
    keyLook.art = art;
    return keyLook;
}

// Every key starts one cell wide and one tall; a larger one has its `columns` or `rows` raised
// afterwards.
KeySpec Key(std::string name, std::string caption, std::string key, AnswerKeyPlaces::Cell at,
            KeyLook keyLook, std::function<void()> onClick, std::string spoken) {
    return {std::move(name), std::move(caption), std::move(key),   at.column, at.row, 1, 1,
            keyLook,         std::move(onClick), std::move(spoken)};
}

}  // namespace

AnswerKeypad MakeAnswerKeypad(World& world, GameObject* parent, const Grid& grid,
                              const AnswerKeyPlaces& places, AnswerKeyActions actions) {
    std::vector<KeySpec> keys;
    const char* digitRows[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    // Copied into each digit's and the point's handler, so it must not be moved from; the other
    // actions serve one key each and are moved.
    const auto enter = actions.enter;
    for (int r = 0; r < 3; ++r) {
        for (int k = 0; k < 3; ++k) {
            const std::string d = digitRows[r][k];
            // The grid place follows the table: r = 1, k = 2 gives "6", two columns right of and
            // one row below the 7.
            keys.push_back(Key(
                "Key " + d, d, d, {places.digits.column + k, places.digits.row + r}, look::digitKey,
                [enter, d] { enter(d); }, std::string(DigitWord(d[0]))));
        }
    }
    KeySpec zero = Key(
        "Key 0", "0", "0", {places.digits.column, places.digits.row + 3}, look::digitKey,
        [enter] { enter("0"); }, "zero");
    // Covers the first two digit columns and the gap between them, which is why the point stands
    // at column + 2.
    zero.columns = 2;
    keys.push_back(std::move(zero));
    keys.push_back(Key(
        "Key .", ".", ".", {places.digits.column + 2, places.digits.row + 3}, look::digitKey,
        [enter] { enter("."); }, "point"));
    // Right to left puts each digit in front, as a column sum is written units first.
    keys.push_back(Key("Backward Typing", "\u2190", "Left", places.backward,
                       WithArt(look::digitKey, "arrow_left"), std::move(actions.backward),
                       "units first"));
    keys.push_back(Key("Forward Typing", "\u2192", "Right", places.forward,
                       WithArt(look::digitKey, "arrow_right"), std::move(actions.forward),
                       "left to right"));
    keys.push_back(Key("Erase One", "\u232b", "Backspace", places.eraseOne,
                       WithArt(look::eraseKey, "erase"), std::move(actions.eraseOne), "erase"));
    keys.push_back(Key("Erase All", "C", "Delete", places.erase, look::clearKey,
                       std::move(actions.erase), "erase all"));
    KeyLook checkLook = look::goKey;
    checkLook.fontSize = type::bigKey;
    KeySpec check = Key("Check", "\u2713", "Return", places.check, checkLook,
                        std::move(actions.check), "check");
    check.rows = places.checkRows;
    keys.push_back(std::move(check));
    GameObject& keypad = MakeKeypad(world, parent, "Keypad", grid, std::move(keys));

    // These names must match the ones given above, or KeyOf throws.
    Button& backwardKey = KeyOf(keypad, "Backward Typing");
    Button& forwardKey = KeyOf(keypad, "Forward Typing");
    for (Button* b : {&backwardKey, &forwardKey}) {
        // A key that is not selectable is drawn in this colour, so the active direction looks lit.
        b->disabledColor = colour::litKey;
    }
    forwardKey.selectable = false;
    return {keypad, backwardKey, forwardKey};
}

}  // namespace zalvoria::kit
