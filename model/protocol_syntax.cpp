/*
 * Builds and trims the name and variable lists of a protocol's scope, and passes error messages on
 * to the shared reader. New entries go to the tail, so the lists keep the order of creation. Bound
 * names can be dropped from the tail one at a time or all at once.
 */
#include "model/protocol_syntax.h"

#include "model/model_messages.h"

namespace velmo {

void ProtocolSyntax::fail(const char* utf8) { r_.reportError(ru(utf8)); }

bool ProtocolSyntax::endAt(const char* word) {
  if (!r_.atEnd()) return false;
  r_.endOfText(word);
  return true;
}

// Duplicates are not looked for. The returned node belongs to the list.
ProtocolName* ProtocolSyntax::addName(ProtocolName*& list, const std::string& name,
                                      std::int16_t value) {
  auto* node = new ProtocolName{name, value, nullptr};
  ProtocolName** tail = &list;
  while (*tail != nullptr) tail = &(*tail)->next;
  *tail = node;
  return node;
}

int ProtocolSyntax::boundCount() const {
  int n = 0;
  for (const ProtocolName* p = s_.boundNames; p != nullptr; p = p->next) ++n;
  return n;
}

void ProtocolSyntax::releaseBoundNames() {
  while (s_.boundNames != nullptr) {
    ProtocolName* next = s_.boundNames->next;
    delete s_.boundNames;
    s_.boundNames = next;
  }
}

void ProtocolSyntax::forgetLastBoundName() {
  ProtocolName** tail = &s_.boundNames;
  if (*tail == nullptr) return;
  while ((*tail)->next != nullptr) tail = &(*tail)->next;
  delete *tail;
  *tail = nullptr;
}

ProtocolVariable* ProtocolSyntax::newVariable(const std::string& name) {
  // Besides the variable itself, its name is entered in s_.names with the value -1.
  addName(s_.names, name, -1);
  auto* variable = new ProtocolVariable;
  variable->name = name;
  (s_.lastVariable != nullptr ? s_.lastVariable->next : s_.variables) = variable;
  s_.lastVariable = variable;
  return variable;
}

}  // namespace velmo
