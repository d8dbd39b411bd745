#pragma once

#include <tavro_format/document_text.hpp>

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// A change set: changes to the project's files proposed together, each
// accepted or rejected by the author before the accepted ones are applied
// as one transaction. Nothing here touches the project.
namespace tavro::editor {

class DescribeContext;

enum class ChangesetSource { ai, findReplace };
enum class ChangeKind { textEdit, insertParagraphs, codexUpdate, codexEntry, labelStatus, mindMapEdit };
enum class ChangeLocation { manuscript, notes, mindMap, codex };
enum class CodexEntryOp { create, update, delete_ };
enum class MindMapOp { add };

// Value names as written to JSON ("findReplace", "textEdit", "delete").
std::string_view sourceName(ChangesetSource source);
std::string_view kindName(ChangeKind kind);
std::string_view locationName(ChangeLocation location);
std::string_view codexEntryOpName(CodexEntryOp op);
std::string_view mindMapOpName(MindMapOp op);
// "Contents", "Notes", "Mind map", "Characters and places".
std::string_view locationLabel(ChangeLocation location);
// The printed forms: "ChangeKind.textEdit", "ChangeLocation.codex".
std::string toString(ChangesetSource source);
std::string toString(ChangeKind kind);
std::string toString(ChangeLocation location);
std::string toString(CodexEntryOp op);

// Replaces the runs of one paragraph. docId is a binder node id, "note:"
// plus a plan note id or "codex:" plus a codex entry id; path is the file.
struct TextEditItem {
  std::string docId{};
  std::string path{};
  std::string para{};
  std::string expected{};  // the paragraph's plain text when proposed
  std::vector<format::Run> newRuns{};

  std::string newText() const;
  bool operator==(const TextEditItem&) const = default;
};

// New body paragraphs after the paragraph `after`, or at the start. Every
// line of every text that is not blank becomes one paragraph.
struct InsertParagraphsItem {
  std::string docId{};
  std::string path{};
  std::optional<std::string> after{};
  std::vector<std::string> paragraphs{};

  bool operator==(const InsertParagraphsItem&) const = default;
};

// A new description for a codex entry; lines separated by "\n".
struct CodexUpdateItem {
  std::string entryId{};
  std::string text{};
  std::string expected{};

  bool operator==(const CodexUpdateItem&) const = default;
};

struct CodexEntryItem {
  CodexEntryOp op = CodexEntryOp::create;
  std::string entryId{};
  std::optional<std::string> entryKind{};
  std::optional<std::string> name{};
  std::optional<std::string> text{};
  std::optional<std::string> expected{};

  bool operator==(const CodexEntryItem&) const = default;
};

// Sets the label and/or status of binder documents: null leaves it as it
// is, "" clears it, anything else is an id or a name.
struct LabelStatusItem {
  std::vector<std::string> docIds{};
  std::optional<std::string> label{};
  std::optional<std::string> status{};

  bool operator==(const LabelStatusItem&) const = default;
};

// A new idea of the mind map, under an idea already there or under one
// that an earlier item of the same change set adds.
struct MindMapEditItem {
  MindMapOp op = MindMapOp::add;
  std::string parentId{};
  std::string ideaId{};
  std::string text{};

  bool operator==(const MindMapEditItem&) const = default;
};

// The alternatives in ChangeKind order.
using ChangeDetail =
    std::variant<TextEditItem, InsertParagraphsItem, CodexUpdateItem, CodexEntryItem, LabelStatusItem, MindMapEditItem>;

struct ChangesetItem {
  std::string id{};  // unique within its change set
  ChangeLocation location = ChangeLocation::manuscript;
  std::string title{};
  std::string reason{};
  bool ai = false;  // the new text is written by the AI
  ChangeDetail detail{};

  ChangeKind kind() const { return static_cast<ChangeKind>(detail.index()); }
  template <typename Detail>
  const Detail* as() const {
    return std::get_if<Detail>(&detail);
  }
  // One line for the review.
  std::string describe(const DescribeContext& context) const;
  nlohmann::ordered_json toJson() const;

  bool operator==(const ChangesetItem&) const = default;
};

struct Changeset {
  std::string id{};
  ChangesetSource source = ChangesetSource::findReplace;
  std::string request{};
  std::string scope{};
  std::vector<ChangesetItem> items{};
  bool incomplete = false;  // the maker stopped early
  bool cutOff = false;      // the reply hit its length limit
  std::optional<long long> creditsEstimated{};
  std::optional<long long> creditsUsed{};

  nlohmann::ordered_json toJson() const;
  // The documents whose text the items write, by the ids the editor opens
  // them by.
  std::set<std::string> documentIds() const;
  bool operator==(const Changeset&) const = default;
};

// A run as {"t": text} with "i": true and "b": true only when set.
nlohmann::ordered_json runToJson(const format::Run& run);

// The items by location, in the order manuscript, notes, mind map, codex,
// locations without items left out; each group keeps change-set order.
using ItemGroups = std::vector<std::pair<ChangeLocation, std::vector<ChangesetItem>>>;
ItemGroups groupByLocation(const std::vector<ChangesetItem>& items);
// The group heading: the location's label in upper case.
std::string groupHeading(ChangeLocation location);

}  // namespace tavro::editor
