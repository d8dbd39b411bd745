#include "lang/cs/scan.h"

#include "lang/common/number_signs.h"
#include "lang/common/numbers.h"
#include "lang/cs/alternatives.h"
#include "lang/cs/datetime.h"
#include "lang/cs/measure.h"
#include "lang/cs/cs_language.h"
#include "lang/cs/money.h"
#include "lang/cs/ordinals.h"
#include "lang/cs/percent.h"
#include "lang/cs/technical.h"
#include "tables/abbreviation_maps.h"
#include "tag/fields.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

namespace tavro::normaliser::cs {
namespace {

constexpr std::int64_t approximate_weight = 1'050'000;
constexpr std::size_t longest_fast_word_bytes = 128;

bool is_whitespace_char(char32_t c)
{
    return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0xA0;
}

bool is_letter(char32_t c)
{
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= 0x80 && is_alphabetic(c));
}

// The sticky flags of a growing token.
struct TokenFlags {
    std::size_t chars = 0;
    std::size_t digit_count = 0;
    std::size_t digit_run = 0;
    bool digit_run_zero = false;
    bool all_digits = true;
    bool zero_led_run = false;
    bool separators_only = true;
    bool vulgar_fraction = false, dash = false, whitespace = false, letter = false, caret = false, zero = false,
         point = false, full_stop = false, slash = false, colon = false, at = false;
    bool letter_led = false;

    void add(char32_t c)
    {
        if (chars++ == 0)
            letter_led = is_letter(c);
        const bool digit = c >= U'0' && c <= U'9';
        if (digit) {
            ++digit_count;
            if (digit_run++ == 0)
                digit_run_zero = c == U'0';
            if (digit_run >= 3 && digit_run_zero)
                zero_led_run = true;
        } else {
            digit_run = 0;
            all_digits = false;
            if (c != U' ' && c != U'-' && c != U'.' && c != 0xA0 && c != 0x2013 && c != 0x2014 && c != 0x202F &&
                c != 0x2212)
                separators_only = false;
        }
        vulgar_fraction |= is_vulgar_fraction(c);
        dash |= c == U'-' || c == 0x2013 || c == 0x2014;
        whitespace |= is_whitespace_char(c);
        letter |= (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        caret |= c == U'^';
        zero |= c == U'0';
        point |= c == U',' || c == U'.';
        full_stop |= c == U'.';
        slash |= c == U'/';
        colon |= c == U':';
        at |= c == U'@';
    }
    bool has_digit() const { return digit_count > 0; }
};

bool is_number_prefix_word(std::string_view token)
{
    static constexpr std::string_view starts[] = {"č", "Č", "No", "#", "str", "s.", "§", "©"};
    for (const std::string_view start : starts)
        if (token.starts_with(start))
            return true;
    return false;
}

bool may_cross_space(std::string_view token)
{
    return is_number_prefix_word(token) || cs_is_roman_or_title_word(token) || cs_is_product_name(token) ||
           cs_starts_with_currency(token);
}

bool starts_with_entry(std::span<const char32_t> chars, std::size_t at, const WordPairs& entries)
{
    for (const auto& [written, spoken] : entries) {
        const CodePoints entry = to_code_points(written);
        if (at + entry.size() <= chars.size() && std::equal(entry.begin(), entry.end(), chars.begin() + static_cast<std::ptrdiff_t>(at)))
            return true;
    }
    return false;
}

bool starts_with_product_name(std::string_view token)
{
    const std::size_t space = token.find(' ');
    return space != std::string_view::npos && cs_is_product_name(token.substr(0, space));
}

bool era_last_byte(std::string_view token)
{
    if (token.empty())
        return false;
    const char last = token.back();
    return last == '.' || last == 'C' || last == 'D' || last == 'E' || last == 'l' || last == 'r';
}

// The abbreviation map, else a number prefix and a number.
void abbreviation_step(std::string_view token, std::size_t end, std::vector<SpanCandidate>& out)
{
    const auto& abbreviations = cs_abbreviation_map();
    if (const auto found = abbreviations.find(token); found != abbreviations.end()) {
        cs_push_words_candidate(out, end, std::string(found->second), 0, 2.01);
        return;
    }
    for (const auto& [prefix, word] : cs_number_prefixes()) {
        if (!token.starts_with(prefix))
            continue;
        std::string_view rest = token.substr(prefix.size());
        if (rest.starts_with(' '))
            rest.remove_prefix(1);
        if (const auto words = cs_signed_cardinal(rest)) {
            cs_push_words_candidate(out, end, word + " " + *words, 0, 2.01);
            return;
        }
    }
}

void push_readings(std::vector<SpanCandidate>& out, std::size_t end, const std::vector<ScoredReading>& readings,
                   std::int32_t rank, double base)
{
    for (const ScoredReading& reading : readings)
        cs_push_words_candidate(out, end, reading.text, rank, reading.score + base);
}

std::optional<std::string> date_field_text(const std::string& year, const IsoDate& date)
{
    const auto year_field = quoted_field("year", year);
    const auto month_field = quoted_field("month", date.month);
    const auto day_field = quoted_field("day", date.day);
    if (!year_field || !month_field || !day_field)
        return std::nullopt;
    return "date { " + *year_field + " " + *month_field + " " + *day_field + " }";
}

class Scan {
public:
    Scan(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out, bool top_level)
        : chars_(chars), pos_(pos), out_(out), top_level_(top_level)
    {
        token_.reserve(std::min<std::size_t>(32, chars.size() - pos));
    }

    void run()
    {
        for (std::size_t idx = pos_; idx < chars_.size();) {
            const char32_t c = chars_[idx];
            if (is_whitespace_char(c) && !flags_.whitespace && !whitespace_continues(c, idx))
                break;
            const std::size_t appended_at = token_.size();
            append_utf8(token_, c);
            flags_.add(c);
            note_money_marks(appended_at);
            ++idx;
            if (c >= U'0' && c <= U'9') {
                note_digit();
            } else {
                note_non_digit(c);
                note_sentence_end(c);
                // Only a character other than a digit makes a stop.
                if (no_reading_can_hold())
                    break;
            }
            const std::size_t boundary_start = out_.size();
            if (idx < chars_.size() && !cs_is_boundary(chars_[idx]))
                continue;
            const bool go_on = boundary(idx, boundary_start);
            if (!go_on && idx < chars_.size() && is_whitespace_char(chars_[idx]))
                break;
            if (too_long())
                break;
        }
    }

private:
    // Sets money_mark_ once a byte that begins a character of the token
    // from appended_at on may begin a currency form or an "h".
    void note_money_marks(std::size_t appended_at)
    {
        for (std::size_t at = appended_at; at < token_.size() && !money_mark_; ++at) {
            const auto byte = static_cast<unsigned char>(token_[at]);
            money_mark_ = !is_continuation_byte(token_[at]) && cs_may_begin_money_mark(byte);
        }
    }

    // The word one space before the token, or empty; found once a scan.
    const std::string& word_before()
    {
        if (before_)
            return *before_;
        before_.emplace();
        if (pos_ < 2 || chars_[pos_ - 1] != U' ')
            return *before_;
        std::size_t from = pos_ - 1;
        while (from > 0 && !cs_is_boundary(chars_[from - 1]))
            --from;
        for (std::size_t i = from; i + 1 < pos_; ++i)
            append_utf8(*before_, chars_[i]);
        return *before_;
    }

    // False only when cs_ordinal_phrase_reading cannot read the token: a
    // digit-led one reads as a number and one noun without a space, and no
    // regnal or section name begins with a digit.
    bool may_be_ordinal_phrase(std::string_view token) const
    {
        return spaces_ < 2 || !is_ascii_digit(token[0]);
    }

    void note_digit()
    {
        ++group_digits_;
        after_comma_ = false;
        letter_run_ = 0;
        point_after_word_ = PointAfterWord::none;
    }

    // Keeps, for a character c other than a digit, what may_be_decimal
    // needs (cs_decimal_reading reads only a token whose part after its
    // first comma, else after its first point, is all ASCII digits), the
    // digit groups and the whitespace facts of no_reading_can_hold.
    void note_non_digit(char32_t c)
    {
        const bool whitespace = is_whitespace_char(c);
        whitespace_led_ |= flags_.chars == 1 && whitespace;
        spaces_ += c == U' ';
        comma_then_whitespace_ |= after_comma_ && whitespace;
        note_group_end(c);
        after_comma_ = c == U',';
        comma_then_non_digit_ |= seen_comma_;
        seen_comma_ |= c == U',';
        last_non_digit_ = c;
        non_ascii_ |= c >= 0x80;
    }

    // False only when cs_decimal_reading cannot read the token.
    bool may_be_decimal() const
    {
        return !comma_then_non_digit_ && (last_non_digit_ == U',' || last_non_digit_ == U'.') &&
               is_ascii_digit(token_.back());
    }

    // Keeps groups_broken_: true once a token's digit groups cannot be read
    // by cs_grouped_cardinal, whatever follows. That reader takes digits
    // and single group separators only, a first group of one to three
    // digits without a leading zero and every later group of three.
    void note_group_end(char32_t c)
    {
        const bool separator = c == U' ' || c == U'.' || c == 0xA0 || c == 0x202F;
        if (!separator)
            groups_broken_ = true;
        else if (first_group_)
            groups_broken_ |= group_digits_ == 0 || group_digits_ > 3 || token_[0] == '0';
        else
            groups_broken_ |= group_digits_ != 3;
        first_group_ = false;
        group_digits_ = 0;
    }

    // False only when cs_decade_or_range_reading cannot read the token: a
    // decade holds a letter, a range a dash, and what is left is
    // cs_signed_cardinal, which reads a digit-led token as its groups.
    bool may_be_decade_or_range() const
    {
        return !(flags_.separators_only && !flags_.dash && is_ascii_digit(token_[0]) && groups_broken_);
    }

    // Sets sentence_end_ once the token holds a word of at least four
    // letters, a full stop, one whitespace and a letter ("hlasů. Od"); c is
    // no digit.
    void note_sentence_end(char32_t c)
    {
        const bool letter = is_letter(c);
        sentence_end_ |= letter && point_after_word_ == PointAfterWord::whitespace;
        if (c == U'.' && letter_run_ >= 4)
            point_after_word_ = PointAfterWord::point;
        else if (point_after_word_ == PointAfterWord::point && is_whitespace_char(c))
            point_after_word_ = PointAfterWord::whitespace;
        else
            point_after_word_ = PointAfterWord::none;
        letter_run_ = letter ? letter_run_ + 1 : 0;
    }

    // True once no reading holds the token or any longer one. Each case is
    // a token that does not begin with a letter (Roman numerals, names and
    // codes do): it is read as numbers, with the table forms, number
    // prefixes and abbreviations around them; no number reader takes a
    // letter or leading whitespace, and no form, prefix or abbreviation
    // holds a comma or begins with whitespace.
    // - Leading whitespace: every reading begins with a number, a form, a
    //   prefix or an abbreviation.
    // - A comma before whitespace: every reader gives such a comma, with
    //   what follows, to a number reader (a grouped cardinal takes no comma;
    //   a decimal takes one comma followed only by digits) or to a form. The
    //   one exception is a text date, "5. května, 2020", which drops a comma
    //   after the month form; it begins with a day and a full stop.
    // - A sentence end (see note_sentence_end): of the forms, only eras
    //   ("př. Kr.", "n. l.") and "st. C" hold a full stop between letters
    //   and whitespace before a letter, after a word of at most two letters.
    //   Two forms stand side by side only in a clock's day half and time
    //   zone ("5:30 odp. SEČ"), a day half of at most three letters; a
    //   reading puts a number, a dash or nothing after every other form.
    bool no_reading_can_hold() const
    {
        if (flags_.letter_led)
            return false;
        if (whitespace_led_)
            return true;
        const bool may_be_text_date = is_ascii_digit(token_[0]) && (token_[1] == '.' || token_[2] == '.');
        return sentence_end_ || (comma_then_whitespace_ && !may_be_text_date);
    }

    bool too_long() const
    {
        if (flags_.letter_led && !flags_.whitespace)
            return flags_.chars >= longest_word_token;
        return flags_.chars >= longest_spaced_token;
    }

    // Whether the token follows a preposition of time ("v 6.30", "od 8.00").
    bool after_time_preposition() const
    {
        static constexpr std::u32string_view words[] = {U"v", U"ve", U"od", U"do", U"kolem", U"před", U"po", U"mezi", U"V", U"Ve", U"Od", U"Do"};
        if (pos_ < 2 || chars_[pos_ - 1] != U' ')
            return false;
        std::size_t from = pos_ - 1;
        while (from > 0 && !cs_is_boundary(chars_[from - 1]))
            --from;
        const std::u32string_view word(chars_.data() + from, pos_ - 1 - from);
        return std::find(std::begin(words), std::end(words), word) != std::end(words);
    }

    // A clock time written with a full stop ("6.30"): an hour to 23, then
    // two digits of minutes.
    static std::optional<std::string> dotted_clock_reading(std::string_view token)
    {
        const std::size_t dot = token.find('.');
        if (dot == 0 || dot > 2 || token.size() != dot + 3 || !is_ascii_digit(token[dot + 1]) ||
            !is_ascii_digit(token[dot + 2]) || token[dot + 1] > '5')
            return std::nullopt;
        for (std::size_t i = 0; i < dot; ++i)
            if (!is_ascii_digit(token[i]))
                return std::nullopt;
        const unsigned hour = dot == 1 ? static_cast<unsigned>(token[0] - '0')
                                       : static_cast<unsigned>((token[0] - '0') * 10 + (token[1] - '0'));
        if (hour > 23)
            return std::nullopt;
        std::string colon(token);
        colon[dot] = ':';
        return cs_clock_reading(colon);
    }

    // Whether the scan goes on over the token's first whitespace c at idx.
    bool whitespace_continues(char32_t c, std::size_t idx) const
    {
        if ((flags_.colon && cs_is_clock_time(token_)) || token_ == "0:00" || token_ == "00:00") {
            if (c != U' ')
                return false;
            const std::size_t next = idx + 1;
            if (next >= chars_.size())
                return false;
            const char32_t after = chars_[next];
            if (after == U'-' || after == 0x2013 || after == 0x2014)
                return true;
            return starts_with_entry(chars_, next, cs_day_half_suffixes()) ||
                   starts_with_entry(chars_, next, cs_time_zones());
        }
        if (flags_.letter_led)
            return may_cross_space(token_);
        return true;
    }

    void push_deferred(std::size_t end, std::int64_t weight, std::int32_t rank)
    {
        out_.push_back({std::string(), static_cast<std::uint32_t>(end), weight, rank});
    }

    // The boundary procedure for [pos, end); false stops the scan at
    // whitespace.
    bool boundary(std::size_t end, std::size_t boundary_start)
    {
        const std::string_view token = token_;
        if (top_level_ && flags_.all_digits && flags_.chars <= 6 && (flags_.chars == 1 || token[0] != '0')) {
            push_deferred(end, weight_from_cost(2.1), 11);
            push_deferred(end, plain_word_weight, 12);
            return true;
        }
        if (top_level_ && flags_.colon && !flags_.whitespace && cs_is_clock_time(token)) {
            push_deferred(end, weight_from_cost(2.03), 3);
            push_deferred(end, plain_word_weight, 12);
            return true;
        }
        if (!is_ascii_digit(token[0]))
            abbreviation_step(token, end, out_);
        if (!flags_.whitespace && (flags_.point || flags_.colon || flags_.at))
            for (const ScoredReading& reading : cs_address_readings(token))
                cs_push_words_candidate(out_, end, reading.text, 1, reading.score + 2.02);
        const bool plus = token.starts_with('+');
        if (flags_.digit_count == 9 || (plus && flags_.digit_count >= 7 && flags_.digit_count <= 15))
            if (const auto words = cs_telephone_reading(token, flags_.digit_count))
                cs_push_words_candidate(out_, end, *words, 2, 2.025);
        if (flags_.point && !flags_.whitespace && after_time_preposition())
            if (const auto words = dotted_clock_reading(token))
                cs_push_words_candidate(out_, end, *words, 3, 2.0);
        if (flags_.colon)
            if (const auto words = cs_clock_reading(token)) {
                std::int32_t rank = 3;
                for (const std::string& variant : cs_clock_alternatives(*words))
                    cs_push_words_candidate(out_, end, variant, rank++, 2.03);
            }
        bool go_on = true;
        if (flags_.has_digit()) {
            date_step(token, end);
            go_on = amount_steps(token, end);
            fraction_steps(token, end);
            if ((flags_.whitespace || token.ends_with('.')) && may_be_ordinal_phrase(token))
                ordinal_step(token, end);
            later_digit_steps(token, end);
        } else {
            if (flags_.vulgar_fraction)
                fraction_steps(token, end);
            ordinal_step(token, end);
        }
        if (flags_.zero_led_run || flags_.point)
            alternatives_step(token, boundary_start);
        if (!flags_.whitespace) {
            if (top_level_)
                push_deferred(end, plain_word_weight, 12);
            else if (auto text = name_field(chars_.subspan(pos_, end - pos_)))
                out_.push_back({std::move(*text), static_cast<std::uint32_t>(end), plain_word_weight, 12});
        }
        return go_on;
    }

    void date_step(std::string_view token, std::size_t end)
    {
        // Every date but one ending in an era holds a full stop, a slash or
        // a dash; a comma alone makes none.
        if (!flags_.full_stop && !flags_.slash && !flags_.dash && !era_last_byte(token))
            return;
        if (const auto words = cs_date_reading(token))
            cs_push_words_candidate(out_, end, *words, 4, 2.04);
        if (!flags_.full_stop && !flags_.dash)
            return;
        if (const auto date = cs_iso_date_token(token))
            for (const ScoredReading& year : cs_optional_one_alternatives(date->year))
                if (auto text = date_field_text(year.text, *date))
                    out_.push_back({std::move(*text), static_cast<std::uint32_t>(end),
                                    weight_from_cost(year.score + 2.04), 5});
    }

    // Money and measures; false when a counted unit or a measure was read.
    bool amount_steps(std::string_view token, std::size_t end)
    {
        bool counted_currency = false;
        if (top_level_)
            if (const auto counted = cs_counted_currency(token)) {
                cs_unit_cache_push(pos_, end, counted->row, nullptr, counted->count);
                push_deferred(end, weight_from_cost(2.05), 6);
                counted_currency = true;
            }
        if (!counted_currency && money_mark_ && cs_money_token_test(token))
            push_readings(out_, end, cs_money_readings(token), 6, 2.05);
        if (top_level_)
            if (const auto counted = cs_counted_unit(token)) {
                cs_unit_cache_push(pos_, end, nullptr, counted->row, counted->count);
                push_deferred(end, weight_from_cost(counted->count >= 1 && counted->count <= 4 ? 2.05 : 2.06), 7);
                return false;
            }
        if (cs_may_be_measure(token)) {
            if (const auto genitive = cs_genitive_amount(chars_, pos_, token)) {
                cs_push_words_candidate(out_, end, *genitive, 7, 2.06);
                return false;
            }
            const std::vector<ScoredReading> readings = cs_measure_alternatives(token);
            push_readings(out_, end, readings, 7, 2.06);
            return readings.empty();
        }
        return true;
    }

    void fraction_steps(std::string_view token, std::size_t end)
    {
        const bool percent = token.ends_with('%') || token.ends_with("\u2030");
        if (flags_.point || flags_.slash || flags_.vulgar_fraction || percent) {
            // Without a percent sign that reader reads a decimal, or a
            // fraction, which needs a slash or a non-ASCII character.
            if (const auto genitive = percent ? cs_genitive_amount(chars_, pos_, token) : std::nullopt)
                cs_push_words_candidate(out_, end, *genitive, 8, 2.07);
            else if (percent)
                push_readings(out_, end, cs_percent_token_readings(token), 8, 2.07);
            else if (may_be_decimal() || flags_.slash || non_ascii_)
                if (const auto reading = cs_fraction_or_percent_reading(token))
                    cs_push_words_candidate(out_, end, reading->text, 8, reading->score + 2.07);
            if (flags_.point && may_be_decimal())
                push_readings(out_, end, cs_decimal_digit_alternative(token), 9, 2.07);
        }
        if (flags_.has_digit() && (flags_.slash || flags_.vulgar_fraction))
            push_readings(out_, end, cs_mixed_fraction_readings(token), 9, 2.07);
    }

    void ordinal_step(std::string_view token, std::size_t end)
    {
        if (const auto words = cs_ordinal_phrase_reading(token, spaces_ > 0 ? std::string_view(word_before()) : std::string_view()))
            cs_push_words_candidate(out_, end, *words, 9, 2.08);
    }

    void later_digit_steps(std::string_view token, std::size_t end)
    {
        // A version after a product name ("Python 3.11") holds a space and
        // starts with a letter: it is read here too. Of the other codes only
        // a power ("10^3") may hold whitespace: no code word does.
        if ((flags_.letter || flags_.point || flags_.dash || flags_.caret) &&
            (!flags_.whitespace || flags_.caret || starts_with_product_name(token)))
            if (const auto words = cs_code_reading(token))
                cs_push_words_candidate(out_, end, *words, 10, 2.09);
        if ((flags_.separators_only || token.ends_with('s') || token.ends_with("léta")) && may_be_decade_or_range())
            if (const auto words = cs_decade_or_range_reading(token))
                cs_push_words_candidate(out_, end, *words, 11, 2.1);
        if (flags_.zero)
            if (const auto words = cs_zero_led_digit_reading(token))
                cs_push_words_candidate(out_, end, *words, 12, 2.1);
    }

    void alternatives_step(std::string_view token, std::size_t boundary_start)
    {
        const std::size_t listed = out_.size();
        for (std::size_t i = boundary_start; i < listed; ++i) {
            if (out_[i].text.empty())
                continue;
            for (std::string& text : cs_reading_substitutions(token, out_[i].text)) {
                const SpanCandidate& original = out_[i];
                out_.push_back({std::move(text), original.end, original.weight, original.rank + 1});
            }
        }
    }

    std::span<const char32_t> chars_;
    std::optional<std::string> before_;
    std::size_t pos_;
    std::vector<SpanCandidate>& out_;
    bool top_level_;
    std::string token_;
    TokenFlags flags_;
    bool money_mark_ = false;
    bool seen_comma_ = false, comma_then_non_digit_ = false, comma_then_whitespace_ = false, non_ascii_ = false;
    char32_t last_non_digit_ = 0;
    bool after_comma_ = false;
    std::size_t group_digits_ = 0;
    bool first_group_ = true, groups_broken_ = false;
    enum class PointAfterWord { none, point, whitespace };
    PointAfterWord point_after_word_ = PointAfterWord::none;
    std::size_t letter_run_ = 0;
    bool sentence_end_ = false, whitespace_led_ = false;
    std::size_t spaces_ = 0;
};

// "~5", "±5", "+/-5": the reading of the amount after a spoken prefix.
void approximate_amounts(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    std::string_view prefix;
    std::size_t sign_length = 0;
    if (chars[pos] == U'~') {
        prefix = "přibližně";
        sign_length = 1;
    } else if (chars[pos] == 0xB1) {
        prefix = "plus mínus";
        sign_length = 1;
    } else if (chars.size() - pos >= 3 && chars[pos] == U'+' && chars[pos + 1] == U'/' && chars[pos + 2] == U'-') {
        prefix = "plus mínus";
        sign_length = 3;
    } else {
        return;
    }
    std::size_t rest = pos + sign_length;
    if (rest < chars.size() && chars[rest] == U' ')
        ++rest;
    if (rest >= chars.size())
        return;
    std::vector<SpanCandidate> nested;
    Scan(chars.subspan(rest), 0, nested, false).run();
    const std::string prefix_field = *name_field(prefix) + " } tokens { ";
    for (const SpanCandidate& candidate : nested)
        out.push_back({prefix_field + candidate.text, static_cast<std::uint32_t>(candidate.end + rest),
                       candidate.weight + approximate_weight, candidate.rank});
}

bool needs_full_scan(std::string_view word)
{
    return cs_abbreviation_map().contains(word) || is_number_prefix_word(word) || cs_is_roman_or_title_word(word) ||
           word == "MIX" || word == "XL" || word == "CD" || cs_is_product_name(word) || cs_starts_with_currency(word);
}

} // namespace

void cs_scan_spans(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out, bool top_level)
{
    if (pos >= chars.size())
        return;
    Scan(chars, pos, out, top_level).run();
    if (top_level)
        approximate_amounts(chars, pos, out);
}

void cs_propose_spans(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out)
{
    if (pos > 0 && !cs_is_boundary(chars[pos - 1]))
        return;
    if (pos == 0)
        cs_unit_cache_clear();
    std::size_t end = pos;
    std::string word;
    bool plain = true;
    while (end < chars.size() && !is_whitespace_char(chars[end])) {
        if (!is_letter(chars[end]) || cs_is_boundary(chars[end])) {
            plain = false;
            break;
        }
        append_utf8(word, chars[end]);
        if (word.size() > longest_fast_word_bytes) {
            plain = false;
            break;
        }
        ++end;
    }
    if (plain && end > pos && !needs_full_scan(word)) {
        out.push_back({std::string(), static_cast<std::uint32_t>(end), plain_word_weight, 12});
        return;
    }
    cs_scan_spans(chars, pos, out, true);
}

} // namespace tavro::normaliser::cs
