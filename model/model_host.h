#pragma once
// The outside world as the model compiler sees it: graph windows and the one
// question it may ask the user. The application implements it; tests
// substitute it. Without a host no graph window is created and every level
// question is answered "must not be used".

#include <string>

#include "model/graph_target.h"

namespace velmo {

class ResearchSetup;

class ModelHost {
 public:
  virtual ~ModelHost() = default;

  // The graph window of graph n (counted from 0) with curveCount curves.
  // The host owns the window: the model keeps the pointer only until its
  // root is released. May return null (no window, settings are dropped).
  virtual GraphTarget* PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                          const std::string& modelFileName) = 0;

  // The choice dialog about a signal of an outer loop level, titled with
  // `title` (code page 866), offering "must not be used" (false) and "allow
  // at your own risk" (true); `levelOverride` is the current choice and is
  // updated by the dialog. Returns true when the dialog was accepted.
  virtual bool AskSignalLevel(const std::string& title, bool& levelOverride) = 0;

  // A protocol file failed to compile: ErrorLine and ErrorColumn point into
  // it, so the user should see that file (its editor window brought to the
  // front, or opened).
  virtual void ShowProtocolFile(const std::string& fileName) { (void)fileName; }

  // The research of the model being compiled, created by its RESEARCH
  // statement. The host owns it; it outlives the model root. Null when the
  // host keeps no research: the compiler then holds a bare record itself.
  virtual ResearchSetup* CreateResearchView(const std::string& modelFileName) {
    (void)modelFileName;
    return nullptr;
  }
};

// The grid of a research as the OUTPUT family rule needs it.
class ResearchGrid {
 public:
  virtual ~ResearchGrid() = default;
  // How many curves an outer loop level multiplies the family by: 0 for a
  // level that is an axis of the research view or has no grid value of its
  // own (the family is then not multiplied).
  virtual int familyFactor(int level) const = 0;
};

struct ResearchRecord;

// What the RESEARCH statement fills: the research record, from the loops
// around it and the names it lists, or nothing when the research continues
// from its result file.
class ResearchSetup : public ResearchGrid {
 public:
  virtual ResearchRecord& record() = 0;
  // True when the research was filled from its result file: the rest of the
  // statement is then skipped.
  virtual bool loadedFromFile() const = 0;
  // Called once the statement has filled the record.
  virtual void completeSetup() = 0;
};

// The axis values of one computed research node, for expressions evaluated
// in research mode.
class ResearchNames {
 public:
  virtual ~ResearchNames() = default;
  // The value of the axis named `name` (6 characters, compared with
  // SameName); false when there is no such axis.
  virtual bool axisValue(const std::string& name, long double& value) const = 0;
};

}  // namespace velmo
