#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

// The answer a child types on the keypad, as the practice and the competition both take it:
// the text so far and the direction it grows in.
//
// Rules and pitfalls:
// - Typing forward adds a key's text at the end; typing backward (units first) at the start.
// - EraseOne takes away the last character in both directions, whole even when it is not ASCII
//   (a key's text may be any UTF-8), so the text stays valid UTF-8.
// - The text is plain data: the holder shows it in its answer box and decides when typing is
//   taken at all (the practice stops taking it once a question is solved).
struct TypedAnswer {
    std::string text;
    bool backward = false;

    void Enter(std::string_view key);
    // False when there was nothing to erase.
    bool EraseOne();
    void Clear() { text.clear(); }
    // Sets the direction and shows it on its two keys: the active direction's key cannot be
    // pressed, the other can. A key the scene does not have is left out.
    void SetDirection(bool typeBackward, const Ref<Button>& backwardKey,
                      const Ref<Button>& forwardKey);
};

// Removes every child of each container the scene has, as a question's drawing is cleared before
// the next one is drawn.
void DestroyChildren(std::initializer_list<const Ref<GameObject>*> containers);

}  // namespace zalvoria
