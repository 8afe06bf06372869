/*
 * Merges key strokes with the repeats of a held key into one sequence of keyboard bytes in time
 * order. Typist makes the decision in Peek and carries it out in Next; the rest drives it.
 * TypeKeyCommands pulls strokes from a script and chains one scheduled event to the next,
 * KeyboardOnClock takes strokes as they arrive and reschedules when an earlier one turns up, and
 * TypeKeys runs a Typist to its end at once.
 */
#include "platform/host/script/typematic.h"

#include <algorithm>
#include <memory>
#include <variant>

#include "platform/machine/machine.h"

namespace tourrun {

namespace {

// A script's key commands, fed to the typist as it needs them: the typist always holds the next
// stroke there is, so that it knows where a repeat must give way to it, and no more.
struct ScriptTypist {
  CommandCursor commands;
  Typist typist;

  std::optional<KeyBytes> Next() {
    // Other commands are skipped here. Once the script has run out, the typist may still have
    // repeats to make, so it is asked all the same.
    while (!typist.HasStrokes()) {
      const std::optional<Command> command = commands.Next();
      if (!command) break;
      if (const auto* key = std::get_if<KeyCommand>(&command->action)) {
        typist.Add({command->time, key->motion, key->key});
      }
    }
    return typist.Next();
  }
};

// The scheduled action holds shared ownership of the typist and of `at`, which keeps both alive
// after TypeKeyCommands has returned, until the chain ends.
void TypeNext(const std::shared_ptr<ScriptTypist>& typist,
              const std::shared_ptr<const ScheduleAt>& at) {
  std::optional<KeyBytes> next = typist->Next();
  if (!next) return;
  (*at)(next->time, [typist, at, bytes = std::move(next->bytes)](machine::Machine& pc) {
    for (const std::uint8_t code : bytes) pc.keyboard().Enqueue(code);
    TypeNext(typist, at);
  });
}

}  // namespace

void Typist::Add(const KeyStroke& stroke) {
  const auto after =
      std::upper_bound(strokes_.begin(), strokes_.end(), stroke.time,
                       [](Nanoseconds time, const KeyStroke& given) { return time < given.time; });
  strokes_.insert(after, stroke);
}

std::optional<Upcoming> Typist::Peek() const {
  const bool strokeLeft = !strokes_.empty();
  const Nanoseconds repeatsUntil =
      strokeLeft ? std::min(strokes_.front().time, horizon_) : horizon_;
  // The comparison is strict, so a stroke at the moment of a repeat goes first, and a repeat due
  // exactly at the horizon is not made. A key pressed at 0 ms and released at 700 ms repeats at
  // 500 and 600 only. The horizon does not hold back strokes.
  if (repeating_ && nextRepeat_ < repeatsUntil) {
    return Upcoming{nextRepeat_, true, {nextRepeat_, KeyMotion::Press, repeatKey_}};
  }
  if (!strokeLeft) return std::nullopt;
  return Upcoming{strokes_.front().time, false, strokes_.front()};
}

std::optional<KeyBytes> Typist::Next() {
  const std::optional<Upcoming> next = Peek();
  if (!next) return std::nullopt;
  if (next->repeat) {
    // Counted from the time the repeat was due, so the spacing stays exact.
    nextRepeat_ += kTypematicPeriod;
    return KeyBytes{next->time, MakeBytes(repeatKey_)};
  }
  // `stroke` below refers to the copy inside `next`, so it outlives this removal.
  strokes_.pop_front();
  const KeyStroke& stroke = next->stroke;
  if (stroke.motion == KeyMotion::Press) {
    // A press takes over from the key that was repeating, even when the new key does not repeat
    // itself.
    repeating_ = Repeats(stroke.key);
    repeatKey_ = stroke.key;
    nextRepeat_ = stroke.time + kTypematicDelay;
    return KeyBytes{stroke.time, MakeBytes(stroke.key)};
  }
  if (repeating_ && repeatKey_ == stroke.key) repeating_ = false;
  return KeyBytes{stroke.time, BreakBytes(stroke.key)};
}

KeyboardOnClock::KeyboardOnClock(hostclock::VirtualClock& clock, Nanoseconds horizon,
                                 StrokeTyped typed)
    : clock_(clock), typist_({}, horizon), typed_(std::move(typed)) {}

KeyboardOnClock::~KeyboardOnClock() {
  // The scheduled action captures `this`, so it must not run after the object is gone.
  if (scheduled_) clock_.Cancel(ticket_);
}

void KeyboardOnClock::Add(const KeyStroke& stroke) {
  typist_.Add(stroke);
  Schedule();
}

// What is scheduled stays unless the stroke just given comes before it, or at the moment of a
// repeat, which the stroke then replaces.
void KeyboardOnClock::Schedule() {
  const std::optional<Upcoming> next = typist_.Peek();
  // Time and kind are enough to compare, because Type asks the typist afresh when it runs, and a
  // stroke added at an equal time goes behind those already there.
  if (scheduled_ && next && next->time == scheduled_->time && next->repeat == scheduled_->repeat) {
    return;
  }
  if (scheduled_) clock_.Cancel(ticket_);
  scheduled_ = next;
  if (next) ticket_ = clock_.At(next->time, [this](machine::Machine& pc) { Type(pc); });
}

void KeyboardOnClock::Type(machine::Machine& pc) {
  // The event for ticket_ is running now. Forgetting it first keeps Schedule from cancelling it or
  // taking it for one still to come.
  scheduled_.reset();
  // Peeked before Next, since KeyBytes does not carry the stroke that typed_ is told of.
  const std::optional<Upcoming> next = typist_.Peek();
  const std::optional<KeyBytes> bytes = typist_.Next();
  if (!next || !bytes) return;
  for (const std::uint8_t code : bytes->bytes) pc.keyboard().Enqueue(code);
  if (!next->repeat && typed_) typed_(next->stroke);
  Schedule();
}

void TypeKeyCommands(CommandCursor commands, Nanoseconds horizon, ScheduleAt at) {
  TypeNext(std::make_shared<ScriptTypist>(ScriptTypist{std::move(commands), Typist({}, horizon)}),
           std::make_shared<const ScheduleAt>(std::move(at)));
}

// The strokes must already be in time order, as the Typist's constructor does not sort them. A key
// never released is repeated up to the horizon, each repeat taking an entry in the result.
std::vector<KeyBytes> TypeKeys(std::span<const KeyStroke> strokes, Nanoseconds horizon) {
  Typist typist({strokes.begin(), strokes.end()}, horizon);
  std::vector<KeyBytes> out;
  while (std::optional<KeyBytes> bytes = typist.Next()) out.push_back(std::move(*bytes));
  return out;
}

}  // namespace tourrun
