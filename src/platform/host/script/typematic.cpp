#include "platform/host/script/typematic.h"

#include <algorithm>
#include <memory>
#include <variant>

#include "platform/machine/machine.h"

namespace tourrun {

namespace {

void TypeNext(const std::shared_ptr<Typist>& typist, const std::shared_ptr<const ScheduleAt>& at) {
  std::optional<KeyBytes> next = typist->Next();
  if (!next) return;
  (*at)(next->time, [typist, at, bytes = std::move(next->bytes)](machine::Machine& pc) {
    for (const std::uint8_t code : bytes) pc.keyboard().Enqueue(code);
    TypeNext(typist, at);
  });
}

}  // namespace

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

void TypeKeyCommands(std::span<const Command> commands, Nanoseconds horizon, ScheduleAt at) {
  std::vector<KeyStroke> strokes;
  for (const Command& command : commands) {
    if (const auto* key = std::get_if<KeyCommand>(&command.action)) {
      strokes.push_back({command.time, key->motion, key->key});
    }
  }
  TypeNext(std::make_shared<Typist>(std::move(strokes), horizon),
           std::make_shared<const ScheduleAt>(std::move(at)));
}

std::vector<KeyBytes> TypeKeys(std::span<const KeyStroke> strokes, Nanoseconds horizon) {
  Typist typist({strokes.begin(), strokes.end()}, horizon);
  std::vector<KeyBytes> out;
  while (std::optional<KeyBytes> bytes = typist.Next()) out.push_back(std::move(*bytes));
  return out;
}

}  // namespace tourrun
