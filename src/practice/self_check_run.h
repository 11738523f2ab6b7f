#pragma once

#include <iosfwd>
#include <string>

namespace zalvoria {

class Engine;

// The self-checking run as a checking tool, for a practice scene loaded with the run walking
// its set once (GameplayController::selfCheckWalksOnce): plays the frame loop until the run has
// been round every slot, writing one line to `out` per wrong or unplayable line as it is found
// and then one summary line, each starting with `setName`:
//
//   add/easy-set1.txt: Question 4 (slot 3): 4 + 4 = 9 but the numbers give 8
//   add/easy-set1.txt: 1000 questions, 1 wrong or unplayable
//   add/easy-set2.txt: 1000 questions, all right
//
// Returns 0 when every line is right and 1 otherwise. With no practice scene to check, or a
// run that stops moving (10 seconds of game time on one question), writes one
// "error: ..." line to `err` and returns 2.
int RunSelfCheck(Engine& engine, const std::string& setName, std::ostream& out, std::ostream& err);

}  // namespace zalvoria
