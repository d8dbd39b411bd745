#pragma once

// The scope of a request about the project. Code compares scopes by order.
namespace tavro::ai {

enum class ScopeKind { scene, chapter, book };

struct Scope {
  ScopeKind kind = ScopeKind::scene;
  bool includePlan = false;  // the Plan may be read and changed
  bool operator==(const Scope&) const = default;
};

}  // namespace tavro::ai
