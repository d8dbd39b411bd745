/*
 * Offers the spans that may start at one position of a text and later writes the text of a given
 * span. propose turns the first character into a mask of entries through pa_gate_mask, runs the
 * recognisers left in it and then adds plain words where nothing lighter ends at the same place.
 * The rank of a candidate carries its entry in the thousands, which render reads back to run the
 * same recogniser again. Both borrow one scratch per thread, whose word runs are kept from one
 * position of a text to the next.
 */
#include "lang/pa/composite.h"

#include "lang/common/number_signs.h"
#include "lang/common/reading_sink.h"
#include "lang/pa/recognisers.h"
#include "per_thread.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <algorithm>
#include <optional>

namespace tavro::normaliser::pa {
namespace {

// Where the plain words of a text may end, worked out once per text (at
// its first position, where every new text starts, or for another text):
// for each position the stop of its run of word characters and the first
// character that is not Gurmukhi, and for each end the last word end at or
// before it.
struct WordRuns {
    const char32_t* text = nullptr;
    std::size_t size = 0;
    // Filled from the right by word_runs; a character that stops a word has its own position here,
    // so no plain word starts at it.
    std::vector<std::uint32_t> stop;
    std::vector<std::uint32_t> non_gurmukhi;
    std::vector<std::uint32_t> last_end; // 0: none
};

// The text a recogniser reads, the token boundaries of one pass, and the
// plain-word runs of the text.
struct PaScratch {
    std::string text;
    PaBoundaryMemo memo;
    WordRuns runs;
};

constexpr std::uint16_t bit(std::size_t entry)
{
    return static_cast<std::uint16_t>(1u << entry);
}
constexpr std::uint16_t plain_word_bit = bit(pa_entry_count);

// Characters that end a plain word and never stand inside one.
bool stops_word(char32_t c)
{
    if (c < 0x80)
        return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'"' || c == U'$' || c == U'#' ||
               c == U'%';
    static constexpr std::u32string_view symbols =
        U"$€₩£¥₹₨₦৳֏₽₫₺₪₴₱฿¢#%‰°℃℉\u03A9\u2126²³±©§®™½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞⅐⅑⅒";
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'\u00A0' || c == U'"' ||
           contains(symbols, c);
}

// Drops the entries a digit run cannot start, from what follows the digits.
// Nothing past the longest reading can open a gate.
std::uint16_t refine_for_digits(std::span<const char32_t> chars, std::size_t pos, std::uint16_t mask)
{
    const std::size_t n = std::min(chars.size(), pos + pa_longest_reading + 1);
    std::size_t after = pos;
    while (after < n && pa_is_digit(chars[after]))
        ++after;
    bool word_mark = false;
    bool word_colon = false;
    for (std::size_t i = pos; i < n && !is_whitespace(chars[i]); ++i) {
        word_mark = word_mark || chars[i] == U'.' || chars[i] == U'/' || chars[i] == U'@';
        word_colon = word_colon || chars[i] == U':';
    }
    // Digits, commas, dashes and spaces are skipped to find a fraction behind a whole number: in
    // "1 1/2" the run stops at "/" and entry 3 stays, in "12 kg" it stops at "k" and entry 3 goes.
    std::size_t run = pos;
    while (run < n && (pa_is_digit(chars[run]) || chars[run] == U',' || chars[run] == U'-' || chars[run] == U'−' ||
                       is_whitespace(chars[run])))
        ++run;
    const bool fraction_next = run < n && (chars[run] == U'/' || is_vulgar_fraction(chars[run]));
    const bool has_after = after < n;
    const char32_t next = has_after ? chars[after] : 0;
    if (!fraction_next)
        mask &= ~bit(3);
    if (!word_colon)
        mask &= ~bit(5);
    if (!word_mark)
        mask &= ~bit(10);
    if (!has_after || !contains(pa_ordinal_suffix_chars(), next))
        mask &= ~bit(9);
    static constexpr std::u32string_view context_marks = U"%&-./@^";
    if (!has_after || !(is_ascii_letter(next) || pa_is_gurmukhi(next) || contains(context_marks, next)))
        mask &= ~bit(11);
    // Entry 2 needs a character other than a plain space right after the digits, so "12" at the
    // end of the text and "12 5" both lose it.
    if (!has_after || next == U' ')
        mask &= ~bit(2);
    return mask;
}

bool is_word_end(std::span<const char32_t> chars, std::size_t end)
{
    return end == chars.size() || pa_is_word_break(chars[end]);
}

const WordRuns& word_runs(WordRuns& runs, std::span<const char32_t> chars, std::size_t pos)
{
    // Position 0 always works the runs out anew, as another text may lie at the same address with
    // the same size.
    if (pos != 0 && runs.text == chars.data() && runs.size == chars.size())
        return runs;
    const std::size_t n = chars.size();
    runs.text = chars.data();
    runs.size = n;
    runs.stop.assign(n + 1, static_cast<std::uint32_t>(n));
    runs.non_gurmukhi.assign(n + 1, static_cast<std::uint32_t>(n));
    runs.last_end.assign(n + 1, 0);
    // Going from the end lets each position copy from its right neighbour: for "ab c" stop becomes
    // 2, 2, 2, 4, 4.
    for (std::size_t i = n; i-- > 0;) {
        runs.stop[i] = stops_word(chars[i]) ? static_cast<std::uint32_t>(i) : runs.stop[i + 1];
        runs.non_gurmukhi[i] = pa_is_gurmukhi(chars[i]) ? runs.non_gurmukhi[i + 1] : static_cast<std::uint32_t>(i);
    }
    for (std::size_t end = 1; end <= n; ++end)
        runs.last_end[end] = is_word_end(chars, end) ? static_cast<std::uint32_t>(end) : runs.last_end[end - 1];
    return runs;
}

} // namespace

// Tests the character at pos, which must exist; a set bit only lets a recogniser try. What follows
// is looked at for digits alone, so a sign keeps its whole mask.
std::uint16_t pa_gate_mask(std::span<const char32_t> chars, std::size_t pos)
{
    const char32_t c = chars[pos];
    const bool digit = pa_is_digit(c);
    const bool sign = pa_is_sign(c);
    std::uint16_t mask = plain_word_bit;
    if (contains(pa_abbreviation_first_chars(), c) || (c >= U'A' && c <= U'Z') || contains(U"§©#№N", c))
        mask |= bit(0);
    if (digit || sign)
        mask |= bit(1) | bit(2) | bit(6);
    if (digit || sign || is_vulgar_fraction(c))
        mask |= bit(3);
    if (digit || c == U'\'' || contains(U"ਜਫਮਅਸਨਦ", c))
        mask |= bit(4);
    if (digit)
        mask |= bit(5) | bit(9);
    if (digit || sign || contains(pa_currency_first_chars(), c))
        mask |= bit(7);
    if (c == U'(' || c == U'+' || c == U'0' || c == U'\u0A66')
        mask |= bit(8);
    if (is_ascii_letter(c) || pa_is_digit(c) || (c >= U'\u2080' && c <= U'\u2089') || contains(U"/\\.-_$()+–", c))
        mask |= bit(10);
    if (digit || is_ascii_letter(c) || pa_is_gurmukhi(c))
        mask |= bit(11);
    if (contains(U"IVXLCDMਅਭਕਜਸ਼ਸਦਧਪਹਲਐਚ", c))
        mask |= bit(12);
    return digit ? refine_for_digits(chars, pos, mask) : mask;
}

void PaCompositeTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos > 0 && !pa_is_word_break(chars[pos - 1]))
        return;
    const std::uint16_t mask = pa_gate_mask(chars, pos);
    const std::size_t first = out.size();
    // The scratch has to stay borrowed to the end, as runs below is a reference into it.
    auto scratch = PerThreadSlot<Exclusive<PaScratch>>::get().borrow();
    scratch->memo.start(chars.size());
    ReadingSink sink = ReadingSink::collect(out);
    PaPass pass{chars, pos, scratch->memo, scratch->text, sink, &out, first};
    for (std::size_t entry = 0; entry < pa_entry_count; ++entry)
        if ((mask & bit(entry)) != 0)
            pa_run_recogniser(entry, pass);
    // Recogniser candidates lie from first to mid and plain words from mid on; the last loop
    // relies on this split.
    const std::size_t mid = out.size();
    const auto offer = [&](std::size_t end, bool gurmukhi) {
        const std::int64_t weight = gurmukhi ? pa_gurmukhi_word_weight : pa_plain_word_weight;
        // A plain word is left out when a lighter candidate from this position has the same end.
        // Its text stays empty until render fills it.
        const bool cheaper_there = std::any_of(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                                               [&](const SpanCandidate& c) { return c.end == end && c.weight < weight; });
        if (!cheaper_there)
            out.push_back({std::string(), static_cast<std::uint32_t>(end), weight, 0});
    };
    // Ends past the longest reading are offered only where the run of word
    // characters ends, so that a run of marks stays linear.
    const WordRuns& runs = word_runs(scratch->runs, chars, pos);
    // When the character at pos itself stops a word, stop equals pos, so the loop does not run and
    // last_end gives nothing past pos.
    const std::size_t stop = runs.stop[pos];
    const std::size_t window_end = std::min<std::size_t>(stop, pos + pa_longest_reading);
    for (std::size_t end = pos + 1; end <= window_end; ++end)
        if (is_word_end(chars, end))
            offer(end, runs.non_gurmukhi[pos] >= end);
    if (const std::size_t far = runs.last_end[stop]; far > window_end)
        offer(far, runs.non_gurmukhi[pos] >= far);
    // Rank 13000 divided by 1000 gives 13, the plain-word entry, which is how render tells these
    // from recogniser candidates.
    for (std::size_t i = mid; i < out.size(); ++i)
        out[i].rank += pa_plain_word_code;
}

void PaCompositeTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::size_t entry = static_cast<std::size_t>(candidate.rank / 1000);
    if (entry == pa_entry_count) {
        // No quote can stand inside the word and close the field early, as stops_word ends the run
        // of a plain word at one.
        candidate.text = "name: \"";
        pa_append(candidate.text, chars.subspan(start, candidate.end - start));
        candidate.text += '"';
        return;
    }
    auto scratch = PerThreadSlot<Exclusive<PaScratch>>::get().borrow();
    scratch->memo.start(chars.size());
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        PaPass pass{chars, start, scratch->memo, scratch->text, sink};
        pa_run_recogniser(entry, pass);
    });
}

} // namespace tavro::normaliser::pa
