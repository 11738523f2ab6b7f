#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/ref.h"
#include "platform/core/template.h"
#include "platform/ui/widgets.h"

namespace zalvoria {

class World;

// What the contacts scene saw, shown on its board and read by the --ci check.
struct ContactTally {
    std::set<std::string> landed;      // names of what met the floor
    int ballBounces = 0;               // the ball's collision enters with the floor
    std::set<std::string> passedZone;  // names of what entered the trigger zone and left it
    int latoHits = 0;  // the hanging balls hitting each other, heard by both: two a clack
};

// The board: keeps the tally and shows the last few contacts on its label.
class ContactBoard final : public Behaviour {
public:
    Ref<TextLabel> textBoard;
    ContactTally tally;
    void Note(const std::string& line);

private:
    std::vector<std::string> lines_;
};

// Builds the scene on the canvas: a floor, three crates and a bouncy ball falling through a
// trigger zone onto it, a lato-lato (two balls on strings from one handle) swinging into each
// other, and a crate template dropped where the player taps. Returns the board.
ContactBoard& BuildContactsScene(World& world);

}  // namespace zalvoria
