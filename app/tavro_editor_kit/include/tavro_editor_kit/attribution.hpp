#pragma once

#include <memory>
#include <string>
#include <vector>

namespace tavro::editor_kit {

// A named style over a range of text. Attributions with the same id but that
// are not equal conflict: they may never overlap in one text.
class Attribution {
 public:
  virtual ~Attribution() = default;
  virtual const std::string& id() const = 0;
  // Equal attributions merge when their spans touch or overlap.
  virtual bool equals(const Attribution& other) const = 0;
};

using AttributionPtr = std::shared_ptr<const Attribution>;

// An attribution that is nothing but its id ("bold", "header1", "partial").
class NamedAttribution final : public Attribution {
 public:
  explicit NamedAttribution(std::string id) : id_(std::move(id)) {}
  const std::string& id() const override { return id_; }
  bool equals(const Attribution& other) const override;

 private:
  std::string id_;
};

AttributionPtr named(std::string id);

bool sameAttribution(const AttributionPtr& a, const AttributionPtr& b);

// Attributions without duplicates; order is insertion order.
using AttributionSet = std::vector<AttributionPtr>;

bool containsAttribution(const AttributionSet& set, const Attribution& attribution);
// Adds when absent; gives whether the set changed.
bool addToSet(AttributionSet& set, AttributionPtr attribution);
bool removeFromSet(AttributionSet& set, const Attribution& attribution);

// The text styles every editor knows.
namespace styles {
const AttributionPtr& bold();
const AttributionPtr& italics();
const AttributionPtr& underline();
const AttributionPtr& strikethrough();
const AttributionPtr& code();
// The styles that carry on from the text before the caret to typed text.
AttributionSet carriedOnByTyping();
}  // namespace styles

}  // namespace tavro::editor_kit
