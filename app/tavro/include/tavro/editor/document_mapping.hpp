#pragma once

#include <tavro_editor_kit/document.hpp>
#include <tavro_format/document_text.hpp>

#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Converts between a project document and the editor's document, and keeps
// every editor node on one paragraph id while the document is open, so that
// marks, the resume caret and change sets can address paragraphs by id.
namespace tavro::editor {

namespace kit = editor_kit;

// Whether a node id is itself a paragraph id: 4 to 12 lower-case letters or
// digits. Nodes the editor creates have UUIDs, which never are.
bool isParagraphIdForm(const std::string& id);

// The block type id ("header1", "dialogue", ...) of a paragraph kind; empty
// for body.
std::string blockTypeFor(format::ParagraphKind kind);
// The paragraph kind of a block type id; body for anything unknown.
format::ParagraphKind kindForBlockType(const std::string& blockType);

class DocumentMapping {
 public:
  explicit DocumentMapping(std::u16string sceneSeparator);

  const std::u16string& sceneSeparator() const { return sceneSeparator_; }

  // The node's paragraph id; a node without one gets a new id not in taken.
  std::string paragraphIdFor(const std::string& nodeId, const std::set<std::string>& taken);
  // The same with a long document's ids in a hash set, which takes each in
  // constant time.
  std::string paragraphIdForNode(const std::string& nodeId, const std::unordered_set<std::string>& taken);
  // Like paragraphIdFor, but never makes an entry: the node id when unknown.
  std::string paragraphIdOfNode(const std::string& nodeId) const;
  // The node that stands for the paragraph: the first mapped node, else the
  // paragraph id itself.
  std::string nodeIdForParagraph(const std::string& paragraphId) const;

  editor_kit::Document toEditor(const format::DocumentText& text) const;
  format::DocumentText fromEditor(const editor_kit::Document& document);
  // One text node as the paragraph with the given id.
  format::Paragraph paragraphOf(const editor_kit::Node& node, std::string id) const;
  // A document of one empty body paragraph is saved as an empty text.
  static bool isEmptyText(const std::vector<format::Paragraph>& paragraphs);

  static editor_kit::AttributedText attributedFromRuns(const std::vector<format::Run>& runs);
  // Partial dictation text is left out; line breaks become U+2028.
  static std::vector<format::Run> runsFromAttributed(const editor_kit::AttributedText& text);

 private:
  template <typename Taken>
  std::string idFor(const std::string& nodeId, const Taken& taken);
  std::u16string sceneSeparator_;
  // Insertion order matters to nodeIdForParagraph.
  std::vector<std::pair<std::string, std::string>> order_;
  std::unordered_map<std::string, std::string> nodeToParagraph_;
};

}  // namespace tavro::editor
