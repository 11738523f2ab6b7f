// sample_contacts: crates, a ball and a lato-lato meeting a floor, a trigger zone and each
// other; the board at the bottom lists the latest contacts.
//
//   sample_contacts        in a window (tap to drop a crate)
//   sample_contacts --ci   six seconds without a window; prints the tally and fails when a
//                          contact that must happen did not
#include <iostream>
#include <string>

#include "contacts_scene.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics_world_2d.h"
#include "platform/sdl/window_loop.h"

int main(int argc, char** argv) {
    using namespace zalvoria;
    const bool ci = argc > 1 && std::string(argv[1]) == "--ci";
    Engine engine;
    PhysicsWorld2D physics(engine);
    ContactBoard& board = BuildContactsScene(engine.world());
    if (!ci) {
        const int status = RunWindow(engine, "Contacts");
        if (status != 0) {
            std::cerr << "sample_contacts: no window here; sample_contacts --ci runs the same "
                         "scene without one and prints what it saw\n";
        }
        return status;
    }

    engine.Advance(6 * 60);
    const ContactTally& t = board.tally;
    std::cout << "landed " << t.landed.size() << ", ball bounces " << t.ballBounces
              << ", passed the zone " << t.passedZone.size() << ", lato clacks " << t.latoHits / 2
              << "\n";
    bool shown = false;
    for (const DrawCommand& c : engine.CurrentFrame().commands) {
        shown = shown || c.text.find(" hit ") != std::string::npos;
    }
    bool ok = true;
    auto expect = [&](bool fact, const char* what) {
        if (!fact) {
            std::cout << "missing: " << what << "\n";
            ok = false;
        }
    };
    expect(t.landed.size() == 4, "the three crates and the ball landing on the floor");
    expect(t.ballBounces >= 2, "the ball bouncing");
    expect(t.passedZone.size() == 4, "the crates and the ball falling through the zone");
    expect(t.latoHits >= 2, "the lato-lato balls hitting each other");
    expect(shown, "the board showing the contacts");
    return ok ? 0 : 1;
}
