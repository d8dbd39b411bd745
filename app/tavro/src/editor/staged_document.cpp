#include "staged_document.hpp"

namespace tavro::editor {

StagedDocument::StagedDocument(const format::DocumentText& read)
    : paragraphs_(read.paragraphs().begin(), read.paragraphs().end()) {
  byId_.reserve(paragraphs_.size());
  ids_.reserve(paragraphs_.size());
  for (Place place = paragraphs_.begin(); place != paragraphs_.end(); ++place) {
    byId_.emplace(place->id(), place);  // a repeated id finds its first paragraph, as a walk would
    ids_.insert(place->id());
  }
}

const format::Paragraph* StagedDocument::find(const std::string& id) const {
  const auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : &*found->second;
}

void StagedDocument::replace(const std::string& id, format::Paragraph paragraph) {
  *byId_.at(id) = std::move(paragraph);
}

void StagedDocument::insert(const std::optional<std::string>& after, const std::vector<format::Paragraph>& added) {
  Place at = after ? std::next(byId_.at(*after)) : paragraphs_.begin();
  for (const format::Paragraph& paragraph : added) {
    const Place placed = paragraphs_.insert(at, paragraph);
    byId_.emplace(placed->id(), placed);
    ids_.insert(placed->id());
  }
}

format::DocumentText StagedDocument::document() const {
  return format::DocumentText(std::vector<format::Paragraph>(paragraphs_.begin(), paragraphs_.end()));
}

format::DocumentText StagedDocument::takeDocument() && {
  std::vector<format::Paragraph> paragraphs(std::make_move_iterator(paragraphs_.begin()),
                                            std::make_move_iterator(paragraphs_.end()));
  // Freed here, on the thread that takes a long document.
  paragraphs_.clear();
  byId_.clear();
  ids_.clear();
  return format::DocumentText(std::move(paragraphs));
}

}  // namespace tavro::editor
