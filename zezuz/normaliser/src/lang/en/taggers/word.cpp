/*
 * Proposes pieces of the text from one position up to the next white space as tokens kept as
 * written, and bracketed spans that read as phone codes or as IPA symbols. The bracket ends are
 * collected first, because the walk over plain pieces must leave them out and a later loop
 * proposes them under its own test. Proposals carry no text; rendering copies the characters
 * between start and end, so it needs no log and no second scan.
 */
#include "lang/en/taggers/word.h"

#include "built_once.h"
#include "lang/common/span_matcher.h"
#include "lang/common/span_white.h"
#include "lang/en/tagging_state.h"
#include "shared_tables.h"
#include "tag/fields.h"
#include "lang/en/text_scan.h"
#include "text/utf8.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tavro::normaliser::en {
namespace {

constexpr std::size_t max_boundaries_in_piece = 64;
// A bracketed pronunciation is a few words; the search for its "]" stops
// this far after the "[" so that many "[" in a long text stay cheap.
constexpr std::size_t max_bracket_length = 256;

const WordTable& ipa_symbols()
{
    return built_once<WordTable, build_ipa_segment_table>();
}

const CharSet& word_punctuation_set()
{
    static const BuiltOnce<SpanMatcher> matcher(+[] { return span_matcher_new(0); });
    return matcher.get().members();
}

// An ASCII apostrophe is accepted beside the IPA marks for primary (U+02C8) and secondary (U+02CC)
// stress.
bool is_stress_mark(char32_t c)
{
    return c == '\'' || c == 0x2C8 || c == 0x2CC;
}

// Digits, "#", "%" and currency signs (dollar, pound, yen, won, euro). One of them anywhere in a
// piece takes away its lower weight.
bool clears_plain(char32_t c)
{
    return (c >= '0' && c <= '9') || c == '#' || c == '$' || c == '%' || c == 0xA3 || c == 0xA5 || c == 0x20A9 ||
           c == 0x20AC;
}

// [ letters digits* ( space letters digits* )* ]
void phone_code_end(std::span<const char32_t> chars, std::size_t p, std::vector<std::uint32_t>& ends)
{
    // Expects p to be at the "[". In "[HH AH0]" at 0 the groups are "HH" and "AH0", the "]" is at
    // 7 and the end added is 8. At most one end is added.
    const std::size_t n = std::min(chars.size(), p + max_bracket_length);
    std::size_t i = p + 1;
    for (;;) {
        const std::size_t letters = i;
        while (i < n && is_ascii_letter(char_at(chars, i)))
            ++i;
        // Each group needs a letter, which refuses "[]", "[ HH]" and "[HH ]".
        if (i == letters)
            return;
        while (i < n && char_at(chars, i) >= '0' && char_at(chars, i) <= '9')
            ++i;
        if (i < n && char_at(chars, i) == ']') {
            ends.push_back(static_cast<std::uint32_t>(i + 1));
            return;
        }
        if (i < n && char_at(chars, i) == ' ')
            ++i;
        else
            return;
    }
}

// What has been read so far. The two word_start states do not accept "]", so a bracket needs at
// least one symbol before it can close; word_start_stressed also refuses a second stress mark.
enum class SymbolState : std::uint8_t { word_start, word_start_stressed, inside, after_separator };

// Every reading of the text after "[" as IPA symbols, stress marks and
// separators that reaches a "]".
void symbol_form_ends(std::span<const char32_t> chars, std::size_t p, std::vector<std::uint32_t>& ends)
{
    const std::size_t n = std::min(chars.size(), p + max_bracket_length);
    // Different splits into symbols can meet at the same position and state. Taking each pair once
    // keeps the work in proportion to the bracket's length instead of the number of splits.
    std::set<std::pair<std::size_t, SymbolState>> seen;
    std::vector<std::pair<std::size_t, SymbolState>> work{{p + 1, SymbolState::word_start}};
    auto go = [&](std::size_t at, SymbolState s) {
        if (seen.insert({at, s}).second)
            work.push_back({at, s});
    };
    seen.insert(work.front());
    const WordTable& symbols = ipa_symbols();
    while (!work.empty()) {
        const std::size_t at = work.back().first;
        const SymbolState state = work.back().second;
        work.pop_back();
        if (at >= n)
            continue;
        const char32_t c = char_at(chars, at);
        const bool separator = c == ' ' || char_set_contains(word_punctuation_set(), c);
        auto symbols_from = [&] {
            PrefixWalk walk = word_table_prefix_walk(symbols, chars, at);
            // Follows symbols of every matching length, since a short one may be the start of a
            // longer one and only one choice may reach the "]".
            while (auto m = word_table_prefix_next(walk))
                go(at + m->consumed, SymbolState::inside);
        };
        switch (state) {
        case SymbolState::word_start:
        case SymbolState::word_start_stressed:
            if (is_stress_mark(c) && state == SymbolState::word_start)
                go(at + 1, SymbolState::word_start_stressed);
            symbols_from();
            break;
        case SymbolState::inside:
            if (is_stress_mark(c))
                go(at + 1, SymbolState::inside);
            // Recording an end does not stop the search: the tests here are not exclusive, so a
            // "]" that also counts as a separator leads on to later ends.
            if (c == ']')
                ends.push_back(static_cast<std::uint32_t>(at + 1));
            symbols_from();
            if (separator)
                go(at + 1, SymbolState::after_separator);
            break;
        case SymbolState::after_separator:
            if (c == ']')
                ends.push_back(static_cast<std::uint32_t>(at + 1));
            if (separator)
                go(at + 1, SymbolState::after_separator);
            if (is_stress_mark(c))
                go(at + 1, SymbolState::word_start_stressed);
            symbols_from();
            break;
        }
    }
}

void emit(std::span<const char32_t> chars, std::uint32_t end, std::int64_t adjustment, std::vector<SpanCandidate>& out)
{
    // The end is the first position after the span, so it is the character that follows that must
    // be a boundary. The text stays empty until render.
    if (end == chars.size() || en_is_boundary(chars, end))
        out.push_back({std::string(), end, word_base_weight + adjustment, 0});
}

} // namespace

void WordTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t n = chars.size();
    std::vector<std::uint32_t> brackets;
    if (char_at(chars, pos) == '[') {
        phone_code_end(chars, pos, brackets);
        symbol_form_ends(chars, pos, brackets);
        // Sorted for the binary search below; duplicates go because both searches can find the
        // same end, which would be proposed twice.
        std::sort(brackets.begin(), brackets.end());
        brackets.erase(std::unique(brackets.begin(), brackets.end()), brackets.end());
    }
    bool plain = true;
    bool unbroken = true;
    std::size_t boundaries = 0;
    for (std::size_t k = pos; k < n; ++k) {
        const char32_t c = char_at(chars, k);
        if (is_span_white(c))
            break;
        plain = plain && !clears_plain(c);
        if (en_is_boundary(chars, k)) {
            unbroken = false;
            // A word start follows every boundary, and each start walks on:
            // without a limit a long text without spaces costs quadratic time.
            if (++boundaries > max_boundaries_in_piece)
                break;
        }
        // Neither flag is ever set back, so a piece that holds both a boundary and a digit or sign
        // rules out all longer ones. In "3,5", if the comma is a boundary, "3" can be proposed but
        // "3," and "3,5" cannot.
        if (!plain && !unbroken) {
            if (brackets.empty())
                break;
            continue;
        }
        const auto e = static_cast<std::uint32_t>(k + 1);
        // Left to the loop after this one, which gives brackets the base weight even when they are
        // plain.
        if (std::binary_search(brackets.begin(), brackets.end(), e))
            continue;
        // A plain piece weighs 99999900, any other 100000000.
        emit(chars, e, plain ? -100 : 0, out);
    }
    for (std::uint32_t e : brackets)
        if (quotable(chars.subspan(pos, e - pos)))
            emit(chars, e, 0, out);
}

void WordTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // Leaves the candidate untouched when its span is empty or runs past the text; subspan would
    // be undefined for such an end.
    if (candidate.end > chars.size() || candidate.end <= start)
        return;
    candidate.text = name_field(chars.subspan(start, candidate.end - start)).value();
}

} // namespace tavro::normaliser::en
