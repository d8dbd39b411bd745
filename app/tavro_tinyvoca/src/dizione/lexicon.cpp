/*
 * Looks up words in a large text of tab-separated lines without copying the entries. The
 * constructor records where each line and its tab begin, and lookups search those offsets by
 * halving. If the keys are not strictly ascending, a hash map of views replaces the offsets, and
 * value picks whichever is in use. Both ways give views into the one stored text.
 */
#include "tavro_tinyvoca/dizione/lexicon.hpp"

#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <limits>

namespace tavro::tinyvoca {

// The text sits on the heap behind a pointer, so views into it stay valid when the pointer changes
// hands.
Lexicon::Lexicon(std::u16string text) : source_(std::make_unique<const std::u16string>(std::move(text))) {
  if (source_->size() > std::numeric_limits<std::uint32_t>::max()) {
    throw FormatException("the lexicon is too large for its offsets", {});
  }
  const std::u16string_view all(*source_);
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find(u'\n', start);
    if (end == std::u16string_view::npos) end = all.size();
    if (end > start) {
      const std::size_t tab = all.find(u'\t', start);
      // The search for a tab runs past the line end, so a tab beyond it belongs to a later line.
      if (tab == std::u16string_view::npos || tab > end) {
        const std::string message = "lexicon line without a tab at " + std::to_string(start);
        throw FormatException(message, std::u16string(all.substr(start, end - start)));
      }
      lineStarts_.push_back(static_cast<std::uint32_t>(start));
      tabPositions_.push_back(static_cast<std::uint32_t>(tab));
    }
    start = end + 1;
  }
  for (std::size_t i = 1; i < lineStarts_.size(); ++i) {
    // Each key must sort strictly before the next. With "ant", "bee", "ape" the last pair fails; a
    // repeated key compares as 0 and fails as well.
    if (compareKey(i - 1, key(i)) < 0) continue;
    // Out of order or a word twice: a map, where the later entry wins.
    std::unordered_map<std::u16string_view, std::u16string_view> map;
    for (std::size_t k = 0; k < lineStarts_.size(); ++k) map.insert_or_assign(key(k), valueAt(k));
    // The offsets may be cleared only after the map is complete, because key and valueAt read
    // them.
    byWord_ = std::move(map);
    lineStarts_.clear();
    tabPositions_.clear();
    return;
  }
}

std::u16string_view Lexicon::key(std::size_t index) const {
  return std::u16string_view(*source_).substr(lineStarts_[index], tabPositions_[index] - lineStarts_[index]);
}

// The line end is searched for on demand, which saves a third offset per entry. A carriage return
// before it is dropped.
std::u16string_view Lexicon::valueAt(std::size_t index) const {
  const std::u16string_view all(*source_);
  const std::size_t start = tabPositions_[index] + 1;
  std::size_t end = all.find(u'\n', start);
  if (end == std::u16string_view::npos) end = all.size();
  std::u16string_view value = all.substr(start, end - start);
  if (value.ends_with(u'\r')) value.remove_suffix(1);
  return value;
}

// Negative when the stored key sorts before the word. Order is by UTF-16 unit, and the text must
// be sorted that way for the offsets to be kept. "car" against "cart" agrees for three letters, so
// the shorter key comes first.
int Lexicon::compareKey(std::size_t index, std::u16string_view word) const {
  const std::u16string_view k = key(index);
  const std::size_t shorter = std::min(k.size(), word.size());
  for (std::size_t i = 0; i < shorter; ++i) {
    if (k[i] != word[i]) return static_cast<int>(k[i]) - static_cast<int>(word[i]);
  }
  return k.size() < word.size() ? -1 : k.size() > word.size() ? 1 : 0;
}

// Works only while the offsets are in use; once they are cleared it finds nothing, which is why
// value tests byWord_ first.
std::optional<std::size_t> Lexicon::find(std::u16string_view word) const {
  std::size_t low = 0;
  std::size_t high = lineStarts_.size();  // one past the last candidate
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int c = compareKey(middle, word);
    if (c == 0) return middle;
    if (c < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

bool Lexicon::contains(std::u16string_view word) const { return value(word).has_value(); }

// The view points into the stored text, so it must not outlive it. A word with nothing after its
// tab gives an empty view, not nullopt.
std::optional<std::u16string_view> Lexicon::value(std::u16string_view word) const {
  if (byWord_) {
    auto found = byWord_->find(word);
    if (found == byWord_->end()) return std::nullopt;
    return found->second;
  }
  if (std::optional<std::size_t> index = find(word)) return valueAt(*index);
  return std::nullopt;
}

// Both counts are of distinct words, as a repeated key forces the map.
std::size_t Lexicon::size() const { return byWord_ ? byWord_->size() : lineStarts_.size(); }

}  // namespace tavro::tinyvoca
