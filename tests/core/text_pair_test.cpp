/*
 * Checks that a two-language text gives English unchanged and Russian converted to code page 866.
 */
#include "model/core/text_pair.h"

#include <gtest/gtest.h>

#include "model/core/cp866.h"

namespace velmo {
namespace {

TEST(TextPairTest, PicksTheVariantOfTheLanguage) {
  const TextPair pair = TextPair::fromUtf8("~E~rror ", "~О~шибка ");
  EXPECT_EQ(pair.pick(Language::English), "~E~rror ");
  EXPECT_EQ(pair.pick(Language::Russian), utf8ToCp866("~О~шибка "));
  // Index 1 is the letter after the opening tilde.
  EXPECT_EQ(static_cast<unsigned char>(pair.russian[1]), 0x8E);  // О in code page 866
}

}  // namespace
}  // namespace velmo
