#pragma once

#include <filesystem>
#include <string>

namespace zalvoria {

// Writes `text` as the whole of `file`: into a file beside it first, then moved over it, so a
// write cut off halfway leaves the old file as it was. False when it cannot be written.
bool WriteWholeFile(const std::filesystem::path& file, const std::string& text);

}  // namespace zalvoria
