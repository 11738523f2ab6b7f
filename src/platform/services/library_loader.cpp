#include "platform/services/library_loader.h"

#include <dlfcn.h>

namespace zalvoria {

void* OpenLibrary(const std::string& file, const char* what, std::string& failure) {
    // Never closed: such libraries keep threads and state of their own once started.
    void* library = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        failure = std::string(what) + " cannot be loaded: " + (why ? why : file);
    }
    return library;
}

void* FindInLibrary(void* library, const char* name) {
    return dlsym(library, name);
}

}  // namespace zalvoria
