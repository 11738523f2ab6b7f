/*
 * Reads a question set file whole into a string, or gives a reason why not. The file's status is
 * checked first, then the bytes are read in binary, so line ends arrive as they stand in the file.
 * Each failure goes through one helper that sets the reason and returns nullopt.
 */
#include "practice/sets/question_set_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace zalvoria {

std::string SetFileError(const std::string& name, const std::string& reason) {
    return "cannot read the question set " + name + ": " + reason;
}

std::optional<std::string> ReadQuestionSetFile(const std::filesystem::path& file,
                                               std::string& reason, std::size_t maxBytes) {
    auto refuse = [&](const std::string& why) -> std::optional<std::string> {
        reason = why;
        return std::nullopt;
    };
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    // Asked before ec, because a missing file can set ec as well and would then be reported in the
    // system's words.
    if (status.type() == std::filesystem::file_type::not_found) {
        return refuse("there is no such file");
    }
    if (ec) {
        return refuse(ec.message());
    }
    if (status.type() == std::filesystem::file_type::directory) {
        return refuse("it is a folder");
    }
    if (status.type() != std::filesystem::file_type::regular) {
        return refuse("it is not a regular file");
    }

    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return refuse(std::strerror(errno));
    }
    // Read in pieces until the end, or until one byte past the limit: that tells a file at the
    // limit from a larger one, even when the file grows while it is read.
    std::string text;
    char piece[1 << 16];
    while (in && text.size() <= maxBytes) {
        in.read(piece, std::streamsize(sizeof piece));
        // The last read usually comes up short and sets the fail bit; gcount still tells how many
        // bytes it delivered.
        text.append(piece, std::size_t(in.gcount()));
    }
    if (in.bad()) {
        return refuse(std::strerror(errno));
    }
    if (text.size() > maxBytes) {
        // Whole megabytes read as "4 MB" for 4194304; another limit, such as 1000, reads as "1000
        // bytes".
        return refuse("it is larger than " + (maxBytes % (1u << 20) == 0
                                                  ? std::to_string(maxBytes >> 20) + " MB"
                                                  : std::to_string(maxBytes) + " bytes"));
    }
    return text;
}

}  // namespace zalvoria
