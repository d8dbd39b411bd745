/*
 * Offers whitespace-separated chunks, and stretches cut from inside them, as plain words. A text
 * is analysed once into per-position start and end marks, kept per thread; later calls of propose
 * only look the marks up, and render fills in the text from the span alone. The inner cuts come
 * from the word tables of other French taggers and from neighbouring chunks, so that a number,
 * month, scale word or abbreviation glued to other characters can be split off.
 */
#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/span_white.h"
#include "lang/fr/number_words.h"
#include "lang/fr/tagger_group.h"
#include "lang/fr/taggers/taggers.h"
#include "lang/fr/word_tables.h"
#include "per_thread.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::fr {
namespace {

// What the word boundaries are cut by: the names, scale words and
// multi-word forms other French taggers read.
struct WordCuts {
    std::vector<std::u32string> scale_words;
    std::vector<char32_t> scale_first_chars;
    WordTable multiword_abbreviations;
    std::vector<char32_t> multiword_first_chars; // distinct, sorted
    std::vector<std::u32string> abbreviation_tails;
};

WordCuts build_word_cuts()
{
    WordCuts cuts;
    for (const WordTableEntry& row : fr_scale_words().entries) {
        cuts.scale_words.push_back(code_point_string(row.written));
        if (!row.spoken.empty())
            cuts.scale_first_chars.push_back(to_code_points(row.spoken).front());
    }
    // Only abbreviations with a space matter here, since they cross a chunk border. A written form
    // "a b c" gives the first character "a", which may sit inside one chunk, and the tail "c",
    // after which a later chunk may be cut.
    std::vector<WordTableEntry> multiword;
    for (const WordTableEntry& row : fr_abbreviations().entries) {
        const std::size_t space = row.written.rfind(' ');
        if (space == std::string::npos)
            continue;
        multiword.push_back(row);
        cuts.multiword_first_chars.push_back(to_code_points(row.written).front());
        cuts.abbreviation_tails.push_back(code_point_string(std::string_view(row.written).substr(space + 1)));
    }
    cuts.multiword_abbreviations = word_table_build(std::move(multiword));
    auto& firsts = cuts.multiword_first_chars;
    std::sort(firsts.begin(), firsts.end());
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    return cuts;
}

const WordCuts& word_cuts()
{
    return built_once<WordCuts, build_word_cuts>();
}

// ",", "-", ".", "/" and the ASCII digits.
bool is_numberish(char32_t c)
{
    return c >= 0x2C && c <= 0x39;
}

using Piece = std::u32string_view;

bool equals_any(Piece piece, const std::vector<std::u32string>& words)
{
    return std::any_of(words.begin(), words.end(), [&](const std::u32string& w) { return piece == w; });
}

bool ends_with_any(Piece piece, const std::vector<std::u32string>& words)
{
    return std::any_of(words.begin(), words.end(), [&](const std::u32string& w) { return !w.empty() && piece.ends_with(w); });
}

bool starts_with_any(Piece text, const std::vector<std::u32string>& words)
{
    return std::any_of(words.begin(), words.end(), [&](const std::u32string& w) { return !w.empty() && text.starts_with(w); });
}

bool has_prefix_in(const WordTable& table, Chars chars, std::size_t at)
{
    PrefixWalk walk = word_table_prefix_walk(table, chars, at);
    return word_table_prefix_next(walk).has_value();
}

// Where words may start and end in one text: whitespace-separated chunks,
// cut where another tagger's span may begin or end inside one.
struct WordAnalysis {
    // Address and length identify the analysed text; the characters are not owned.
    const char32_t* text = nullptr;
    std::size_t length = 0;
    std::vector<std::uint8_t> start_mark;
    // For a position inside a chunk, the index just past that chunk; 0 on whitespace.
    std::vector<std::uint32_t> chunk_end;
    // Holds inner cuts only: a chunk's own end is not marked, because propose adds it itself.
    std::vector<std::uint8_t> end_mark;
};

// Marks where a word may start inside the chunk [a, b), judged by what precedes the cut. The
// previous chunk must not be empty, as its last character is read.
void mark_inner_starts(Chars chars, std::size_t a, std::size_t b, Piece previous, WordAnalysis& w)
{
    const WordCuts& cuts = word_cuts();
    const auto& months = fr_month_name_chars();
    const bool after_digit = is_ascii_digit(previous.back());
    const bool after_number_cue = after_digit || previous.ends_with(U"le") ||
                                  (previous.size() >= 3 && previous.ends_with(U"les")) ||
                                  ends_with_any(previous, months);
    const bool lowercase_after_digit = after_digit && chars[a] >= 'a' && chars[a] <= 'z';
    const Piece chunk(chars.data() + a, b - a);
    bool numberish = true;
    // Here numberish covers all of [a, c). After "le", the chunk "12abc" gets marks before "2" and
    // before "abc"; at the next c the "a" ends the numberish prefix, and only whole table words
    // can still give a mark.
    for (std::size_t c = a + 1; c < b; ++c) {
        numberish = numberish && is_numberish(chars[c - 1]);
        const Piece prefix = chunk.substr(0, c - a);
        bool mark = equals_any(prefix, cuts.abbreviation_tails);
        if (numberish && is_ascii_digit(chars[c - 1]))
            mark = mark || after_number_cue;
        else if (!numberish && lowercase_after_digit)
            mark = mark || equals_any(prefix, months) || equals_any(prefix, cuts.scale_words);
        if (mark)
            w.start_mark[c] = 1;
    }
}

// Marks where a word may end inside the chunk [a, b), judged by the rest of the chunk and the text
// after the following whitespace.
void mark_inner_ends(Chars chars, std::size_t a, std::size_t b, WordAnalysis& w)
{
    const WordCuts& cuts = word_cuts();
    std::size_t next = b;
    while (next < chars.size() && is_span_white(chars[next]))
        ++next;
    const bool has_next = next < chars.size();
    const bool next_digit = has_next && is_ascii_digit(chars[next]);
    // This view runs to the end of the text, not of the next chunk, so a name containing spaces
    // can still match.
    const Piece from_next = has_next ? Piece(chars.data() + next, chars.size() - next) : Piece();
    const bool next_number_word =
        has_next && chars[next] > '9' &&
        (starts_with_any(from_next, fr_month_name_chars()) ||
         (std::find(cuts.scale_first_chars.begin(), cuts.scale_first_chars.end(), chars[next]) !=
              cuts.scale_first_chars.end() &&
          starts_with_any(from_next, cuts.scale_words)));
    bool numberish = true;
    bool has_digit = false;
    // Going backwards lets both flags describe the suffix [c, b) without rescanning. In "abc12
    // 345" the ends before "2" and before "12" are marked, and "c" then stops the numeric case. A
    // "-" counts only when a digit follows it in the suffix.
    for (std::size_t c = b - 1; c > a; --c) {
        numberish = numberish && is_numberish(chars[c]);
        has_digit = has_digit || is_ascii_digit(chars[c]);
        const Piece suffix(chars.data() + c, b - c);
        bool mark = false;
        if (numberish && (is_ascii_digit(chars[c]) || chars[c] == '-') && has_digit)
            mark = next_digit || next_number_word;
        else if (next_digit)
            mark = suffix == U"le" || suffix == U"les";
        else if (std::binary_search(cuts.multiword_first_chars.begin(), cuts.multiword_first_chars.end(), chars[c]))
            mark = has_prefix_in(cuts.multiword_abbreviations, chars, c);
        if (mark)
            w.end_mark[c] = 1;
    }
}

// Rebuilds all marks for a text; assign clears those of the last one. The first chunk has no
// predecessor and so gets no inner starts, and a one-character chunk has no inside to cut.
void analyse(Chars chars, WordAnalysis& w)
{
    w.text = chars.data();
    w.length = chars.size();
    w.start_mark.assign(chars.size(), 0);
    w.chunk_end.assign(chars.size(), 0);
    w.end_mark.assign(chars.size() + 1, 0);
    std::optional<Piece> previous;
    std::size_t a = 0;
    while (a < chars.size()) {
        if (is_span_white(chars[a])) {
            ++a;
            continue;
        }
        std::size_t b = a;
        while (b < chars.size() && !is_span_white(chars[b]))
            ++b;
        std::fill(w.chunk_end.begin() + static_cast<std::ptrdiff_t>(a), w.chunk_end.begin() + static_cast<std::ptrdiff_t>(b),
                  static_cast<std::uint32_t>(b));
        w.start_mark[a] = 1;
        if (b - a >= 2) {
            if (previous)
                mark_inner_starts(chars, a, b, *previous, w);
            mark_inner_ends(chars, a, b, w);
        }
        previous = Piece(chars.data() + a, b - a);
        a = b;
    }
}

} // namespace

void FrWordTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    auto lease = PerThreadSlot<Exclusive<WordAnalysis>>::get().borrow();
    WordAnalysis& w = *lease;
    // Another text can reuse the same address and length, so position 0 always forces a new
    // analysis; a scan of a new text has to begin there.
    if (pos == 0 || w.text != chars.data() || w.length != chars.size())
        analyse(chars, w);
    if (pos >= chars.size() || w.start_mark[pos] != 1)
        return;
    const std::size_t e = w.chunk_end[pos];
    // The text stays empty until render. The rank is the negated length, so a three-character span
    // gets -3.
    const auto add = [&](std::size_t end) {
        out.push_back({{}, static_cast<std::uint32_t>(end), fr_word_weight,
                       -static_cast<std::int32_t>(end - pos)});
    };
    add(e);
    // A marked start lies before its chunk's end, so e - 1 cannot wrap, and stopping above pos
    // keeps out empty words.
    for (std::size_t c = e - 1; c > pos; --c)
        if (w.end_mark[c] == 1)
            add(c);
}

// The end is clipped to the text, but start must not lie beyond it. If name_field gives no value,
// value() throws.
void FrWordTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const std::size_t end = std::min<std::size_t>(candidate.end, chars.size());
    candidate.text = name_field(chars.subspan(start, end - start)).value();
}

} // namespace tavro::normaliser::fr
