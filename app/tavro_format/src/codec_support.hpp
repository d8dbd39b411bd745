#pragma once

#include "tavro_format/document_text.hpp"
#include "tavro_format/ids.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

// What the Markdown and Fountain codecs share: blocks, ids and white space.
namespace tavro::format::codec {

// The UTF-16 text of a file, with every "\r\n" made "\n"; throws
// FormatException when it is not UTF-8.
std::u16string fileText(std::string_view utf8);
// The text cut at every blank line ("\n", white space, "\n").
std::vector<std::u16string_view> splitBlocks(std::u16string_view text);
// The blocks of fileText(utf8) as splitBlocks cuts them, with perhaps an
// empty block more where a piece ends: the file is decoded a piece of about
// pieceBytes at a time, cut where a blank line ends before a printable ASCII
// character, so that a long file is never held whole as UTF-16. Each view
// lasts until the next call.
void forEachBlock(std::string_view utf8, const std::function<void(std::u16string_view)>& each,
                  std::size_t pieceBytes = 1u << 20);
// The blocks of a file, as the codecs write them: a blank line between
// blocks and a line break at the end; nothing for no blocks.
std::string joinBlocks(const std::vector<std::string_view>& blocks);
// White space of the block separators and of run edges (no U+0085).
bool isPatternSpace(char16_t c);
// 4 to 12 characters of 0-9 and a-z.
bool isAcceptedId(std::u16string_view id);

// Runs with "*", "**" and "***" around their formatted text, the white
// space at their edges outside the marks, so that other readers see the
// emphasis too; escape gives each run's text as written.
std::u16string markRuns(const std::vector<Run>& runs, std::u16string (*escape)(std::u16string_view));
// How a codec's text marks its emphasis. The marks are the ASCII characters
// that stop plain text: "*" and "_" toggle italic and bold ("_" inside a
// word is text), a backslash takes the next character as text, and "<br>",
// when "<" is a mark, is a line break.
struct MarkSyntax {
  std::string_view marks;
  bool escapesAnything = true;  // else a backslash escapes only a mark
  // A run of "*" or "_" with white space or the text's edge on both sides
  // is text, as other tools' scripts write "5 * 3".
  bool loneMarksAreText = false;
};
// Reads what markRuns writes.
std::vector<Run> readMarks(std::u16string_view text, const MarkSyntax& syntax);
// The same into runs, emptied first, so that its buffer serves again.
void readMarks(std::u16string_view text, const MarkSyntax& syntax, std::vector<Run>& runs);

// The key a paragraph without a usable id draws its id from: its kind and
// each run's emphasis and UTF-8 text.
class ParagraphKey {
 public:
  explicit ParagraphKey(ParagraphKind kind);
  void addRun(bool italic, bool bold, std::string_view utf8);
  void addRun(const Run& run);
  std::uint64_t value() const { return key_; }

 private:
  std::uint64_t key_;
};
std::uint64_t paragraphKey(ParagraphKind kind, const std::vector<Run>& runs);

// A table of open addressing from keys to counts, no entry of it
// allocated on its own.
class FlatCounts {
 public:
  // The key's count before this call, which adds one to it.
  std::uint32_t bump(std::uint64_t key);

 private:
  struct Slot {
    std::uint64_t key = 0;
    std::uint32_t count = 0;  // 0 where no key is
  };
  std::size_t placeOf(std::uint64_t key) const;

  std::vector<Slot> slots_;
  std::size_t size_ = 0;
};

// The ids drawn for paragraphs without a usable one, each from its key and
// the ids drawn before it, never an id the file carries: a paragraph that
// carries its id keeps it wherever it stands. A paragraph repeated word for
// word (a scene break, a "Yes.") starts each draw from a key of its own, or
// each repeat would first walk the ids of every one before it.
class DrawnIds {
 public:
  // file: the bytes the paragraphs are read from, which must outlast this.
  explicit DrawnIds(std::string_view file) : file_(file) {}
  // The id's six digits.
  std::array<char, 6> draw(std::uint64_t key);

 private:
  std::string_view file_;
  bool fileIdsTaken_ = false;
  FlatCounts taken_;    // by the ids' numbers
  FlatCounts repeats_;  // by the keys drawn from
};

// Hands out paragraph ids while decoding: a usable id the first time it is
// seen, else one drawn (DrawnIds). Every read of the same text gives such a
// paragraph the same id, so that what a search found and a change set names
// is still found when it is applied, though the file, as another editor
// wrote it, holds no ids.
class IdAssigner {
 public:
  explicit IdAssigner(std::string_view file) : drawn_(file) {}
  std::string assign(std::optional<std::u16string_view> id, ParagraphKind kind, const std::vector<Run>& runs);
  // The same count as assign, for a reader that needs no ids: none is
  // made. The id is one the codecs split off, which they accept.
  void note(std::optional<std::u16string_view> id);
  // How many ids were new: missing, unusable or taken already.
  std::size_t freshCount() {
    settle();
    return fresh_;
  }

 private:
  // Noted ids are looked up a few ids later, in the order noted, their
  // places fetched meanwhile.
  void settle();
  void takeFirstWaiting();

  ParagraphIds written_;
  DrawnIds drawn_;
  std::size_t fresh_ = 0;
  static constexpr std::size_t kWaiting = 8;
  // A six-digit id waits as its number, any other as its text.
  struct Waiting {
    long number = -1;
    std::string text;
  };
  std::array<Waiting, kWaiting> waiting_;
  std::size_t waitingFirst_ = 0, waitingCount_ = 0;
};

// Where part last starts in text, or npos.
std::size_t findLast(std::u16string_view text, std::u16string_view part);

// A codec's decodeEach, readEachText and decode over its reader:
// read(text, each) hands each paragraph of the file to each as the id
// written with it, its kind and its runs, which last until the next call.
template <typename Read>
std::size_t decodeEach(std::string_view text, const std::function<void(Paragraph&&)>& take, Read&& read) {
  IdAssigner ids(text);
  read(text, [&](std::optional<std::u16string_view> id, ParagraphKind kind, std::vector<Run>& runs) {
    std::string given = ids.assign(id, kind, runs);
    take(Paragraph(std::move(given), std::move(runs), kind));
  });
  return ids.freshCount();
}

template <typename Read>
std::size_t readEachText(std::string_view text, const std::function<void(const std::vector<Run>&)>& take, Read&& read) {
  IdAssigner ids(text);
  read(text, [&](std::optional<std::u16string_view> id, ParagraphKind, const std::vector<Run>& runs) {
    ids.note(id);
    take(runs);
  });
  return ids.freshCount();
}

template <typename Read>
DocumentText decode(std::string_view text, Read&& read) {
  std::vector<Paragraph> paragraphs;
  const auto keep = [&](Paragraph&& paragraph) { paragraphs.push_back(std::move(paragraph)); };
  codec::decodeEach(text, keep, read);
  return DocumentText(std::move(paragraphs));
}

}  // namespace tavro::format::codec
