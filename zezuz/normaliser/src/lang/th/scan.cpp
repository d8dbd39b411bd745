// The Thai tagger's propose: a plain run of Thai text, or a span scan that
// grows a span one character at a time, keeps running facts about it and
// runs the class steps whose gates open at every span end.

#include "lang/common/numbers.h"
#include "lang/common/number_signs.h"
#include "lang/common/one_space.h"
#include "lang/common/span_white.h"
#include "lang/common/word_start.h"
#include "lang/th/chars.h"
#include "lang/th/dates.h"
#include "lang/th/th_language.h"
#include "lang/th/electronic.h"
#include "lang/th/measures.h"
#include "lang/th/money.h"
#include "lang/th/number_words.h"
#include "lang/th/tables.h"
#include "lang/th/times.h"
#include "lang/th/whitelist.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::th {
namespace {

// Far above the other costs set in this file, which makes plain text the fallback where a class
// reading covers the same characters.
constexpr std::int64_t plain_cost = 100000000;
constexpr std::int64_t punctuation_cost = 1150000;
constexpr std::int64_t cardinal_cost = 2200000;

struct TitleWord {
    std::string_view written;
    std::string_view spoken;
};
// An entry that ends in a space requires that space, while "Chapter" also matches with the numeral
// directly behind it.
constexpr std::array<TitleWord, 19> title_words{{{"Chapter", "บทที่"},
                                                 {"chapter", "บทที่"},
                                                 {"บทที่", "บทที่"},
                                                 {"Part", "ภาคที่"},
                                                 {"part", "ภาคที่"},
                                                 {"ภาคที่", "ภาคที่"},
                                                 {"Vol.", "เล่มที่"},
                                                 {"vol.", "เล่มที่"},
                                                 {"เล่มที่", "เล่มที่"},
                                                 {"Louis ", "หลุยส์ที่"},
                                                 {"Elizabeth ", "เอลิซาเบธที่"},
                                                 {"Rama ", "รัชกาลที่"},
                                                 {"Henry ", "เฮนรีที่"},
                                                 {"George ", "จอร์จที่"},
                                                 {"Charles ", "ชาร์ลส์ที่"},
                                                 {"รัชกาลที่", "รัชกาลที่"},
                                                 {"century ", "ศตวรรษที่"},
                                                 {"Century ", "ศตวรรษที่"},
                                                 {"ศตวรรษที่", "ศตวรรษที่"}}};
// First characters of the Thai entries in title_words; the English ones pass the gate as ASCII
// letters. A new Thai title with another first character has to be added here as well, or
// title_reading is not called for it.
constexpr std::u32string_view title_starts = U"บภรศเ";
constexpr std::u32string_view whitelist_starts = U"§ฯ©#&";
constexpr std::string_view ordinal_word = "ที่";

void push_name(std::vector<SpanCandidate>& out, std::size_t end, std::int64_t cost, ThClass klass,
               std::string_view spoken)
{
    out.push_back({*name_field(spoken), static_cast<std::uint32_t>(end), cost, klass});
}

// The text stays empty where the words can be worked out from the span later, as say_money and
// say_measure do, so none are built during the scan.
void push_empty(std::vector<SpanCandidate>& out, std::size_t end, std::int64_t cost, ThClass klass)
{
    out.push_back({std::string(), static_cast<std::uint32_t>(end), cost, klass});
}

// Two separate types, so that the kept end of a mark run and that of a plain run are told apart.
struct ThMarkRunEnd : KeptRun {};
struct ThPlainRunEnd : KeptRun {};

// A plain or punctuation run from pos to every end up to its last. Runs of
// one class cost the same, so one run over [a, b) is cheaper than any path
// through [a, b) that ends at b; an end inside matters only where a reading
// that crosses b can start there, within the longest reading of b. Only
// those ends are looked at: looking at every end of a long run from each
// start inside it cost the run's square.
void offer_run(std::span<const char32_t> chars, std::size_t pos, std::size_t last, std::int64_t cost, ThClass klass,
               bool every_end, std::vector<SpanCandidate>& out)
{
    // If th_longest_reading were 100, a run from 0 to 500 would be looked at from end 401 on. The
    // subtraction cannot wrap, because that branch is taken only when last lies beyond pos +
    // th_longest_reading.
    const std::size_t first = every_end || last <= pos + th_longest_reading ? pos + 1 : last - th_longest_reading + 1;
    for (std::size_t end = first; end <= last; ++end)
        if (every_end || end == last || (last - end < th_longest_reading && starts_span_scan(chars, end)))
            push_empty(out, end, cost, klass);
}

std::optional<std::string> title_reading(std::string_view span)
{
    for (const TitleWord& title : title_words) {
        if (!span.starts_with(title.written))
            continue;
        std::string_view rest = span.substr(title.written.size());
        if (rest.empty())
            continue;
        // Skips up to two spaces on top of one that belongs to the title itself.
        for (int skip = 0; skip < 2 && rest.starts_with(' '); ++skip)
            rest.remove_prefix(1);
        const CodePoints letters = to_code_points(rest);
        const auto numeral = read_roman(letters, 0, RomanOptions{true, 1, 22, LetterCase::upper});
        // The numeral must fill the rest of the span. "Louis XIV" leaves "XIV", is read as 14 and
        // gives "หลุยส์ที่สิบสี่".
        if (!numeral || numeral->end != letters.size())
            continue;
        return std::string(title.spoken) + *say_digit_string(std::to_string(numeral->value));
    }
    return std::nullopt;
}

bool leads_with_nonzero_digit(std::string_view text)
{
    std::size_t length = 0;
    // The empty check comes first because digit_at reads the byte at index 0 without testing the
    // size.
    const auto digit = text.empty() ? std::nullopt : digit_at(text, 0, length);
    return digit && *digit != 0;
}

void add_ranges(std::string_view span, bool dot_seen, std::size_t end, std::vector<SpanCandidate>& out)
{
    for (const DashAt dash : dashes_after_first(span)) {
        const std::string_view left = left_of(span, dash);
        const std::string_view right = right_of(span, dash);
        // Once a point has been seen both sides must be decimals, so "1.5-2.5" is read here and
        // "1-2.5" is not.
        if (dot_seen) {
            const auto l = say_decimal(left);
            const auto r = say_decimal(right);
            if (l && r)
                push_name(out, end, 2130000, decimal_class, *l + "ถึง" + *r);
        } else if (leads_with_nonzero_digit(left) && leads_with_nonzero_digit(right) && is_cardinal_text(left) &&
                   is_cardinal_text(right)) {
            // The results can be dereferenced unchecked: a cardinal that starts with a non-zero
            // digit has no sign and no leading zero, and say_digit_string accepts all of those.
            push_name(out, end, 2150000, cardinal_class, *say_digit_string(left) + "ถึง" + *say_digit_string(right));
        }
    }
}

std::optional<std::string> ordinal_reading(std::string_view span)
{
    std::optional<std::string> words;
    if (span.starts_with(ordinal_word)) {
        words = say_nonzero(drop_one_leading_space(span.substr(ordinal_word.size())));
    } else if (span.size() >= 2) {
        // The ending is not matched to the number, so "2th" reads like "2nd". The size test above
        // leaves room for cutting two bytes.
        for (const std::string_view suffix : {"st", "nd", "rd", "th"})
            if (span.ends_with(suffix)) {
                words = say_nonzero(span.substr(0, span.size() - 2));
                break;
            }
    }
    if (!words)
        return std::nullopt;
    return std::string(ordinal_word) + *words;
}

bool is_ratio(std::string_view span)
{
    // The span must contain a colon, which the caller checks through colon_seen. Without one,
    // colon + 1 wraps to 0, both sides become the whole span and a plain "12" would pass. "3:4:5"
    // fails because its right side is "4:5".
    const std::size_t colon = span.find(':');
    const std::string_view left = span.substr(0, colon);
    const std::string_view right = span.substr(colon + 1);
    return leads_with_nonzero_digit(left) && is_cardinal_text(left) && leads_with_nonzero_digit(right) &&
           is_cardinal_text(right);
}

// note_facts compares these only when the newest character is C, D, E or "ล", so an ending with
// another last character needs that test widened.
constexpr std::array<std::string_view, 5> era_endings{" BC", " AD", " CE", " BCE", " ปีก่อนคริสตกาล"};

// The running facts of one span scan.
struct Scan {
    // A view of the caller's text, which has to outlive the scan.
    std::span<const char32_t> chars;
    std::size_t pos;
    char32_t c0;
    // Set once from the first characters and constant afterwards; they decide which gates in
    // class_steps can open at all.
    bool digit_start, number_start, alnum_start, letter_start, plus_start, currency_start;
    bool date_word_start, thi_start;

    // The UTF-8 form of the characters from pos up to the current end, grown by step and handed to
    // the class readers.
    std::string span;
    bool at_seen = false;
    bool digit_seen = false, dot_seen = false, colon_seen = false, slash_seen = false, space_seen = false;
    bool dash_seen = false, fraction_seen = false, letter_or_caret_seen = false, thai_letter_seen = false;
    bool currency_word_seen = false, month_word_seen = false, era_suffix_seen = false;
    // These start true and can only turn false, so a single unfitting character closes their gates
    // for all longer spans as well.
    bool colon_chars_only = true, phone_chars_only = true;
    unsigned digit_count = 0;
    bool dr_start;
    // State of the cardinal check, which follows the number one character at a time instead of
    // parsing the whole span again at each end.
    bool cardinal_ok = true, no_comma = true;
    unsigned cardinal_digits = 0, first_digit = 0;
    // Last end the scan may reach, set by the keyword rule; with no value, only the general length
    // limit holds.
    std::optional<std::size_t> limit;
    // Whether the spans ending one and two characters back read as cardinals.
    bool cardinal_before = false, cardinal_two_before = false;

    Scan(std::span<const char32_t> text, std::size_t at) : chars(text), pos(at), c0(text[at])
    {
        // Comes first, as the next flags are derived from it.
        digit_start = is_th_digit(c0);
        number_start = digit_start || is_minus(c0);
        // The ASCII test matters because digit_start is also true for Thai digits.
        alnum_start = c0 < 0x80 && (is_ascii_letter(c0) || digit_start);
        letter_start = is_ascii_letter(c0);
        plus_start = c0 == '+' || digit_start;
        // Numbers count too, because a currency can be written after its amount.
        currency_start = number_start || prefix_rows(c0) != 0;
        date_word_start = holds_at(chars, pos, U"วันที่") || holds_at(chars, pos, U"พ.ศ.") ||
                          holds_at(chars, pos, U"พุทธศักราช") || holds_at(chars, pos, U"ค.ศ.") ||
                          holds_at(chars, pos, U"คริสต์ศักราช");
        thi_start = holds_at(chars, pos, U"ที่");
        dr_start = holds_at(chars, pos, U"ดร.");
        // Thai characters take three bytes each in UTF-8, so the string does not normally have to
        // grow during the scan.
        span.reserve(3 * std::min<std::size_t>(chars.size() - pos, th_longest_reading));
    }

    bool cardinal_accepted() const
    {
        // Gives the answer of is_cardinal_text without reading the span again, and has to change
        // together with it. The cases are a single digit, up to 18 digits without a leading zero,
        // and an unsigned zero-led run without commas, such as "007".
        if (!number_start || !cardinal_ok || cardinal_digits == 0)
            return false;
        return cardinal_digits == 1 || (cardinal_digits <= 18 && first_digit != 0) ||
               (first_digit == 0 && !is_minus(c0) && no_comma);
    }

    void follow_cardinal(char32_t c, bool first_end)
    {
        // The sign itself is skipped at the first end; treating it as a non-digit would rule out
        // every negative number.
        if (!number_start || !cardinal_ok || (first_end && is_minus(c0)))
            return;
        // A comma before the first digit fails this test and closes the cardinal in the next
        // branch.
        if (c == ',' && cardinal_digits > 0) {
            no_comma = false;
        } else if (!is_th_digit(c)) {
            cardinal_ok = false;
        } else {
            if (cardinal_digits == 0)
                first_digit = static_cast<unsigned>(c >= 0x0E50 ? c - 0x0E50 : c - '0');
            ++cardinal_digits;
            // From the 19th digit on, only an unsigned zero-led run without commas can still be a
            // cardinal, since that form is read digit by digit.
            if (cardinal_digits >= 19 && (first_digit != 0 || is_minus(c0) || !no_comma))
                cardinal_ok = false;
        }
    }

    // The keyword stop rule at a Thai character after a number: false when
    // the scan stops before c.
    bool passes_keyword_rule(std::size_t end)
    {
        const char32_t c = chars[end - 1];
        if (c < 0x0E00 || c > 0x0E7F || is_th_digit(c))
            return true;
        // Covers a number directly before c, as in "5บาท", and one with a single space between, as
        // in "5 บาท". Both flags still describe earlier ends here, because run updates them after
        // the step.
        const bool after_number =
            cardinal_before || (end >= pos + 2 && chars[end - 2] == ' ' && cardinal_two_before);
        if (!after_number)
            return true;
        const KeywordStop stop = keyword_stop(std::u32string_view(chars.data(), chars.size()), end - 1);
        if (!stop.found)
            return false;
        // The scan goes on, but no further than the end the keyword allows; step checks this
        // before it adds a character.
        limit = stop.limit;
        return true;
    }

    void note_facts(char32_t c)
    {
        space_seen = space_seen || c == ' ';
        at_seen = at_seen || c == '@';
        letter_or_caret_seen = letter_or_caret_seen || is_ascii_letter(c) || c == '^';
        thai_letter_seen = thai_letter_seen || (c >= 0x0E01 && c <= 0x0E5B && !is_th_digit(c));
        // span already ends with c at this point, so the word is complete when its last character
        // arrives. Once found it is not looked up again.
        if (!currency_word_seen && !is_th_digit(c) && currency_start)
            currency_word_seen = ends_with_currency_word(span, c);
        if (!month_word_seen && digit_start && thai_letter_seen)
            month_word_seen = ends_with_month_word(span, c);
        if (!era_suffix_seen && (c == 'C' || c == 'D' || c == 'E' || c == U'ล'))
            for (const std::string_view ending : era_endings)
                era_suffix_seen = era_suffix_seen || span.ends_with(ending);
        dot_seen = dot_seen || c == '.';
        colon_seen = colon_seen || c == ':';
        slash_seen = slash_seen || c == '/';
        dash_seen = dash_seen || is_dash(c);
        fraction_seen = fraction_seen || is_vulgar_fraction(c);
        // Digits never close this flag. The listed characters are allowed beside a colon, with "น"
        // and the point covering the "น." that may follow a time.
        if (!is_th_digit(c))
            colon_chars_only = colon_chars_only && (is_ascii_letter(c) || c == ' ' || c == '-' || c == '.' ||
                                                    c == ':' || c == 0x2013 || c == 0x2014 || c == U'น');
    }

    // The class steps at one span end; false when the scan stops.
    bool class_steps(std::size_t end, std::vector<SpanCandidate>& out)
    {
        const char32_t c = chars[end - 1];
        // colon_chars_only never becomes true again, so all longer spans would fail here too and
        // the whole scan can end.
        if (colon_seen && digit_start && !colon_chars_only)
            return false;
        if (!colon_seen && (letter_start || whitelist_starts.find(c0) != std::u32string_view::npos ||
                            (digit_start && letter_or_caret_seen) || (!digit_start && dr_start))) {
            bool version = false;
            for (const Reading& r : whitelist_readings(span)) {
                push_name(out, end, 1010000 + r.cost, whitelist_class, r.text);
                // A whitelist reading below 20,000 settles this span end: the other class steps
                // are skipped, but the scan goes on to longer spans.
                version = version || r.cost < 20000;
            }
            if (version)
                return true;
        }
        if (alnum_start && (dot_seen || at_seen || slash_seen))
            for (const Reading& r : electronic_readings(span))
                push_name(out, end, 1020000 + r.cost, electronic_class, r.text);
        // Parsing dates is left to spans that could be one: few enough spaces, no colon, and
        // either a digit at the start plus a separator, an era, a month word or a final "s", or
        // one of the date words at the start.
        const bool date_gate = digit_seen && !colon_seen && spaces <= most_date_spaces &&
                               ((digit_start && (dot_seen || slash_seen || dash_seen || span.ends_with('s') ||
                                                 era_suffix_seen || month_word_seen)) ||
                                date_word_start);
        if (date_gate)
            for (Reading& r : date_readings(span))
                out.push_back({std::move(r.text), static_cast<std::uint32_t>(end), r.cost, date_class});
        // The point form covers spans such as "10.30 น.". When a time is proposed the remaining
        // steps are skipped, so "10:30" is not offered as a ratio as well.
        if (digit_start && (colon_seen || (dot_seen && span.ends_with("น."))) && time_step(end, out))
            return true;
        if (digit_seen && currency_word_seen && !colon_seen && money_may_end_with(c)) {
            if (is_plain_money(span)) {
                // The same total that money_readings gives an ordinary amount, 1,080,000 +
                // 1,050,000, so leaving the text out does not change the ranking.
                push_empty(out, end, 2130000, money_class);
            } else {
                for (const Reading& r : money_readings(span))
                    push_name(out, end, r.cost, money_class, r.text);
            }
        }
        const bool approximate = c0 == '~' || c0 == U'±';
        // A reading can end on a digit without a unit only after "~" or "±"; otherwise the last
        // character has to be one that ends a unit.
        if (!colon_seen && (digit_seen || fraction_seen) && (number_start || fraction_seen || approximate) &&
            ((approximate && is_th_digit(c)) || is_unit_end(c))) {
            if (is_plain_measure(span)) {
                // Equals the 2,160,000 + 1,060,000 that measure_readings would charge for a
                // cardinal with a unit.
                push_empty(out, end, 3220000, measure_class);
            } else if (approximate || ends_with_unit(span)) {
                for (const Reading& r : measure_readings(span))
                    push_name(out, end, r.cost, measure_class, r.text);
            }
        }
        if ((letter_start || title_starts.find(c0) != std::u32string_view::npos) && (c == 'I' || c == 'V' || c == 'X'))
            if (const auto title = title_reading(span))
                push_name(out, end, 1070000, title_class, *title);
        if (!colon_seen) {
            if ((fraction_seen || slash_seen) && (number_start || fraction_seen))
                if (const auto fraction = say_fraction(span))
                    push_name(out, end, 1080000, fraction_class, *fraction);
            if (number_start && dot_seen)
                if (const auto decimal = say_signed_decimal(span))
                    push_name(out, end, 2180000, decimal_class, *decimal);
            if (digit_start && dash_seen)
                add_ranges(span, dot_seen, end, out);
            // These are the last letters of "st", "nd", "rd" and "th"; a span that starts with the
            // Thai ordinal word is tried whatever its last character is.
            if (digit_seen && ((digit_start && (c == 'd' || c == 'h' || c == 't')) || thi_start))
                if (const auto ordinal = ordinal_reading(span))
                    push_name(out, end, 1090000, ordinal_class, *ordinal);
        }
        // Reached only when time_step proposed nothing for this span, so a time takes precedence
        // over a ratio.
        if (digit_start && colon_seen && is_ratio(span))
            push_empty(out, end, th_ratio_cost, cardinal_class);
        // A grouped number ends with a digit and has at most three groups.
        if (digit_count >= 7 && !colon_seen && plus_start && phone_chars_only && (c0 == '+' || space_seen || dash_seen) &&
            (c0 == '+' || (is_th_digit(c) && separators <= 2)))
            for (const std::string& reading : telephone_readings(span))
                push_name(out, end, 1110000, telephone_class, reading);
        return true;
    }

    // Times alone and ranges of two; whether any was proposed.
    bool time_step(std::size_t end, std::vector<SpanCandidate>& out)
    {
        // Comparing the size before and after tells whether either form was proposed, without a
        // flag in each branch.
        const std::size_t before = out.size();
        if (const auto code = time_shape(span))
            push_empty(out, end, *code + 1040000, time_class);
        // Each side must be a time by itself, so "10:00-11:30" passes and "10-11:30" depends on
        // whether time_shape takes "10".
        for (const DashAt dash : dashes_after_first(span))
            if (time_shape(left_of(span, dash)) && time_shape(right_of(span, dash)))
                push_empty(out, end, 2060000, time_class);
        return out.size() != before;
    }

    void run(std::vector<SpanCandidate>& out)
    {
        const std::size_t last = std::min(chars.size(), pos + th_longest_reading);
        for (std::size_t end = pos + 1; end <= last; ++end) {
            const bool accepted = step(end, out);
            // step also returns false for a span that is merely no cardinal, so stopped has to be
            // asked as well. Candidates already pushed are kept.
            if (!accepted && stopped)
                return;
            // The older flag is moved first; the other way round both would describe the same end.
            cardinal_two_before = cardinal_before;
            cardinal_before = accepted;
        }
    }

    bool stopped = false;
    std::size_t spaces = 0;
    // Spaces and hyphens together, which limits a grouped telephone number to three groups.
    std::size_t separators = 0;

    // One span end; whether the span reads as a cardinal.
    bool step(std::size_t end, std::vector<SpanCandidate>& out)
    {
        // This check, the keyword rule and the space limit all run before the character is added,
        // so a scan that stops here proposes nothing for this end.
        if (limit && end > *limit) {
            stopped = true;
            return false;
        }
        if (!passes_keyword_rule(end)) {
            stopped = true;
            return false;
        }
        const char32_t c = chars[end - 1];
        if (c == ' ' && ++spaces > th_most_spaces) {
            stopped = true;
            return false;
        }
        // Has to come before note_facts and class_steps, which compare the end of span.
        append_utf8(span, c);
        follow_cardinal(c, end == pos + 1);
        if (c == ' ' || c == '-')
            ++separators;
        // Digit facts are updated before the early return for cardinals below, otherwise the
        // digits of "1234" would be missing once a unit or currency follows.
        if (is_th_digit(c)) {
            digit_seen = true;
            ++digit_count;
        } else if (phone_chars_only) {
            phone_chars_only = c == ' ' || c == '(' || c == ')' || c == '+' || c == '-' || c == '.';
        }
        if (cardinal_accepted()) {
            // A span that reads as a cardinal gets this one candidate, and the class steps are not
            // run for it.
            push_empty(out, end, cardinal_cost, cardinal_class);
            // note_facts is skipped on this path, so a comma has to be recorded here: after
            // "1,200" a colon ends the scan.
            colon_chars_only = colon_chars_only && is_th_digit(c);
            return true;
        }
        note_facts(c);
        stopped = !class_steps(end, out);
        return false;
    }
};

} // namespace

void ThTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    // A run of marks, and one of plain characters, ends where it ends for
    // every start inside it: each is kept, and asked at every position so
    // that the text's first empties what an earlier text kept.
    const std::size_t mark_run_end =
        kept_run_end<ThMarkRunEnd>(chars, pos, [&](std::size_t at) { return is_th_punct(chars[at]); });
    const std::size_t plain_run_end =
        kept_run_end<ThPlainRunEnd>(chars, pos, [&](std::size_t at) { return !is_th_break(chars[at]); });
    const char32_t c0 = chars[pos];
    if (is_span_white(c0))
        return;
    // Plain text is offered even where no scan can start, so these positions still have a
    // candidate.
    if (!is_th_break(c0))
        offer_run(chars, pos, plain_run_end, plain_cost, plain_class, every_plain_end_, out);
    if (!starts_span_scan(chars, pos))
        return;
    // Marks are offered only from a position where a scan may start, and in addition to what the
    // scan itself proposes there.
    if (is_th_punct(c0))
        offer_run(chars, pos, mark_run_end, punctuation_cost, punctuation_class, every_plain_end_, out);
    Scan scan(chars, pos);
    scan.run(out);
}

} // namespace tavro::normaliser::th
