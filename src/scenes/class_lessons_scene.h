#pragma once

#include "practice/sets/operators.h"

namespace zalvoria {

class World;

// The class lessons of one operation (see shell/class_lessons.h): a screen listing the kept
// lessons, newest first as the teacher gave them, each with how many of its questions are
// solved. A lesson's button opens its level selection (kClassLessonSceneName); back goes to the
// operation's menu. When a fetch started here brings other lessons, the screen is built again.
//
// Objects: "Canvas/Header/Back", "Canvas/Subtitle", the buttons "Canvas/Lessons/List/Lesson 1"..
// (each with its "Title" and "Solved"), or "Canvas/Empty" when there are none.
void BuildClassLessonsScene(World& world, Operators operators);

// The level selection of the lesson chosen last; without one (nothing chosen in this run) a
// screen that says where lessons are, with its way back home. `oneLine` as the command line's.
void BuildClassLessonScene(World& world, bool oneLine = false);

}  // namespace zalvoria
