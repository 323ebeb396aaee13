/*
 * Exercises the records that make up a model: creating the root, appending elements, cutting the
 * chain, charging a memory budget and printing. Each test calls CreateModelRoot first, because the
 * elements hang from context.root. AppendElement takes the predecessor, null for the first
 * element, and links the new one behind it through next. Names are padded with blanks to six
 * characters.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "model/model_context.h"

namespace velmo {
namespace {

TEST(ModelRecords, CreateSetsLoopAndOutputTables) {
  ModelContext context;
  // Stale values planted before the root is created, so the loops below prove that the tables are
  // overwritten and not merely zero from construction.
  context.LoopStep[3] = 7.0L;
  context.StartOut[5] = 2.0L;
  CreateModelRoot(context, "A.MOD");
  ASSERT_TRUE(context.root);
  EXPECT_EQ(context.root->ModelStatus, kModelEmpty);
  EXPECT_EQ(context.root->fileName, "A.MOD");
  EXPECT_EQ(context.root->InnermostLevel, 0);
  for (int level = 0; level <= kMaxLoopLevels; ++level) {
    // 0.001 has no exact binary form, so the expected value goes through the same Real48 rounding.
    EXPECT_EQ(context.LoopStep[level].value(), Real48(0.001L).value());
    EXPECT_EQ(context.LoopFrom[level].value(), 0.0);
    EXPECT_EQ(context.LoopTo[level].value(), 0.0);
  }
  for (int g = 1; g <= kMaxOutputs; ++g) {
    EXPECT_EQ(context.StartOut[g].value(), 0.0);
    EXPECT_EQ(context.StopOut[g].value(), 0.0);
    EXPECT_EQ(context.StepOut[g].value(), 0.0);
  }
}

TEST(ModelRecords, SignalNumbersRunThroughStateThenParameters) {
  ModelContext context;
  CreateModelRoot(context, "A.MOD");
  ElementRecord* e = AppendElement(context, nullptr, Kind::Int, "G     ", 2, 3, 1);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->signalCount(), 5);
  e->params()[2] = 9.0L;
  // With two state values, signals 0 and 1 lie in state and 2 to 4 in params, so signal 4 is
  // params()[4 - 2].
  EXPECT_EQ(&e->signal(4), &e->params()[2]);  // n = nState + nParam - 1: the last parameter
  EXPECT_EQ(&e->signal(1), &e->state()[1]);
  EXPECT_EQ(e->inputs.size(), 1u);
  EXPECT_EQ(e->inputs[0].value, nullptr);
}

TEST(ModelRecords, ElementsAppendInSourceOrderAndReleaseAfterALoop) {
  MemoryBudget budget(1 << 20);
  {
    // The inner scope destroys the context before the budget, which must outlive it and is checked
    // for zero afterwards.
    ModelContext context(&budget);
    CreateModelRoot(context, "A.MOD");
    // Taken after the root exists, so the differences below count elements only.
    const auto base = budget.used();
    ElementRecord* a = AppendElement(context, nullptr, Kind::Formula, "A     ", 1, 1, 0);
    ElementRecord* loop = AppendElement(context, a, Kind::For, "T     ", 2, 6, 0);
    context.root->LoopElements[1] = loop;
    ElementRecord* b = AppendElement(context, loop, Kind::U, "B     ", 1, 1, 1);
    AppendElement(context, b, Kind::U, "C     ", 1, 1, 1);
    EXPECT_EQ(dump(*context.root).substr(0, 1), "A");
    EXPECT_EQ(LastElement(*context.root)->name, "C     ");
    EXPECT_EQ(budget.used() - base,
              static_cast<std::int64_t>(ElementRecordBytes(1, 1, 0) + ElementRecordBytes(2, 6, 0) +
                                        2 * ElementRecordBytes(1, 1, 1)));
    // Frees B and C but keeps the loop element itself, so the pointer in LoopElements[1] stays
    // valid.
    ReleaseElementsAfter(context, loop);
    EXPECT_EQ(loop->next, nullptr);
    EXPECT_EQ(context.root->LoopElements[1], loop);
    EXPECT_EQ(budget.used() - base,
              static_cast<std::int64_t>(ElementRecordBytes(1, 1, 0) + ElementRecordBytes(2, 6, 0)));
  }
  EXPECT_EQ(budget.used(), 0);  // the context's release returned everything
}

TEST(ModelRecords, AnElementBeyondTheBudgetIsRefusedWithAMessage) {
  MemoryBudget budget(1000);
  ModelContext context(&budget);
  CreateModelRoot(context, "A.MOD");
  // 1027 state values cannot fit in 1000 bytes. The refusal must leave the chain empty, with no
  // half-built element.
  EXPECT_EQ(AppendElement(context, nullptr, Kind::Delay, "D     ", 1027, 1, 1), nullptr);
  EXPECT_EQ(context.root->ModelStatus, kModelFailed);
  EXPECT_EQ(cp866ToUtf8(context.LastMessage), "Мало памяти для модели");
  EXPECT_EQ(context.root->elements, nullptr);
}

TEST(ModelRecords, PrintersShowNamesSignalsAndScales) {
  ModelContext context;
  CreateModelRoot(context, "A.MOD");
  ElementRecord* g = AppendElement(context, nullptr, Kind::Int, "G     ", 2, 3, 2);
  g->state()[0] = 0.5L;
  g->params()[0] = 1.0L;
  g->params()[1] = 2.0L;
  g->params()[2] = 3.0L;
  g->inputs[0].name = "A     ";
  g->inputs[0].component = 1;
  g->inputs[1].name = "B     ";
  g->inputs[1].component = -2;
  // Component numbers count from 1 but print from 0, and a first component prints no number: 1
  // gives "A", -2 gives "-B:1".
  EXPECT_EQ(dump(*context.root), "G kind 35 state[0.5 0] params[1 2 3] inputs(A -B:1)\n");

  OutputDescriptor output;
  output.nSignals = 2;
  output.nCurves = 2;
  output.level = 1;
  output.signals[0].name = "X     ";
  output.signals[0].component = 1;
  output.signals[1].name = "Y     ";
  output.signals[1].component = 3;
  // Belongs to the second signal: component 3 prints as ":2", followed by "*0.5". X keeps its
  // default scale, which is not printed.
  output.scale[1] = 0.5L;
  std::ostringstream text;
  text << output;
  EXPECT_EQ(text.str(), "OUTPUT level 1 signals 2 curves 2 (X Y:2*0.5)");
}

}  // namespace
}  // namespace velmo
