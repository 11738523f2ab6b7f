#include "platform/sdl/kept_commands.h"

namespace zalvoria {

std::vector<int> KeptCommands(const std::vector<DrawCommand>& before,
                              const std::vector<DrawCommand>& after) {
    std::vector<int> kept(after.size(), -1);
    // Frames mostly differ in a few commands: the same start and end, matched directly.
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        kept[head] = int(head);
        ++head;
    }
    std::size_t tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        kept[after.size() - 1 - tail] = int(before.size() - 1 - tail);
        ++tail;
    }
    // In between, each command is looked for further on from the last one found.
    std::size_t from = head;
    const std::size_t end = before.size() - tail;
    for (std::size_t i = head; i < after.size() - tail && from < end; ++i) {
        for (std::size_t j = from; j < end; ++j) {
            if (before[j] == after[i]) {
                kept[i] = int(j);
                from = j + 1;
                break;
            }
        }
    }
    return kept;
}

}  // namespace zalvoria
