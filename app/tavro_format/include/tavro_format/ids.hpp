#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

// Ids of the project files: lower-case hexadecimal digits drawn from the
// secure random source. 12 digits for projects; 8 for binder nodes, notes,
// codex entries and mind map nodes; 6 for paragraphs.
namespace tavro::format {

std::string newId(std::size_t count);
// Six digits that are not among taken.
std::string newParagraphId(const std::set<std::string>& taken = {});
// The same for a long document's ids, which a hash set looks up in constant time.
std::string newParagraphId(const std::unordered_set<std::string>& taken);

// The paragraph ids of one document, however long: a short document's in a
// hash set, a long one's six-digit ids one bit each (2 MB for all of them),
// as a file of millions of paragraphs would otherwise hold a string apiece.
class ParagraphIds {
 public:
  // False when id is taken already.
  bool insert(std::string_view id);
  bool contains(std::string_view id) const;
  // A new six-digit id, taken by the call.
  std::string fresh();
  // For a six-digit id given as its number (sixDigitNumberOf), which a reader
  // of long files works out once: the insert, and the start of fetching the
  // id's place among the taken ids for an insert of it a little later (a
  // long document's ids are spread over 2 MB).
  bool insertSixDigit(long number);
  void prefetchSixDigit(long number) const;
  // The number of a six-digit id, or -1 for any other.
  static long sixDigitNumberOf(std::u16string_view id);
  static long sixDigitNumberOf(std::string_view id);

  static constexpr std::size_t kSetLimit = 4096;

 private:
  bool insertNumber(long number);

  std::unordered_set<std::string> others_;
  std::vector<std::uint64_t> bits_;
  // Once the ids are bits: numbers drawn ahead, whose words of the bits are
  // on their way into the cache by the time they are looked at.
  static constexpr std::size_t kAhead = 8;
  long ahead_[kAhead] = {};
  std::size_t aheadCount_ = 0, aheadFirst_ = 0;
};

}  // namespace tavro::format
