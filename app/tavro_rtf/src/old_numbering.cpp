/*
 * Reads paragraph numbering from control words and turns it into marker texts. apply() gathers the
 * settings of one paragraph, and the counter compares them with the last ones seen at the same
 * level to decide whether to count on or start again.
 */
#include "old_numbering.hpp"

#include "tavro_text/list_counts.hpp"

#include <algorithm>

namespace tavro::rtf {
namespace {

// Word's own bound on a list's counts.
constexpr int kMostCount = 32767;
constexpr std::size_t kLongestLetters = 16;

}  // namespace

std::u16string formattedCount(int n, OldNumbering::Format format) {
  switch (format) {
    case OldNumbering::Format::upperLetter: return text::letterCount(n, true, kLongestLetters);
    case OldNumbering::Format::lowerLetter: return text::letterCount(n, false, kLongestLetters);
    case OldNumbering::Format::upperRoman: return text::romanCount(n, true);
    case OldNumbering::Format::lowerRoman: return text::romanCount(n, false);
    case OldNumbering::Format::ordinal: return text::ordinalCount(n);
    case OldNumbering::Format::decimal: break;
  }
  // Decimal leaves the switch and is formatted here.
  return text::decimalCount(n);
}

void OldNumbering::apply(std::string_view word, std::optional<std::int64_t> parameter) {
  if (word == "pnlvlblt") {
    kind = Kind::bullet;
    level = 0;
  } else if (word == "pnlvlbody") {
    kind = Kind::number;
    level = 0;
  } else if (word == "pnlvlcont") {
    kind = Kind::none;
  } else if (word == "pnlvl" && parameter && *parameter >= 1 && *parameter <= 9) {
    kind = Kind::number;
    level = static_cast<int>(*parameter);
  } else if (word == "pnstart") {
    start = static_cast<int>(std::clamp<std::int64_t>(parameter.value_or(1), 0, kMostCount));
  } else if (word == "pndec" || word == "pncard" || word == "pnordt") {
    // Numbers spelled out in words are written in figures.
    format = Format::decimal;
  } else if (word == "pnucltr") {
    format = Format::upperLetter;
  } else if (word == "pnlcltr") {
    format = Format::lowerLetter;
  } else if (word == "pnucrm") {
    format = Format::upperRoman;
  } else if (word == "pnlcrm") {
    format = Format::lowerRoman;
  } else if (word == "pnord") {
    format = Format::ordinal;
  }
}

std::u16string OldNumberingCounter::next(const OldNumbering& numbering) {
  // Returns before the state is touched, so running lists go on; bullets leave the counts alone
  // too.
  if (numbering.kind == OldNumbering::Kind::none) return {};
  std::u16string marker = numbering.before;
  if (numbering.kind == OldNumbering::Kind::number) {
    const auto level = static_cast<std::size_t>(numbering.level);
    int& count = counts_[level];
    // The comparison takes in all fields, so a changed format, start or surrounding text begins
    // again at start, as does an empty slot.
    count = last_[level] == numbering ? std::min(count + 1, kMostCount) : numbering.start;
    last_[level] = numbering;
    // After 1, 2 at level 1 and a, b at level 2, the next level 1 paragraph gets 3 and a later
    // level 2 one starts at a again.
    for (std::size_t deeper = level + 1; deeper < kLevels; ++deeper) last_[deeper].reset();
    marker += formattedCount(count, numbering.format);
  }
  marker += numbering.after;
  // A marker of nothing but spaces and tabs counts as none, though its number has been used up.
  if (marker.find_first_not_of(u" \t") == std::u16string::npos) return {};
  return marker + u" ";
}

void OldNumberingCounter::unnumbered() {
  // The counts can stay: with no last numbering, the next paragraph takes its start instead.
  for (auto& last : last_) last.reset();
}

}  // namespace tavro::rtf
