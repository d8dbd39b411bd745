/*
 * Keeps which items of a changeset are accepted as one bit per distinct id, with a count that
 * follows each change of the bits. The ids and their places are built once and held through a
 * shared pointer, so copying the set need not copy the strings.
 */
#include "tavro/bloc/changeset_review/accepted_items.hpp"

namespace tavro::bloc {

AcceptedItems::AcceptedItems(const editor::Changeset& changeset, bool all) {
  auto index = std::make_shared<Index>();
  index->places.reserve(changeset.items.size());
  for (const editor::ChangesetItem& item : changeset.items) {
    // A repeated id keeps its first place: a, b, a gives places 0 and 1 and two bits.
    if (index->places.emplace(item.id, index->ids.size()).second) index->ids.push_back(item.id);
  }
  index_ = std::move(index);
  bits_.assign(index_->ids.size(), false);
  setAll(all);
}

bool AcceptedItems::contains(const std::string& id) const {
  const auto found = index_->places.find(id);
  return found != index_->places.end() && bits_[found->second];
}

// An id that the changeset lacks changes nothing.
void AcceptedItems::toggle(const std::string& id) {
  const auto found = index_->places.find(id);
  if (found == index_->places.end()) return;
  const bool now = !bits_[found->second];
  bits_[found->second] = now;
  count_ = now ? count_ + 1 : count_ - 1;
}

void AcceptedItems::setAll(bool accepted) {
  bits_.assign(bits_.size(), accepted);
  count_ = accepted ? bits_.size() : 0;
}

std::set<std::string> AcceptedItems::ids() const {
  std::set<std::string> accepted;
  for (std::size_t place = 0; place < bits_.size(); ++place) {
    if (bits_[place]) accepted.insert(index_->ids[place]);
  }
  return accepted;
}

}  // namespace tavro::bloc
