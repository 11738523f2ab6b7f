#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace zalvoria {

// The authoring tool's command line:
//   zalvoria-gen --config FILE [--operators add|minus|multiply|divide]
//                [--gameplay easy|intermediate|hard] [--level N] [--count N]
//                [--decimal-place N] [--seed N] [--after FILE] [--out FILE]
//   zalvoria-gen --help | --version
// Flags win over the config. --after names the set that comes before this one in its
// operation's climb, where the config's line rules climb from. Every line made is worked
// again in exact decimals before anything is written; one wrong line fails the run. The set
// text goes to `out`, or to the --out file, a regular file that is replaced whole only once
// the set is complete (never a symbolic link or a device): a failed run leaves no file and no
// partial one; a run that makes no line at all writes nothing either. Problems are one line on
// `err`: the result is 2 for a bad command line (an unknown flag, a missing or wrong value) and
// 1 for a config or set that cannot be made; 0 on success. --help (-h) and --version print to
// `out` and make nothing, beside any flags met before them.
int RunGenTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace zalvoria
