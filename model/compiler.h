#pragma once
// The statement compiler: turns the model text into the element chain, the
// loop tables and the output descriptors of a model context, and resolves
// the name references afterwards.

#include <string>
#include <string_view>

#include "model/model_context.h"

namespace velmo {

// Compiles the file named in the root from character position `startPos`
// (0: the start). The result is ModelStatus (2 success, 1 failure) with
// LastMessage, ErrorLine and ErrorColumn.
void CompileModel(ModelContext& context, long startPos = 0);

// The same on a text already in memory (the root's file name still names
// the listing and the graph files).
void CompileModelText(ModelContext& context, std::string text, long startPos = 0);

// The next pass of an outer loop: releases the elements after `loop` (its
// FOR element), sets CurrentLevel to its level and compiles the loop body
// again from the position stored in the element, with the text read by the
// first compile. RunActive must be set. False when the compile failed; the
// caller resolves the references again (ResolveInputs) afterwards.
bool CompileLoopBody(ModelContext& context, ElementRecord* loop);

// Instead of CompileLoopBody, for a body that compiling again would only
// make anew exactly as it stands (the caller knows): leaves the elements
// and the name index as they are and the context as a successful compile
// of the body leaves it. False, with nothing done, when the place where
// the body's text ends is not known (the body must then be compiled).
bool KeepLoopBody(ModelContext& context, ElementRecord* loop);

// Fills the value pointer of every input of the chain from `first` to the
// end; false (LastMessage, ModelStatus 1) at the first name not found.
bool ResolveInputs(ModelContext& context, ElementRecord* first);

// Fills values[] of the current family member of one output descriptor.
bool ResolveOutputs(ModelContext& context, OutputDescriptor& output);

// Resolves the whole model as before a run: the inputs of the chain from
// its first element, then every output descriptor (its NextOut set to
// StartOut). False at the first name not found (LastMessage, ModelStatus 1).
bool ResolveModel(ModelContext& context);

// A fresh root for `fileName`, the model compiled (from the file, or from
// `text` when it is given; the name then still names the listing and the
// graph files) and resolved. ResearchPass and RunActive stay as the caller
// set them. False, with the compiler's message, when either step failed.
bool CompileAndResolve(ModelContext& context, const std::string& fileName);
bool CompileAndResolveText(ModelContext& context, const std::string& fileName, std::string text);

// True when an element of that name is already in the chain.
bool NameExists(ModelContext& context, std::string_view name);

}  // namespace velmo
