// SerializableDictionary<K, V>: a dictionary that a record can be written with. The program uses
// the live `dictionary`; just before writing, OnBeforeSerialize mirrors it into the two parallel
// lists `keys` and `values`, and just after reading, OnAfterDeserialize rebuilds it from them.
//
// Notes
// - The live dictionary enumerates its entries in the order they were first added (setting an
//   existing key keeps its place), so a record is written in the order its entries were made.
// - Reading more keys than values is damage and throws std::out_of_range; extra values are
//   ignored. A key that occurs twice ends with the later value, in the place of the first.
#pragma once

#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace plumwick {

template <typename K, typename V>
class SerializableDictionary {
 public:
  // Insertion-ordered dictionary K -> V.
  class Dictionary {
   public:
    using Entry = std::pair<K, V>;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    size_t Count() const { return _entries.size(); }
    bool ContainsKey(const K& key) const { return _index.count(key) != 0; }

    // The value of key, or null when there is none.
    V* Find(const K& key) {
      auto it = _index.find(key);
      return it == _index.end() ? nullptr : &_entries[it->second].second;
    }
    const V* Find(const K& key) const { return const_cast<Dictionary*>(this)->Find(key); }

    // The value of key; throws std::out_of_range when there is none.
    const V& At(const K& key) const {
      const V* value = Find(key);
      if (!value) throw std::out_of_range("SerializableDictionary: the key is not present");
      return *value;
    }

    // Sets key's value, adding the entry at the end when key is new.
    void Set(const K& key, V value) {
      if (V* existing = Find(key)) {
        *existing = std::move(value);
        return;
      }
      _index.emplace(key, _entries.size());
      _entries.emplace_back(key, std::move(value));
    }

    // Adds key with a default value at the end when it is new; its value either way.
    V& operator[](const K& key) {
      if (V* existing = Find(key)) return *existing;
      _index.emplace(key, _entries.size());
      return _entries.emplace_back(key, V{}).second;
    }

    bool Remove(const K& key) {
      auto it = _index.find(key);
      if (it == _index.end()) return false;
      size_t position = it->second;
      _index.erase(it);
      _entries.erase(_entries.begin() + static_cast<std::ptrdiff_t>(position));
      for (auto& [k, index] : _index)
        if (index > position) --index;
      return true;
    }

    void Clear() {
      _entries.clear();
      _index.clear();
    }
    void Reserve(size_t count) { _entries.reserve(count); }

    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }

    friend bool operator==(const Dictionary& a, const Dictionary& b) { return a._entries == b._entries; }

   private:
    std::vector<Entry> _entries;  // in insertion order
    std::map<K, size_t> _index;   // key -> position in _entries
  };

  std::vector<K> keys;    // written to the file; empty outside writing and reading
  std::vector<V> values;  // at the same positions as keys
  Dictionary dictionary;  // the live dictionary, not written

  // A T (a concrete dictionary type) with a new empty dictionary.
  template <class T>
  static T New() {
    T created;
    created.dictionary = Dictionary();
    return created;
  }

  // Mirrors the dictionary into keys and values, in its enumeration order.
  void OnBeforeSerialize() {
    keys.clear();
    values.clear();
    keys.reserve(dictionary.Count());
    values.reserve(dictionary.Count());
    for (const auto& [key, value] : dictionary) {
      keys.push_back(key);
      values.push_back(value);
    }
  }

  // Rebuilds the dictionary from keys and values, then empties them.
  void OnAfterDeserialize() {
    if (keys.size() > values.size())
      throw std::out_of_range("SerializableDictionary: " + std::to_string(keys.size()) + " keys but only " +
                              std::to_string(values.size()) + " values");
    Dictionary rebuilt;
    rebuilt.Reserve(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) rebuilt.Set(keys[i], values[i]);
    dictionary = std::move(rebuilt);
    keys.clear();
    values.clear();
  }
};

}  // namespace plumwick
