#pragma once

#include "tavro/editor/changeset_model.hpp"

#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Which items of a change set the author accepts: a bit per item, over an
// index of the items' ids that every copy shares, so that a toggle among
// 150,000 items copies a bit for each rather than every id.
namespace tavro::bloc {

class AcceptedItems {
 public:
  AcceptedItems() = default;
  // Every item of the change set accepted, or none.
  AcceptedItems(const editor::Changeset& changeset, bool all);

  bool contains(const std::string& id) const;
  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  // An id that names no item of the change set is left alone.
  void toggle(const std::string& id);
  void setAll(bool accepted);
  std::set<std::string> ids() const;

  bool operator==(const AcceptedItems& other) const { return bits_ == other.bits_; }

 private:
  struct Index {
    std::vector<std::string> ids;  // by place, each id once
    std::unordered_map<std::string, std::size_t> places;
  };

  std::shared_ptr<const Index> index_ = std::make_shared<Index>();
  std::vector<bool> bits_;
  std::size_t count_ = 0;
};

}  // namespace tavro::bloc
