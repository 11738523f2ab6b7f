#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

namespace zalvoria {

// The lines already in a set, for the rule that a set holds no line twice. A hash set gives the
// same answer as scanning the set's list, without a scan per draw.
class DistinctLines {
public:
    bool Contains(std::string_view line) const;
    void Add(std::string line);
    void Clear();

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view line) const noexcept {
            return std::hash<std::string_view>{}(line);
        }
    };
    std::unordered_set<std::string, Hash, std::equal_to<>> lines_;
};

}  // namespace zalvoria
