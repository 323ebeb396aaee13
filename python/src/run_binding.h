#pragma once
// velmo._velmo.run: a model file or a model text compiled and run as the
// batch mode does, with the interpreter lock released while it runs.

#include <pybind11/pybind11.h>

namespace velmo {

void bindRuns(pybind11::module_& module);

}  // namespace velmo
