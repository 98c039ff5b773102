// Factory<T>: a registry from product names to types derived from T. Products register
// themselves (there is no scan of the program's types); a duplicate name, an unknown name or a
// product of the wrong type fails loudly.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace plumwick {

template <class T>
class Factory {
 public:
  using Creator = std::function<std::unique_ptr<T>()>;

  // Registers U (derived from T) under `name`.
  template <class U>
  void RegisterProduct(const std::string& name) {
    static_assert(std::is_base_of_v<T, U> && !std::is_same_v<T, U>, "a product derives from T");
    RegisterProduct(name, [] { return std::unique_ptr<T>(std::make_unique<U>()); });
  }
  void RegisterProduct(const std::string& name, Creator creator) {
    if (!map.emplace(name, std::move(creator)).second)
      throw std::invalid_argument("An item with the same key has already been added: " + name);
  }
  std::unique_ptr<T> CreateObject(const std::string& productName) const {
    auto it = map.find(productName);
    if (it == map.end()) throw std::out_of_range("The given key was not present: " + productName);
    return it->second();
  }

  std::map<std::string, Creator> map;
};

}  // namespace plumwick
