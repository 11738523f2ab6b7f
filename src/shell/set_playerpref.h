#pragma once

#include <string>

#include "platform/core/behaviour.h"

namespace zalvoria {

// Holds a preference key's name for a scene's author to read; it does nothing itself.
class SetPlayerpref final : public Behaviour {
public:
    std::string strName;
};

}  // namespace zalvoria
