#pragma once
// Objects that travel through a CompressedFileStream: each kind has a 16-bit
// type number, writes its own fields, and is rebuilt from them by the
// constructor registered under its number.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace velmo {

class CompressedFileStream;

class StreamObject {
 public:
  virtual ~StreamObject() = default;
  virtual std::uint16_t TypeNumber() const = 0;
  virtual void Store(CompressedFileStream& stream) const = 0;
};

// Type numbers of the system's own files.
inline constexpr std::uint16_t kGraphViewType = 200;
inline constexpr std::uint16_t kGraphWindowType = 203;
inline constexpr std::uint16_t kCollectionType = 50;
inline constexpr std::uint16_t kStringCollectionType = 51;
inline constexpr std::uint16_t kHelpTopicType = 10000;
inline constexpr std::uint16_t kHelpIndexType = 10001;

// The registry is an object of whoever reads the files (an application, a
// test), never a process-wide table.
class ObjectTypeRegistry {
 public:
  using Loader = std::function<std::unique_ptr<StreamObject>(CompressedFileStream&)>;
  struct Type {
    std::string name;
    Loader load;
  };

  // False when the number is taken already.
  bool Register(std::uint16_t number, std::string name, Loader load);
  const Type* Find(std::uint16_t number) const;

 private:
  std::map<std::uint16_t, Type> types_;
};

}  // namespace velmo
