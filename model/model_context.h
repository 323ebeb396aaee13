#pragma once
// Everything one compiled model needs: its root, the loop and output tables,
// the reader and compile state and the error state. One context per model,
// passed explicitly to the compiler and the engine, so two models can compile
// and run on two threads at once.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "model/core/real48.h"
#include "model/core/text_encoding.h"
#include "model/element_record.h"
#include "model/graph_target.h"
#include "model/model_host.h"
#include "model/model_root.h"
#include "model/output_descriptor.h"
#include "model/protocol_records.h"
#include "model/reader_state.h"

namespace velmo {

class MemoryBudget;

inline constexpr int kMaxOutputs = 16;
inline constexpr std::size_t kMaxMessageLength = 79;

struct ModelContext {
  // `budget` (may be null: unlimited) is charged for every record; `host`
  // (may be null) creates graph windows and answers the level question.
  explicit ModelContext(MemoryBudget* budget = nullptr, ModelHost* host = nullptr);
  ~ModelContext();
  ModelContext(const ModelContext&) = delete;
  ModelContext& operator=(const ModelContext&) = delete;

  MemoryBudget* budget;
  ModelHost* host;
  std::string TempDir;  // directory for generated files; empty: next to the model
  TextEncoding ListingEncoding = TextEncoding::Cp866;

  std::unique_ptr<ModelRoot> root;
  // The first element of each name (key: NameKey), kept by AppendElement and
  // ReleaseElementsAfter; the chain is changed only through those two.
  std::unordered_map<std::string, ElementRecord*> elementIndex;

  // Loop tables, indexed by level 0..9 (level 0 holds no loop).
  std::array<Real48, kMaxLoopLevels + 1> LoopValue{};
  std::array<Real48, kMaxLoopLevels + 1> LoopFrom{};
  std::array<Real48, kMaxLoopLevels + 1> LoopTo{};
  std::array<Real48, kMaxLoopLevels + 1> LoopStep{};

  // Output tables, indexed by graph number 1..16.
  std::array<std::unique_ptr<OutputDescriptor>, kMaxOutputs + 1> OutputDescriptors{};
  std::array<GraphTarget*, kMaxOutputs + 1> GraphWindows{};  // owned by the host
  std::array<Real48, kMaxOutputs + 1> StartOut{};
  std::array<Real48, kMaxOutputs + 1> StopOut{};
  std::array<Real48, kMaxOutputs + 1> StepOut{};
  std::array<Real48, kMaxOutputs + 1> NextOut{};
  int OutputCount = 0;

  // The research of this model, when it has one (null otherwise). It
  // survives the release of the root between the two compiles of a run;
  // whoever starts a new run clears it.
  ResearchGrid* ResearchView = nullptr;
  // The research the compiler made itself when the host keeps none.
  std::unique_ptr<ResearchSetup> ownResearch;

  // Error state.
  std::string LastMessage;  // code page 866, at most 79 characters
  std::int16_t ErrorLine = 0;    // from 0
  std::int16_t ErrorColumn = 0;  // from 1

  // Compile state.
  CompileScope modelScope;              // the model compiler's own scope
  CompileScope* scope = &modelScope;    // the current compile scope
  std::int16_t ListingCount = 0;
  bool RunActive = false;
  // Where the reader stood after the "next" that closed the body of each
  // loop level (ErrorLine, ErrorColumn): where compiling that body again
  // leaves the reader. Not known until that "next" was read.
  struct SourcePlace {
    std::int16_t line = 0;
    std::int16_t column = 0;
    bool known = false;
  };
  std::array<SourcePlace, kMaxLoopLevels + 1> LoopBodyEnd{};
  // 0 the first of the two compiles of a run (graph statements skipped),
  // 1 the real pass of a research, 2 the real pass without one. Callers that
  // compile once leave it at 2.
  std::uint8_t ResearchPass = 2;
  bool LevelOverride = false;
  std::int16_t ResultMarker = 0;  // of the last evaluation
  ReaderState reader;
  std::string sourceText;  // the model text of the last compile, for loop passes

  // The engine's working values while it runs this model.
  Real48 CurrentTime;
  Real48 CurrentStep;
  long double in1 = 0, in2 = 0, x = 0;

  std::uint8_t modelStatus() const { return root ? root->ModelStatus : kModelEmpty; }
  void setModelStatus(std::uint8_t status) {
    if (root) root->ModelStatus = status;
  }
  // Sets LastMessage, cut to its 79 characters.
  void setMessage(const std::string& message);
  bool compileError() const { return scope->CompileError; }
};

// Releases the previous root and creates an empty one for `fileName`: loop
// bounds 0, every loop step 0.001, every output window 0.
void CreateModelRoot(ModelContext& context, const std::string& fileName);

// Releases the elements, protocols and output descriptors, forgets the graph
// windows (their host keeps them) and the root.
void ReleaseModelRoot(ModelContext& context);

// Releases the root of a context when it goes out of scope, whichever way
// the scope is left.
class ModelRootGuard {
 public:
  explicit ModelRootGuard(ModelContext& context) : context_(context) {}
  ~ModelRootGuard() {
    if (!kept_) ReleaseModelRoot(context_);
  }
  // The root stays after all (handed on to the caller).
  void keep() { kept_ = true; }
  ModelRootGuard(const ModelRootGuard&) = delete;
  ModelRootGuard& operator=(const ModelRootGuard&) = delete;

 private:
  ModelContext& context_;
  bool kept_ = false;
};

// A zero-filled element appended after `last` (or as the first element when
// `last` is null), charged to the budget. Null when the budget has no room;
// the context then carries the "not enough memory" message and status 1.
ElementRecord* AppendElement(ModelContext& context, ElementRecord* last, Kind kind,
                             const std::string& name, int nState, int nParam, int nInput);

// Releases every element after `element` (all of them when it is null), as
// the engine does before compiling a loop body again.
void ReleaseElementsAfter(ModelContext& context, ElementRecord* element);

// The key under which names are equal (SameName): the first 6 characters
// folded to upper case, padded with blanks.
std::string NameKey(std::string_view name);

// The first element called `name` (SameName), or null.
ElementRecord* FindElement(const ModelContext& context, std::string_view name);

// The last element of the chain (null when it is empty).
ElementRecord* LastElement(const ModelRoot& root);

// Makes `output` OutputDescriptors[k], charged to the budget (a descriptor
// already there is released). False when there is no room (message and
// status as above; the descriptor is dropped).
bool StoreOutputDescriptor(ModelContext& context, int k, std::unique_ptr<OutputDescriptor> output);

}  // namespace velmo
