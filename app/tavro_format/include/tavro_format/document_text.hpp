#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A document in memory: paragraphs with stable ids, a kind and formatted
// runs. Texts are UTF-16, since offsets into a paragraph count code units.
// A line break inside a paragraph is U+2028.
namespace tavro::format {

enum class ParagraphKind {
  body,
  heading1,
  heading2,
  heading3,
  sceneBreak,
  sceneHeading,
  action,
  character,
  dialogue,
  parenthetical,
  transition,
  shot,
};

// The kind's name as stored ("body", "sceneHeading", ...).
std::string_view paragraphKindName(ParagraphKind kind);
std::optional<ParagraphKind> paragraphKindFromName(std::string_view name);
bool isHeading(ParagraphKind kind);
// 1 to 3 for the headings, 0 otherwise.
int headingLevel(ParagraphKind kind);

struct Run {
  std::u16string text;
  bool italic = false;
  bool bold = false;

  Run withText(std::u16string newText) const { return Run{std::move(newText), italic, bold}; }
  bool operator==(const Run&) const = default;
};

// Drops empty runs and joins neighbours with the same italic and bold.
std::vector<Run> normaliseRuns(std::vector<Run> runs);
// Words start with a letter or digit and go on over letters, digits,
// apostrophes (' and U+2019) and hyphens.
std::size_t countWords(std::u16string_view text);

// Copies share the runs, which never change: a document and the saved copy
// of it hold its text once.
class Paragraph {
 public:
  Paragraph(std::string id, std::vector<Run> runs, ParagraphKind kind = ParagraphKind::body);
  Paragraph(const Paragraph&) = default;
  Paragraph& operator=(const Paragraph&) = default;
  // One moved from keeps sharing the runs, so that it never holds none.
  Paragraph(Paragraph&& other) noexcept : id_(std::move(other.id_)), runs_(other.runs_), kind_(other.kind_) {}
  Paragraph& operator=(Paragraph&& other) noexcept {
    id_ = std::move(other.id_);
    runs_ = other.runs_;
    kind_ = other.kind_;
    return *this;
  }

  const std::string& id() const { return id_; }
  const std::vector<Run>& runs() const { return *runs_; }
  ParagraphKind kind() const { return kind_; }

  Paragraph withRuns(std::vector<Run> runs) const { return Paragraph(id_, std::move(runs), kind_); }
  std::u16string plainText() const;
  // The plain text's length, in UTF-16 code units.
  std::size_t length() const;
  std::size_t wordCount() const;
  // The runs covering [start, end) of the plain text; end defaults to its length.
  std::vector<Run> slice(std::size_t start, std::optional<std::size_t> end = std::nullopt) const;

  bool operator==(const Paragraph& other) const;

 private:
  std::string id_;
  std::shared_ptr<const std::vector<Run>> runs_;
  ParagraphKind kind_;
};

// The most paragraphs of a document that is opened: each costs the editor
// a kilobyte or more, and a file of millions of one-letter lines would take
// every byte of memory the machine has. Imports make documents of half as
// many at most, so that one can still grow.
inline constexpr std::size_t kMaxDocumentParagraphs = 200'000;

class DocumentText {
 public:
  DocumentText() = default;
  explicit DocumentText(std::vector<Paragraph> paragraphs) : paragraphs_(std::move(paragraphs)) {}

  const std::vector<Paragraph>& paragraphs() const { return paragraphs_; }
  // The paragraphs moved out, for a caller that keeps some and drops the document.
  std::vector<Paragraph> takeParagraphs() && { return std::move(paragraphs_); }
  bool empty() const { return paragraphs_.empty(); }

  // The paragraphs' plain texts joined with "\n".
  std::u16string plainText() const;
  std::size_t wordCount() const;
  std::set<std::string> ids() const;

  DocumentText replaceParagraph(std::size_t index, Paragraph paragraph) const;
  // The paragraph at index cut in two at offset; the second half gets a new
  // id, and a heading's second half becomes body.
  DocumentText splitParagraph(std::size_t index, std::size_t offset) const;

  bool operator==(const DocumentText&) const = default;

 private:
  std::vector<Paragraph> paragraphs_;
};

// Text forms for diagnostics and test failures.
std::string toString(const Run& run);
std::string toString(const Paragraph& paragraph);

}  // namespace tavro::format
