#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "practice/sets/operators.h"

namespace zalvoria {

// Which operation a question set is for, read from the operator tokens of its lines ("+", "-",
// "x", "÷"): each one found, in the order first met. A sound set has exactly one; a set
// without any operator token has none.
std::vector<Operators> OperationsInSet(std::string_view setText);

// "addition", "subtraction", "multiplication", "division".
std::string_view OperationName(Operators operators);

// Why the practice of `scene` cannot play the set `setName` with the text `setText`: it is a
// set for another operation (a division set in the addition practice would draw "2573 ÷ + 83")
// or it mixes operations. nullopt when it can, a set with no operator token included.
std::optional<std::string> SetOperationProblem(std::string_view setText, Operators scene,
                                               const std::string& setName);

}  // namespace zalvoria
