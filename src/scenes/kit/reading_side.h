#pragma once

#include <string>

#include "platform/core/behaviour.h"
#include "platform/ui/widgets.h"
#include "scenes/kit/layout.h"

namespace zalvoria::kit {

// Keeps an object on the side of its screen where reading starts: where it was placed while the
// child's language reads from left to right, mirrored about `axis` (an x across its parent) while
// it reads from the right, with its "Picture" turned to face the other way too (`rightPicture`,
// when given). It follows a change of language at the next frame.
class ReadingSide final : public Behaviour {
public:
    float leftToRightX = 0;
    float axis = 0;
    std::string leftPicture;
    std::string rightPicture;

    void Update() override;
};

// Keeps `object` on the side where reading starts from now on, mirrored about `axis`; it is
// placed there at once.
ReadingSide& KeepOnReadingSide(GameObject& object, float axis, std::string rightPicture = "");

// Whether the screens run from the right now (the child's language reads right to left).
bool RunsFromRight();

// For a screen built now, which keeps its language while it is shown (only the settings change
// it): `box` mirrored about `axis` when the screens run from the right, as it is otherwise; and
// an alignment with left and right changed places likewise.
Box OnReadingSide(Box box, float axis = 0);
TextAlign OnReadingSide(TextAlign alignment);

}  // namespace zalvoria::kit
