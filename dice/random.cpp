// The game's pseudo-random generator. Its sequence is that of the classic
// 15-bit C library generator (the one Windows' C runtime has as rand and
// srand): a linear congruential step on a 32-bit state, whose bits 16 to 30
// are the value. Every platform the game runs on uses this one, so a seed
// gives the same faces everywhere.
#include "dice/dice.h"

namespace dice {
namespace {
std::uint32_t state = 1;  // as the C library before any srand
}

void Srand(std::uint32_t seed) { state = seed; }

std::int32_t Rand() {
  state = state * 214013u + 2531011u;
  return static_cast<std::int32_t>((state >> 16) & 0x7FFF);
}

}  // namespace dice
