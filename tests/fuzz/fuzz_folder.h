#pragma once

// A folder of the fuzz program's own for the files a target writes, emptied for each input:
// under $ZALVORIA_TEST_TMP (set by CTest) or the system's temporary folder, named after the
// process so that programs running side by side never share one.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace zalvoria::fuzz {

class FuzzFolder {
public:
    explicit FuzzFolder(const std::string& name) {
        const char* root = std::getenv("ZALVORIA_TEST_TMP");
        path_ = (root != nullptr && *root != '\0' ? std::filesystem::path(root)
                                                  : std::filesystem::temp_directory_path()) /
                (name + "-" + std::to_string(::getpid()));
        Empty();
    }
    ~FuzzFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    FuzzFolder(const FuzzFolder&) = delete;
    FuzzFolder& operator=(const FuzzFolder&) = delete;

    // Removes everything in the folder.
    void Empty() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        std::filesystem::create_directories(path_);
    }

    // Writes `bytes` as the file `name` in the folder and gives its path.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const {
        const std::filesystem::path file = path_ / name;
        std::ofstream(file, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        return file;
    }

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace zalvoria::fuzz
