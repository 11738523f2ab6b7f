#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zalvoria {

// The authoring tool's command line:
//   zalvoria-gen --config FILE [--operators add|minus|multiply|divide]
//                [--gameplay easy|intermediate|hard] [--level N] [--count N]
//                [--decimal-place N] [--seed N] [--out FILE]
// Flags win over the config. The set text goes to `out`, or to the --out file, which is
// replaced whole only once the set is complete: a failed run leaves no file and no partial
// one. Problems are one line on `err`, and the result is 1; 0 on success.
int RunGenTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zalvoria
