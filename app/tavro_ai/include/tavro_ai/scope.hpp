#pragma once

#include <cstddef>

// The scope of a request about the project. Code compares scopes by order.
namespace tavro::ai {

// `count` stays last: the tables of scopes are sized by it.
enum class ScopeKind { scene, chapter, book, count };
inline constexpr std::size_t kScopeKindCount = static_cast<std::size_t>(ScopeKind::count);

struct Scope {
  ScopeKind kind = ScopeKind::scene;
  bool includePlan = false;  // the Plan may be read and changed
  bool operator==(const Scope&) const = default;
};

}  // namespace tavro::ai
