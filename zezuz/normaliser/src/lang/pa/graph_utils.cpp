/*
 * Sorts code points into separators, letters and digits, and answers short questions about whole
 * UTF-8 texts for the Punjabi readers. Separator tests rest on the Unicode punctuation ranges,
 * with a 128-entry table in front for the Gurmukhi block. That table and the list of characters
 * that end magnitude words are kept through built_once, while the boundary memo stores its answers
 * by position. The memo must be started for a text before it is asked about one.
 */
#include "lang/pa/graph_utils.h"

#include "built_once.h"
#include "lang/common/spaces.h"
#include "lang/pa/affix_tables.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::pa {
namespace {

bool in_punctuation_ranges(char32_t c)
{
    const CharRanges& ranges = unicode_punctuation_ranges();
    // Finds the first range whose end is not below c, so c is inside exactly when that range also
    // starts at or before it. This needs the ranges sorted and free of overlap.
    const auto it = std::lower_bound(ranges.begin(), ranges.end(), c,
                                     [](const CharRange& range, char32_t cp) { return range.second < cp; });
    return it != ranges.end() && it->first <= c;
}

std::array<bool, 128> build_gurmukhi_punctuation()
{
    std::array<bool, 128> flags{};
    for (char32_t c = 0; c < 128; ++c)
        flags[c] = in_punctuation_ranges(U'\u0A00' + c);
    return flags;
}

const std::array<bool, 128>& gurmukhi_punctuation()
{
    return built_once<std::array<bool, 128>, build_gurmukhi_punctuation>();
}

std::vector<char32_t> build_magnitude_last_chars()
{
    std::vector<char32_t> chars;
    // Empty rows have no last character and are passed over. A character shared by several words
    // is kept once, as the list is scanned from the front.
    for (const AffixEntry& entry : pa_magnitude_table().entries)
        if (!entry.written.empty()) {
            const char32_t last = pa_last_char(entry.written);
            if (std::find(chars.begin(), chars.end(), last) == chars.end())
                chars.push_back(last);
        }
    return chars;
}

const std::vector<char32_t>& magnitude_last_chars()
{
    return built_once<std::vector<char32_t>, build_magnitude_last_chars>();
}

} // namespace

bool pa_is_separator_char(char32_t c)
{
    if (c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'\u00A0')
        return true;
    if (c < 0x80)
        return c != U'$' && ((c >= U'!' && c <= U'/') || (c >= U':' && c <= U'@') || (c >= U'[' && c <= U'`') ||
                             (c >= U'{' && c <= U'~'));
    // The block ends at U+0A7F, so the offset stays within the 128 flags: U+0A66 gives index 102.
    if (pa_is_gurmukhi(c))
        return gurmukhi_punctuation()[c - U'\u0A00'];
    return in_punctuation_ranges(c);
}

bool pa_is_alphanumeric(char32_t c)
{
    if (c < 0x80)
        return (c >= U'0' && c <= U'9') || is_ascii_letter(c);
    return is_alphabetic(c) || is_numeric(c);
}

void PaBoundaryMemo::start(std::size_t n)
{
    // A new stamp makes the old answers stale without clearing them. If the counter wraps to 0,
    // the entries are reset and counting restarts at 1, because 0 marks an entry that was never
    // filled.
    if (++stamp_ == 0) {
        entries_.assign(entries_.size(), Entry{});
        stamp_ = 1;
    }
    // Position n, just past the last character, can be asked about too, so a text of 5 characters
    // needs 6 entries.
    if (entries_.size() < n + 1)
        entries_.resize(n + 1);
}

bool PaBoundaryMemo::at(std::span<const char32_t> chars, std::size_t i)
{
    Entry& entry = entries_[i];
    if (entry.stamp != stamp_) {
        entry.stamp = stamp_;
        // The end of the text is a boundary, and testing for it first keeps chars[i] in range.
        entry.flag = i == chars.size() || pa_is_word_break(chars[i]);
    }
    return entry.flag;
}

bool pa_ends_with_magnitude(std::string_view text, char32_t last, bool has_digits, bool has_point)
{
    if (!has_digits)
        return false;
    if (has_point)
        return true;
    const auto& lasts = magnitude_last_chars();
    // last must be the final character of text; a mismatch here skips the suffix comparisons
    // below.
    if (std::find(lasts.begin(), lasts.end(), last) == lasts.end())
        return false;
    const AffixTable& table = pa_magnitude_table();
    for (std::size_t index : pa_magnitude_entries_ending(text, text.size()))
        if (text.ends_with(table.entries[index].written))
            return true;
    return false;
}

bool pa_has_letter_dash_or_slash(std::string_view text)
{
    for (char32_t c : PaChars(text))
        if (is_ascii_letter(c) || (c > 0x7F && is_alphabetic(c)) || c == U'-' || c == U'/')
            return true;
    return false;
}

bool pa_has_non_digit(std::string_view text)
{
    for (char32_t c : PaChars(text))
        if (!pa_is_digit(c))
            return true;
    return false;
}

std::optional<std::vector<unsigned>> pa_digit_values(std::string_view text)
{
    // An empty text gives an empty list, not none.
    std::vector<unsigned> values;
    for (char32_t c : PaChars(text)) {
        if (!pa_is_digit(c))
            return std::nullopt;
        values.push_back(pa_digit(c));
    }
    return values;
}

void PaChars::iterator::read()
{
    if (at_ < text_.size())
        c_ = decode_at(text_, at_, length_);
}

void pa_append(std::string& out, std::span<const char32_t> chars)
{
    for (char32_t c : chars)
        append_utf8(out, c);
}

std::size_t pa_last_char_start(std::string_view text)
{
    std::size_t at = text.size();
    // Steps back over continuation bytes, then once more onto the lead byte. For a three-byte
    // letter at offset 3 that ends the text, at goes from 6 to 4 and the result is 3.
    while (at > 0 && is_continuation_byte(text[at - 1]))
        --at;
    return at > 0 ? at - 1 : 0;
}

char32_t pa_last_char(std::string_view text)
{
    std::size_t length = 0;
    return decode_at(text, pa_last_char_start(text), length);
}

} // namespace tavro::normaliser::pa
