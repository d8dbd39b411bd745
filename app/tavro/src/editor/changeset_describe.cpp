/*
 * Turns a change set item into one line of text. ChangesetItem::describe visits the item's detail
 * with a Describer, and the overload for that kind builds the line from the item's title, the
 * detail and the context. The DescribeContext supplies what the item does not carry: document
 * titles by id, status names by id and the word for a leaf document.
 */
#include "tavro/editor/changeset_describe.hpp"

#include "tavro/editor/changeset_model.hpp"

#include <cctype>

// The one-line summaries of change set items on the review.
namespace tavro::editor {
namespace {

std::string lowerAscii(std::string text) {
  // std::tolower takes an int that must fit an unsigned char, and a byte of a multi-byte character
  // may be negative as a plain char, hence the inner cast.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The separator goes in once there is text before it, so an empty list gives an empty string and
// one part stands alone.
std::string joinedWith(const std::vector<std::string>& parts, const std::string& separator) {
  std::string text;
  for (const std::string& part : parts) {
    if (!text.empty()) text += separator;
    text += part;
  }
  return text;
}

struct Describer {
  const ChangesetItem& item;
  const DescribeContext& context;

  std::string operator()(const TextEditItem&) const { return "Edit " + curlyQuoted(item.title); }

  std::string operator()(const InsertParagraphsItem& insert) const {
    const std::size_t count = insert.paragraphs.size();
    return "Add " + std::to_string(count) + (count == 1 ? " paragraph" : " paragraphs") + " to " +
           curlyQuoted(item.title);
  }

  std::string operator()(const CodexUpdateItem&) const {
    return "Rewrite the description of " + curlyQuoted(item.title);
  }

  // An update to "Anna" with the name "Ann" and a text reads: “Anna”: rename to “Ann”; a new
  // description. A name equal to the title is not shown as a rename.
  std::string operator()(const CodexEntryItem& entry) const {
    const std::string kind = entry.entryKind.value_or("entry");
    switch (entry.op) {
      case CodexEntryOp::create: return "New " + kind + " " + curlyQuoted(entry.name.value_or(item.title));
      case CodexEntryOp::delete_: return "Delete the " + kind + " " + curlyQuoted(item.title);
      case CodexEntryOp::update: {
        std::vector<std::string> parts;
        if (entry.name && *entry.name != item.title) parts.push_back("rename to " + curlyQuoted(*entry.name));
        if (entry.text) parts.push_back("a new description");
        return curlyQuoted(item.title) + ": " + joinedWith(parts, "; ");
      }
    }
    return curlyQuoted(item.title);
  }

  std::string operator()(const MindMapEditItem& idea) const { return "New idea " + curlyQuoted(idea.text); }

  std::string operator()(const LabelStatusItem& labels) const {
    std::vector<std::string> parts;
    if (labels.status) {
      // An id the project does not define is shown as it stands. The item may also carry a status
      // name here, which ChangesetStage::resolve accepts too.
      const auto name = context.statuses().find(*labels.status);
      parts.push_back("status \u2192 " + (name != context.statuses().end() ? name->second : *labels.status));
    }
    if (labels.label) parts.push_back("label \u2192 " + *labels.label);
    std::string changes = joinedWith(parts, ", ");
    // Both possible first parts begin with an ASCII letter, so changing one byte cannot break a
    // UTF-8 sequence.
    if (!changes.empty()) changes[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(changes[0])));
    std::string where;
    if (labels.docIds.size() == 1) {
      where = curlyQuoted(context.titleOf(labels.docIds.front()).value_or(item.title));
    } else {
      where = std::to_string(labels.docIds.size()) + " " + context.leaves(labels.docIds.size());
    }
    return changes + " on " + where;
  }
};

}  // namespace

std::string curlyQuoted(const std::string& text) { return "\u201C" + text + "\u201D"; }

DescribeContext::DescribeContext(std::optional<format::Structure> structure,
                                 std::map<std::string, std::string> statuses, std::string leafName)
    : structure_(std::move(structure)), statuses_(std::move(statuses)), leafName_(std::move(leafName)) {}

DescribeContext DescribeContext::of(const format::Structure& structure, const format::ProjectMeta& meta) {
  std::map<std::string, std::string> statuses;
  for (const format::StatusDef& status : meta.statuses) statuses.emplace(status.id, status.name);
  const std::string leafName = meta.type == format::ProjectType::nonfiction ? "Section" : "Scene";
  return DescribeContext(structure, std::move(statuses), leafName);
}

// Nothing comes back without a structure or for an unknown id, and the Describer then falls back
// to the item's own title.
std::optional<std::string> DescribeContext::titleOf(const std::string& id) const {
  if (!structure_) return std::nullopt;
  const format::BinderNode* node = structure_->find(id);
  if (!node) return std::nullopt;
  return node->title;
}

std::string DescribeContext::leaf() const { return lowerAscii(leafName_); }

// With "Scene" as the leaf name, 1 gives "scene" and 3 gives "scenes".
std::string DescribeContext::leaves(std::size_t count) const { return count == 1 ? leaf() : leaf() + "s"; }

std::string ChangesetItem::describe(const DescribeContext& context) const {
  return std::visit(Describer{*this, context}, detail);
}

}  // namespace tavro::editor
