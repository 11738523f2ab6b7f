#include "platform/storage/install_id.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "platform/services/file_write.h"
#include "platform/services/random.h"

namespace zalvoria {
namespace {

constexpr std::size_t kHexDigits = 32;

std::string MakeInstallId() {
    return SystemRandomHex(kHexDigits);
}

// An id file is one short line: more than this is not one, and is not read further.
constexpr std::size_t kLongestIdFile = 256;

std::string ReadId(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes(kLongestIdFile, '\0');
    in.read(bytes.data(), std::streamsize(bytes.size()));
    bytes.resize(std::size_t(in.gcount()));
    return ParseInstallIdFile(bytes).value_or(std::string());
}

// Writes a temporary file beside the real one, flushes it to disk and renames it over the real
// one, so the file holds the old id or the new one, never half of one.
bool WriteId(const std::filesystem::path& file, const std::string& id) {
    std::filesystem::path temporary;
    const int fd = OpenFreshTemporary(file, 0600, temporary);
    if (fd < 0) {
        return false;
    }
    const std::string line = id + "\n";
    const bool written =
        ::write(fd, line.data(), line.size()) == ssize_t(line.size()) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ReplaceWithTemporary(temporary, file) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::string> ParseInstallIdFile(std::string_view bytes) {
    const std::string line(bytes.substr(0, bytes.find('\n')));
    if (!IsInstallId(line)) {
        return std::nullopt;
    }
    return line;
}

bool IsInstallId(const std::string& text) {
    return text.size() == kHexDigits && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string InstallId(const std::filesystem::path& folder, PreferenceStore* earlier) {
    const std::filesystem::path file = folder / kInstallIdFile;
    std::string id = ReadId(file);
    if (IsInstallId(id)) {
        return id;
    }
    const std::string kept = earlier ? earlier->GetString(kInstallIdKey) : std::string();
    id = IsInstallId(kept) ? kept : MakeInstallId();
    if (WriteId(file, id) && earlier && earlier->HasKey(kInstallIdKey)) {
        earlier->DeleteKey(kInstallIdKey);
    }
    return id;
}

}  // namespace zalvoria
