/*
 * Edits the typed text at either end, keeps the two direction keys in step with it, and clears
 * containers of drawn objects.
 */
#include "practice/typed_answer.h"

#include <vector>

#include "platform/core/world.h"

namespace zalvoria {

void TypedAnswer::Enter(std::string_view key) {
    // With "12" typed, the key "3" gives "123" forwards and "312" backwards.
    text.insert(backward ? 0 : text.size(), key);
}

bool TypedAnswer::EraseOne() {
    if (text.empty()) {
        return false;
    }
    // Back over the continuation bytes (10xxxxxx) to the character's first byte.
    std::size_t cut = text.size() - 1;
    // The minus sign U+2212 is the bytes E2 88 92: the cut steps back over two of them and the
    // resize drops all three.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    text.resize(cut);
    return true;
}

void TypedAnswer::SetDirection(bool typeBackward, const Ref<Button>& backwardKey,
                               const Ref<Button>& forwardKey) {
    backward = typeBackward;
    if (backwardKey) {
        backwardKey->selectable = !backward;
    }
    if (forwardKey) {
        forwardKey->selectable = backward;
    }
}

void DestroyChildren(std::initializer_list<const Ref<GameObject>*> containers) {
    for (const Ref<GameObject>* container : containers) {
        if (!*container) {
            continue;
        }
        // Collect first: removing while walking the children would skip some.
        std::vector<GameObject*> children;
        for (auto& child : (*container)->children()) {
            children.push_back(child.get());
        }
        for (GameObject* child : children) {
            child->world().DestroyImmediate(*child);
        }
    }
}

}  // namespace zalvoria
