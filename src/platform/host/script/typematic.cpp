#include "platform/host/script/typematic.h"

#include <algorithm>
#include <optional>

namespace tourrun {

namespace {

struct Repeat {
  Key key;
  Nanoseconds next;
};

void RepeatUntil(std::optional<Repeat>& repeat, Nanoseconds until, std::vector<KeyBytes>& out) {
  if (!repeat) return;
  while (repeat->next < until) {
    out.push_back({repeat->next, MakeBytes(repeat->key)});
    repeat->next += kTypematicPeriod;
  }
}

}  // namespace

std::vector<KeyBytes> TypeKeys(std::span<const KeyStroke> strokes, Nanoseconds horizon) {
  std::vector<KeyBytes> out;
  std::optional<Repeat> repeat;
  for (const KeyStroke& stroke : strokes) {
    RepeatUntil(repeat, std::min(stroke.time, horizon), out);
    if (stroke.motion == KeyMotion::Press) {
      out.push_back({stroke.time, MakeBytes(stroke.key)});
      repeat = Repeat{stroke.key, stroke.time + kTypematicDelay};
    } else {
      out.push_back({stroke.time, BreakBytes(stroke.key)});
      if (repeat && repeat->key == stroke.key) repeat.reset();
    }
  }
  RepeatUntil(repeat, horizon, out);
  return out;
}

}  // namespace tourrun
