// The rain worked out by hand from its rules, to compare the real rain against: its own copy
// of the never-seeded generator, the drops and where each one is drawn.
#pragma once

#include <array>
#include <cstdint>

namespace tour::testing {

class RainModel {
 public:
  struct Drop {
    int x, y, countdown;
  };

  void Start() {
    for (Drop& drop : drops_) drop = {Below(160) + 20, Below(160) + 21, Below(23)};
  }

  // Moves every drop one step; `draw(left, top, frame)` for each, in drop order.
  template <typename Draw>
  void Update(Draw draw) {
    for (Drop& drop : drops_) {
      if (drop.countdown > 0) {
        --drop.countdown;
        ++drop.x;
      } else {
        drop = {Below(170) + 10, Below(150) + 23, Below(5) + 18};
      }
      draw(drop.x, drop.y - drop.countdown, drop.countdown / 2);
    }
  }

 private:
  int Below(std::uint32_t n) {
    state_ = state_ * 134775813u + 1u;
    return static_cast<int>((static_cast<std::uint64_t>(state_) * n) >> 32);
  }

  std::uint32_t state_ = 0;
  std::array<Drop, 36> drops_{};
};

}  // namespace tour::testing
