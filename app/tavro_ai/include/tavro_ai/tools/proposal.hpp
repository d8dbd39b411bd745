#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

// Changes that a model proposes for the author's review.
namespace tavro::ai {

// In this order. `remove` is what the tools call "delete".
enum class CodexOp { create, update, remove };
enum class NoteOp { create, replace, rename, remove };

// A change to a character or place.
struct CodexEntryProposal {
  std::string reason;  // one short sentence for the author
  CodexOp op = CodexOp::create;
  std::optional<std::string> uuid;  // the entry, for update and remove
  std::optional<std::string> kind;  // "character" or "place", for create
  std::optional<std::string> name;  // for create
  std::optional<std::string> text;  // the description; whole and new for update

  bool operator==(const CodexEntryProposal&) const = default;
};

// New paragraphs in a document.
struct InsertParagraphsProposal {
  std::string reason;
  std::string uuid;                        // the document
  std::optional<std::string> afterParaId;  // none inserts at the start
  std::vector<std::string> paragraphs;     // plain text, in order

  bool operator==(const InsertParagraphsProposal&) const = default;
};

// The kinds of proposal that reach the author's review.
using Proposal = std::variant<CodexEntryProposal, InsertParagraphsProposal>;

const std::string& reasonOf(const Proposal& proposal);

// One place an answer refers to.
struct Reference {
  std::string uuid;
  std::optional<std::string> paraId;

  bool operator==(const Reference&) const = default;
};

}  // namespace tavro::ai
