/*
 * Defines the style marks that text can carry and the set operations on them. Marks compare
 * through equals(), by id rather than by address, so two separately made marks with one id count
 * as the same. Sets are plain vectors; addToSet() keeps them free of duplicates by searching
 * first.
 */
#include "tavro_editor_kit/attribution.hpp"

#include <algorithm>

namespace tavro::editor_kit {

// The cast gives null for another kind of attribution, so that compares unequal instead of
// throwing.
bool NamedAttribution::equals(const Attribution& other) const {
  const auto* named = dynamic_cast<const NamedAttribution*>(&other);
  return named != nullptr && named->id_ == id_;
}

AttributionPtr named(std::string id) { return std::make_shared<NamedAttribution>(std::move(id)); }

// A null pointer equals only another null.
bool sameAttribution(const AttributionPtr& a, const AttributionPtr& b) {
  if (!a || !b) return a == b;
  return a == b || a->equals(*b);
}

bool containsAttribution(const AttributionSet& set, const Attribution& attribution) {
  return std::any_of(set.begin(), set.end(), [&](const AttributionPtr& each) { return each->equals(attribution); });
}

bool addToSet(AttributionSet& set, AttributionPtr attribution) {
  if (containsAttribution(set, *attribution)) return false;
  set.push_back(std::move(attribution));
  return true;
}

bool removeFromSet(AttributionSet& set, const Attribution& attribution) {
  const auto before = set.size();
  std::erase_if(set, [&](const AttributionPtr& each) { return each->equals(attribution); });
  return set.size() != before;
}

namespace styles {
// Built on first call and kept, so callers share one object and no static initialisation order
// matters.
const AttributionPtr& bold() {
  static const AttributionPtr a = named("bold");
  return a;
}
const AttributionPtr& italics() {
  static const AttributionPtr a = named("italics");
  return a;
}
const AttributionPtr& underline() {
  static const AttributionPtr a = named("underline");
  return a;
}
const AttributionPtr& strikethrough() {
  static const AttributionPtr a = named("strikethrough");
  return a;
}
const AttributionPtr& code() {
  static const AttributionPtr a = named("code");
  return a;
}

AttributionSet carriedOnByTyping() { return {bold(), italics(), underline(), strikethrough(), code()}; }
}  // namespace styles

}  // namespace tavro::editor_kit
