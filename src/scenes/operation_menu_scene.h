#pragma once

#include "practice/sets/operators.h"

namespace zalvoria {

class World;

// An operation's menu: its ten sets by difficulty (easy and intermediate three each, hard four),
// each with how many of its 1000 questions are solved, the totals per difficulty and of the
// whole operation. A set's button opens its level selection; back goes home.
void BuildOperationMenuScene(World& world, Operators operators);

}  // namespace zalvoria
