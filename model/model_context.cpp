/*
 * Manages the lifetime of a model's records and their charges to the memory budget. Each record is
 * charged before it is put in place, and what was charged is given back when it is released, so
 * the two sides must change together. Elements live in a singly linked chain owned by the root,
 * with a name index beside it that both appending and releasing keep in step.
 */
#include "model/model_context.h"

#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

bool charge(ModelContext& context, std::size_t bytes) {
  return context.budget == nullptr || context.budget->take(static_cast<std::int64_t>(bytes));
}

void refund(ModelContext& context, std::size_t bytes) {
  if (context.budget != nullptr) context.budget->give(static_cast<std::int64_t>(bytes));
}

void outOfMemory(ModelContext& context) {
  context.setMessage(ru(msg::kNotEnoughMemory));
  context.setModelStatus(kModelFailed);
}

constexpr std::size_t kModelRootBytes = 1 + 4 + 4 + 256 + 4 * kMaxLoopLevels + 2 + 2 + 1 + 128;
constexpr std::size_t kElementHeaderBytes = 2 + 4 + 7 + 2 + 2 + 2;

void releaseProtocols(ProtocolRecord* protocol) {
  while (protocol != nullptr) {
    ProtocolRecord* next = protocol->next;
    delete protocol;
    protocol = next;
  }
}

}  // namespace

ModelContext::ModelContext(MemoryBudget* memory, ModelHost* modelHost) : budget(memory), host(modelHost) {}

ModelContext::~ModelContext() { ReleaseModelRoot(*this); }

void ModelContext::setMessage(const std::string& message) {
  LastMessage = message.substr(0, kMaxMessageLength);
}

// Counts budget bytes, not sizeof: 2 states, 1 parameter and 1 input give 19 + 6 * 3 + 12 = 49. A
// negative nParam adds nothing; nState and nInput must not be negative, as they are cast to an
// unsigned type.
std::size_t ElementRecordBytes(int nState, int nParam, int nInput) {
  const std::size_t slots = static_cast<std::size_t>(nState) + static_cast<std::size_t>(nParam > 0 ? nParam : 0);
  return kElementHeaderBytes + 6 * slots + 12 * static_cast<std::size_t>(nInput);
}

void CreateModelRoot(ModelContext& context, const std::string& fileName) {
  ReleaseModelRoot(context);
  context.root = std::make_unique<ModelRoot>();
  context.root->fileName = fileName;
  // The root is created before it is charged because the failed status can only be stored in an
  // existing root. After a refusal the root therefore stays, and callers have to look at the
  // status.
  if (charge(context, kModelRootBytes)) {
    context.root->chargedBytes = kModelRootBytes;
  } else {
    outOfMemory(context);
  }
  context.LoopFrom.fill(Real48(0.0L));
  context.LoopTo.fill(Real48(0.0L));
  context.LoopStep.fill(Real48(0.001L));
  context.StartOut.fill(Real48(0.0L));
  context.StopOut.fill(Real48(0.0L));
  context.StepOut.fill(Real48(0.0L));
}

void ReleaseModelRoot(ModelContext& context) {
  if (!context.root) return;
  // Must run while the root still exists, since it returns at once without one. It also empties
  // the name index.
  ReleaseElementsAfter(context, nullptr);
  releaseProtocols(context.root->protocols);
  context.root->protocols = nullptr;
  context.GraphWindows.fill(nullptr);
  for (auto& output : context.OutputDescriptors) {
    if (output) {
      output.reset();
      refund(context, kOutputDescriptorBytes);
    }
  }
  context.OutputCount = 0;
  // chargedBytes lives in the root, so it is read before the reset below.
  refund(context, context.root->chargedBytes);
  context.root.reset();
}

// "pi" becomes "PI" and four blanks, "abcdefgh" becomes "ABCDEF"; names that differ only after the
// sixth character share a key.
std::string NameKey(std::string_view name) {
  std::string key(6, ' ');
  for (std::size_t i = 0; i < 6 && i < name.size(); ++i) {
    key[i] = static_cast<char>(foldUpper(static_cast<unsigned char>(name[i])));
  }
  return key;
}

ElementRecord* FindElement(const ModelContext& context, std::string_view name) {
  const auto it = context.elementIndex.find(NameKey(name));
  return it == context.elementIndex.end() ? nullptr : it->second;
}

ElementRecord* AppendElement(ModelContext& context, ElementRecord* last, Kind kind,
                             const std::string& name, int nState, int nParam, int nInput) {
  if (!context.root) return nullptr;
  const std::size_t bytes = ElementRecordBytes(nState, nParam, nInput);
  // Charged before anything is allocated or linked, so a refusal leaves the chain and the index as
  // they were.
  if (!charge(context, bytes)) {
    outOfMemory(context);
    return nullptr;
  }
  auto* element = new ElementRecord;
  element->kind = kind;
  element->name = name;
  element->nState = static_cast<std::int16_t>(nState);
  element->nParam = static_cast<std::int16_t>(nParam);
  element->nInput = static_cast<std::int16_t>(nInput);
  element->signals.assign(static_cast<std::size_t>(element->signalCount()), Real48());
  element->inputs.resize(static_cast<std::size_t>(nInput));
  element->chargedBytes = bytes;
  // The number of FOR elements up to and including this one: after an element with count 1, a new
  // FOR gets 2 and any other kind gets 1.
  element->loopCount = static_cast<std::int16_t>((last != nullptr ? last->loopCount : 0) +
                                                 (kind == Kind::For ? 1 : 0));
  // emplace leaves an existing key alone, so the earlier element of that name stays indexed. This
  // matches the chain order only while new elements go to its end.
  context.elementIndex.emplace(NameKey(name), element);
  if (last != nullptr) {
    element->next = last->next;
    last->next = element;
  } else {
    element->next = context.root->elements;
    context.root->elements = element;
  }
  return element;
}

void ReleaseElementsAfter(ModelContext& context, ElementRecord* element) {
  if (!context.root) return;
  // The address of the link that leads to the first element to go; cutting it up front detaches
  // the whole tail before anything is deleted.
  ElementRecord** link = element != nullptr ? &element->next : &context.root->elements;
  ElementRecord* current = *link;
  *link = nullptr;
  while (current != nullptr) {
    ElementRecord* next = current->next;
    // Loop entries that point to a deleted element would otherwise dangle.
    for (auto& loop : context.root->LoopElements) {
      if (loop == current) loop = nullptr;
    }
    const auto indexed = context.elementIndex.find(NameKey(current->name));
    // A later element with the same key does not own the entry, so it must not erase it. When the
    // owner itself goes, its later namesakes go too, and no other element has to be indexed in its
    // place. An element's name must keep its key while it is in the chain.
    if (indexed != context.elementIndex.end() && indexed->second == current) {
      context.elementIndex.erase(indexed);
    }
    refund(context, current->chargedBytes);
    delete current;
    current = next;
  }
}

ElementRecord* LastElement(const ModelRoot& root) {
  ElementRecord* element = root.elements;
  while (element != nullptr && element->next != nullptr) element = element->next;
  return element;
}

bool StoreOutputDescriptor(ModelContext& context, int k, std::unique_ptr<OutputDescriptor> output) {
  auto& slot = context.OutputDescriptors[static_cast<std::size_t>(k)];
  // The old descriptor is given back first so that its bytes can serve the new one. If the charge
  // still fails, the slot stays empty. The index k is not checked here.
  if (slot) {
    slot.reset();
    refund(context, kOutputDescriptorBytes);
  }
  if (!charge(context, kOutputDescriptorBytes)) {
    outOfMemory(context);
    return false;
  }
  slot = std::move(output);
  return true;
}

}  // namespace velmo
