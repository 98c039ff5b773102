/*
 * Numbers names in a process-wide table that only grows: ids leads from name to number, and names
 * leads back by index.
 */
#include "engine/render/ShaderPropertyId.h"

#include <map>
#include <vector>

namespace engine {
namespace {

struct Table {
  std::map<std::string, int, std::less<>> ids;
  std::vector<std::string> names{""};  // id 0 is no property
};

Table& Names() {
  static Table table;
  return table;
}

}  // namespace

int PropertyToID(std::string_view name) {
  Table& t = Names();
  auto it = t.ids.find(name);
  if (it != t.ids.end()) return it->second;
  // The next free index is the id; names starts with one entry, so the first property gets 1.
  const int id = static_cast<int>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(std::string(name), id);
  return id;
}

const std::string& PropertyName(int id) {
  const Table& t = Names();
  return id > 0 && id < static_cast<int>(t.names.size()) ? t.names[id] : t.names[0];
}

}  // namespace engine
