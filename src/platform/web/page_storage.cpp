/*
 * Passes the frame loop's storage calls to the page script's state object; without that object
 * nothing counts as changed or busy.
 */
#include "platform/web/page_storage.h"

#include <emscripten.h>

namespace zalvoria {

namespace {

// The page's script keeps the state in Module.zalvoriaData (page/pre.js).
EM_JS(int, PageDataChanged, (), {
    const data = Module["zalvoriaData"];
    if (!data || !data.changed) {
        return 0;
    }
    data.changed = false;
    return 1;
});
EM_JS(void, PageStartWriteBack, (), {
    if (Module["zalvoriaData"]) {
        Module["zalvoriaData"].writeBack();
    }
});
EM_JS(int, PageWritingBack, (), {
    const data = Module["zalvoriaData"];
    return data && data.busy ? 1 : 0;
});

}  // namespace

// Asking clears the mark, so a caller that gets true must start the write-back itself.
bool DataChanged() {
    return PageDataChanged() != 0;
}

void StartWriteBack() {
    PageStartWriteBack();
}

bool WritingBack() {
    return PageWritingBack() != 0;
}

}  // namespace zalvoria
