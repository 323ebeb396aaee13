// Two models compiled on two threads at once: every piece of compile state
// lives in the model's own context. The test suite also runs this file
// under ThreadSanitizer (scripts/test.sh), where a shared variable fails it.

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/model/model_test_support.h"

namespace velmo {
namespace {

TEST(Compiler, TwoModelsCompileOnTwoThreadsAtOnce) {
  const std::string source =
      "g = 2;\nk FOR [1, 2, 4];\nkk = k * g;\nt FOR (0, 1, 0.01);\n"
      "a U (kk) (t);\nb INT (1, 0, 1) (a -b) (0.5);\nw L (1/1+0.5p) (b);\nOUTPUT a, w:1;\nnext; next;";
  std::string dumps[2];
  auto work = [&](int i) {
    for (int round = 0; round < 200; ++round) {
      ModelContext context;
      if (!CompileAndResolveText(context, "TEST.MOD", test::cp(source))) return;
      dumps[i] = dump(*context.root);
    }
  };
  std::thread first(work, 0);
  std::thread second(work, 1);
  first.join();
  second.join();
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
}

}  // namespace
}  // namespace velmo
