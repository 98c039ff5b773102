// JsonText: parses the text of one JSON file the way every reader of the project does. Any fault
// — text that is not JSON, a number too large for a double, nesting deeper than kMaxJsonDepth —
// comes back as a message that says where it is, never as an exception of the JSON library.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

// Deeper than any real scene, save or language file; shallow enough that every recursive reader
// and writer of a parsed value stays far from the end of the stack.
constexpr int kMaxJsonDepth = 100;

// Parses text into out (nlohmann::json or nlohmann::ordered_json), in time linear in the text's
// length. Returns an empty text on success; else out is null and the result ("malformed JSON:
// ...", "at /path: ...") names the fault and its place: "line 3, column 7" for a syntax fault, the
// JSON path ("/objects/0/layer") for a value the library cannot hold. With stopOnRequest, a stop
// request (see SetJsonStopCheck) ends a parse early with the result kJsonParseInterrupted.
template <class Json>
std::string ParseJsonText(std::string_view text, Json& out, bool stopOnRequest = true);

inline constexpr std::string_view kJsonParseInterrupted = "parse interrupted by a stop request";

// Installs the question every parse asks now and then whether the process is asked to stop (a
// signal handler's flag); null asks nothing. The function must be cheap and safe to call often.
void SetJsonStopCheck(bool (*stopRequested)());

// Whether value is a whole number from lowest to highest (a larger one never wraps into range).
bool IsWholeNumberIn(const nlohmann::json& value, int64_t lowest, int64_t highest);

}  // namespace engine
