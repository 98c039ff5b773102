/*
 * Works out which member an expression's text names. GetMemberName hands the text to Classify,
 * which rules out constants, then tries ParseChain for names, accesses and calls, and falls back
 * on OperatorKind for the rest. Classify gives either a name or the kind of node found, and a kind
 * becomes the exception's text.
 */
#include "game/tween/MemberName.h"

#include <array>
#include <cctype>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace plumwick {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

bool IsIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Position just past the bracket that closes the one at `open`, or npos.
size_t SkipBalanced(std::string_view s, size_t open) {
  const char opener = s[open];
  // Only this one pair is counted; other brackets inside are passed over as ordinary characters.
  const char closer = opener == '(' ? ')' : opener == '[' ? ']' : opener == '{' ? '}' : '>';
  int depth = 0;
  for (size_t i = open; i < s.size(); ++i) {
    // The depth drops only on a closer, so "(a(b)c)" opened at 0 passes the inner bracket and
    // gives 7.
    if (s[i] == opener) ++depth;
    else if (s[i] == closer && --depth == 0) return i + 1;
  }
  return std::string_view::npos;
}

// What a postfix chain (name, member accesses, calls, indexing) ends in.
struct Chain {
  // Call keeps the name of what is called. Invoke is a call on something without a name of its
  // own, as the second call in f(1)(2).
  enum Kind { Name, Member, Call, Invoke, Index, Parenthesised, This } kind;
  std::string name;  // of Name, Member and Call
  std::string_view inner;  // of Parenthesised
};

// Each link read replaces the one before, so the chain returned describes the last: "a.b[0].c()"
// goes through Name a, Member b, Index and Member c to Call c. Gives nullopt when the text does
// not fit the pattern to its end.
std::optional<Chain> ParseChain(std::string_view s) {
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  };
  auto readIdent = [&]() -> std::optional<std::string> {
    skipSpace();
    if (i >= s.size() || !IsIdentStart(s[i])) return std::nullopt;
    size_t start = i;
    while (i < s.size() && IsIdentChar(s[i])) ++i;
    return std::string(s.substr(start, i - start));
  };
  auto skipTemplateArgs = [&]() -> bool {  // after a name; true when there were none or they closed
    skipSpace();
    if (i >= s.size() || s[i] != '<') return true;
    size_t end = SkipBalanced(s, i);
    // An unclosed '<' is a comparison: "a < b" is refused here and OperatorKind then names it
    // LessThan.
    if (end == std::string_view::npos) return false;
    i = end;
    return true;
  };

  Chain chain{};
  skipSpace();
  if (s.substr(i, 2) == "::") i += 2;
  if (i < s.size() && s[i] == '(') {
    size_t end = SkipBalanced(s, i);
    if (end == std::string_view::npos) return std::nullopt;
    // end lies just past the closing bracket, so the inside is two characters shorter: for "(a.b)"
    // end is 5 and three characters are taken.
    chain = {Chain::Parenthesised, {}, Trim(s.substr(i + 1, end - i - 2))};
    i = end;
  } else {
    auto name = readIdent();
    if (!name) return std::nullopt;
    // A bare this names no member, but this->x goes on in the loop and ends as Member x.
    chain = {*name == "this" ? Chain::This : Chain::Name, *name, {}};
    if (chain.kind == Chain::Name && !skipTemplateArgs()) return std::nullopt;
  }

  for (;;) {
    skipSpace();
    if (i >= s.size()) return chain;
    std::string_view rest = s.substr(i);
    if (rest.starts_with("->") || rest.starts_with("::") || rest.starts_with(".")) {
      i += rest[0] == '.' ? 1 : 2;
      auto name = readIdent();
      if (!name || !skipTemplateArgs()) return std::nullopt;
      chain = {Chain::Member, *name, {}};
    } else if (rest[0] == '(') {
      size_t end = SkipBalanced(s, i);
      if (end == std::string_view::npos) return std::nullopt;
      i = end;
      bool named = chain.kind == Chain::Name || chain.kind == Chain::Member;
      chain = {named ? Chain::Call : Chain::Invoke, named ? chain.name : std::string(), {}};
    } else if (rest[0] == '[') {
      size_t end = SkipBalanced(s, i);
      if (end == std::string_view::npos) return std::nullopt;
      i = end;
      chain = {Chain::Index, {}, {}};
    } else {
      return std::nullopt;
    }
  }
}

bool IsConstant(std::string_view s) {
  if (s.empty()) return false;
  char c = s.front();
  return std::isdigit(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || (c == '.' && s.size() > 1) ||
         s == "true" || s == "false" || s == "nullptr";
}

// The node kind of an expression that is not a postfix chain, from its loosest operator.
std::string OperatorKind(std::string_view s) {
  // The operator applied last is the root of the expression, so the scan looks for the loosest one
  // outside all brackets.
  struct Op {
    std::string_view text;
    int level;  // lower binds looser
    const char* kind;
  };
  static constexpr std::array<Op, 18> kOps{{
      {"||", 2, "OrElse"}, {"&&", 3, "AndAlso"}, {"==", 7, "Equal"}, {"!=", 7, "NotEqual"},
      {"<=", 8, "LessThanOrEqual"}, {">=", 8, "GreaterThanOrEqual"}, {"<", 8, "LessThan"},
      {">", 8, "GreaterThan"}, {"|", 4, "Or"}, {"^", 5, "ExclusiveOr"}, {"&", 6, "And"},
      {"+", 9, "Add"}, {"-", 9, "Subtract"}, {"*", 10, "Multiply"}, {"/", 10, "Divide"},
      {"%", 10, "Modulo"}, {"=", 0, "Assign"}, {"?", 1, "Conditional"},
  }};
  const Op* loosest = nullptr;
  int depth = 0;
  // Tells binary from unary operators: in "a * -b" the minus follows an operator, not an operand,
  // and is not counted.
  bool afterOperand = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c == '(' || c == '[' || c == '{') { ++depth; afterOperand = false; continue; }
    if (c == ')' || c == ']' || c == '}') { --depth; afterOperand = true; continue; }
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    if (depth > 0) continue;
    // Taken before the table is tried, or the '-' and '>' of an arrow would count as operators.
    if (s.substr(i).starts_with("->") || s.substr(i).starts_with("::")) { ++i; afterOperand = false; continue; }
    const Op* match = nullptr;
    // The longest match wins, so "<=" is not read as "<" followed by "=".
    for (const Op& op : kOps)
      if (s.substr(i).starts_with(op.text) && (!match || op.text.size() > match->text.size())) match = &op;
    if (!match || !afterOperand) {  // an operand character, or a unary operator
      afterOperand = match == nullptr && c != '!' && c != '~';
      if (match) i += match->text.size() - 1;
      continue;
    }
    // On equal levels the later operator wins, as these group from the left: "a - b + c" is an
    // Add.
    if (!loosest || match->level <= loosest->level) loosest = match;
    i += match->text.size() - 1;
    afterOperand = false;
  }
  if (loosest) return loosest->kind;
  if (s.starts_with("!")) return "Not";
  if (s.starts_with("-")) return "Negate";
  if (s.starts_with("~")) return "OnesComplement";
  if (s.starts_with("*") || s.starts_with("&")) return "Unary";
  return "Extension";
}

// Returns an empty string and sets name when the body is a member or a call; otherwise returns the
// node kind and leaves name untouched.
std::string Classify(std::string_view body, std::string& name) {
  body = Trim(body);
  // Must come before ParseChain, which would take true or nullptr for a member's name.
  if (IsConstant(body)) return "Constant";
  if (auto chain = ParseChain(body)) {
    switch (chain->kind) {
      case Chain::Name:
      case Chain::Member:
      case Chain::Call:
        name = chain->name;
        return {};
      case Chain::Parenthesised:
        // Brackets around the whole body do not matter: "((a.b))" still names b.
        return Classify(chain->inner, name);
      case Chain::This:
        return "Parameter";
      case Chain::Invoke:
        return "Invoke";
      case Chain::Index:
        return "ArrayIndex";
    }
  }
  return OperatorKind(body);
}

}  // namespace

std::string MemberName::GetMemberName(const Reference& member) {
  std::string name;
  std::string kind = Classify(member.expression, name);
  if (!kind.empty())
    throw std::invalid_argument("Expression '" + member.expression + "' refers to a " + kind +
                                ", not a property or method.");
  return name;
}

}  // namespace plumwick
