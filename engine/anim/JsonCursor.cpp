/*
 * Reads JSON values with checks, throwing a SceneFileError with the file and path at the first
 * mismatch. Each step into a member or element makes a new cursor with a longer path. Cursors only
 * point at the document and the file name, so both must outlive them.
 */
#include "engine/anim/JsonCursor.h"

#include <cmath>
#include <limits>

#include "engine/core/FieldCodec.h"
#include "engine/core/JsonText.h"

namespace engine {

void JsonCursor::Fail(const std::string& what) const { throw SceneFileError(*file_, path_, what); }

void JsonCursor::ExpectObject(std::initializer_list<const char*> allowed) const {
  if (!value_->is_object()) Fail("expected an object");
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    bool known = false;
    for (const char* key : allowed) known = known || it.key() == key;
    // Failing through a cursor for the member makes the path end in the unknown key, not in its
    // parent.
    if (!known) JsonCursor(it.value(), *file_, Child(it.key())).Fail("unknown field");
  }
}

JsonCursor JsonCursor::operator[](const char* key) const {
  if (!value_->is_object()) Fail("expected an object");
  auto it = value_->find(key);
  // There is no value to point at, so the parent's stands in; only the path matters for the error.
  if (it == value_->end()) JsonCursor(*value_, *file_, Child(key)).Fail("missing");
  return JsonCursor(*it, *file_, Child(key));
}

size_t JsonCursor::ArraySize() const {
  if (!value_->is_array()) Fail("expected an array");
  return value_->size();
}

JsonCursor JsonCursor::At(size_t index) const {
  if (!value_->is_array() || index >= value_->size()) Fail("expected an array of at least " + std::to_string(index + 1) + " values");
  return JsonCursor((*value_)[index], *file_, Child(std::to_string(index)));
}

std::string JsonCursor::String() const {
  if (!value_->is_string()) Fail("expected a text");
  return value_->get<std::string>();
}

float JsonCursor::Float() const {
  if (!value_->is_number()) Fail("expected a number");
  // A valid JSON number such as 1e39 is too large for a float and turns infinite, hence the check
  // after the conversion.
  float f = value_->get<float>();
  if (!std::isfinite(f)) Fail("expected a finite number");
  return f;
}

int JsonCursor::Int() const {
  // The range is checked first because get<int> would narrow a larger or fractional number without
  // complaint.
  if (!IsWholeNumberIn(*value_, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()))
    Fail("expected a whole number that fits an int");
  return value_->get<int>();
}

bool JsonCursor::Bool() const {
  if (!value_->is_boolean()) Fail("expected true or false");
  return value_->get<bool>();
}

}  // namespace engine
