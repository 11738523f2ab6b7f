#pragma once

#include <string>

namespace zalvoria {

// A shared library opened while the program runs, for a dependency only a later moment needs
// (libcurl at the first leaderboard call, SDL_mixer at the first sound), so the loader does not
// map and relocate it, and all it brings, before the first frame.

// Opens `file` (a soname such as "libcurl.so.4") for good; null when it cannot be, `failure`
// then says why, naming the library as `what`.
void* OpenLibrary(const std::string& file, const char* what, std::string& failure);

void* FindInLibrary(void* library, const char* name);

// Points `function` at the library's function `name`; false, with `failure` set, when it has
// none.
template <typename Function>
bool TakeFunction(void* library, const char* what, const char* name, Function& function,
                  std::string& failure) {
    void* found = FindInLibrary(library, name);
    if (!found) {
        failure = std::string(what) + " has no " + name;
        return false;
    }
    function = reinterpret_cast<Function>(found);
    return true;
}

}  // namespace zalvoria
