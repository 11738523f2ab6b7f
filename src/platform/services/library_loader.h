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

// Takes a library's functions one by one: `Take` points `function` at the function `name` and
// returns true; at the first one the library lacks it returns false and `failure` says which.
class LibraryFunctions {
public:
    LibraryFunctions(void* library, const char* what, std::string& failure)
        : library_(library), what_(what), failure_(failure) {}

    template <typename Function>
    bool Take(const char* name, Function& function) const {
        void* found = FindInLibrary(library_, name);
        if (!found) {
            failure_ = std::string(what_) + " has no " + name;
            return false;
        }
        function = reinterpret_cast<Function>(found);
        return true;
    }

private:
    void* library_;
    const char* what_;
    std::string& failure_;
};

}  // namespace zalvoria
