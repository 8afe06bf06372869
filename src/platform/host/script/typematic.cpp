#include "platform/host/script/typematic.h"

#include <algorithm>

namespace tourrun {

std::optional<KeyBytes> Typist::Next() {
  const bool strokeLeft = nextStroke_ < strokes_.size();
  const Nanoseconds repeatsUntil =
      strokeLeft ? std::min(strokes_[nextStroke_].time, horizon_) : horizon_;
  if (repeating_ && nextRepeat_ < repeatsUntil) {
    KeyBytes bytes{nextRepeat_, MakeBytes(repeatKey_)};
    nextRepeat_ += kTypematicPeriod;
    return bytes;
  }
  if (!strokeLeft) return std::nullopt;
  const KeyStroke& stroke = strokes_[nextStroke_++];
  if (stroke.motion == KeyMotion::Press) {
    repeating_ = true;
    repeatKey_ = stroke.key;
    nextRepeat_ = stroke.time + kTypematicDelay;
    return KeyBytes{stroke.time, MakeBytes(stroke.key)};
  }
  if (repeating_ && repeatKey_ == stroke.key) repeating_ = false;
  return KeyBytes{stroke.time, BreakBytes(stroke.key)};
}

std::vector<KeyBytes> TypeKeys(std::span<const KeyStroke> strokes, Nanoseconds horizon) {
  Typist typist({strokes.begin(), strokes.end()}, horizon);
  std::vector<KeyBytes> out;
  while (std::optional<KeyBytes> bytes = typist.Next()) out.push_back(std::move(*bytes));
  return out;
}

}  // namespace tourrun
