#pragma once

#include <cstddef>
#include <string_view>

namespace zalvoria {

// The teacher's page, built into the server from src/server/teacher_page/: its HTML, its style
// sheet and its script, each served as a file of its own at /teacher/NAME.
struct TeacherPageFile {
    std::string_view name;
    std::string_view type;
    std::string_view body;
};

extern const TeacherPageFile kTeacherPageFiles[];
extern const size_t kTeacherPageFileCount;

}  // namespace zalvoria
