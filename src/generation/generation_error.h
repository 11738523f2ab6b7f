#pragma once

#include <stdexcept>

namespace zalvoria {

// Ends a generation run that cannot go on (an exhausted range, a missing record, a number
// outside 32 bits). The lines collected before it stay in the generator; the message says
// which level, range record and question it concerns.
class GenerationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace zalvoria
