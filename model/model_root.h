#pragma once
// The root of a compiled model: the element chain in source order, the
// loaded protocols and the loop nesting seen by the compiler.

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>

#include "model/element_record.h"
#include "model/listing_file.h"
#include "model/protocol_records.h"

namespace velmo {

inline constexpr int kMaxLoopLevels = 9;

// Values of ModelStatus.
inline constexpr std::uint8_t kModelEmpty = 0;
inline constexpr std::uint8_t kModelFailed = 1;
inline constexpr std::uint8_t kModelCompiled = 2;  // also: run stopped by the user
inline constexpr std::uint8_t kModelRunning = 3;

struct ModelRoot {
  std::uint8_t ModelStatus = kModelEmpty;
  ElementRecord* elements = nullptr;    // first element, in source order
  ProtocolRecord* protocols = nullptr;  // first loaded protocol
  std::string fileName;                 // the model file being compiled
  std::array<ElementRecord*, kMaxLoopLevels + 1> LoopElements{};  // [1..9]: FOR of each level
  std::int16_t InnermostLevel = 0;  // the time loop's level; 0 while no FOR was seen
  std::int16_t CurrentLevel = 0;    // nesting level while compiling
  bool listing = false;             // a listing file is to be written
  ListingFile listingFile;
  bool listingFailed = false;       // the listing could not be written
  std::size_t chargedBytes = 0;  // taken from the model's memory budget
  // Where the statement of each element name begins (line from 0, column
  // from 1), so that an input resolved later is reported at its element.
  struct SourcePlace {
    std::int16_t line = 0;
    std::int16_t column = 0;
  };
  std::map<std::string, SourcePlace> elementPlaces;
};

// The text form of a compiled chain, one element per line.
std::string dump(const ModelRoot& root);

}  // namespace velmo
