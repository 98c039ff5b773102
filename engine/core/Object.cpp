#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t NextInstanceId() {
  static uint64_t next = 1;
  return next++;
}
}  // namespace

Object::Object() : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name)), _id(NextInstanceId()), _alive(std::make_shared<bool>(true)), alive_const_(_alive) {}

Object::~Object() { *_alive = false; }

}  // namespace engine
