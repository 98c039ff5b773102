/*
 * Exercises an event bus that keeps an ordered list of handlers for each key within a scope,
 * together with the handler values it stores. A handler joins a target and an operation and is
 * compared by value, so an equal one made later can unregister it. The tests register listeners
 * that write to a shared journal, call a key and compare the journal with the expected entries.
 * This shows order, duplicates, scopes, changes made during a call and the effect of an exception.
 */
#include "game/frame/EventManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Object.h"

using namespace plumwick::EventSystem;

namespace {

// The bus passes only an EventArgs pointer, so a receiver has to know which type was sent and cast
// back to it.
struct Payload : EventArgs {
  int value = 0;
};

// A subscriber that writes down which of its operations ran, in order, into a shared journal.
struct Listener {
  std::string name;
  // Not owned. Listeners that share one journal show their order relative to each other, and the
  // journal has to outlive them.
  std::vector<std::string>* journal;
  engine::Object* lastSender = nullptr;
  // Starts at a dummy address that is not null, so a null found later proves that OnA stored it.
  // It must not be dereferenced before OnA has run.
  EventArgs* lastArgs = reinterpret_cast<EventArgs*>(1);

  void OnA(engine::Object* sender, EventArgs* args) {
    journal->push_back(name + ".A");
    lastSender = sender;
    lastArgs = args;
  }
  void OnB(engine::Object*, EventArgs*) { journal->push_back(name + ".B"); }
  // Const, so that handlers made from const operations are covered as well.
  void OnConst(engine::Object*, EventArgs*) const { journal->push_back(name + ".C"); }
};

// A free function has no target to carry the journal, so it finds it here. A test that lets
// FreeHandler run must first point this at its own journal.
std::vector<std::string>* freeJournal = nullptr;
void FreeHandler(engine::Object*, EventArgs*) { freeJournal->push_back("free"); }

class EventManagerTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;
  Listener first{"first", &journal};
  Listener second{"second", &journal};
  EventManager bus;

  // Clears the journal first, so the result holds the entries of this call alone, and leaves it
  // empty again. The return value of Call is dropped; tests that need it use the bus directly.
  std::vector<std::string> CallAndTake(const std::string& key, std::string_view scope = Scope::COMMON) {
    journal.clear();
    bus.Call(key, nullptr, nullptr, scope);
    return std::exchange(journal, {});
  }
};

}  // namespace

TEST(EventHandler, EqualsWhenTargetAndOperationAreTheSame) {
  std::vector<std::string> journal;
  Listener a{"a", &journal}, b{"b", &journal};
  // Both sides are built separately, so equality cannot rest on their being the same handler
  // object.
  EXPECT_EQ(EventHandler::Of(&a, &Listener::OnA), EventHandler::Of(&a, &Listener::OnA));
  EXPECT_EQ(EventHandler::Of(&a, &Listener::OnConst), EventHandler::Of(&a, &Listener::OnConst));
  EXPECT_FALSE(EventHandler::Of(&a, &Listener::OnA) == EventHandler::Of(&b, &Listener::OnA));
  EXPECT_FALSE(EventHandler::Of(&a, &Listener::OnA) == EventHandler::Of(&a, &Listener::OnB));
  EXPECT_EQ(EventHandler::Of(&FreeHandler), EventHandler::Of(&FreeHandler));
  EXPECT_FALSE(EventHandler::Of(&FreeHandler) == EventHandler::Of(&a, &Listener::OnA));
  EXPECT_EQ(EventHandler::Of(&a, &Listener::OnA).Target(), &a);
  // The cast gives the null pointer a type; the refusal comes when the handler is made, not when
  // it is called.
  EXPECT_THROW(EventHandler::Of(static_cast<Listener*>(nullptr), &Listener::OnA), std::invalid_argument);
}

// A subscriber whose handler is declared in its second base: a pointer to the base and one to
// the whole object hold different addresses.
struct Padding {
  // The virtual function and the field give this base a size of its own, which moves the next base
  // of Derived to another address.
  virtual ~Padding() = default;
  int pad = 0;
};
struct Subscriber {
  virtual ~Subscriber() = default;
  std::vector<std::string>* journal = nullptr;
  void OnEvent(engine::Object*, EventArgs*) { journal->push_back("subscriber"); }
};
struct Derived : Padding, Subscriber {};

TEST_F(EventManagerTest, AHandlerRegisteredThroughOnePointerUnregistersThroughAnother) {
  Derived d;
  d.journal = &journal;
  Subscriber* base = &d;
  // Guards the premise: with equal addresses the rest of the test would prove nothing about
  // pointer adjustment.
  ASSERT_NE(static_cast<void*>(base), static_cast<void*>(&d));
  // OnEvent is inherited, so both expressions name the same function of Subscriber. The handlers
  // are equal only if the Derived pointer is first converted to the address of that base.
  EXPECT_EQ(EventHandler::Of(&d, &Derived::OnEvent), EventHandler::Of(base, &Subscriber::OnEvent));

  bus.Register("E", EventHandler::Of(&d, &Derived::OnEvent));
  bus.Unregister("E", EventHandler::Of(base, &Subscriber::OnEvent));
  EXPECT_TRUE(CallAndTake("E").empty()) << "gone, so never called on an object that may be destroyed";

  // The same check the other way round: registered through the base, removed through the whole
  // object.
  bus.Register("E", EventHandler::Of(base, &Subscriber::OnEvent));
  EXPECT_EQ(CallAndTake("E"), (std::vector<std::string>{"subscriber"}));
  bus.Unregister("E", EventHandler::Of(&d, &Derived::OnEvent));
  EXPECT_TRUE(CallAndTake("E").empty());
}

TEST_F(EventManagerTest, CallsHandlersInOrderWithSenderAndArgs) {
  engine::Object sender("sender");
  Payload payload;
  payload.value = 5;
  freeJournal = &journal;
  bus.Register("E", EventHandler::Of(&first, &Listener::OnA));
  bus.Register("E", EventHandler::Of(&FreeHandler));
  bus.Register("E", EventHandler::Of(&second, &Listener::OnConst));

  EXPECT_TRUE(bus.Call("E", &sender, &payload));
  EXPECT_EQ(journal, (std::vector<std::string>{"first.A", "free", "second.C"}));
  EXPECT_EQ(first.lastSender, &sender);
  // The cast is valid because the sender passed a Payload.
  EXPECT_EQ(static_cast<Payload*>(first.lastArgs)->value, 5);

  EXPECT_TRUE(bus.Call("E", &sender));  // default args: none
  EXPECT_EQ(first.lastArgs, nullptr);
}

TEST_F(EventManagerTest, ScopesKeepTheSameKeyApart) {
  bus.Register("OnInputDown", EventHandler::Of(&first, &Listener::OnA), Scope::INPUT);
  // Without a scope argument the handler lands in COMMON, as the second call below shows.
  bus.Register("OnInputDown", EventHandler::Of(&second, &Listener::OnA));
  EXPECT_EQ(CallAndTake("OnInputDown", Scope::INPUT), std::vector<std::string>{"first.A"});
  EXPECT_EQ(CallAndTake("OnInputDown", Scope::COMMON), std::vector<std::string>{"second.A"});
  // Calling an unknown scope just reaches nobody, whereas unregistering in one throws.
  EXPECT_EQ(CallAndTake("OnInputDown", "OTHER"), std::vector<std::string>{});
}

TEST_F(EventManagerTest, CallWithoutHandlersReturnsFalse) {
  EXPECT_FALSE(bus.Call("E", nullptr));  // no scope
  bus.Register("E", EventHandler::Of(&first, &Listener::OnA));
  EXPECT_FALSE(bus.Call("F", nullptr));  // no key
  EXPECT_FALSE(bus.Call("E", nullptr, nullptr, Scope::INPUT));
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventManagerTest, DuplicateRegistrationRunsTwiceAndUnregisterRemovesOne) {
  bus.Register("E", EventHandler::Of(&first, &Listener::OnA));
  bus.Register("E", EventHandler::Of(&first, &Listener::OnA));
  EXPECT_EQ(CallAndTake("E"), (std::vector<std::string>{"first.A", "first.A"}));
  bus.Unregister("E", EventHandler::Of(&first, &Listener::OnA));  // made anew
  EXPECT_EQ(CallAndTake("E"), std::vector<std::string>{"first.A"});
}

TEST_F(EventManagerTest, UnregisterRemovesTheLastEqualOccurrenceOnly) {
  // first.A, second.A, first.A, then first.A is removed: the last one goes, order stays.
  bus.Register("E", EventHandler::Of(&first, &Listener::OnA));
  bus.Register("E", EventHandler::Of(&second, &Listener::OnA));
  bus.Register("E", EventHandler::Of(&first, &Listener::OnA));
  bus.Register("E", EventHandler::Of(&first, &Listener::OnB));
  // Searching from the front would have left second.A, first.A, first.B, so the expected list also
  // pins the direction of the search.
  bus.Unregister("E", EventHandler::Of(&first, &Listener::OnA));
  EXPECT_EQ(CallAndTake("E"), (std::vector<std::string>{"first.A", "second.A", "first.B"}));

  // Handlers that are not in the list, or a key without entry, change nothing.
  bus.Unregister("E", EventHandler::Of(&second, &Listener::OnB));
  bus.Unregister("E", EventHandler::Of(&FreeHandler));
  bus.Unregister("Other", EventHandler::Of(&first, &Listener::OnA));
  EXPECT_EQ(CallAndTake("E"), (std::vector<std::string>{"first.A", "second.A", "first.B"}));
}

TEST_F(EventManagerTest, EmptiedKeyReturnsFalseAndItsScopeStays) {
  bus.Register("OnInputUp", EventHandler::Of(&first, &Listener::OnA), Scope::INPUT);
  bus.Unregister("OnInputUp", EventHandler::Of(&first, &Listener::OnA), Scope::INPUT);
  EXPECT_FALSE(bus.Call("OnInputUp", nullptr, nullptr, Scope::INPUT));
  // The handler is already gone, but the scope entry survives its last handler, so this finds
  // nothing instead of throwing.
  EXPECT_NO_THROW(bus.Unregister("OnInputUp", EventHandler::Of(&first, &Listener::OnA), Scope::INPUT));
  bus.Register("OnInputUp", EventHandler::Of(&second, &Listener::OnA), Scope::INPUT);
  EXPECT_EQ(CallAndTake("OnInputUp", Scope::INPUT), std::vector<std::string>{"second.A"});
}

TEST_F(EventManagerTest, UnregisterInAScopeNeverRegisteredInThrows) {
  // A scope comes into being with its first registration, so even the default one is unknown here.
  // Knowing the key in COMMON does not help INPUT either.
  EXPECT_THROW(bus.Unregister("E", EventHandler::Of(&first, &Listener::OnA)), std::out_of_range);
  bus.Register("E", EventHandler::Of(&first, &Listener::OnA));
  EXPECT_THROW(bus.Unregister("E", EventHandler::Of(&first, &Listener::OnA), Scope::INPUT), std::out_of_range);
}

// Subscribers that change the bus from inside a call.
struct Meddler {
  EventManager* bus;
  std::vector<std::string>* journal;
  EventHandler victim;
  EventHandler newcomer;
  // Writes to the journal before touching the bus, so the entry appears even when there is nothing
  // left to remove.
  void RemoveVictim(engine::Object*, EventArgs*) {
    journal->push_back("remove");
    bus->Unregister("E", victim);
  }
  // Registers the newcomer on every run, so its registrations pile up with each call.
  void AddNewcomer(engine::Object*, EventArgs*) {
    journal->push_back("add");
    bus->Register("E", newcomer);
  }
  void Throw(engine::Object*, EventArgs*) { throw std::runtime_error("handler failed"); }
};

TEST_F(EventManagerTest, CallWalksTheListAsItWasWhenItBegan) {
  Meddler meddler{&bus, &journal, EventHandler::Of(&second, &Listener::OnA), EventHandler::Of(&second, &Listener::OnB)};
  bus.Register("E", EventHandler::Of(&meddler, &Meddler::RemoveVictim));
  bus.Register("E", EventHandler::Of(&second, &Listener::OnA));
  bus.Register("E", EventHandler::Of(&meddler, &Meddler::AddNewcomer));

  // second.A still runs although the first handler has just removed it, and second.B does not run
  // yet although it was added during the call.
  EXPECT_EQ(CallAndTake("E"), (std::vector<std::string>{"remove", "second.A", "add"}));
  // The victim is gone and the newcomer joined; RemoveVictim finds nothing more to remove.
  EXPECT_EQ(CallAndTake("E"), (std::vector<std::string>{"remove", "add", "second.B"}));
}

TEST_F(EventManagerTest, HandlerExceptionEndsTheCall) {
  // The two handlers only fill the fields; Throw uses neither of them.
  Meddler meddler{&bus, &journal, EventHandler::Of(&first, &Listener::OnA), EventHandler::Of(&first, &Listener::OnA)};
  bus.Register("E", EventHandler::Of(&first, &Listener::OnA));
  bus.Register("E", EventHandler::Of(&meddler, &Meddler::Throw));
  bus.Register("E", EventHandler::Of(&second, &Listener::OnA));
  EXPECT_THROW(bus.Call("E", nullptr), std::runtime_error);
  // The entry made before the exception stays, and the handler after the throwing one is not
  // reached.
  EXPECT_EQ(journal, std::vector<std::string>{"first.A"});
}
