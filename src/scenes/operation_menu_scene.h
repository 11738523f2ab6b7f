#pragma once

#include "practice/sets/operators.h"

namespace zalvoria {

class World;

// An operation's menu: its ten sets by difficulty (easy and intermediate three each, hard four),
// each with how many of its 1000 questions are solved, the totals per difficulty and of the
// whole operation. A set's button opens its level selection; back goes home. A game in a class
// has "Canvas/Class Lessons" under the sets, shown while the class has lessons of this operation
// (it opens their list, see class_lessons_scene.h).
void BuildOperationMenuScene(World& world, Operators operators);

}  // namespace zalvoria
