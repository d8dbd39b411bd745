#include "lang/mr/mr_language.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/common/number_signs.h"
#include "lang/common/reading_sink.h"
#include "lang/common/span_white.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "lang/mr/verbalize.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/whitespace.h"
#include "text_scratch.h"

#include <algorithm>
#include <utility>

namespace tavro::normaliser::mr {
namespace {

// The ASCII marks besides Unicode punctuation that stand apart as their
// own spans, the double quote last.
constexpr std::string_view mr_marks = "!#%&'()*+,-./:;<=>?@^_`{|}~\"";
constexpr std::int64_t plain_word_weight = 100000000;
constexpr std::int64_t plain_word_letter_step = 100;


bool is_word_char(char32_t c)
{
    if (c < 0x80)
        return is_ascii_letter(c) || (c >= '0' && c <= '9');
    return is_alphabetic(c) || is_numeric(c);
}

bool is_sign(char32_t c)
{
    return c == U'-' || c == U'~' || c == 0xB1 || c == 0x2212;
}

// A letter or sign of the Devanagari block that makes a plain word cheaper.
bool is_devanagari_letter(char32_t c)
{
    return (c >= 0x900 && c <= 0x903) || (c >= 0x905 && c <= 0x939) || (c >= 0x93E && c <= 0x94D);
}

bool begins_with_any(std::string_view text, std::span<const std::string_view> phrases)
{
    return std::any_of(phrases.begin(), phrases.end(), [&](std::string_view p) { return text.starts_with(p); });
}

// Whether a written currency form starts at byte at of text.
bool currency_at(std::string_view text, std::size_t at)
{
    const std::string_view rest = text.substr(at);
    for (const TsvRow* row : mr_currency_by_first().bucket(first_code_point(rest)))
        if (rest.starts_with((*row)[0]))
            return true;
    return false;
}

// The byte offset after the first cue word that ends in text; none when
// the text holds no cue word.
std::optional<std::size_t> first_cue_end(std::string_view text)
{
    std::optional<std::size_t> first;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (is_continuation_byte(text[at]) || (first && at >= *first))
            continue;
        for (const std::string_view cue : mr_number_cue_index().bucket(first_code_point(text.substr(at))))
            if (text.substr(at).starts_with(cue) && (!first || at + cue.size() < *first))
                first = at + cue.size();
    }
    return first;
}

bool may_stand_in_telephone_number(char32_t c)
{
    return mr_is_digit(c) || is_span_white(c) || c == U'(' || c == U')' || c == U'+' || c == U'-' || c == U'.';
}

// The end of the longest phrase of the bucket of c that text continues
// with at byte at; 0 when none.
std::size_t longest_phrase_end(const PhraseIndex& index, char32_t c, std::string_view text, std::size_t at)
{
    std::size_t longest = 0;
    for (const std::string_view phrase : index.bucket(c))
        if (text.substr(at).starts_with(phrase))
            longest = std::max(longest, at + phrase.size());
    return longest;
}

bool ends_with_bucket_text(const PhraseIndex& index, std::string_view text)
{
    const auto bucket = index.bucket(last_code_point(text));
    return std::any_of(bucket.begin(), bucket.end(), [&](std::string_view t) { return text.ends_with(t); });
}

// Whether money may end the span: a per-unit rate after a number or a
// currency form, or a currency form or scale word itself.
bool money_may_end(std::string_view phrase)
{
    if (!in_char_list(mr_money_end_chars(), last_code_point(phrase)))
        return false;
    for (const TsvRow& row : mr_per_units().rows()) {
        if (!phrase.ends_with(row[0]))
            continue;
        std::string_view before = phrase.substr(0, phrase.size() - row[0].size());
        while (!before.empty() && (before.back() == ' ' || before.back() == '\t'))
            before.remove_suffix(1);
        if (!before.empty() && (mr_is_digit(last_code_point(before)) || mr_money_may_end_at(before, before.size())))
            return true;
        break;
    }
    return mr_money_may_end_at(phrase, phrase.size());
}

// Whether a span may hold a date: a decade's ending, digits before a date
// separator, or a month or era word at its start or after its digits.
bool may_be_date(std::string_view phrase)
{
    if (phrase.ends_with("s") || phrase.ends_with("चे दशक") || phrase.ends_with("च्या दशकात"))
        return true;
    std::size_t at = 0;
    for (std::size_t length = 0; at < phrase.size() && mr_is_digit(decode_at(phrase, at, length));)
        at += length;
    const std::size_t digits_end = at;
    if (at < phrase.size() && phrase[at] == ' ')
        ++at;
    const std::string_view after = phrase.substr(at);
    if (digits_end > 0 && (after.starts_with("-") || after.starts_with(".") || after.starts_with("/") ||
                           after.starts_with("\u2013")))
        return true;
    return !after.empty() && longest_phrase_end(mr_date_words(), first_code_point(after), after, 0) > 0;
}

bool letter_meets_digit(char32_t before, char32_t c)
{
    return (mr_is_code_letter(before) && mr_is_digit(c)) || (mr_is_digit(before) && mr_is_code_letter(c));
}

bool marks_code(char32_t c)
{
    return c == U'-' || c == U'.' || c == U'/' || c == U'^' || c == U'²' || c == U'³';
}

// Whether a character may stand in an electronic address.
bool may_stand_in_electronic(char32_t c)
{
    static constexpr std::u32string_view marks = U".-_/$\\()+\u2013#?&=%:@ ";
    return is_ascii_letter(c) || mr_is_digit(c) || (c >= 0x2080 && c <= 0x2089) ||
           marks.find(c) != std::u32string_view::npos;
}

// Whether the first word may be a code: a mark of one ("-", "/", "^", "²",
// "³", a second full stop or any after a leading "v"), or letters next to
// digits.
bool serial_start(std::span<const char32_t> rest)
{
    const bool version = !rest.empty() && (rest[0] == U'v' || rest[0] == U'V');
    std::size_t stops = 0;
    for (std::size_t i = 0; i < rest.size() && !is_whitespace(rest[i]); ++i) {
        const char32_t c = rest[i];
        if (c == U'.' && (++stops == 2 || version))
            return true;
        if (c != U'.' && marks_code(c))
            return true;
        if (i > 0 && letter_meets_digit(rest[i - 1], c))
            return true;
    }
    return false;
}

// What a span from one start may hold, as it grows by one character.
struct SpanState {
    bool phrase_start = false;
    bool number_start = false;
    bool currency_first = false;
    bool digit_seen = false;
    bool numeric = false;
    bool pure = true;
    std::size_t numeric_limit = 0; // bytes; 0 while every character is a number character
    bool time = false;
    bool colon = false;
    bool money = false;
    bool measure = false;
    bool times = false;
    bool date = false;
    bool date_separator = false; // after a leading digit: a space, "'", "-", ".", "/", "–" or "s"
    std::size_t date_marks = 0;   // "-", "/", "." or "–" right after a digit
    std::array<bool, 3> numeric_marks{}; // "-", "/" and "." right after a digit, while pure
    bool spaced_groups = false; // a space between two digits, while pure
    bool comma_group = false;         // digits since a comma, with no other mark since
    std::size_t group_digits = 0;
    std::size_t piece_digits = 0;     // digits since a mark besides a comma
    std::size_t vulgar_fractions = 0; // "½" and the like, while numeric
    bool electronic = true;
    bool electronic_separator = false; // ".", "/", "@", "\\" or a subscript digit occurred
    bool roman = false;       // spaces, hyphens, Roman letters and Devanagari
    bool roman_letter = false; // a Roman letter occurred
    bool serial = false; // no whitespace and no doubled separator yet
    bool caret = false;  // a "^" occurred
    bool mixed = false;  // a mark of a code, or letters next to digits
    bool cue = false;       // a telephone reading may hold the span
    bool telephone = false; // every character so far may stand in a number
    std::size_t phone_digits = 0;
};

LanguageDescription describe_mr()
{
    LanguageDescription mr("mr", {0, 0}, mr_verbalize_token);
    auto matcher = std::make_unique<SpanMatcher>(span_matcher_new_with_table(mr_marks, mr_span_matcher_weight));
    mr.taggers.push_back(std::make_unique<MrTagger>(*matcher));
    mr.span_matcher = std::move(matcher);
    mr.verbalize_sentence = mr_verbalize_sentence;
    return mr;
}

} // namespace

bool MrTagger::is_end_before(std::span<const char32_t> chars, std::size_t e) const
{
    if (e == chars.size())
        return true;
    const char32_t next = chars[e];
    return (is_span_white(next) || is_punctuation(next)) && !is_word_char(next);
}

void MrTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (pos >= chars.size())
        return;
    if (pos > 0) {
        const char32_t before = chars[pos - 1];
        if (!(is_span_white(before) || is_punctuation(before)) || is_word_char(before))
            return;
    }
    const ReadingModeScope proposing(true, std::nullopt, 0);
    // No reading takes two signs at its start ("--5" is no number), so a
    // long run of them is not walked from every start.
    if (!(pos + 1 < chars.size() && is_sign(chars[pos]) && is_sign(chars[pos + 1])))
        propose_spans(chars, pos, out);
    propose_plain_word(chars, pos, out);
}

void MrTagger::propose_spans(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // The span grows at most to here: 256 characters, or 64 once it holds
    // whitespace.
    std::size_t limit = pos;
    for (bool white = false; limit < std::min(chars.size(), pos + mr_longest_span);) {
        white = white || is_span_white(chars[limit]);
        if (white && limit - pos >= mr_longest_spaced_span)
            break;
        ++limit;
    }
    auto rest_lease = call_scratch<MrRest>();
    std::string& rest = rest_lease->text;
    for (std::size_t i = pos; i < limit; ++i)
        append_utf8(rest, chars[i]);

    const char32_t f = chars[pos];
    std::array<std::size_t, 4> abbreviation_lengths{};
    std::size_t abbreviations = 0;
    for (const std::string_view phrase : mr_abbreviation_keys().bucket(f))
        if (rest.starts_with(phrase) && abbreviations < abbreviation_lengths.size())
            abbreviation_lengths[abbreviations++] = phrase.size();
    const auto abbreviation_at = [&](std::size_t b) {
        return std::find(abbreviation_lengths.begin(), abbreviation_lengths.begin() + abbreviations, b) !=
               abbreviation_lengths.begin() + abbreviations;
    };
    const auto abbreviation_ahead = [&](std::size_t b) {
        return std::any_of(abbreviation_lengths.begin(), abbreviation_lengths.begin() + abbreviations,
                           [&](std::size_t length) { return length >= b; });
    };

    static constexpr std::array<std::string_view, 3> lower_number_signs = {"no.", "n°", "nº"};
    SpanState s;
    const bool digit_start = mr_is_digit(f);
    s.phrase_start = (f >= 'A' && f <= 'Z') || f == U'§' || f == U'©' || f == U'®' || f == 0x2116 || f == U'™' ||
                     begins_with_any(rest, lower_number_signs);
    const bool numeric_start = digit_start || is_sign(f) || is_vulgar_fraction(f);
    const bool sign_start = digit_start || is_sign(f);
    if (digit_start || is_sign(f) || in_char_list(mr_currency_first_chars(), f)) {
        std::size_t at = 0;
        for (std::size_t i = pos; i < limit && (chars[i] == U' ' || is_sign(chars[i])); ++i)
            at += utf8_length(chars[i]);
        s.currency_first = at < rest.size() && currency_at(rest, at);
    }
    s.money = s.currency_first;
    if (!s.money && sign_start) {
        for (std::size_t at = 0; at < rest.size() && !s.money; ++at)
            if (!is_continuation_byte(rest[at]))
                s.money = currency_at(rest, at);
    }
    std::optional<std::size_t> cue_end;
    if (digit_start || is_span_white(f) || f == U'(' || f == U'+' || longest_phrase_end(mr_number_cue_index(), f, rest, 0) > 0)
        cue_end = first_cue_end(rest);
    // A number after "+" and its country code is a telephone number with no
    // cue word after it ("माझा नंबर +91 98765 43210 आहे").
    if (!cue_end && f == U'+' && rest.size() > 1 && rest[1] >= '1' && rest[1] <= '9')
        cue_end = 0;
    s.cue = cue_end.has_value();
    s.telephone = s.cue;
    const bool date_start = f == U'\'' || digit_start || longest_phrase_end(mr_date_words(), f, rest, 0) > 0;
    s.date = date_start;
    s.number_start = numeric_start || s.money || s.cue || date_start;
    const bool place = mr_mentions_place(rest);
    const std::optional<KeywordWindow> keyword = mr_find_address_keyword(rest);
    s.serial = serial_start(chars.subspan(pos, limit - pos));
    s.roman = rest.find_first_of("CDILMVX") != std::string::npos;
    s.numeric = numeric_start;
    s.time = digit_start;
    s.measure = sign_start;

    MrSerialWalk serial;
    MrElectronicWalk electronic;
    std::size_t b = 0;
    for (std::size_t e = pos + 1; e <= limit; ++e) {
        const char32_t c = chars[e - 1];
        const std::size_t char_start = b;
        b += utf8_length(c);
        if (s.number_start && (mr_is_digit(c) || is_vulgar_fraction(c)))
            s.digit_seen = true;
        if (s.numeric) {
            if (s.numeric_limit > 0) {
                s.numeric = b <= s.numeric_limit;
            } else if (!mr_is_number_char(c)) {
                s.pure = false;
                std::size_t longest = longest_phrase_end(mr_number_form_index(), f, rest, 0);
                if (char_start > 0)
                    longest = std::max(longest, longest_phrase_end(mr_number_suffix_index(), c, rest, char_start));
                s.numeric_limit = longest;
                s.numeric = b <= longest;
            }
        }
        // A numeric reading holds at most one vulgar fraction: its numbers
        // are read from digits only, and "½" and the like stand alone in a
        // fraction, after a whole number or in a table's written form, so a
        // second one ends every numeric reading from this start.
        if (s.numeric && is_vulgar_fraction(c))
            s.numeric = ++s.vulgar_fractions <= mr_most_vulgar_fractions;
        const bool after_digit = e - 1 > pos && mr_is_digit(chars[e - 2]);
        // A numeric reading splits its digits at most once at each of "-",
        // "/" and "." (a sign, a fraction, a decimal point; ranges take an
        // en dash, and no written number form holds two), so a second such
        // mark after a digit ends every numeric reading from this start.
        // Of digit groups apart by single spaces a numeric reading holds at
        // most two (a whole number before a fraction); no piece of a number,
        // fraction or range holds a space, so a second such space ends
        // every numeric reading from this start.
        if (s.numeric && s.pure && e >= pos + 3 && chars[e - 2] == U' ' && mr_is_digit(c) &&
            mr_is_digit(chars[e - 3]))
            s.numeric = !std::exchange(s.spaced_groups, true);
        if (s.numeric && s.pure && after_digit) {
            const std::size_t mark = c == U'-' ? 0 : c == U'/' ? 1 : c == U'.' ? 2 : s.numeric_marks.size();
            if (mark < s.numeric_marks.size()) {
                s.numeric = !s.numeric_marks[mark];
                s.numeric_marks[mark] = true;
            }
        }
        // Digits between two commas are a group of two or three in every
        // number that holds them, and a number grouped by commas has at most
        // thirteen digits, so another group, or more digits, ends every
        // numeric reading from this start.
        if (s.numeric && s.pure) {
            if (c == U',') {
                s.numeric = !s.comma_group || s.group_digits == 2 || s.group_digits == 3;
                s.comma_group = true;
                s.group_digits = 0;
            } else if (mr_is_digit(c)) {
                ++s.group_digits;
                ++s.piece_digits;
                s.numeric = !s.comma_group || s.piece_digits <= 13;
            } else {
                s.comma_group = false;
                s.piece_digits = 0;
            }
        }
        s.colon = s.colon || c == U':';
        // A date holds at most three numbers (day, month and year, or two
        // years), and its month and era words hold no digit, so a third
        // separator right after a digit ends every date reading.
        if (after_digit && (c == U'-' || c == U'/' || c == U'.' || c == 0x2013))
            ++s.date_marks;
        s.date = s.date && s.date_marks <= 2 && (mr_is_digit(c) || in_char_list(mr_date_chars(), c));
        s.date_separator = s.date_separator || (digit_start && (c == U' ' || c == U'\'' || c == U'-' || c == U'.' ||
                                                                 c == U'/' || c == 0x2013 || c == U's'));
        s.time = s.time && (mr_is_digit(c) || is_ascii_letter(c) || c == U' ' ||
                            c == U'-' || c == U'.' || c == U':' || c == 0x2013);
        s.money = s.money && (mr_is_number_char(c) || in_char_list(mr_currency_first_chars(), c) ||
                              in_char_list(mr_money_chars(), c));
        s.electronic = s.electronic && may_stand_in_electronic(c);
        if (s.electronic) {
            electronic.add(std::string_view(rest.data(), b), c);
            s.electronic = electronic.may_grow();
        }
        s.electronic_separator = s.electronic_separator || c == U'.' || c == U'/' || c == U'@' || c == U'\\' ||
                                 (c >= 0x2080 && c <= 0x2089);
        // A serial code's pieces are never empty and no sign or serial letter
        // holds "..", "--" or "//", so such a pair before any "^" ends every
        // serial reading from this start (a run of marks was walked to the
        // span's end at every end).
        const bool doubled_separator =
            e - 1 > pos && chars[e - 2] == c && (c == U'.' || c == U'-' || c == U'/');
        s.serial = s.serial && !is_whitespace(c) && !(doubled_separator && !s.caret);
        if (s.serial) {
            serial.add(std::string_view(rest.data(), b), c);
            s.serial = serial.may_grow();
        }
        s.caret = s.caret || c == U'^';
        const bool roman_letter = c < 0x80 && std::string_view("CDILMVX").find(static_cast<char>(c)) != std::string_view::npos;
        s.roman_letter = s.roman_letter || roman_letter;
        s.roman = s.roman && (roman_letter || c == U' ' || c == U'-' || (c >= 0x900 && c < 0x980));
        s.mixed = s.mixed || marks_code(c) || (e - 1 > pos && letter_meets_digit(chars[e - 2], c));
        s.telephone = s.telephone && may_stand_in_telephone_number(c);
        if (mr_is_digit(c))
            ++s.phone_digits;
        const bool times_sign = c == U'*' || c == U'x' || c == U'X';
        s.times = s.times || times_sign;
        s.measure = s.measure && (mr_is_number_char(c) || is_span_white(c) || times_sign || c == 0x2014 ||
                                  in_char_list(mr_unit_chars(), c));
        if (!s.numeric && !s.date && !s.time && !s.measure && !s.money && !s.cue && !s.electronic && !s.serial && !s.roman &&
            !s.phrase_start && !place && !(keyword && b <= keyword->window_end) && !abbreviation_ahead(b))
            break;
        if (!is_end_before(chars, e))
            continue;

        const std::string_view phrase(rest.data(), b);
        const auto end = static_cast<std::uint32_t>(e);
        if (s.phrase_start || abbreviation_at(b))
            mr_tag_phrase(phrase, end, out);
        const char32_t last = c;
        if (s.digit_seen) {
            if (s.numeric && (s.pure || ends_with_bucket_text(mr_numeric_end_index(), phrase)))
                mr_tag_numeric(phrase, end, out);
            if (s.date && !s.colon && (!digit_start || s.date_separator) && may_be_date(phrase))
                mr_tag_date(phrase, end, out);
            if (s.colon && s.time)
                mr_tag_time(phrase, end, out);
            if (s.money && (s.currency_first || mr_is_digit(last) || money_may_end(phrase)))
                mr_money_candidates(phrase, end, out);
            if (s.cue && s.phone_digits >= 4 && (s.telephone || b >= *cue_end))
                mr_telephone_candidates(phrase, end, out);
        }
        if (s.electronic && s.electronic_separator)
            electronic.propose(phrase, end, out);
        if (s.serial && s.mixed)
            serial.propose(phrase, end, out);
        if (s.roman && s.roman_letter)
            mr_tag_roman(phrase, end, out);
        const bool in_keyword_window = keyword && keyword->keyword_end <= b && b <= keyword->window_end;
        if (place)
            mr_tag_place_address(phrase, end, out);
        if (in_keyword_window)
            mr_tag_keyword_address(phrase, end, out);
        if (place || in_keyword_window || (s.measure && (!mr_unit_index().bucket(last).empty() || !mr_time_unit_index().bucket(last).empty() ||
                                    (s.times && (mr_is_digit(last) || is_span_white(last))))))
            mr_tag_measure(phrase, end, s.times, out);
    }
}

void MrTagger::propose_plain_word(std::span<const char32_t> chars, std::size_t pos,
                                  std::vector<SpanCandidate>& out) const
{
    // Taken on every call, so that the text's first position empties it
    // whether or not its word is long.
    auto word = text_scratch<MrWordEnd>(pos);
    const std::vector<char32_t>& stops = mr_word_stop_chars();
    std::int64_t letters = 0;
    for (std::size_t k = pos; k < chars.size(); ++k) {
        const char32_t c = chars[k];
        if (in_char_list(stops, c))
            return;
        if (is_punctuation(c)) {
            if (k == pos)
                return;
            continue;
        }
        if (k - pos >= mr_longest_span) {
            // The rest of a long word is offered once, at its last end.
            std::size_t last_end = 0;
            if (word->start <= pos && pos < word->end) {
                last_end = word->end;
            } else {
                std::size_t stop = k;
                while (stop < chars.size() && !in_char_list(stops, chars[stop]))
                    ++stop;
                for (std::size_t e = stop; e > k; --e)
                    if (is_end_before(chars, e)) {
                        last_end = e;
                        break;
                    }
                word->start = pos;
                word->end = last_end;
            }
            if (last_end > k)
                out.push_back({std::string(), static_cast<std::uint32_t>(last_end), plain_word_weight,
                               kind::plain_word});
            return;
        }
        if (is_devanagari_letter(c))
            ++letters;
        if (is_end_before(chars, k + 1))
            out.push_back({std::string(), static_cast<std::uint32_t>(k + 1),
                           plain_word_weight - plain_word_letter_step * letters, kind::plain_word});
    }
}

void MrTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::string span = to_utf8(chars.subspan(start, candidate.end - start));
    if (candidate.rank == kind::plain_word) {
        if (auto text = quoted_field(field_key::name, span))
            candidate.text = std::move(*text);
        return;
    }
    const ReadingModeScope writing(false, std::nullopt, 0);
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        Candidates fresh;
        const std::uint32_t end = candidate.end;
        switch (candidate.rank) {
        case kind::name:
            mr_tag_phrase(span, end, fresh);
            mr_tag_numeric(span, end, fresh);
            break;
        case kind::cardinal:
        case kind::decimal:
        case kind::fraction:
        case kind::ordinal:
            mr_tag_numeric(span, end, fresh);
            break;
        case kind::date:
            mr_tag_date(span, end, fresh);
            break;
        case kind::time:
            mr_tag_time(span, end, fresh);
            break;
        case kind::measure:
            if (mr_mentions_place(span))
                mr_tag_place_address(span, end, fresh);
            if (mr_find_address_keyword(span))
                mr_tag_keyword_address(span, end, fresh);
            mr_tag_measure(span, end, span.find_first_of("*xX") != std::string::npos, fresh);
            break;
        case kind::money:
            mr_money_candidates(span, end, fresh);
            break;
        case kind::electronic:
            mr_tag_electronic(span, end, fresh);
            break;
        case kind::serial:
            mr_tag_serial(span, end, fresh);
            break;
        case kind::roman:
            mr_tag_roman(span, end, fresh);
            break;
        case kind::telephone:
            mr_telephone_candidates(span, end, fresh);
            break;
        default:
            break;
        }
        for (SpanCandidate& reading : fresh)
            sink.emit(reading.end, reading.weight, reading.rank, [&] { return std::move(reading.text); });
    });
}

const Tagger& mr_tagger() { return first_tagger(mr_language()); }

const Language& mr_language() { return built_language<describe_mr>(); }

} // namespace tavro::normaliser::mr
