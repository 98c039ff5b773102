// JsonCursor: a value inside a content file together with its JSON path, so that every fault in
// an animation file names the file and the place ("Animations/Logo.json: clips/0/length: ...").
// Faults are SceneFileErrors, like those of scene files, so content tools catch both alike.
#pragma once

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class JsonCursor {
 public:
  JsonCursor(const nlohmann::json& value, const std::string& file, std::string path = "")
      : _value(&value), _file(&file), _path(std::move(path)) {}

  const nlohmann::json& Value() const { return *_value; }
  const std::string& Path() const { return _path; }
  [[noreturn]] void Fail(const std::string& what) const;

  // Objects: the value must be an object with no members but `allowed`.
  void ExpectObject(std::initializer_list<const char*> allowed) const;
  bool Has(const char* key) const { return _value->is_object() && _value->contains(key); }
  // A member that must be there.
  JsonCursor operator[](const char* key) const;

  // Arrays.
  size_t ArraySize() const;
  JsonCursor At(size_t index) const;

  std::string String() const;
  float Float() const;
  int Int() const;
  bool Bool() const;

  // Optional members with a fallback.
  std::string String(const char* key, const std::string& fallback) const { return Has(key) ? (*this)[key].String() : fallback; }
  float Float(const char* key, float fallback) const { return Has(key) ? (*this)[key].Float() : fallback; }
  bool Bool(const char* key, bool fallback) const { return Has(key) ? (*this)[key].Bool() : fallback; }

 private:
  std::string Child(const std::string& part) const { return _path.empty() ? part : _path + "/" + part; }
  const nlohmann::json* _value;
  const std::string* _file;
  std::string _path;
};

}  // namespace engine
