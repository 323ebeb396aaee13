#pragma once
// velmo._velmo.study and velmo._velmo.read_study: a parameter study run to
// the end of its round as the batch mode runs it, and a result file read;
// both give the nodes and the grid of the research.

#include <pybind11/pybind11.h>

namespace velmo {

void bindStudies(pybind11::module_& module);

}  // namespace velmo
