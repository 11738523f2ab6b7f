#pragma once

#include <string>

namespace zalvoria {

// Where the game's ways out lead, settled when the game is built (CMake settings
// ZALVORIA_PLAY_STORE_URL, ZALVORIA_APP_STORE_URL and ZALVORIA_PARENTS_URL). The desktop build
// leaves them empty: it has no store page, so the buttons that would lead there are hidden.
struct OutreachLinks {
    std::string playStore;  // the game's Android store page, sent with an invitation
    std::string appStore;   // the iPhone store page
    std::string parents;    // a page for parents, behind the parent gate
};

const OutreachLinks& BuiltOutreachLinks();

}  // namespace zalvoria
