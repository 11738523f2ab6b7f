/*
 * Walks the container's children once, deriving label and question index from the same running
 * number so that the two cannot drift apart.
 */
#include "levels/set_text_child_number.h"

#include "levels/question_index.h"
#include "platform/core/game_object.h"
#include "platform/services/number_text.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

void SetTextChildNumber::Start() {
    GameObject& parent = goParentLevelSelection ? *goParentLevelSelection : gameObject();
    int k = 0;
    for (auto& child : parent.children()) {
        // Widened before the addition, so a large `initialNum` does not overflow int.
        const long long number = static_cast<long long>(k) + initialNum;
        if (child->childCount() > 0) {
            if (auto* label = child->GetChild(0).GetComponent<TextLabel>()) {
                label->text = FormatInt(number);
            }
        }
        if (auto* index = child->GetComponent<QuestionIndex>()) {
            index->questionIndex = static_cast<int>(number - 1);
        }
        // Children lacking a label or an index are counted too, so they leave the numbers after
        // them unchanged.
        ++k;
    }
}

}  // namespace zalvoria
