#pragma once
// Records of loaded protocols (parameter files). Filled by the protocol
// compiler; the model compiler uses a scope only for its error flag.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "model/core/real48.h"

namespace velmo {

struct CompileScope;
struct ProtocolVariable;

struct ProtocolName {
  std::string name;         // 6 characters
  std::int16_t value = 0;   // a constant's value (>= 0), or -1 for a variable
  ProtocolName* next = nullptr;
};

// An expression tree node; the fields used depend on the kind.
struct ExprNode {
  std::uint8_t kind = 0;
  Real48 number;                               // kind 0
  std::array<ExprNode*, 4> operands{};         // a, b (, c, d); index expressions of kind 8
  ProtocolVariable* variable = nullptr;        // kind 8
  struct ArrayCell* cell = nullptr;            // kind 9
  std::int16_t boundName = 0;                  // kinds 6, 7, 13: -(bound-name number)
  std::uint8_t function = 0;                   // kind 12
};

// Node kind 11: one element of a protocol array.
struct ArrayCell {
  std::array<std::int16_t, 4> indices{};
  ExprNode* expression = nullptr;  // the right-hand side
  ArrayCell* next = nullptr;
  bool evaluated = false;          // value holds the current value
  Real48 value;
};

struct ProtocolVariable {
  std::string name;                       // 6 characters
  std::uint8_t mark = 0;                  // 0 none, 1 listed after OUTPUT, 2 assigned before
  std::array<std::int16_t, 4> dims{};     // extent of each index, 0 when unused
  ArrayCell* cells = nullptr;
  ExprNode* expression = nullptr;
  ProtocolVariable* next = nullptr;
};

struct CompileScope {
  ProtocolVariable* variables = nullptr;
  ProtocolVariable* lastVariable = nullptr;
  bool CompileError = false;
  ProtocolName* boundNames = nullptr;
  ProtocolName* names = nullptr;
  ProtocolName* lastFound = nullptr;
};

struct ProtocolRecord {
  ProtocolRecord() = default;
  ~ProtocolRecord();  // releases the scope with its variables, cells and trees
  ProtocolRecord(const ProtocolRecord&) = delete;
  ProtocolRecord& operator=(const ProtocolRecord&) = delete;

  std::unique_ptr<CompileScope> scope;
  ProtocolRecord* next = nullptr;
  std::string name;      // 6 characters
  std::string fileName;  // at most 80 characters
};

}  // namespace velmo
