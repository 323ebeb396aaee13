/*
 * Looks up a signal slot of a named element and returns a pointer into that element, so the
 * pointer lasts no longer than the element does. An absent root or an unknown name gives null with
 * no message; a bad slot number or a refused loop level gives null and also sets the message and
 * the failed status.
 */
#include <string>

#include "model/core/cp866.h"
#include "model/evaluator.h"
#include "model/model_messages.h"

namespace velmo {

std::string TrimName(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const auto last = name.find_last_not_of(' ');
  return std::string(name.substr(first, last - first + 1));
}

namespace {

bool levelAllowed(ModelContext& context, std::string_view name, int count, int levelLimit, bool ask) {
  if (count < levelLimit || levelLimit == 0 || (context.LevelOverride && ask)) return true;
  if (ask && context.host != nullptr) {
    const std::string title =
        ru(msg::kSignalLevelTitle1) + TrimName(name) + ru(msg::kSignalLevelTitle2);
    // LevelOverride is false whenever this point is reached, so the last test passes only if it
    // was set during the question. Once set, later calls with `ask` return at the first line
    // without asking again.
    if (context.host->AskSignalLevel(title, context.LevelOverride) && context.LevelOverride) {
      return true;
    }
  }
  return false;
}

}  // namespace

Real48* FindSignal(ModelContext& context, std::string_view name, int n, int levelLimit, bool ask) {
  if (!context.root) return nullptr;
  // The first element of that name in the chain; its loop count is the
  // number of FOR elements a walk from the root passes up to it.
  ElementRecord* element = FindElement(context, name);
  if (element != nullptr) {
    const int count = element->loopCount;
    // Tested before the level, so the host is not questioned about a slot that does not exist.
    if (n < 0 || n >= element->signalCount()) {
      context.setMessage(ru(msg::kBadSignalNumber) + TrimName(name) + "~:~" + std::to_string(n));
      context.setModelStatus(kModelFailed);
      return nullptr;
    }
    if (!levelAllowed(context, name, count, levelLimit, ask)) {
      context.setMessage(ru(msg::kNotAtThisLevel1) + TrimName(name) + ru(msg::kNotAtThisLevel2));
      context.setModelStatus(kModelFailed);
      return nullptr;
    }
    return &element->signal(n);
  }
  return nullptr;
}

}  // namespace velmo
