// Object and Ref: everything the engine owns (scene objects, components, assets) is an Object;
// game code holds weak handles, Ref<T>, which test false once the object is destroyed.
//
// Notes
// - An Object carries a shared liveness token. A Ref copies the token and the raw pointer, so a
//   Ref never dangles: after destruction it reads as empty, and dereferencing an empty Ref throws.
// - Destruction is driven by the owner (the engine); `MarkDestroyed` flips the token first so that
//   handles already read as empty while "when destroyed" hooks still run.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object();
  explicit Object(std::string name);
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  uint64_t InstanceId() const { return _id; }
  // False once destruction has begun.
  bool IsAlive() const { return *_alive; }

  const std::shared_ptr<const bool>& LifeToken() const { return alive_const_; }
  // How many copies of the life token exist outside the object (each Ref holds one): 0 when
  // nothing names it by handle. The resource cache releases unused assets by it.
  long HandleCount() const { return _alive.use_count() - 2; }

 protected:
  void MarkDestroyed() { *_alive = false; }

 private:
  std::string _name;
  uint64_t _id;
  std::shared_ptr<bool> _alive;
  std::shared_ptr<const bool> alive_const_;
};

class NullRefError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Weak handle to an Object of type T (or a subclass).
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: a null handle reads like a null pointer
  Ref(T* object) : _ptr(object) {  // NOLINT: any owned object can be handed out as a handle
    if (object) _token = static_cast<const Object*>(object)->LifeToken();
  }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT: upcast

  // Exists: it was set and has not been destroyed.
  explicit operator bool() const { return _ptr && _token && *_token; }
  // The object, or nullptr once destroyed.
  T* Get() const { return *this ? _ptr : nullptr; }
  T* operator->() const { return &Checked(); }
  T& operator*() const { return Checked(); }

  template <class U>
  Ref<U> As() const { return Ref<U>(dynamic_cast<U*>(Get())); }

  void Reset() { _ptr = nullptr; _token.reset(); }

  // Two handles are equal when they name the same object; a destroyed object equals null.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  T& Checked() const {
    if (!*this) throw NullRefError("The object of this handle does not exist (never set or destroyed)");
    return *_ptr;
  }

  T* _ptr = nullptr;
  std::shared_ptr<const bool> _token;
};

}  // namespace engine
