// The matcher grows a word from each word start, character by character and
// over the spaces a reading may hold, and at every place the word may end
// proposes its own quick readings (digit strings, clock times, ratios,
// measures, plain words) and those of the reading collection. Proposing
// builds no text: the chosen candidate is written by walking again.

#include "lang/ml/chars.h"
#include "lang/common/code_points.h"
#include "lang/common/holds_span_white.h"
#include "lang/common/one_space.h"
#include "lang/common/span_white.h"
#include "lang/ml/ml_language.h"

#include "lang/common/reading_sink.h"
#include "lang/ml/collect.h"
#include "lang/ml/lexical.h"
#include "lang/ml/number.h"
#include "lang/ml/numeric.h"
#include "lang/ml/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ml {
namespace {

// A span that holds whitespace, and a span that starts inside a word, end
// at this many characters: no reading is longer.
constexpr std::size_t longest_spaced_span = 64;
// A longer word is offered from its start only, and only at ends this
// close to its end.
constexpr std::size_t longest_word_tail = 64;
// A number's word of three or more digit groups apart by spaces is read
// only as a telephone number: of at most thirteen digits (a trunk zero, an
// area code and eight digits) and eight spaces. A longer one, and any word
// it grows into, is read by nothing.
constexpr std::size_t most_grouped_telephone_digits = 13;
constexpr std::size_t most_grouped_telephone_spaces = 8;
// A span of three to this many marks is read by nothing but a plain name
// (200,000,000), which never beats the punctuation matcher's runs
// (1,100,000 each) over the same marks; it is not offered.
constexpr std::size_t longest_unread_marks = 64;
// Past a space, a word that begins with "+" is read only as a telephone
// number: digits and " ()-." with at most fifteen digits.
constexpr std::size_t most_plus_telephone_digits = 15;

constexpr std::int64_t cardinal_weight = 1'100'000;
constexpr std::int64_t leading_zero_cardinal_weight = 1'600'000;
constexpr std::int64_t digits_telephone_weight = 1'100'000;
constexpr std::int64_t ratio_weight = 1'130'000;
constexpr std::int64_t leading_zero_field = 500'000;
constexpr std::int64_t clock_hour_only_weight = 1'220'000;
constexpr std::int64_t clock_weight = 1'320'000;
constexpr std::int64_t clock_seconds_weight = 1'020'000;
constexpr std::int64_t unit_measure_weight = 1'080'000;
constexpr std::int64_t unit_speed_weight = 1'070'000;
constexpr std::int64_t segmented_word_weight = 100'000'000;
constexpr std::int64_t plain_span_weight = 200'000'000;
constexpr std::int64_t pure_segment_bonus = 100;
constexpr std::size_t most_cardinal_digits = 18;

struct Approximation {
    std::string_view sign;
    std::string_view spoken;
};
constexpr std::array<Approximation, 2> approximations{{{"~", "ഏകദേശം"}, {"\u00B1", "പ്ലസ് ഓർ മൈനസ്"}}};


// How a word's characters make up segments of letters, for the weight of
// a segmented word.
struct WordClass {
    bool plain = true;
    bool no_symbols = true;
    bool has_letters = false;
    bool in_segment = false;
    bool segment_pure = true;
    std::int64_t pure_segments = 0;

    void take(char32_t c, const CharSet& marks)
    {
        if (!plain)
            return;
        if (is_span_white(c)) {
            plain = false;
        } else if (char_set_contains(marks, c) || c == U'\u00A7' || c == U'\u00B6' || c == U'\u2030') {
            if (in_segment && segment_pure)
                ++pure_segments;
            in_segment = false;
            segment_pure = true;
        } else if (ml_is_digit(c) || std::u32string_view(U"$%\u00A3\u00A5\u00B0\u20AC\u20B9\u2103\u2109").find(c) !=
                                         std::u32string_view::npos) {
            no_symbols = false;
        } else if (no_symbols) {
            has_letters = true;
            in_segment = true;
            segment_pure = segment_pure && (ml_is_malayalam_letter(c) || ml_is_joiner(c));
        }
    }
    std::int64_t segments() const { return pure_segments + (in_segment && segment_pure ? 1 : 0); }
    std::int64_t segmented_weight() const { return segmented_word_weight - pure_segment_bonus * segments(); }
};

std::string name_of(std::string_view span) { return ml_name_text(span); }

std::string clock_field(std::string_view key, std::string_view digits, const WordTable& table)
{
    return std::string(key) + ": \"" + std::string(ml_table_find_digits(table, digits).value()) + "\"";
}

// One walk from a start, proposing or rendering.
class Walk {
public:
    Walk(const CharSet& marks, std::span<const char32_t> chars, std::size_t start, ReadingSink& sink,
         std::optional<std::uint32_t> wanted_end)
        : marks_(marks), chars_(chars), start_(start), sink_(sink), wanted_end_(wanted_end)
    {
    }

    void run();

private:
    bool boundary(std::size_t p) const
    {
        return p == chars_.size() || is_span_white(chars_[p]) || char_set_contains(marks_, chars_[p]);
    }
    bool may_take_space() const;
    bool after_space_passes() const;
    void evaluate(std::size_t end);
    void digit_string(std::size_t end);
    void digits_and_colons(std::size_t end);
    bool unit_candidates(std::size_t end);
    void approximations_at(std::size_t end);
    void propose_collection(std::string_view text, bool skip_measure, std::size_t end, std::string_view approximation);

    const CharSet& marks_;
    std::span<const char32_t> chars_;
    std::size_t start_;
    ReadingSink& sink_;
    std::optional<std::uint32_t> wanted_end_;

    std::string word_;
    char32_t first_ = 0;
    bool all_digits_ = true;
    bool digits_or_colons_ = false;
    bool space_taken_ = false;
    std::size_t first_space_ = 0;
    std::size_t last_space_ = 0;
    // Whether the word is digit groups apart by spaces, and their counts.
    bool digit_groups_ = false;
    // Whether every character is a punctuation mark: the collection reads
    // no two marks without a letter or digit.
    bool marks_only_ = true;
    std::size_t plus_digits_ = 0;
    std::size_t group_digits_ = 0;
    std::size_t group_spaces_ = 0;
    WordClass class_;
};

bool Walk::may_take_space() const
{
    if (space_taken_ || first_ < 0x0D00 || ml_is_digit(first_) || (first_ >= 0x0D80 && !ml_is_joiner(first_)))
        return true;
    std::string_view month = word_;
    if (month.ends_with(','))
        month.remove_suffix(1);
    if (month.ends_with('.'))
        month.remove_suffix(1);
    if (ml_table_find(ml_month_words(), month) || ml_is_numbered_noun(word_) || word_ == "ലോക")
        return true;
    return std::any_of(ml_abbreviation_words().entries.begin(), ml_abbreviation_words().entries.end(),
                       [&](const WordTableEntry& entry) {
                           return entry.written.starts_with(word_) && entry.written.find(' ') != std::string::npos;
                       });
}

// Whether a word may follow a number: one of the followers (a unit, a
// scale word, a month, an era), the beginning of one, or one of them
// followed by more (a month's full stop).
bool follows_number(std::string_view word)
{
    const std::vector<std::string>& followers = ml_number_followers();
    const auto found = std::lower_bound(followers.begin(), followers.end(), word);
    if (found != followers.end() && std::string_view(*found).starts_with(word))
        return true;
    std::size_t length = 0;
    decode_at(word, 0, length);
    for (std::size_t b = length; b < word.size(); b += length) {
        if (std::binary_search(followers.begin(), followers.end(), word.substr(0, b)))
            return true;
        decode_at(word, b, length);
    }
    return false;
}

bool starts_malayalam_word(std::string_view word)
{
    if (word.empty())
        return false;
    std::size_t length = 0;
    const char32_t c = decode_at(word, 0, length);
    return ml_is_malayalam_letter(c) || ml_is_joiner(c);
}

// Whether a number's word may go on past its first space: only into a word
// that may follow a number (a unit, a scale word, a month, an era). No
// reading holds any other Malayalam word after a number and a space, so a
// later such word ends the walk as well.
bool Walk::after_space_passes() const
{
    if (!ml_is_digit(first_))
        return true;
    const std::string_view word = word_;
    const std::string_view rest = word.substr(first_space_ + 1);
    if (starts_malayalam_word(rest)) {
        if (word.substr(0, first_space_).find(':') != std::string_view::npos || !follows_number(rest))
            return false;
    }
    const std::string_view last = word.substr(last_space_ + 1);
    return last_space_ == first_space_ || !starts_malayalam_word(last) || follows_number(last);
}

void Walk::run()
{
    const std::size_t n = chars_.size();
    if (start_ >= n || is_span_white(chars_[start_]))
        return;
    if (start_ > 0 && !is_span_white(chars_[start_ - 1]) && !char_set_contains(marks_, chars_[start_ - 1]))
        return;
    first_ = chars_[start_];
    digits_or_colons_ = ml_is_digit(first_);
    digit_groups_ = digits_or_colons_;
    const bool word_start = start_ == 0 || is_span_white(chars_[start_ - 1]);
    std::size_t word_end = 0; // found once the word is long
    for (std::size_t i = start_; i < n; ++i) {
        const char32_t c = chars_[i];
        if (c == '\t' || c == '\n' || c == '\r' || c == 0x00A0)
            return;
        const std::size_t length = i + 1 - start_;
        if (space_taken_ && length > longest_spaced_span)
            return;
        bool check = false;
        if (c == ' ') {
            if (length > longest_spaced_span || !may_take_space())
                return;
            // After a lone mark only a sign that a number follows keeps
            // its space ("+ 91 …", "~ 5", "§ 5").
            if (length == 2 && char_set_contains(marks_, first_) && first_ != '+' && first_ != '~' && first_ != U'\u00A7')
                return;
            if (!space_taken_) {
                first_space_ = word_.size();
                space_taken_ = true;
            }
            last_space_ = word_.size();
            word_ += ' ';
            if (!after_space_passes())
                return;
        } else {
            append_utf8(word_, c);
            check = space_taken_ && boundary(i + 1);
        }
        if (check && !after_space_passes())
            return;
        if (digit_groups_) {
            digit_groups_ = c == ' ' || ml_is_digit(c);
            group_spaces_ += c == ' ';
            group_digits_ += c != ' ';
            if (digit_groups_ && group_spaces_ >= 2 &&
                (group_digits_ > most_grouped_telephone_digits || group_spaces_ > most_grouped_telephone_spaces))
                return;
        }
        if (first_ == '+') {
            plus_digits_ += ml_is_digit(c);
            if (space_taken_ && (plus_digits_ > most_plus_telephone_digits ||
                                 !(ml_is_digit(c) || std::u32string_view(U" ()+-.").find(c) != std::u32string_view::npos) ||
                                 (c == '+' && i > start_)))
                return;
        }
        marks_only_ = marks_only_ && char_set_contains(marks_, c);
        all_digits_ = all_digits_ && ml_is_digit(c);
        digits_or_colons_ = digits_or_colons_ && (ml_is_digit(c) || c == ':');
        class_.take(c, marks_);
        if (!boundary(i + 1))
            continue;
        if (!space_taken_ && length > longest_word_tail) {
            if (!word_start)
                return;
            if (word_end == 0) {
                word_end = i + 1;
                while (word_end < n && !is_span_white(chars_[word_end]))
                    ++word_end;
            }
            if (word_end - (i + 1) > longest_word_tail)
                continue;
        }
        if (marks_only_ && length >= 3 && length <= longest_unread_marks)
            continue;
        if (!wanted_end_ || *wanted_end_ == i + 1)
            evaluate(i + 1);
    }
}

void Walk::evaluate(std::size_t end)
{
    if (all_digits_)
        digit_string(end);
    else if (digits_or_colons_)
        digits_and_colons(end);
    else
        propose_collection(word_, unit_candidates(end), end, {});
    if (class_.plain) {
        const std::string_view span = word_;
        if (class_.has_letters && class_.no_symbols)
            sink_.emit(end, class_.segmented_weight(), kind::segmented_word, [&] { return name_of(span); });
        sink_.emit(end, plain_span_weight, kind::plain_span, [&] { return name_of(span); });
    }
    approximations_at(end);
}

void Walk::digit_string(std::size_t end)
{
    const std::size_t digits = end - start_;
    const std::string_view span = word_;
    const auto cardinal = [&] { return "cardinal { integer: \"" + ml_read_integer(span).value().words + "\" }"; };
    const auto telephone = [&] { return "telephone { number_part: \"" + ml_digit_words(span).value() + " \" }"; };
    const int first_digit = *ml_digit_value(first_);
    if (first_digit == 0 && digits >= 2) {
        sink_.emit(end, leading_zero_cardinal_weight, kind::cardinal, cardinal);
        if (digits >= 8 && digits <= 13)
            sink_.emit(end, digits_telephone_weight, kind::telephone, telephone);
    } else if (digits <= most_cardinal_digits) {
        sink_.emit(end, cardinal_weight, kind::cardinal, cardinal);
        if (first_digit >= 6 && digits == 10)
            sink_.emit(end, digits_telephone_weight, kind::telephone, telephone);
    }
}

void Walk::digits_and_colons(std::size_t end)
{
    struct Field {
        std::string_view text;
        std::size_t digits;
        int value;
        bool leading_zero;
    };
    std::vector<Field> fields;
    std::size_t begin = 0;
    const std::string_view span = word_;
    while (true) {
        const std::size_t colon = span.find(':', begin);
        const std::string_view text = span.substr(begin, colon == std::string_view::npos ? span.npos : colon - begin);
        if (text.empty())
            return;
        const std::string digits = ml_ascii_digits(text).value();
        const int value = digits.size() <= 6 ? std::stoi(digits) : -1;
        fields.push_back({text, digits.size(), value, digits.size() >= 2 && digits[0] == '0'});
        if (colon == std::string_view::npos)
            break;
        if (fields.size() == 3)
            return;
        begin = colon + 1;
    }
    if (fields.size() < 2)
        return;
    if (fields.size() == 2 && fields[0].digits <= 6 && fields[1].digits <= 6) {
        const std::int64_t zeros = (fields[0].leading_zero ? 1 : 0) + (fields[1].leading_zero ? 1 : 0);
        sink_.emit(end, ratio_weight + leading_zero_field * zeros, kind::ratio, [&] {
            std::string left = ml_read_integer(fields[0].text).value().words;
            if (left.ends_with("്"))
                left.replace(left.size() - std::string_view("്").size(), std::string_view("്").size(), "േ");
            return name_of(left + " " + ml_read_integer(fields[1].text).value().words);
        });
    }
    if (fields[0].digits > 2 || fields[0].value >= 24 || fields[1].digits != 2 || fields[1].value >= 60)
        return;
    const auto clock = [&](bool with_minutes) {
        std::string out = "time { " + clock_field("hours", fields[0].text, ml_hour_words());
        if (with_minutes) {
            out += " " + clock_field("minutes", fields[1].text, ml_minute_words());
            if (fields.size() == 3)
                out += " " + clock_field("seconds", fields[2].text, ml_minute_words());
        }
        return out + " }";
    };
    if (fields.size() == 2) {
        if (fields[1].value == 0)
            sink_.emit(end, clock_hour_only_weight, kind::time_or_speed, [&] { return clock(false); });
        sink_.emit(end, clock_weight, kind::time_or_speed, [&] { return clock(true); });
    } else if (fields[2].digits <= 2 && fields[2].value < 60) {
        sink_.emit(end, clock_seconds_weight, kind::time_or_speed, [&] { return clock(true); });
    }
}

// A number and a unit of the unit table: proposed here; true when the
// collection need not read the measure again.
bool Walk::unit_candidates(std::size_t end)
{
    std::string_view rest = word_;
    const bool negative = ml_take_sign(rest);
    std::size_t digits_end = 0;
    std::size_t digits = 0;
    while (digits_end < rest.size()) {
        std::size_t length = 0;
        if (!ml_is_digit(decode_at(rest, digits_end, length)))
            break;
        digits_end += length;
        ++digits;
    }
    if (digits == 0 || digits_end == rest.size())
        return false;
    const std::string_view number = rest.substr(0, digits_end);
    const std::string ascii = ml_ascii_digits(number).value();
    const bool leading_zero = digits >= 2 && ascii[0] == '0';
    if (digits >= 19 && !leading_zero)
        return false;
    std::string_view unit = rest.substr(digits_end);
    unit = drop_one_leading_space(unit);
    WordLookup lookup = word_table_get(ml_unit_words(), unit);
    const WordTableEntry* entry = lookup.next();
    if (!entry)
        return false;
    if (!negative && unit == "s" && digits == 4 && (ascii[0] == '1' || ascii[0] == '2') && ascii.back() == '0')
        return true;
    const std::int64_t zero_bonus = leading_zero ? leading_zero_field : 0;
    const std::string_view sign = negative ? negative_field : std::string_view();
    const auto cardinal = [&] {
        return "cardinal { " + std::string(sign) + "integer: \"" + ml_read_integer_attributive(number).value().words +
               "\" }";
    };
    for (; entry; entry = lookup.next()) {
        sink_.emit(end, unit_measure_weight + zero_bonus + entry->weight, kind::measure, [&] {
            return "measure { " + cardinal() + " units: \"" + entry->spoken + "\" preserve_order: true }";
        });
        if (unit == "km/h")
            sink_.emit(end, unit_speed_weight + zero_bonus, kind::time_or_speed, [&] {
                return "measure { morphosyntactic_features: \"മണിക്കൂറിൽ\" " + cardinal() +
                       " units: \"കിലോമീറ്റർ\" preserve_order: true }";
            });
    }
    return true;
}

void Walk::propose_collection(std::string_view text, bool skip_measure, std::size_t end,
                              std::string_view approximation)
{
    MalayalamReadings readings(sink_.wants_text());
    // The rest after an approximation sign is all marks when the word is.
    if (!marks_only_ || code_point_count(text) < 2)
        ml_collect_readings(text, skip_measure, readings);
    if (!approximation.empty() && !holds_span_white(text)) {
        WordClass rest;
        const CodePoints chars = to_code_points(text);
        for (char32_t c : chars) {
            rest.take(c, marks_);
            if (!rest.no_symbols)
                break;
        }
        if (rest.has_letters && rest.no_symbols)
            readings.push(static_cast<std::uint64_t>(rest.segmented_weight()), kind::segmented_word,
                          [&] { return name_of(text); });
        readings.push(plain_span_weight, kind::plain_span, [&] { return name_of(text); });
    }
    for (const MalayalamReading& reading : readings.list())
        sink_.emit(end, static_cast<std::int64_t>(reading.weight), reading.kind, [&] {
            if (approximation.empty())
                return reading.text;
            return name_of(approximation) + " } tokens { " + reading.text;
        });
}

void Walk::approximations_at(std::size_t end)
{
    for (const Approximation& approximation : approximations) {
        if (!std::string_view(word_).starts_with(approximation.sign))
            continue;
        std::string_view rest = std::string_view(word_).substr(approximation.sign.size());
        rest = drop_one_leading_space(rest);
        if (!rest.empty())
            propose_collection(rest, false, end, approximation.spoken);
    }
}

} // namespace

MalayalamMatcher::MalayalamMatcher() : marks_(span_matcher_new_plain(1'100'000)) {}

void MalayalamMatcher::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    Walk(marks_.members(), chars, pos, sink, std::nullopt).run();
}

void MalayalamMatcher::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const std::uint32_t end = candidate.end;
    render_by_rerun(candidate, [&](ReadingSink& sink) { Walk(marks_.members(), chars, start, sink, end).run(); });
}

} // namespace tavro::normaliser::ml
