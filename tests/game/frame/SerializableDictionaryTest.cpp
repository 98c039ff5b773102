#include "game/frame/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace plumwick;

using Dict = SerializableDictionary<int, std::string>;

namespace {
std::vector<int> KeysInOrder(const Dict::Dictionary& d) {
  std::vector<int> keys;
  for (const auto& entry : d) keys.push_back(entry.first);
  return keys;
}
}  // namespace

TEST(SerializableDictionary, EnumeratesInInsertionOrderAndSettingKeepsThePlace) {
  Dict d = Dict::New<Dict>();
  d.dictionary.Set(30, "c");
  d.dictionary.Set(10, "a");
  d.dictionary[20] = "b";
  d.dictionary.Set(30, "C");
  // Setting 30 a second time replaced its value but not its place, and the index operator appended
  // 20 at the end.
  EXPECT_EQ(KeysInOrder(d.dictionary), (std::vector<int>{30, 10, 20}));
  EXPECT_EQ(d.dictionary.At(30), "C");

  EXPECT_TRUE(d.dictionary.Remove(10));
  EXPECT_FALSE(d.dictionary.Remove(10));
  EXPECT_EQ(KeysInOrder(d.dictionary), (std::vector<int>{30, 20}));
  EXPECT_EQ(d.dictionary.At(20), "b");  // positions after the removed entry still resolve
  EXPECT_EQ(d.dictionary.Find(10), nullptr);
  EXPECT_THROW(d.dictionary.At(10), std::out_of_range);
}

TEST(SerializableDictionary, MirrorsIntoListsAndRebuildsFromThem) {
  Dict d;
  d.dictionary.Set(2, "two");
  d.dictionary.Set(1, "one");
  d.OnBeforeSerialize();
  EXPECT_EQ(d.keys, (std::vector<int>{2, 1}));
  EXPECT_EQ(d.values, (std::vector<std::string>{"two", "one"}));

  Dict read;
  // Key 7 takes first place with "x" and is later overwritten by "z" without moving. The fourth
  // value has no key and is dropped.
  read.keys = {7, 3, 7};
  read.values = {"x", "y", "z", "ignored"};
  read.OnAfterDeserialize();
  EXPECT_EQ(KeysInOrder(read.dictionary), (std::vector<int>{7, 3}));
  EXPECT_EQ(read.dictionary.At(7), "z");
  EXPECT_TRUE(read.keys.empty());
  EXPECT_TRUE(read.values.empty());

  Dict damaged;
  damaged.dictionary.Set(1, "kept");
  // The second key has no matching value, which is an error rather than a default entry.
  damaged.keys = {1, 2};
  damaged.values = {"only one"};
  EXPECT_THROW(damaged.OnAfterDeserialize(), std::out_of_range);
}
