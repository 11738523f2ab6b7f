#pragma once

#include <string>

#include "server/class_calls.h"

namespace zalvoria {

// A teacher's lesson made with the generator's library, as zalvoria-gen makes a set: a config
// from the form, the generator's run, and every line worked again in exact decimals before it
// is given out. Throws std::invalid_argument saying why when the form cannot make a set.
std::string MakeLessonSet(const LessonForm& form);

}  // namespace zalvoria
