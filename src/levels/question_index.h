#pragma once

#include "platform/core/component.h"

namespace zalvoria {

// Carried by each level button of a level selection: the index (from 0) of the question the
// button opens. The numbering of the buttons sets it; it does nothing by itself.
struct QuestionIndex : Component {
    int questionIndex = 0;
};

}  // namespace zalvoria
