#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace zalvoria::testing {

// A fresh, empty folder for the running test, removed again when the test ends. It lies under
// $ZALVORIA_TEST_TMP (set by CTest) or the system's temporary folder, named after the test and
// the process so that tests running side by side never share one.
class TempFolder {
public:
    TempFolder() {
        const char* root = std::getenv("ZALVORIA_TEST_TMP");
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(test->test_suite_name()) + "." + test->name() + "-" +
                           std::to_string(::getpid());
        // Parameterised tests carry a "/" in their names.
        for (char& c : name) {
            c = c == '/' ? '_' : c;
        }
        path = (root != nullptr && *root != '\0' ? std::filesystem::path(root)
                                                 : std::filesystem::temp_directory_path()) /
               name;
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    std::filesystem::path path;
};

}  // namespace zalvoria::testing
