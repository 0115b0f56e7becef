// On Windows the game's generator gives exactly what the C runtime's rand
// gives after srand with the same seed, so a seed means the same faces as in
// any program built on that runtime; and the two keep separate states.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "dice/dice.h"

namespace {

TEST(Generator, IsTheCRuntimeSequenceForEverySeed) {
  const std::uint32_t seeds[] = {0u,      1u,       2u,          99u,         4242u,       0x7FFFu,     0x8000u,
                                 0xFFFFu, 0x10000u, 0x12345678u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu};
  for (const std::uint32_t seed : seeds) {
    dice::Srand(seed);
    std::srand(seed);
    for (int k = 0; k < 5000; ++k) {
      const int crt = std::rand();
      ASSERT_EQ(dice::Rand(), crt) << "seed " << seed << ", value " << k;
    }
  }
  EXPECT_EQ(RAND_MAX, dice::kRandMax);
}

TEST(Generator, UnseededStartsWhereTheCRuntimeDoes) {
  // Both start as if seeded with 1; this test must run before any other
  // seeding in its process, hence its own death-test process.
  EXPECT_EXIT(
      {
        const int first = dice::Rand();
        std::exit(first == std::rand() && dice::Rand() == std::rand() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(Generator, KeepsItsOwnStateApartFromTheCRuntime) {
  dice::Srand(777u);
  const int a = dice::Rand();
  const int b = dice::Rand();
  dice::Srand(777u);
  EXPECT_EQ(dice::Rand(), a);
  std::srand(1u);  // another part of the program using the runtime's generator
  for (int k = 0; k < 10; ++k) std::rand();
  EXPECT_EQ(dice::Rand(), b);
}

}  // namespace
