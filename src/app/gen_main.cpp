// zalvoria-gen: writes a question set from its authored config (see generation/gen_tool.h).
#include <iostream>
#include <string>
#include <vector>

#include "generation/gen_tool.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return zalvoria::RunGenTool(args, std::cout, std::cerr);
}
