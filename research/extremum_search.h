#pragma once
// The search of a criterion's minimum or maximum over the computed nodes,
// and the text that reports the node found.

#include <string>

#include "research/research_state.h"

namespace velmo {

// The computed node with the smallest (largest) value of `axis`: on the
// visible area only the placed nodes of the slice, else every node, the
// placed ones first. Among equal values the last one visited wins. Null
// when no node qualifies.
const ResultNode* FindExtremum(const ResearchState& research, int axis, bool maximum, bool visibleOnly);

// The lines of the "$" file (code page 866, CR LF) for the node found.
std::string ExtremumReport(const ResearchState& research, const ResultNode& node, int axis,
                           bool maximum, bool visibleOnly, const std::string& modelName);

}  // namespace velmo
