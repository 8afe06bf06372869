// A file layer that fails on purpose: the writes, closes, truncations and new files of the code
// under test (the recording writer, the snapshot writer) go through it, and while a plan is
// armed the call it names fails as a full or failing disk would, a write first in part. The
// targets that use it link with -Wl,--wrap for each call (tour_add_fault_fuzzer), so that only
// the calls of the program's own code, not the C library's, meet the plan; unarmed, every call
// is the system's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace tour::fuzzing {

struct FileFaultPlan {
  int failingWrite = -1;       // counted from 0 while armed; -1: none fails
  std::size_t partBytes = 0;   // a failing write first writes this much, if less than asked
  int error = 0;               // errno of the failure, and of every write after it
  bool closeFails = false;     // after the failing write: the file's close fails too
  bool truncateFails = false;  // cutting a file back fails
  bool creationFails = false;  // a new temporary file cannot be made
};

// A plan from the first bytes of an input, which it takes from `input`.
FileFaultPlan TakeFileFaultPlan(std::span<const std::uint8_t>& input);

void ArmFileFaults(const FileFaultPlan& plan);
void DisarmFileFaults();
// Whether any call failed on purpose since the plan was armed.
bool FileFaultHappened();

}  // namespace tour::fuzzing
