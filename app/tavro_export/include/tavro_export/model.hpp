#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// The neutral manuscript model that every export writer reads and every
// import reader builds. Texts are UTF-16, as the editor's paragraphs are.
namespace tavro::exporting {

struct ExportRun {
  std::u16string text;  // may hold line feeds, written as line breaks
  bool italic = false;
  bool bold = false;
  bool operator==(const ExportRun&) const = default;
};

struct ParagraphBlock {
  std::vector<ExportRun> runs;
  bool operator==(const ParagraphBlock&) const = default;
};

struct HeadingBlock {
  int level = 1;
  std::u16string text;  // without emphasis
  // The same text with its emphasis, when some of it is emphasised; empty
  // otherwise. Writers that print headings in a face of their own ignore it.
  std::vector<ExportRun> runs = {};
  // It prints its document's title (a folder's, a chapter's), where the
  // others are headings of the text.
  bool titlesDocument = false;
  bool operator==(const HeadingBlock&) const = default;
};

// A file's headings of the first two levels start documents when read
// (their titles), and those below are headings of a text. So a document's
// title is written at its own level, and a heading of its text below the
// titles' levels: under a chapter's title whatever its level, and read back
// as the text's. Both give levels from 1 to 6.
inline constexpr int kDocumentTitleLevels = 2;
int writtenLevel(const HeadingBlock& heading);
// The level in a text of a heading a file gives at this level, below the
// titles' levels.
int textLevelOf(int writtenLevel);

// The heading of these runs: their text, and the runs when any of them is
// emphasised.
HeadingBlock headingBlock(int level, std::vector<ExportRun>&& runs);
// The heading's emphasis, or its text as one plain run.
std::vector<ExportRun> headingRuns(const HeadingBlock& block);

// All scene breaks are alike.
struct SceneBreakBlock {
  bool operator==(const SceneBreakBlock&) const = default;
};

// `count` stays last: the tables of kinds are sized by it.
enum class ScriptElementKind {
  sceneHeading,
  action,
  character,
  dialogue,
  parenthetical,
  transition,
  shot,
  actHeading,
  count
};
inline constexpr std::size_t kScriptElementKindCount = static_cast<std::size_t>(ScriptElementKind::count);

struct ScriptBlock {
  ScriptElementKind kind = ScriptElementKind::action;
  std::u16string text;  // without emphasis
  // The same text with its emphasis, when some of it is emphasised; empty
  // otherwise.
  std::vector<ExportRun> runs = {};
  bool operator==(const ScriptBlock&) const = default;
};

// The element of these runs: their text, and the runs when any of them is
// emphasised.
ScriptBlock scriptBlock(ScriptElementKind kind, const std::vector<ExportRun>& runs);
ScriptBlock scriptBlock(ScriptElementKind kind, std::vector<ExportRun>&& runs);
// The element's emphasis, or its text as one plain run.
std::vector<ExportRun> scriptRuns(const ScriptBlock& block);

using ExportBlock = std::variant<ParagraphBlock, HeadingBlock, SceneBreakBlock, ScriptBlock>;

// The one scene break that every reader adds.
inline const ExportBlock kSceneBreak{SceneBreakBlock{}};

// The runs' texts joined; a heading's or script element's text; empty for a
// scene break.
std::u16string plainText(const ExportBlock& block);

struct ExportDocument {
  std::u16string title;
  bool startsChapter = false;  // only ever set when the manuscript's chaptersOnNewPage is
  int depth = 0;               // 0 for a child of the exported root
  std::vector<ExportBlock> blocks;
  bool operator==(const ExportDocument&) const = default;
};

struct ExportManuscript {
  std::u16string title;
  std::optional<std::u16string> author;
  std::string projectType = "novel";  // "novel", "short_story", "nonfiction", "screenplay", "stage_play"
  std::vector<ExportDocument> documents;
  std::u16string sceneSeparator = u"\u2042";
  bool chaptersOnNewPage = false;
  std::string language = "en";

  bool isScript() const { return projectType == "screenplay" || projectType == "stage_play"; }
  // The author when there is one that is not empty.
  const std::u16string* presentAuthor() const { return author && !author->empty() ? &*author : nullptr; }
};

struct ImportedDocument {
  std::u16string title;
  std::vector<ExportBlock> blocks;
  int level = 1;  // the heading level that started it, 1 when none did
  // Its title is the heading of the file that started it, which is none of
  // its blocks: a heading of the text, where another's title is a name.
  bool headed = false;
  bool operator==(const ImportedDocument&) const = default;
};

// A file that a reader cannot read at all; the message names the problem.
class ImportFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Each document becomes a file of the project: one file of a few bytes per
// heading must not make millions of them.
inline constexpr std::size_t kMaxImportedDocuments = 10'000;
// Every block becomes a paragraph, and a document of millions of them is
// too large to open: a file of one-letter lines must not make one. A novel
// of a million words has tens of thousands.
inline constexpr std::size_t kMaxImportedDocumentParagraphs = 100'000;
inline constexpr std::size_t kMaxImportedParagraphs = 500'000;
// The text a file may make, in UTF-16 code units, as much as the largest
// text file read (16 MB) can. A compressed file (a Word file's text
// inflates hundreds of times) must not make scenes that take the window a
// gigabyte to hold.
inline constexpr std::size_t kMaxImportedCharacters = 16u << 20;
// A count as the refusals write it: 100000 as "100,000".
std::string groupedCount(std::size_t count);
// The refusal of an import past `most` characters, without its full stop:
// "This file would make more than 16,777,216 characters of text, more than
// Tavro imports from one file" for the source "file" and the unit "file".
std::string tooMuchTextRefusal(std::string_view source, std::string_view unit,
                               std::size_t most = kMaxImportedCharacters);

// Takes a reader's documents as they are read, a block at a time, for a
// long file that is never to be held whole as blocks: each document is
// begun, with its title, level and whether a heading of the file gave its
// title (as ImportedDocument has them), then given its blocks in order.
class ImportSink {
 public:
  virtual ~ImportSink() = default;
  virtual void begin(std::u16string title, int level, bool headed) = 0;
  virtual void add(ExportBlock block) = 0;
  // How much of the file's text the reader has read, now and then.
  virtual void reached(std::size_t /*read*/, std::size_t /*of*/) {}
  // Called often while a reader works through a file, also where it finds
  // nothing to hand over; a sink that must stop the reading throws here.
  virtual void checkpoint() {}
  // What of the file the reader leaves out by its format's rules, in a
  // sentence for the author.
  virtual void leftOut(std::u16string /*notice*/) {}
};

// Collects what a reader finds into documents, or hands them to a sink as
// they come. Blocks before the first startDocument form a document with the
// fallback title. A document past kMaxImportedDocuments, a block past
// kMaxImportedDocumentParagraphs in its document or past
// kMaxImportedParagraphs in all, a block whose text is longer than
// platform::kMaxParagraphLength and one that takes the text of all past
// kMaxImportedCharacters throw ImportFormatError.
class ImportBuilder {
 public:
  explicit ImportBuilder(std::u16string fallbackTitle, ImportSink* sink = nullptr)
      : fallbackTitle_(std::move(fallbackTitle)), sink_(sink) {}

  // Closes the current document and opens one with the trimmed title (the
  // fallback title when it is blank).
  void startDocument(std::u16string_view title, int level);
  // The same at a heading of the file that the document's title takes the
  // place of; a blank one heads nothing.
  void startDocumentAtHeading(std::u16string_view heading, int level);
  void add(ExportBlock block);
  bool currentIsEmpty() const { return blocks_.empty() && !begun_; }
  // Passes the reader's place on to the sink.
  void reached(std::size_t read, std::size_t of) {
    if (sink_) sink_->reached(read, of);
  }
  // Tells the sink what the reader leaves out.
  void leftOut(std::u16string notice) {
    if (sink_) sink_->leftOut(std::move(notice));
  }
  // Closes the current document: its trailing scene breaks are dropped, and
  // it is kept when it has a title or blocks.
  void flush();
  // The documents, moved out: a long file's blocks are never copied. None
  // when they went to a sink.
  std::vector<ImportedDocument> build() &&;

 private:
  void countDocument();
  void countParagraph();
  // Gives the sink the current document, once.
  void begin();

  std::u16string fallbackTitle_;
  ImportSink* sink_;
  std::vector<ImportedDocument> documents_;
  std::size_t documentCount_ = 0;
  // The blocks given to the current document and to all of them.
  std::size_t documentParagraphs_ = 0;
  std::size_t paragraphCount_ = 0;
  std::size_t characterCount_ = 0;
  std::optional<std::u16string> title_;
  int level_ = 1;
  bool headed_ = false;
  // With a sink: the scene breaks not yet passed on (trailing ones are
  // dropped), and whether the current document went to it.
  std::vector<ExportBlock> blocks_;
  bool begun_ = false;
};

}  // namespace tavro::exporting
