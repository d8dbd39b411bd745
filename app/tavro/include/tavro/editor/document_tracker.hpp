#pragma once

#include "tavro/editor/document_mapping.hpp"
#include "tavro/editor/speaker_marks.hpp"
#include "tavro/editor/spoken_marks.hpp"

#include <tavro_editor_kit/edit_event.hpp>
#include <tavro_format/block_encoder.hpp>
#include <tavro_format/document_text.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Follows the open document paragraph by paragraph as the editor reports its
// edits: the project text of every paragraph, the word count, the script
// lines, the speaker and spoken marks, and whether the text and the marks
// differ from the saved ones. An edit costs the work of the paragraphs it
// touched, and so does marking marks saved; only taking the whole text or
// mark lists, when journalling and saving, goes over the whole document.
namespace tavro::editor {

// What the file and the mark files hold.
struct SavedDocument {
  format::DocumentText text;
  std::vector<SpeakerSpan> speakers;
  std::vector<SpokenSpan> spoken;
};

class DocumentTracker {
 public:
  // Gives every node its paragraph id through the mapping, as converting the
  // document would.
  DocumentTracker(DocumentMapping& mapping, const kit::Document& document, SavedDocument saved);
  ~DocumentTracker();
  DocumentTracker(const DocumentTracker&) = delete;
  DocumentTracker& operator=(const DocumentTracker&) = delete;

  // Brings the tracker along with one edit, undo or redo; the document is the
  // editor's after it.
  void follow(const kit::Document& document, const std::vector<kit::EditEvent>& changes);

  const SavedDocument& saved() const { return saved_; }
  void markTextSaved(format::DocumentText text);
  // Where each paragraph of a saved text lies, by id; long texts have it
  // built off the main loop.
  using SavedPlaces = std::unordered_map<std::string, std::size_t>;
  static SavedPlaces placesOf(const format::DocumentText& text);
  // Marks text saved that text() gave at revision takenAt, with its places.
  // Unless edits came since, nothing is compared again: a saved novel costs
  // the main loop a pass over its paragraphs' places only. Gives back the
  // text and places it replaced, for the caller to free off the loop.
  struct Replaced {
    format::DocumentText text;
    SavedPlaces places;
  };
  Replaced markTextSaved(format::DocumentText text, SavedPlaces places, std::uint64_t takenAt);
  // Goes up with every edit followed.
  std::uint64_t revision() const { return revision_; }
  void markSpeakersSaved(std::vector<SpeakerSpan> speakers);
  void markSpokenSaved(std::vector<SpokenSpan> spoken);

  // The document as the project's text; what DocumentMapping::fromEditor gives.
  format::DocumentText text() const;
  // The paragraphs of text() as they are now, shared and never changed
  // afterwards: taking them costs the main loop a pointer a paragraph, and
  // textOf builds the text from them on any thread, edits made since or not.
  using TextSnapshot = std::vector<std::shared_ptr<const format::Paragraph>>;
  TextSnapshot snapshot() const;
  static format::DocumentText textOf(const TextSnapshot& snapshot);
  // The paragraphs of textOf(snapshot), still shared: none for a text of one
  // empty paragraph, which textOf takes for no text.
  static format::SharedParagraphs sharedTextOf(TextSnapshot snapshot);
  // The marks of the paragraphs that hold any, as they are now, shared like
  // a TextSnapshot's paragraphs: the lists are built from them on any thread.
  struct MarksSnapshot {
    std::vector<std::shared_ptr<const std::vector<SpeakerSpan>>> speakers;
    std::vector<std::shared_ptr<const std::vector<SpokenSpan>>> spoken;
  };
  MarksSnapshot marksSnapshot() const;
  static std::vector<SpeakerSpan> speakersOf(const MarksSnapshot& snapshot);
  static std::vector<SpokenSpan> spokenOf(const MarksSnapshot& snapshot);
  std::vector<SpeakerSpan> speakers() const { return speakersOf(marksSnapshot()); }
  std::vector<SpokenSpan> spoken() const { return spokenOf(marksSnapshot()); }
  // The plain text of the paragraph with this id, none when it is not in the document.
  std::optional<std::u16string> plainText(const std::string& paragraphId) const;

  std::int64_t wordCount() const { return words_; }
  std::int64_t scriptLines() const { return scriptLines_; }
  bool textDiffers() const;
  // Whether the marks differ from the saved ones, paragraph by paragraph
  // (the order of the saved lists aside).
  bool speakersDiffer() const { return speakerTally_.differs(); }
  bool spokenDiffer() const { return spokenTally_.differs(); }
  bool marksDiffer() const { return speakersDiffer() || spokenDiffer(); }

 private:
  struct Entry;
  using Entries = std::vector<std::unique_ptr<Entry>>;
  // One kind of marks against the saved ones: equal when no entry differs
  // from its paragraph's saved marks and every paragraph with saved marks
  // has an entry equal to them.
  struct MarkTally {
    std::size_t unmatched = 0;
    std::size_t matchedSaved = 0;
    std::size_t savedParagraphs = 0;
    std::size_t marked = 0;  // entries that hold marks of this kind
    bool differs() const { return unmatched > 0 || matchedSaved != savedParagraphs; }
  };
  template <typename Span>
  using SavedMarks = std::unordered_map<std::string, std::vector<Span>>;

  void rebuild(const kit::Document& document);
  void rematch();
  // rematch() with savedPlace_ already made.
  void rematchPlaced();
  void compute(Entry& entry, const kit::Node& node);
  void match(Entry& entry) const;
  void matchMarks(Entry& entry) const;
  // Marks these saved for one kind, matching again only the entries of the
  // paragraphs with saved marks before or after.
  template <typename Span>
  void markSaved(std::vector<Span> spans, std::vector<Span>& saved, SavedMarks<Span>& grouped, MarkTally& tally);
  void count(const Entry& entry, int sign);
  std::optional<std::size_t> nextTextEntry(std::size_t index) const;
  // Adds or takes away the breaks of the pairs of text neighbours that reach
  // into the entries [from, to).
  void countBreaks(std::size_t from, std::size_t to, int sign);
  void insertPlaceholders(std::size_t index, std::size_t length);
  void remove(std::size_t index, std::size_t length);
  void recompute(std::size_t index, const kit::Node& node);
  void forget(const Entry& entry);

  DocumentMapping& mapping_;
  SavedDocument saved_;
  std::unordered_map<std::string, std::size_t> savedPlace_;
  SavedMarks<SpeakerSpan> savedSpeakers_;
  SavedMarks<SpokenSpan> savedSpoken_;

  // One entry per node, in the document's order.
  Entries entries_;
  std::unordered_set<std::string> paragraphIds_;
  std::unordered_map<std::string, Entry*> byParagraph_;

  std::uint64_t revision_ = 0;
  std::int64_t words_ = 0;
  std::int64_t scriptLines_ = 0;
  std::size_t nonText_ = 0;
  // Text entries without an equal saved paragraph, and text neighbours that
  // are not neighbours in the saved text: with neither, and as many text
  // entries as saved paragraphs, the text is the saved one.
  std::size_t unmatched_ = 0;
  std::size_t breaks_ = 0;
  MarkTally speakerTally_;
  MarkTally spokenTally_;
};

}  // namespace tavro::editor
