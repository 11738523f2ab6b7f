/*
 * Replaces a file's contents by writing a neighbour with .new added to its name and renaming that
 * over the target once it is complete.
 */
#include "platform/sdl/whole_file.h"

#include <fstream>
#include <system_error>

namespace zalvoria {

bool WriteWholeFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::path partial = file;
    partial += ".new";
    {
        // Closed at the end of this block, before the rename.
        std::ofstream out(partial, std::ios::trunc | std::ios::binary);
        out << text;
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, file, error);
    if (error) {
        std::filesystem::remove(partial, error);
        return false;
    }
    return true;
}

}  // namespace zalvoria
