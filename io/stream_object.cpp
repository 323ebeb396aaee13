/*
 * Maps type numbers to loaders, refusing number 0 and empty loaders.
 */
#include "io/stream_object.h"

namespace velmo {

bool ObjectTypeRegistry::Register(std::uint16_t number, std::string name, Loader load) {
  if (number == 0 || !load) return false;
  // An existing entry stays as it is, so the first registration wins.
  return types_.emplace(number, Type{std::move(name), std::move(load)}).second;
}

const ObjectTypeRegistry::Type* ObjectTypeRegistry::Find(std::uint16_t number) const {
  const auto it = types_.find(number);
  return it == types_.end() ? nullptr : &it->second;
}

}  // namespace velmo
