/*
 * Converts between the stored text, whose paragraphs have an id, a kind and runs, and the editor's
 * document of nodes with attributed text. toEditor uses the paragraph ids as node ids, and
 * fromEditor takes ids of that form back as they are. A node with another form of id is given a
 * paragraph id once, and the pair is remembered, so repeated conversions agree. A scene break is
 * stored without runs and shown as a paragraph holding the separator, so paragraphOf recognises it
 * by its text.
 */
#include "tavro/editor/document_mapping.hpp"

#include "tavro/editor/editor_text.hpp"

#include <tavro_format/ids.hpp>

#include <array>

namespace tavro::editor {

using format::ParagraphKind;

namespace {

struct KindName {
  ParagraphKind kind;
  const char* blockType;
};

// Body has no block type; every other kind has one.
constexpr std::array<KindName, 11> kBlockTypes{{
    {ParagraphKind::heading1, "header1"},
    {ParagraphKind::heading2, "header2"},
    {ParagraphKind::heading3, "header3"},
    {ParagraphKind::sceneBreak, "sceneBreak"},
    {ParagraphKind::sceneHeading, "sceneHeading"},
    {ParagraphKind::action, "action"},
    {ParagraphKind::character, "character"},
    {ParagraphKind::dialogue, "dialogue"},
    {ParagraphKind::parenthetical, "parenthetical"},
    {ParagraphKind::transition, "transition"},
    {ParagraphKind::shot, "shot"},
}};

// Compares by id, so a separate attribution object with the same id counts as the same.
bool hasAttributionId(const kit::AttributionSet& set, const std::string& id) {
  for (const auto& attribution : set) {
    if (attribution->id() == id) return true;
  }
  return false;
}

// Body gives empty metadata, which paragraphOf reads back as body.
kit::Metadata metadataFor(ParagraphKind kind) {
  const std::string blockType = blockTypeFor(kind);
  if (blockType.empty()) return {};
  return {{kit::kBlockTypeKey, kit::named(blockType)}};
}

}  // namespace

// Four to twelve characters of 0-9 and a-z: "p1a9" passes, "abc" and "P1a9" do not. A node id that
// passes is used as the paragraph id without any lookup.
bool isParagraphIdForm(const std::string& id) {
  if (id.size() < 4 || id.size() > 12) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  }
  return true;
}

std::string blockTypeFor(ParagraphKind kind) {
  for (const auto& entry : kBlockTypes) {
    if (entry.kind == kind) return entry.blockType;
  }
  return {};
}

// A name found in neither the table nor the kinds' own names reads as body, so an unknown block
// type keeps its text and loses only its kind.
ParagraphKind kindForBlockType(const std::string& blockType) {
  for (const auto& entry : kBlockTypes) {
    if (blockType == entry.blockType) return entry.kind;
  }
  // The kinds' own names ("heading1") read too.
  return format::paragraphKindFromName(blockType).value_or(ParagraphKind::body);
}

DocumentMapping::DocumentMapping(std::u16string sceneSeparator) : sceneSeparator_(std::move(sceneSeparator)) {}

template <typename Taken>
std::string DocumentMapping::idFor(const std::string& nodeId, const Taken& taken) {
  if (isParagraphIdForm(nodeId)) return nodeId;
  if (const auto found = nodeToParagraph_.find(nodeId); found != nodeToParagraph_.end()) return found->second;
  // The new id differs from those in taken. The pair goes into both containers: the map answers by
  // node id, order_ is searched for the reverse.
  std::string id = format::newParagraphId(taken);
  nodeToParagraph_.emplace(nodeId, id);
  order_.emplace_back(nodeId, id);
  return id;
}

std::string DocumentMapping::paragraphIdFor(const std::string& nodeId, const std::set<std::string>& taken) {
  return idFor(nodeId, taken);
}

std::string DocumentMapping::paragraphIdForNode(const std::string& nodeId,
                                                const std::unordered_set<std::string>& taken) {
  return idFor(nodeId, taken);
}

// Only looks up: a node without a paragraph id gets its own id back, and no pair is made.
std::string DocumentMapping::paragraphIdOfNode(const std::string& nodeId) const {
  if (isParagraphIdForm(nodeId)) return nodeId;
  if (const auto found = nodeToParagraph_.find(nodeId); found != nodeToParagraph_.end()) return found->second;
  return nodeId;
}

// An id without a pair is itself the node id, as toEditor gives it to the node.
std::string DocumentMapping::nodeIdForParagraph(const std::string& paragraphId) const {
  for (const auto& [nodeId, id] : order_) {
    if (id == paragraphId) return nodeId;
  }
  return paragraphId;
}

kit::Document DocumentMapping::toEditor(const format::DocumentText& text) const {
  std::vector<kit::Node> nodes;
  for (const auto& paragraph : text.paragraphs()) {
    if (paragraph.kind() == ParagraphKind::sceneBreak) {
      nodes.push_back(kit::Node::paragraph(paragraph.id(), kit::AttributedText(sceneSeparator_),
                                           metadataFor(ParagraphKind::sceneBreak)));
    } else {
      nodes.push_back(
          kit::Node::paragraph(paragraph.id(), attributedFromRuns(paragraph.runs()), metadataFor(paragraph.kind())));
    }
  }
  // The editor's document gets at least one paragraph. fromEditor turns this lone empty one back
  // into the empty text, so opening and reading back adds nothing.
  if (nodes.empty()) nodes.push_back(kit::Node::paragraph(format::newParagraphId()));
  return kit::Document::ofNodes(std::move(nodes));
}

format::DocumentText DocumentMapping::fromEditor(const kit::Document& document) {
  std::vector<format::Paragraph> paragraphs;
  std::set<std::string> given;
  for (const auto& node : document.nodes()) {
    // Nodes without text have no counterpart in the stored text.
    if (!node->isText) continue;
    // given holds the ids already used in this pass, so a newly made id cannot repeat an earlier
    // paragraph's.
    std::string id = paragraphIdFor(node->id, given);
    given.insert(id);
    paragraphs.push_back(paragraphOf(*node, std::move(id)));
  }
  if (isEmptyText(paragraphs)) return format::DocumentText();
  return format::DocumentText(std::move(paragraphs));
}

// The text outranks the block type for scene breaks. With the separator "***", a dialogue node
// reading " *** " becomes a scene break, and a sceneBreak node edited to "***x" becomes body.
// Partial text is already gone from the runs, so it does not affect the comparison.
format::Paragraph DocumentMapping::paragraphOf(const kit::Node& node, std::string id) const {
  const auto type = node.blockType();
  ParagraphKind kind = type ? kindForBlockType(type->id()) : ParagraphKind::body;
  auto runs = runsFromAttributed(node.text);
  std::u16string joined;
  for (const auto& run : runs) joined += run.text;
  const bool isSeparator = trimmed(joined) == sceneSeparator_;
  if (isSeparator) kind = ParagraphKind::sceneBreak;
  if (kind == ParagraphKind::sceneBreak && !isSeparator) kind = ParagraphKind::body;
  // The separator is not stored; toEditor writes it again from sceneSeparator_.
  if (kind == ParagraphKind::sceneBreak) runs.clear();
  // The paragraph normalises its runs.
  return format::Paragraph(std::move(id), std::move(runs), kind);
}

// The kind matters: a single heading without text is not the empty text.
bool DocumentMapping::isEmptyText(const std::vector<format::Paragraph>& paragraphs) {
  return paragraphs.size() == 1 && paragraphs.front().kind() == ParagraphKind::body &&
         paragraphs.front().plainText().empty();
}

kit::AttributedText DocumentMapping::attributedFromRuns(const std::vector<format::Run>& runs) {
  std::u16string joined;
  for (const auto& run : runs) joined += run.text;
  kit::AttributedText text(separatorsToLineFeeds(std::move(joined)));
  // Offsets are counted on the runs' own text, which relies on the replacement above keeping the
  // length. Attribution ranges include their end: runs of 3 and 4 characters cover 0 to 2 and 3 to
  // 6. An empty run has no such range and is skipped.
  int offset = 0;
  for (const auto& run : runs) {
    const int length = static_cast<int>(run.text.size());
    if (length > 0) {
      if (run.italic) text.addAttribution(kit::styles::italics(), offset, offset + length - 1);
      if (run.bold) text.addAttribution(kit::styles::bold(), offset, offset + length - 1);
    }
    offset += length;
  }
  return text;
}

std::vector<format::Run> DocumentMapping::runsFromAttributed(const kit::AttributedText& text) {
  std::vector<format::Run> runs;
  if (text.empty()) return runs;
  for (const auto& stretch : text.collapseSpans()) {
    // Partial text is provisional and stays out of the stored paragraph.
    if (hasAttributionId(stretch.attributions, "partial")) continue;
    // A stretch's end is inclusive, so one is added for substr and the result is kept within the
    // text.
    const int end = std::min(stretch.end + 1, text.length());
    if (end <= stretch.start) continue;
    std::u16string piece = text.text().substr(stretch.start, end - stretch.start);
    runs.push_back(format::Run{lineFeedsToSeparators(std::move(piece)),
                               hasAttributionId(stretch.attributions, "italics"),
                               hasAttributionId(stretch.attributions, "bold")});
  }
  return runs;
}

}  // namespace tavro::editor
