/*
 * Checks that a member's name can be taken from an expression that refers to it. The accepted
 * forms are field accesses and method calls, also through pointers, template arguments and
 * parentheses. Other expressions must throw, with a message that names the kind of their outermost
 * operation.
 */
#include "game/tween/MemberName.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using plumwick::MemberName;

namespace {

struct Piece {
  float speed = 0;
  Piece* next = nullptr;
  void Fly() {}
  template <class T>
  T Get() const { return T{}; }
  static int Count() { return 0; }
};

TEST(MemberName, NamesMembersAndCalledMethods) {
  Piece piece;
  Piece* pointer = &piece;
  EXPECT_EQ(MemberName::GetMemberName(PLUMWICK_MEMBER_REFERENCE(piece.speed)), "speed");
  // pointer->next is null here, so the name has to come out without the expression being
  // evaluated.
  EXPECT_EQ(MemberName::GetMemberName(PLUMWICK_MEMBER_REFERENCE(pointer->next->speed)), "speed");
  EXPECT_EQ(MemberName::GetMemberName(PLUMWICK_MEMBER_REFERENCE(piece.Fly())), "Fly");
  EXPECT_EQ(MemberName::GetMemberName(PLUMWICK_MEMBER_REFERENCE(piece.Get<int>())), "Get");
  EXPECT_EQ(MemberName::GetMemberName(PLUMWICK_MEMBER_REFERENCE(Piece::Count())), "Count");
  EXPECT_EQ(MemberName::GetMemberName(PLUMWICK_MEMBER_REFERENCE((piece.speed))), "speed");

  MemberName name = MemberName::Init(PLUMWICK_MEMBER_REFERENCE(piece.speed));
  EXPECT_EQ(name.Name(), "speed");
  // Binding to a string reference exercises the implicit conversion.
  const std::string& text = name;
  EXPECT_EQ(text, "speed");
  EXPECT_EQ(MemberName::All.ToString(), "*");
}

TEST(MemberName, AnythingElseIsAnInvalidArgumentNamingTheNodeKind) {
  // The kind belongs to the operator applied last: "a * b - c" is a Subtract although it also
  // holds a product.
  struct Case {
    const char* expression;
    const char* kind;
  } cases[] = {
      {"42", "Constant"},
      {"piece.speed + 1", "Add"},
      {"a * b - c", "Subtract"},
      {"list[3]", "ArrayIndex"},
      {"-piece.speed", "Negate"},
      {"!flag", "Not"},
      {"ready ? a : b", "Conditional"},
      {"make()()", "Invoke"},
  };
  for (const Case& c : cases) {
    try {
      MemberName::GetMemberName({c.expression});
      // Reached when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.expression << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string("Expression '") + c.expression + "' refers to a " + c.kind + ", not a property or method.");
    }
  }
}

}  // namespace
