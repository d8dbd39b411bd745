#pragma once

#include <tavro_format/document_text.hpp>

#include <list>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A document while a change set stages: each item finds its paragraph by id
// and replaces it, or puts new paragraphs after it, in constant time, so an
// application's work grows with the document and its items, never their
// product. The document is made whole once, when every item has staged.
namespace tavro::editor {

class StagedDocument {
 public:
  explicit StagedDocument(const format::DocumentText& read);

  // The first paragraph with that id, as staged so far.
  const format::Paragraph* find(const std::string& id) const;
  // The paragraph with that id, which find gave, replaced.
  void replace(const std::string& id, format::Paragraph paragraph);
  // New paragraphs after the one with that id (find gave it), or at the start.
  void insert(const std::optional<std::string>& after, const std::vector<format::Paragraph>& added);
  // Every id the document holds, for new ones to avoid.
  const std::unordered_set<std::string>& ids() const { return ids_; }

  format::DocumentText document() const;
  // The same, its paragraphs moved out rather than copied; nothing is left.
  format::DocumentText takeDocument() &&;

 private:
  using Place = std::list<format::Paragraph>::iterator;

  std::list<format::Paragraph> paragraphs_;
  std::unordered_map<std::string, Place> byId_;
  std::unordered_set<std::string> ids_;
};

}  // namespace tavro::editor
