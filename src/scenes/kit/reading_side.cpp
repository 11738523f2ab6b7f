/*
 * Mirrors positions, alignments and pictures for a language read from the right. The two
 * OnReadingSide functions answer once for the caller, while ReadingSide asks for the language
 * again at each update.
 */
#include "scenes/kit/reading_side.h"

#include "platform/core/game_object.h"
#include "platform/services/language.h"
#include "platform/ui/widgets.h"

namespace zalvoria::kit {

bool RunsFromRight() {
    return CurrentLanguage().rightToLeft;
}

Box OnReadingSide(Box box, float axis) {
    if (RunsFromRight()) {
        // With axis 100, an x of 40 becomes 160.
        box.at.x = 2 * axis - box.at.x;
    }
    return box;
}

TextAlign OnReadingSide(TextAlign alignment) {
    if (!RunsFromRight() || alignment == TextAlign::center) {
        return alignment;
    }
    return alignment == TextAlign::left ? TextAlign::right : TextAlign::left;
}

void ReadingSide::Update() {
    const bool right = RunsFromRight();
    // Worked out from the stored left-to-right x, not the current one, so repeated updates do not
    // flip the object back.
    gameObject().localPosition.x = right ? 2 * axis - leftToRightX : leftToRightX;
    if (rightPicture.empty()) {
        return;
    }
    if (GameObject* picture = gameObject().Find("Picture")) {
        if (auto* image = picture->GetComponent<VectorImage>()) {
            image->image = right ? rightPicture : leftPicture;
        }
    }
}

ReadingSide& KeepOnReadingSide(GameObject& object, float axis, std::string rightPicture) {
    auto& side = object.AddComponent<ReadingSide>();
    side.leftToRightX = object.localPosition.x;
    side.axis = axis;
    // Without a picture to turn, the component's rightPicture stays empty and Update changes only
    // the position.
    if (!rightPicture.empty()) {
        if (GameObject* picture = object.Find("Picture")) {
            if (auto* image = picture->GetComponent<VectorImage>()) {
                side.leftPicture = image->image;
                side.rightPicture = std::move(rightPicture);
            }
        }
    }
    side.Update();
    return side;
}

}  // namespace zalvoria::kit
