#pragma once

// What a fuzz target uses to say that an input broke a rule: the rule and the input's part are
// printed, and the run aborts, so libFuzzer keeps the input and a replay fails on it.

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace zalvoria::fuzz {

[[noreturn]] inline void Broken(const char* rule, std::string_view about) {
    std::fprintf(stderr, "fuzz: broken rule: %s\n  about: \"%.*s\"\n", rule, int(about.size()),
                 about.data());
    std::abort();
}

inline void Check(bool holds, const char* rule, std::string_view about = {}) {
    if (!holds) {
        Broken(rule, about);
    }
}

inline std::string_view Text(const unsigned char* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace zalvoria::fuzz
