// What the program left of the machine when it ended, for `--end-state FILE`: one `key value`
// line each, in a fixed order. The keys are part of tourrun's interface (see README.md).
#pragma once

#include <string>

namespace machine {
class Machine;
}

namespace tourrun {

// Read after the program's end, with `status` the exit status tourrun ends with.
std::string EndStateText(machine::Machine& pc, int status);

}  // namespace tourrun
