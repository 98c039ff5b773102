// MemberName: a value holding the name of a member, taken from a member reference, so that code
// can name a field or an operation without spelling it as a text.
//
//   struct Piece { float speed; void Fly(); } piece;
//   plumwick::MemberName speed = plumwick::MemberName::Init(PLUMWICK_MEMBER_REFERENCE(piece.speed));  // "speed"
//   std::string fly = plumwick::MemberName::GetMemberName(PLUMWICK_MEMBER_REFERENCE(piece.Fly()));    // "Fly"
//
// Notes
// - A member reference is the text of an expression. PLUMWICK_MEMBER_REFERENCE checks that the
//   expression compiles (without evaluating it) and keeps its text; it serves both an action
//   without result and a function with a result of any type.
// - The body must be a member access (a.b, a->b, A::b, or a bare name, which is a member of the
//   enclosing object) or a method call (a.F(...), F(...)); anything else is an
//   std::invalid_argument "Expression '<text>' refers to a <kind>, not a property or method.",
//   the kind named as an expression node ("Constant", "Add", "ArrayIndex", ...).
#pragma once

#include <string>
#include <type_traits>

namespace plumwick {

class MemberName {
 public:
  struct Reference {
    std::string expression;
  };

  static MemberName Init(const Reference& member) { return MemberName(GetMemberName(member)); }
  static std::string GetMemberName(const Reference& member);

  // The name "*", meaning every member.
  static const MemberName All;

  const std::string& Name() const { return _name; }
  const std::string& ToString() const { return _name; }
  operator const std::string&() const { return _name; }  // NOLINT: a member name reads as its text

  bool operator==(const MemberName&) const = default;

 private:
  explicit MemberName(std::string name) : _name(std::move(name)) {}
  std::string _name;
};

inline const MemberName MemberName::All = MemberName("*");

}  // namespace plumwick

#define PLUMWICK_MEMBER_REFERENCE(...)                                                 \
  (static_cast<void>(sizeof(::std::add_pointer_t<decltype((__VA_ARGS__))>)),          \
   ::plumwick::MemberName::Reference{#__VA_ARGS__})
