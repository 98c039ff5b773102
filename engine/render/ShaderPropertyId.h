// ShaderPropertyId: shader property names as small numbers, for code that looks a property up
// once and keeps its number. The same name always gives the same number within a run.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// The number of a property name (given out on first use, from 1).
int PropertyToID(std::string_view name);
// The name of a number handed out by PropertyToID, or "" for any other number.
const std::string& PropertyName(int id);

}  // namespace engine
