#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace zalvoria {

// The names of the generators' enumeration members, as authored configs and the command line
// spell them. Each generator class has its own copy of the enumerations; these work for both,
// since the members and their values are the same.
inline constexpr std::array<std::string_view, 4> kOperatorsNames = {"add", "minus", "multiply",
                                                                    "divide"};
inline constexpr std::array<std::string_view, 3> kGameplayNames = {"easy", "intermediate", "hard"};

template <class Enum, std::size_t N>
std::string_view EnumName(Enum value, const std::array<std::string_view, N>& names) {
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : std::string_view("unknown");
}

template <class Enum, std::size_t N>
std::optional<Enum> EnumFromName(std::string_view name,
                                 const std::array<std::string_view, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == name) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

}  // namespace zalvoria
