/*
 * Numbers objects from 1 upwards as they are constructed, and ties each one's shared token to its
 * lifetime.
 */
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
    : name_(std::move(name)), id_(NextInstanceId()), alive_(std::make_shared<bool>(true)), alive_const_(alive_) {}

Object::~Object() { *alive_ = false; }

}  // namespace engine
