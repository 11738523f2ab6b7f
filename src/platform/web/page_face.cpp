#include "platform/web/page_face.h"

#include <emscripten.h>

#include "platform/services/debug_log.h"
#include "platform/services/language.h"

namespace zalvoria {
namespace {

bool asked = false;
bool arrived = false;

// clang-format off
// The page's script names the face's files of this build (boot.js, Module.zalvoriaFaceFiles);
// they are written under /assets/locale/zh-Hans/, where the assets look for them.
EM_JS(void, PageFetchFace, (), {
    var files = Module.zalvoriaFaceFiles;
    if (!files) return;
    var dir = "/assets/locale/zh-Hans/";
    var faces = [[files.regular, dir + "NotoSansCJKsc-Regular-subset.otf"],
                 [files.bold, dir + "NotoSansCJKsc-Bold-subset.otf"]];
    Promise.all(faces.map(function (face) {
        return fetch(face[0]).then(function (reply) {
            if (!reply.ok) throw new Error(face[0] + ": " + reply.status);
            return reply.arrayBuffer();
        });
    })).then(function (bytes) {
        FS.mkdirTree(dir);
        for (var i = 0; i < faces.length; ++i) {
            FS.writeFile(faces[i][1], new Uint8Array(bytes[i]));
        }
        _zalvoria_page_face_ready();
    }).catch(function (e) {
        console.warn("the Chinese face did not come: " + e);
    });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void zalvoria_page_face_ready() {
    arrived = true;
}

void AskForFaceWhenNeeded() {
    if (!asked && CurrentLanguage().code == "zh-Hans") {
        asked = true;
        PageFetchFace();
    }
}

bool FaceArrived() {
    if (!arrived) {
        return false;
    }
    arrived = false;
    Log("the Chinese face came");
    return true;
}

}  // namespace zalvoria
