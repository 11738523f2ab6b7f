/*
 * Gathers the three link macros, each an empty string unless the build defines it, into one object
 * that is built on the first call and shared by all callers.
 */
#include "outreach/outreach_links.h"

#ifndef ZALVORIA_PLAY_STORE_URL
#define ZALVORIA_PLAY_STORE_URL ""
#endif
#ifndef ZALVORIA_APP_STORE_URL
#define ZALVORIA_APP_STORE_URL ""
#endif
#ifndef ZALVORIA_PARENTS_URL
#define ZALVORIA_PARENTS_URL ""
#endif

namespace zalvoria {

const OutreachLinks& BuiltOutreachLinks() {
    static const OutreachLinks links{ZALVORIA_PLAY_STORE_URL, ZALVORIA_APP_STORE_URL,
                                     ZALVORIA_PARENTS_URL};
    return links;
}

}  // namespace zalvoria
