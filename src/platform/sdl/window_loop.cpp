#include "platform/sdl/window_loop.h"

#include <iostream>

namespace zalvoria {

int RunWindow(Engine&, const std::string&) {
    std::cerr << "this build has no window yet; run it with --headless\n";
    return 1;
}

}  // namespace zalvoria
