/*
 * Makes chosen file calls fail on purpose: the linker's symbol wrapping sends them to the __wrap_
 * functions, which pass on to the __real_ ones whatever is not to fail. A plan is taken from the
 * front of the fuzz input, then armed around the code under test. One shared record holds the plan
 * and how far the writes have got.
 */
#include "support/file_faults.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>

extern "C" {
ssize_t __real_write(int descriptor, const void* data, size_t size);
int __real_close(int descriptor);
int __real_ftruncate(int descriptor, off_t length);
int __real_mkstemp(char* name);
}

namespace tour::fuzzing {

namespace {

constexpr std::array kErrors = {ENOSPC, EIO, EFBIG, EDQUOT, EROFS, EINTR};

struct Armed {
  bool on = false;
  FileFaultPlan plan;
  int writes = 0;
  bool failing = false;  // the failing write has come: every write after it fails
  bool happened = false;
};

Armed armed;

std::uint8_t TakeByte(std::span<const std::uint8_t>& input) {
  if (input.empty()) return 0;
  const std::uint8_t byte = input.front();
  input = input.subspan(1);
  return byte;
}

}  // namespace

// Shortens `input` by up to three bytes; missing ones count as 0, so an empty input fails the
// first write with ENOSPC.
FileFaultPlan TakeFileFaultPlan(std::span<const std::uint8_t>& input) {
  FileFaultPlan plan;
  const std::uint8_t which = TakeByte(input);
  const std::uint8_t part = TakeByte(input);
  const std::uint8_t how = TakeByte(input);
  // Writes count from 0, so -1 matches none.
  plan.failingWrite = which == 0xFF ? -1 : which;
  plan.partBytes = part;
  // The whole byte picks the error and its bits the flags: 0x25 is 37, 37 % 6 = 1 gives EIO, and
  // bit 0x20 fails truncation.
  plan.error = kErrors[how % kErrors.size()];
  plan.closeFails = (how & 0x10) != 0;
  plan.truncateFails = (how & 0x20) != 0;
  plan.creationFails = (how & 0x40) != 0;
  return plan;
}

void ArmFileFaults(const FileFaultPlan& plan) {
  armed = Armed{true, plan, 0, false, false};
}

void DisarmFileFaults() {
  // `happened` stays readable until the next arming.
  armed.on = false;
}

bool FileFaultHappened() {
  return armed.happened;
}

}  // namespace tour::fuzzing

using tour::fuzzing::armed;

extern "C" {

ssize_t __wrap_write(int descriptor, const void* data, size_t size) {
  if (!armed.on || descriptor <= STDERR_FILENO) return __real_write(descriptor, data, size);
  // The count runs across all descriptors above standard error and stops while failing.
  if (!armed.failing && armed.writes++ == armed.plan.failingWrite) {
    armed.failing = true;
    armed.happened = true;
    // A disk that fills takes what it still has room for, then nothing.
    if (armed.plan.partBytes > 0 && armed.plan.partBytes < size) {
      return __real_write(descriptor, data, armed.plan.partBytes);
    }
  }
  if (!armed.failing) return __real_write(descriptor, data, size);
  armed.happened = true;
  // An interrupted write is tried again by its caller; once is enough to see that it is.
  if (armed.plan.error == EINTR) armed.failing = false;
  errno = armed.plan.error;
  return -1;
}

int __wrap_close(int descriptor) {
  // Really closed first, so a reported failure leaks no descriptor.
  const int closed = __real_close(descriptor);
  if (!armed.on || !armed.failing || !armed.plan.closeFails || closed != 0) return closed;
  armed.happened = true;
  errno = EIO;
  return -1;
}

int __wrap_ftruncate(int descriptor, off_t length) {
  if (!armed.on || !armed.plan.truncateFails) return __real_ftruncate(descriptor, length);
  armed.happened = true;
  errno = EIO;
  return -1;
}

int __wrap_mkstemp(char* name) {
  if (!armed.on || !armed.plan.creationFails) return __real_mkstemp(name);
  armed.happened = true;
  errno = ENOSPC;
  return -1;
}

}  // extern "C"
