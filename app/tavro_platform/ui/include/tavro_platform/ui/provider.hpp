#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <utility>

// Hands state holders, repositories and services to the views by type. The
// composition root owns every value it provides; the provider only lends
// them. A value may be made on first use: the root then gives a function
// that makes it (and keeps it) when a view first reads it.
//
// A type is provided once; an interface and the class behind it are two
// types and may both be provided, for the same object.
namespace tavro::platform::ui {

class Provider {
 public:
  Provider() = default;
  Provider(const Provider&) = delete;
  Provider& operator=(const Provider&) = delete;

  template <typename T>
  void provide(T& value) {
    add(typeid(T), Entry{&value, nullptr});
  }

  // make runs at most once, on the first read; it returns an object that
  // its maker keeps alive.
  template <typename T>
  void provideLazy(std::function<T&()> make) {
    add(typeid(T), Entry{nullptr, [make = std::move(make)]() -> void* { return &make(); }});
  }

  template <typename T>
  bool has() const {
    return entries_.count(typeid(T)) > 0;
  }

  // The provided value; a view that reads a type nobody provides is a
  // programming error.
  template <typename T>
  T& read() const {
    T* value = maybeRead<T>();
    if (!value) throw std::logic_error(std::string("Nothing of type ") + typeid(T).name() + " is provided");
    return *value;
  }

  // The provided value, or null for an optional dependency.
  template <typename T>
  T* maybeRead() const {
    auto found = entries_.find(typeid(T));
    if (found == entries_.end()) return nullptr;
    return static_cast<T*>(resolve(found->second));
  }

 private:
  struct Entry {
    void* value;
    std::function<void*()> make;
  };

  void add(std::type_index type, Entry entry) {
    if (!entries_.emplace(type, std::move(entry)).second) {
      throw std::logic_error(std::string("A value of type ") + type.name() + " is already provided");
    }
  }

  static void* resolve(Entry& entry) {
    if (!entry.value && entry.make) entry.value = std::exchange(entry.make, nullptr)();
    return entry.value;
  }

  mutable std::map<std::type_index, Entry> entries_;
};

}  // namespace tavro::platform::ui
