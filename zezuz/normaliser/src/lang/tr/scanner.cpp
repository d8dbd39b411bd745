// The span scanner: for one class and one start, a gate on the first
// character, a walk that grows the span until a character the class cannot
// hold, and at each end that may close a span the class's final check and
// its count of readings, one candidate each.

#include "built_once.h"
#include "lang/common/number_signs.h"
#include "lang/common/one_space.h"
#include "lang/common/sentence_end.h"
#include "lang/common/span_white.h"
#include "lang/tr/classes.h"
#include "lang/tr/tr_language.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::tr {
namespace {

// Proposes the spans of one class that begin at a given character, without building any reading
// text. tr_propose_class looks past a leading sign, lets passes_gate turn away hopeless starts,
// then walks on one character at a time. The Walk state records what has been seen, and a return
// ends the walk but keeps the candidates already pushed. At each permitted end final_check filters
// the span and tr_class_readings counts its readings, which become candidates. The scratch arrays
// must already describe the same characters, and the extra_costs buffer in it is overwritten on
// the way.
constexpr std::array<std::u32string_view, 8> telephone_gate_words{U"tel.", U"tel.:", U"tel:", U"tfn.",
                                                                   U"telefon:", U"telefon", U"GSM:", U"gsm:"};
constexpr std::array<std::u32string_view, 3> time_gate_words{U"saat", U"Saat", U"kl."};
// Lower case only: the "da" of "14:30'da" is held, while a capital, digit or space after the
// apostrophe ends the walk.
constexpr std::u32string_view turkish_letters = U"abcçdefgğhıijklmnoöprsştuüvyzâîû";
constexpr std::array<std::string_view, 4> math_scale_words{"milyon", "milyonluk", "milyar", "milyarlık"};
constexpr std::array<std::string_view, 5> more_math_scale_words{"trilyon", "katrilyon", "bin", "bilyon", "biljoner"};
constexpr std::string_view equals_word = "eşittir";

bool is_minus(char32_t c)
{
    return c == U'-' || c == U'\u2212';
}

bool begins_math_scale_word(std::string_view word)
{
    for (const auto& list : {std::span<const std::string_view>(math_scale_words), std::span<const std::string_view>(more_math_scale_words)})
        for (const std::string_view w : list)
            if (w.starts_with(word))
                return true;
    return false;
}

// Whether a run of letters in a digit-led whitelist span is (complete) or
// may still grow into (not complete) an arithmetic word.
bool is_math_word(std::string_view word, bool complete)
{
    constexpr std::string_view unit_letters = "DGKdgk";
    // The letter run has ended, so beginnings no longer count: a lone "e" fails here, though it
    // passes below while it may still grow into "eşittir".
    if (complete) {
        if (word == equals_word || (word.size() == 1 && (unit_letters.find(word[0]) != std::string_view::npos || word[0] == 'x')))
            return true;
        for (const auto& list : {std::span<const std::string_view>(math_scale_words), std::span<const std::string_view>(more_math_scale_words)})
            for (const std::string_view w : list)
                if (word.starts_with(w)) {
                    // A failed tail does not end the search: "milyonluk" first leaves "luk" after
                    // "milyon", then matches its own entry with nothing left.
                    const std::string_view tail = word.substr(w.size());
                    if (tail.empty() || tail == "x" || tail == equals_word)
                        return true;
                }
        return false;
    }
    if (word.size() == 1 && std::string_view("xeDGKdgk").find(word[0]) != std::string_view::npos)
        return true;
    if (equals_word.starts_with(word) || begins_math_scale_word(word))
        return true;
    for (const auto& list : {std::span<const std::string_view>(math_scale_words), std::span<const std::string_view>(more_math_scale_words)})
        for (const std::string_view w : list)
            if (word.starts_with(w)) {
                // The tail may still be growing: "milyone" leaves "e", a beginning of "eşittir",
                // and an exact scale word leaves an empty tail, which passes.
                const std::string_view tail = word.substr(w.size());
                if (std::string_view("x").starts_with(tail) || equals_word.starts_with(tail))
                    return true;
            }
    return false;
}

// The word from pos to the next whitespace (at most max characters on).
std::u32string_view word_at(std::span<const char32_t> chars, std::size_t pos, std::size_t max)
{
    std::size_t end = pos;
    while (end < chars.size() && end - pos < max && !is_span_white(chars[end]))
        ++end;
    return {chars.data() + pos, end - pos};
}

template <std::size_t N>
bool word_is_any(std::span<const char32_t> chars, std::size_t pos, const std::array<std::u32string_view, N>& list)
{
    const std::u32string_view word = word_at(chars, pos, 16);
    for (const std::u32string_view w : list)
        if (w == word)
            return true;
    return false;
}

// Words that may lead a roman span. The flags by ASCII first character let the gate refuse a start
// with one lookup, before any word is compared.
struct RomanLead {
    std::array<bool, 128> first_chars{};
    std::vector<std::u32string> words;
};

// A function-local static, so it is constructed on the first call and shared by later ones. No row
// may be written empty, since front() is read from each.
const RomanLead& roman_lead()
{
    static const BuiltOnce<RomanLead> lead([] {
        RomanLead out;
        for (const WordRows* rows : {&tr_division_rows(), &tr_roman_leader_rows()})
            for (const WordRow& row : *rows) {
                const CodePoints word = to_code_points(row.written);
                out.words.emplace_back(word.begin(), word.end());
                if (word.front() < 128)
                    out.first_chars[word.front()] = true;
            }
        return out;
    });
    return lead.get();
}

// Holds each first character once, however many symbols share it. The buckets go by first byte,
// which different characters can share ("€" and "₺" both begin with E2), so whole code points are
// compared.
const std::vector<char32_t>& symbol_first_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::vector<char32_t> out;
        for (const auto& bucket : tr_symbols_by_first_byte())
            for (const WordRow& row : bucket) {
                const char32_t first = to_code_points(row.written).front();
                if (std::find(out.begin(), out.end(), first) == out.end())
                    out.push_back(first);
            }
        return out;
    });
    return chars.get();
}

// May let through starts that give nothing, since final_check and the readings decide later, but a
// start refused here gets no candidate of the class. A new form of a class therefore has to pass
// here first. Needs start < chars.size().
bool passes_gate(unsigned cls, std::span<const char32_t> chars, std::size_t start, std::size_t limit)
{
    const char32_t c = chars[start];
    switch (cls) {
    case whitelist_class: {
        if (!is_ascii_letter(c))
            return true;
        // A word of ASCII letters alone must be "No", "no" or a key; one holding any other
        // character passes, so "Dr." gets through by its full stop.
        const std::u32string_view word = word_at(chars, start, limit);
        std::string ascii;
        for (const char32_t w : word) {
            if (!is_ascii_letter(w))
                return true;
            ascii += static_cast<char>(w);
        }
        return ascii == "No" || ascii == "no" || tr_is_whitelist_key(ascii);
    }
    case electronic_class: {
        if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '+' && c != '-' && c != '.' && c != '_')
            return false;
        const std::u32string_view word = word_at(chars, start, limit);
        return word.find(U'.') != std::u32string_view::npos || word.starts_with(U"http://") ||
               word.starts_with(U"https://") || word.starts_with(U"ftp://");
    }
    case telephone_class: {
        if (is_ascii_digit(c)) {
            // A digit-led telephone needs an extension word ahead. These beginnings are wider than
            // what final_check demands later: " dahili", " ankn" or " ext".
            const std::u32string_view rest(chars.data() + start, std::min(chars.size() - start, limit));
            if (rest.find(U" dah") != std::u32string_view::npos || rest.find(U" ank") != std::u32string_view::npos ||
                rest.find(U" ext") != std::u32string_view::npos)
                return true;
        }
        if (c == '(' || c == '+')
            return true;
        return (c == 'G' || c == 'g' || c == 't') && word_is_any(chars, start, telephone_gate_words);
    }
    case date_class: {
        if (is_ascii_digit(c))
            return true;
        // Led by a letter, only an era before a year is a date.
        if (c != 'A' && c != 'B' && c != 'C' && c != 'M')
            return false;
        const std::u32string_view word = word_at(chars, start, 8);
        return tr_has_row(tr_era_rows(), to_utf8(std::span<const char32_t>(word.data(), word.size())));
    }
    case time_class: {
        if (is_ascii_digit(c)) {
            // Only a colon right after the digits passes: "14:30" does, "14.30" does not.
            std::size_t after = start;
            while (after < chars.size() && is_ascii_digit(chars[after]))
                ++after;
            if (after < chars.size() && chars[after] == ':')
                return true;
        }
        return (c == 'S' || c == 'k' || c == 's') && word_is_any(chars, start, time_gate_words);
    }
    case money_class: {
        if (is_ascii_digit(c) || is_minus(c))
            return true;
        const auto& firsts = symbol_first_chars();
        if (std::find(firsts.begin(), firsts.end(), c) == firsts.end())
            return false;
        // Led by a symbol, an amount begins with one.
        const std::string ahead = to_utf8(chars.subspan(start, std::min<std::size_t>(8, chars.size() - start)));
        if (ahead.starts_with("US $"))
            return true;
        for (const WordRow& row : tr_symbols_by_first_byte()[static_cast<unsigned char>(ahead.front())])
            if (ahead.starts_with(row.written))
                return true;
        return false;
    }
    case measure_class:
    case decimal_class:
    case cardinal_class:
        return is_ascii_digit(c) || is_minus(c);
    case roman_class: {
        if (is_ascii_digit(c) || c == 'I' || c == 'V' || c == 'X')
            return true;
        // The range test must come first, as first_chars has only 128 entries.
        if (c >= 128 || !roman_lead().first_chars[c])
            return false;
        const std::u32string_view word = word_at(chars, start, 16);
        for (const std::u32string& w : roman_lead().words)
            if (w == word)
                return true;
        return false;
    }
    case ordinal_class:
        return is_ascii_digit(c);
    case fraction_class:
        return is_ascii_digit(c) || is_minus(c) || is_vulgar_fraction(c);
    default:
        return false;
    }
}

constexpr std::size_t no_run = std::string_view::npos;

// The state of one walk.
struct Walk {
    bool digit_seen = false;
    // A leading sign turns this false too, so "~5" does not take the shortcut for plain digits.
    bool all_digits = true;
    // A "^" in a whitelist span, a "." in an electronic one or a ":" in a time.
    bool special_seen = false;
    bool math_symbol_seen = false;
    bool whitespace_seen = false;
    // Every character a digit, a space or a sign: only a cardinal reads such
    // a span (no other class has a reading without some other character).
    bool digits_and_spaces = true;
    // Letter runs: the byte offset in the span text where the open run starts.
    std::size_t money_run = no_run, measure_run = no_run, date_run = no_run, whitelist_run = no_run;
    // Set at the first "/" of a digit-led amount; letters after it are no longer held to currency
    // codes.
    bool slash_seen = false;
    // Once a "^" has passed, letters in a digit-led whitelist span go unchecked.
    bool after_caret = false;
    bool suffix_mode = false;
    bool apostrophe_seen = false;
    bool vulgar_seen = false;
};

// With whole set the run must equal an entry; otherwise an entry may go on past it. The run must
// not be empty, as its first byte picks the bucket.
bool is_code_letter_prefix(std::string_view run, bool whole)
{
    for (const std::string_view entry : tr_code_letter_prefixes()[static_cast<unsigned char>(run.front())])
        if (whole ? entry == run : entry.starts_with(run))
            return true;
    return false;
}

// The same two modes as for code letters: a closed run must equal a row, an open one need only
// begin one.
bool is_date_word(std::string_view run, bool whole)
{
    for (const WordRow& row : tr_date_word_rows())
        if (whole ? row.written == run : row.written.starts_with(run))
            return true;
    return false;
}

// "eşittir" and "milyarlık" need the two extra letters. Without "ş" the run would close after "e",
// which is no complete word, and the walk would end.
bool is_whitelist_letter(char32_t c)
{
    return is_ascii_letter(c) || c == U'ş' || c == U'ı';
}

// Changes the walk: an apostrophe in a time or cardinal sets apostrophe_seen, which narrows what
// may follow. Call it once for each character, in order. False ends the walk, so longer spans are
// lost too. Classes not named here hold any character and are bounded by the checks in
// tr_propose_class.
bool holds_char(unsigned cls, char32_t c, Walk& walk)
{
    switch (cls) {
    case ordinal_class:
        return !walk.suffix_mode || contains(turkish_letters, c);
    case time_class:
        // "14:30'da": a case suffix after an apostrophe.
        if (walk.apostrophe_seen)
            return contains(turkish_letters, c);
        if (c == U'\'' || c == U'\u2019') {
            walk.apostrophe_seen = true;
            return true;
        }
        return is_ascii_digit(c) || is_ascii_letter(c) || contains(U" -.:~±öİ\u2013\u2014", c);
    case fraction_class:
        return is_ascii_digit(c) || is_vulgar_fraction(c) || contains(U" -./~±\u202F\u2212", c);
    case cardinal_class:
        if (walk.apostrophe_seen)
            return contains(turkish_letters, c);
        if (contains(U"'`\u00B4\u2019", c)) {
            walk.apostrophe_seen = true;
            return true;
        }
        return is_ascii_digit(c) || contains(U" -.:~±\u2013\u2014\u202F\u2212", c);
    default:
        return true;
    }
}

// Tries "~" and then "±", in that order: "~ ±5" gives "5", but "±~5" gives "~5". A text of only a
// sign and spaces comes out empty.
std::string_view core_text(std::string_view text)
{
    for (const std::string_view sign : {std::string_view("~"), std::string_view("±")})
        if (text.starts_with(sign)) {
            text.remove_prefix(sign.size());
            while (text.starts_with(" "))
                text.remove_prefix(1);
        }
    return text;
}

// The text after a leading "~" and its spaces; none without one.
std::optional<std::string_view> after_tilde(std::string_view text)
{
    if (!text.starts_with("~"))
        return std::nullopt;
    text.remove_prefix(1);
    while (text.starts_with(" "))
        text.remove_prefix(1);
    return text;
}

// The last byte picks the bucket, so an empty text must be turned away first.
bool ends_with_code(std::string_view text)
{
    if (text.empty())
        return false;
    for (const WordRow& row : tr_codes_by_last_byte()[static_cast<unsigned char>(text.back())])
        if (text.ends_with(row.written))
            return true;
    return false;
}

// Judges a span by cheap signs before its readings are counted; true means only that a reading is
// possible. Leading signs are dropped first, so "~O2" is judged as "O2". Classes without a case
// are left to their readings.
bool final_check(unsigned cls, std::string_view text, const Walk& walk, char32_t last)
{
    const std::string_view core = core_text(text);
    switch (cls) {
    case whitelist_class:
        // A digit alone is not enough: the span needs an arithmetic sign, a leading "No", one of
        // the listed last letters or one of the four formulas.
        if (walk.digit_seen)
            return walk.math_symbol_seen || core.starts_with("No") || core.starts_with("no") ||
                   contains(U"DGKdgk", last) || core == "O2" || core == "N2" || core == "CO2" || core == "H2O";
        return walk.special_seen || core == "©" || core == "§" || core == "&" || tr_is_whitelist_key(core);
    case electronic_class:
        return walk.special_seen || core.starts_with("http://") || core.starts_with("https://") ||
               core.starts_with("ftp://");
    case telephone_class:
        return !(!core.empty() && core[0] >= '0' && core[0] <= '9') || core.find(" ankn") != std::string_view::npos ||
               core.find(" dahili") != std::string_view::npos || core.find(" ext") != std::string_view::npos;
    case time_class:
        return walk.special_seen || core.starts_with("saat ") || core.starts_with("Saat ") || core.starts_with("kl. ");
    case money_class: {
        std::string_view rest = core;
        strip_minus(rest);
        // A bare minus leaves nothing, and front() below needs a character.
        if (rest.empty())
            return false;
        for (const WordRow& row : tr_symbols_by_first_byte()[static_cast<unsigned char>(rest.front())])
            if (rest.starts_with(row.written))
                return true;
        if (rest.starts_with("US $") || rest.starts_with("USD $") || ends_with_code(rest))
            return true;
        // If "TL" is a code, "5 TL / kg" passes by the part before the slash: "5 TL", once its one
        // trailing space is dropped.
        const std::size_t slash = rest.find('/');
        return slash != std::string_view::npos && ends_with_code(drop_one_trailing_space(rest.substr(0, slash)));
    }
    case roman_class: {
        // Without a space there is no reading, since tr_roman_readings splits at spaces. "II.
        // Dünya Savaşı" passes here by "Savaşı" alone; the readings then test "Dünya Savaşı"
        // whole.
        const std::size_t space = core.rfind(' ');
        if (space == std::string_view::npos)
            return false;
        const std::string_view last_word = core.substr(space + 1);
        return tr_small_roman_value(last_word) || tr_has_row(tr_century_word_rows(), last_word) ||
               last_word == "Savaşı" || tr_has_row(tr_roman_follower_rows(), last_word);
    }
    default:
        return true;
    }
}

// Whether every span of the class holds a digit.
bool needs_digit(unsigned cls)
{
    // Fractions are absent because "½" needs no digit; both callers test them separately.
    return cls == telephone_class || cls == date_class || cls == time_class || cls == money_class ||
           cls == measure_class || cls == ordinal_class || cls == decimal_class || cls == cardinal_class;
}

} // namespace

// Needs pos inside chars and scratch arrays filled for those characters, with byte_offsets
// reaching one past the last. Candidates are appended to out in order of growing end, and what it
// already holds stays.
void tr_propose_class(unsigned cls, std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out,
                      TrTaggerScratch& scratch)
{
    const std::size_t len = chars.size();
    std::size_t start = pos;
    // The gate looks past the sign, but the span still begins at pos: "~ 5" is walked from "~"
    // while first is "5".
    if (is_sign(chars[pos])) {
        start = pos + 1;
        while (start < len && chars[start] == ' ')
            ++start;
    }
    if (start == len || !passes_gate(cls, chars, start, tr_longest_span))
        return;
    const char32_t first = chars[start];
    const bool money_digit = cls == money_class && is_ascii_digit(first);
    const bool whitelist_digit = cls == whitelist_class && is_ascii_digit(first);
    const bool date_digit = cls == date_class && is_ascii_digit(first);
    // The span's text: the UTF-8 of the text from pos, as far as the walk got.
    const std::string_view whole = scratch.utf8;
    const std::uint32_t from = scratch.byte_offsets[pos];
    Walk walk;
    std::size_t last_end = std::min(len, pos + tr_longest_span);
    if (scratch.run_ends[pos] < pos + tr_longest_spaced_span)
        last_end = std::min(last_end, pos + tr_longest_spaced_span);
    // Only the cardinal class reads digits and spaces alone: another class
    // that cannot reach a character beyond them has nothing to propose.
    if (cls != cardinal_class && scratch.number_ends[pos] >= last_end)
        return;
    // Nor does a class that needs a digit where none lies within its reach;
    // without one, a fraction needs a fraction sign, and a whitelist span not
    // led by a letter a "^" or one of its symbols.
    if (scratch.next_digits[pos] >= last_end) {
        const std::u32string_view reach(chars.data() + start, last_end - start);
        if (needs_digit(cls) || (cls == fraction_class && std::none_of(reach.begin(), reach.end(), is_vulgar_fraction)))
            return;
        if (cls == whitelist_class && !tr_is_letter(first) && !contains(U"©§&", first) && reach.find(U'^') == std::u32string_view::npos)
            return;
    }
    // The end e is exclusive, so c is the last character of the span being tried. Below, text
    // stops before c and so_far includes it: a run that c closes is tested whole in text, and a
    // run that c extends is tested as a beginning in so_far.
    for (std::size_t e = pos + 1; e <= last_end; ++e) {
        const char32_t c = chars[e - 1];
        const bool white = is_span_white(c);
        walk.whitespace_seen = walk.whitespace_seen || white;
        if (walk.whitespace_seen && e - pos > tr_longest_spaced_span)
            return;
        const bool letter = scratch.letter_marks[e - 1] != 0;
        const std::size_t offset = scratch.byte_offsets[e - 1] - from; // where c starts in the span text
        const std::string_view text = whole.substr(from, offset);
        // In "5 TL/kg" the run "TL" opens at offset 2 and must equal an entry when "/" closes it;
        // the slash then lifts the check for "kg".
        if (money_digit && !walk.slash_seen) {
            if (letter) {
                if (walk.money_run == no_run)
                    walk.money_run = offset;
            } else {
                if (walk.money_run != no_run && !is_code_letter_prefix(text.substr(walk.money_run), true))
                    return;
                walk.money_run = no_run;
                walk.slash_seen = c == '/';
            }
        }
        if (cls == measure_class) {
            if (letter) {
                if (walk.measure_run == no_run)
                    walk.measure_run = offset;
            } else if (walk.measure_run != no_run) {
                // Past a space, only a scale word lets the walk go on: "5 milyon km" continues if
                // "milyon" is one, while "5 km " stops. The end after "5 km" was handled a round
                // earlier.
                if (c == ' ' && !tr_is_scale_word(text.substr(walk.measure_run)))
                    return;
                walk.measure_run = no_run;
            }
        }
        // "12.05.2023'te": a case suffix after an apostrophe ends a date.
        const bool date_suffix = date_digit && walk.apostrophe_seen;
        if (date_digit && (c == U'\'' || c == U'\u2019')) {
            if (walk.apostrophe_seen || walk.date_run != no_run)
                return;
            // date_suffix was computed before this, so the apostrophe is not yet part of a suffix:
            // no date ends at "2023'", but one may at "2023't".
            walk.apostrophe_seen = true;
        } else if (date_suffix) {
            if (!letter)
                return;
        } else if (date_digit) {
            if (letter) {
                if (walk.date_run == no_run)
                    walk.date_run = offset;
            } else if (walk.date_run != no_run) {
                if (!is_date_word(text.substr(walk.date_run), true))
                    return;
                walk.date_run = no_run;
            }
        }
        if (whitelist_digit) {
            if (is_whitelist_letter(c)) {
                if (!walk.after_caret && walk.whitelist_run == no_run)
                    walk.whitelist_run = offset;
            } else {
                if (!walk.after_caret && walk.whitelist_run != no_run &&
                    !is_math_word(text.substr(walk.whitelist_run), true))
                    return;
                walk.after_caret = walk.after_caret || c == '^';
                walk.whitelist_run = no_run;
                if (c == ':')
                    return;
            }
        }
        bool colon_taken = false;
        if (!whitelist_digit && c == ':') {
            if (cls == date_class || cls == money_class || cls == measure_class || cls == roman_class || cls == decimal_class)
                return;
            if (cls == ordinal_class) {
                if (walk.suffix_mode)
                    return;
                // The colon must bypass holds_char, which in suffix mode takes only letters: in
                // "5:i" the mode is set at ":" and "i" is then held.
                walk.suffix_mode = true;
                colon_taken = true;
            }
        }
        if (!colon_taken && !holds_char(cls, c, walk))
            return;
        const std::string_view so_far = whole.substr(from, scratch.byte_offsets[e] - from);
        if (money_digit && walk.money_run != no_run && !is_code_letter_prefix(so_far.substr(walk.money_run), false))
            return;
        if (date_digit && !date_suffix && walk.date_run != no_run && !is_date_word(so_far.substr(walk.date_run), false))
            return;
        if (whitelist_digit && walk.whitelist_run != no_run && !walk.after_caret &&
            !is_math_word(so_far.substr(walk.whitelist_run), false))
            return;
        // In a digit-led span a "ş" before any "^" can only come from "eşittir", the one accepted
        // word that holds it.
        if (cls == whitelist_class && contains(U"#%*+-.=^x\u2013\u2014\u2030ş×", c))
            walk.math_symbol_seen = true;
        if (cls == electronic_class && white) {
            // Whitespace is held only after a leading sign: in "~ ornek.com" the core is still
            // empty at the space.
            const std::string_view core = core_text(so_far);
            if (!core.empty() || !is_sign(chars[pos]))
                return;
        }
        walk.digits_and_spaces = walk.digits_and_spaces && (is_ascii_digit(c) || c == ' ' || is_sign(c));
        walk.digit_seen = walk.digit_seen || is_ascii_digit(c);
        walk.vulgar_seen = walk.vulgar_seen || is_vulgar_fraction(c);
        walk.all_digits = walk.all_digits && is_ascii_digit(c);
        if ((cls == whitelist_class && c == '^') || (cls == electronic_class && c == '.') || (cls == time_class && c == ':'))
            walk.special_seen = true;

        // W10: may a span end here?
        if (!scratch.boundary_marks[e] || white)
            continue;
        // If the best span known to end here already starts at pos and costs less than this
        // class's threshold, the final check and the count are skipped.
        const BestCost& best = scratch.best_costs[e];
        if (best.start == pos && best.cost < tr_skip_thresholds[cls])
            continue;
        if ((needs_digit(cls) && !walk.digit_seen) || (cls == fraction_class && !walk.digit_seen && !walk.vulgar_seen))
            continue;
        // Outside a suffix, a date closes only on a digit or a listed character, so a date word
        // with another last letter would need it added here.
        if (cls == date_class && !is_ascii_digit(c) && !contains(U".CDESabiklmnrstuyzÖ", c) && !date_suffix)
            continue;
        // An amount whose currency's full stop ends the sentence leaves the
        // stop to the sentence.
        if (cls == money_class && c == '.' && full_stop_ends_sentence(chars, e))
            continue;
        const std::int64_t cost = tr_class_costs[cls];
        // Plain digits skip the count: the cardinal class gets one candidate, reading 0, and other
        // classes wait for a later character. "2023" gives one ending at pos + 4. Sixteen digits
        // are proposed only with a leading zero.
        if (walk.all_digits) {
            const std::size_t digits = e - pos;
            if (cls == cardinal_class && (digits == 1 || chars[pos] == '0' || digits <= 15))
                out.push_back({std::string(), static_cast<std::uint32_t>(e), cost, 0});
            continue;
        }
        if ((walk.digits_and_spaces && cls != cardinal_class) || !final_check(cls, so_far, walk, c))
            continue;
        // The buffer is reused between ends, so it must be cleared first. Each counted reading
        // adds one entry, which makes its size the count.
        scratch.extra_costs.clear();
        Readings counted(false);
        counted.record_extra_costs(&scratch.extra_costs);
        tr_class_readings(cls, so_far, counted);
        // A text led by "~" is read again without it, after the readings of the full text. If
        // those are two and the rest gives one, k runs 0, 1, 2; k identifies a reading only while
        // this order stays fixed.
        if (const auto rest = after_tilde(so_far))
            tr_class_readings(cls, *rest, counted);
        for (std::size_t k = 0; k < scratch.extra_costs.size(); ++k)
            out.push_back({std::string(), static_cast<std::uint32_t>(e), cost + scratch.extra_costs[k],
                           static_cast<std::int32_t>(k)});
    }
}

} // namespace tavro::normaliser::tr
