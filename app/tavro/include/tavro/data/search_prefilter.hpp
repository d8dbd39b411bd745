#pragma once

#include <tavro_format/markdown_codec.hpp>
#include <tavro_platform/text/regex.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A quick look at a document file's bytes before it is decoded: most files
// of a project hold no match, and reading the bytes costs far less than
// decoding the Markdown or Fountain and matching paragraph by paragraph.
namespace tavro::data {

class SearchPrefilter {
 public:
  // The query as the author typed it; case-insensitive matching folds case
  // as the search itself does.
  SearchPrefilter(std::string_view query, bool caseSensitive);

  // False only when no paragraph of a Markdown or Fountain file with these
  // bytes can hold a match. Bytes that are not UTF-8 give true, so that
  // decoding reports them as it always has. Safe to call from any thread.
  bool mayMatch(std::string_view fileBytes) const;

 private:
  struct Compiled;
  std::shared_ptr<const Compiled> compiled_;  // none when every file may match
};

// The matches of the search's pattern for a query in one paragraph's text
// read as UTF-8 bytes from a file, as pattern.countMatchesUtf8 counts them.
// A query of printable ASCII characters is looked for in the bytes
// directly: pairs of its first two characters are found many bytes at a
// time, and a match among ASCII characters is told by their bytes. Where a
// character that is not ASCII could start, end or border a match, the
// pattern decides from there on. Other queries leave it all to the pattern.
class LiteralCounter {
 public:
  // pattern: the search's own for the query with these options.
  LiteralCounter(std::string_view query, bool caseSensitive, bool wholeWords, platform::Regex pattern);

  // text: valid UTF-8.
  std::size_t count(std::string_view text) const;
  // The count of each line's text in a file's bytes, lines in rising order
  // and apart, each valid UTF-8: counts[i] is count(text of lines[i]). The
  // bytes around a line are read, and never change its count.
  void countEach(std::string_view bytes, std::span<const format::markdown::PlainLine> lines,
                 std::vector<std::size_t>& counts) const;

 private:
  enum class Verdict { match, none, ask };
  Verdict at(std::string_view text, std::size_t start) const;
  // The place's verdict counted, from moved past a match; false when the
  // pattern, asked, found no match from there on.
  bool decide(std::string_view text, std::size_t start, std::size_t& from, std::size_t& count) const;
  // count of the text [start, start + length) of bytes.
  std::size_t countIn(std::string_view bytes, std::size_t start, std::size_t length) const;
  // The places [begin, end) of text decided one at a time, counting into
  // count and moving from past each match; false when the pattern found no
  // match from one of them on, so none is left.
  bool countPlaces(std::string_view text, std::size_t begin, std::size_t end, std::size_t& from,
                   std::size_t& count) const;

  platform::Regex pattern_;
  std::string literal_;  // empty when the pattern counts everything
  // The literal eight bytes at a time, letters in lower case when case is
  // folded, and the bits that folding sets.
  std::vector<std::uint64_t> lowered_, folded_;
  // For a short literal no two of whose matches can overlap, its matches
  // in a run of ASCII bytes are counted many places at once: for each of
  // its bytes, thirty-two copies of the bits that folding sets, then
  // thirty-two of the byte wanted. Empty for other literals.
  std::vector<std::uint8_t> repeated_;
  bool caseless_ = false;
  bool wholeWords_ = false;
};

}  // namespace tavro::data
