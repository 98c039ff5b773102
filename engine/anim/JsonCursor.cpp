#include "engine/anim/JsonCursor.h"

#include <cmath>
#include <limits>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"

namespace engine {

void JsonCursor::Fail(const std::string& what) const { throw SceneFileError(*_file, _path, what); }

void JsonCursor::ExpectObject(std::initializer_list<const char*> allowed) const {
  if (!_value->is_object()) Fail("expected an object");
  for (auto it = _value->begin(); it != _value->end(); ++it) {
    bool known = false;
    for (const char* key : allowed) known = known || it.key() == key;
    if (!known) JsonCursor(it.value(), *_file, Child(it.key())).Fail("unknown field");
  }
}

JsonCursor JsonCursor::operator[](const char* key) const {
  if (!_value->is_object()) Fail("expected an object");
  auto it = _value->find(key);
  if (it == _value->end()) JsonCursor(*_value, *_file, Child(key)).Fail("missing");
  return JsonCursor(*it, *_file, Child(key));
}

size_t JsonCursor::ArraySize() const {
  if (!_value->is_array()) Fail("expected an array");
  return _value->size();
}

JsonCursor JsonCursor::At(size_t index) const {
  if (!_value->is_array() || index >= _value->size()) Fail("expected an array of at least " + std::to_string(index + 1) + " values");
  return JsonCursor((*_value)[index], *_file, Child(std::to_string(index)));
}

std::string JsonCursor::String() const {
  if (!_value->is_string()) Fail("expected a text");
  return _value->get<std::string>();
}

float JsonCursor::Float() const {
  if (!_value->is_number()) Fail("expected a number");
  float f = _value->get<float>();
  if (!std::isfinite(f)) Fail("expected a finite number");
  return f;
}

int JsonCursor::Int() const {
  if (!IsWholeNumberIn(*_value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
    Fail("expected a whole number that fits an int");
  return _value->get<int>();
}

bool JsonCursor::Bool() const {
  if (!_value->is_boolean()) Fail("expected true or false");
  return _value->get<bool>();
}

}  // namespace engine
