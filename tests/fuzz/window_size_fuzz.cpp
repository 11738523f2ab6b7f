// The window's remembered size ("window-size.txt"), on any bytes found under its name.
// Besides not crashing:
// - the file gives what its bytes say, and nothing for more bytes than a size takes;
// - a size given is one a window can open at, and saved it reads back the same.

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "platform/sdl/window_size.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zalvoria;
    static fuzz::FuzzFolder folder("fuzz-window-size");
    const std::string bytes(fuzz::Text(data, size));
    const auto file = folder.Write("window-size.txt", bytes);
    const auto loaded = LoadWindowSize(file);
    fuzz::Check(loaded == ParseWindowSize(bytes), "the file gives what its bytes say", bytes);
    if (!loaded) {
        return 0;
    }
    fuzz::Check(bytes.size() <= 64, "a size is a short file", bytes);
    fuzz::Check(loaded->width >= 120 && loaded->height >= 120 && loaded->width <= 16384 &&
                    loaded->height <= 16384,
                "a size a window can open at", bytes);
    fuzz::Check(SaveWindowSize(file, *loaded) && LoadWindowSize(file) == loaded,
                "a saved size reads back the same", bytes);
    return 0;
}
