/*
 * Reads a span of Hindi text as a date, a year, an era or a range of years, and sends the readings
 * that fit to a sink, with a weight and a way to build the record's text. The entry point at the
 * end wraps the span in a reader whose matchers run one after another on the same unchanged span;
 * none stops another, so one span can give several readings. The day and year parsers return
 * nothing on a misfit and otherwise words plus a weight, to which each pattern adds its own
 * offset. Word lists and tries sit in function statics and are handed out by reference.
 */
#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/hi/hindi.h"

#include <algorithm>
#include <cmath>

namespace tavro::normaliser::hi {
namespace {

// A piece of a date read: words (a view of a table word, or words built
// only when text is wanted) and a weight in millionths.
struct DatePiece {
    std::string words;
    std::int64_t weight = 0;
};

// weight = (w / 1,000,000 + c + 1.1) × 1,000,000, rounded half away from zero.
std::int64_t date_weight(std::int64_t w, double c)
{
    // With w = -100000 and c = -0.001 the sum is 0.999, giving 999000. Such sums are not exact in
    // binary, so cutting off instead of rounding could lose one unit.
    return static_cast<std::int64_t>(std::llround((static_cast<double>(w) / 1e6 + c + 1.1) * 1e6));
}

bool contains(const std::vector<std::string>& list, std::string_view text)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

const std::vector<std::string>& tens_words()
{
    static const BuiltOnce<std::vector<std::string>> words(+[] {
        std::vector<std::string> out;
        // Empty entries must be left out: an empty word in this list would let is_hundreds_words
        // accept " सौ" with nothing before it, and would also go into the tries.
        for (const std::string& word : hi_two_digit_words(true))
            if (!word.empty())
                out.push_back(word);
        return out;
    });
    return words.get();
}

// Takes one or two digits and returns nothing for "0", "00" or longer text. A leading zero is
// dropped from the words, so "05" and "5" give the same piece.
std::optional<DatePiece> day_word(std::u32string_view text)
{
    if (!hi_all_digits(text))
        return std::nullopt;
    // Only a day of two digits without a leading zero carries the -100000; "05" and "5" weigh 0.
    // If no word is found, the tests below reject the text as well.
    if (text.size() == 2 && !hi_is_zero_digit(text[0]))
        if (const auto word = hi_digit_text_word(text))
            return DatePiece{std::string(word->first), -100000};
    // Zero and digit must come from the same script, so a Devanagari zero before an ASCII 5 is no
    // day. The lookups are dereferenced untested, which relies on the digit check at the top.
    if (text.size() == 2 && hi_is_zero_digit(text[0]) && !hi_is_zero_digit(text[1]) &&
        hi_digit(text[0])->devanagari == hi_digit(text[1])->devanagari)
        return DatePiece{std::string(hi_digit_char_word(text[1])), 0};
    if (text.size() == 1 && !hi_is_zero_digit(text[0]))
        return DatePiece{std::string(hi_digit_char_word(text[0])), 0};
    return std::nullopt;
}

// Accepts a month key, a key without its leading zero, or a written month name. The view returned
// points into the month tables, not into text, so it does not depend on the span.
std::optional<std::string_view> month_name(std::u32string_view text)
{
    const std::string written = to_text(text);
    for (const HindiPair& month : hi_months()) {
        const std::u32string& key = month.key;
        // "01" and "1" name January alike.
        if (key == text || (text.size() == 1 && key.size() == 2 && hi_is_zero_digit(key[0]) && key[1] == text[0]))
            return std::string_view(month.spoken);
    }
    for (const std::string& name : hi_month_names())
        if (name == written)
            return std::string_view(name);
    return std::nullopt;
}

// Takes exactly four digits. The second digit picks the reader: "2005" has a zero there and is
// read as a plain number, while "1947" goes to the year reader. The size test must come first, as
// text[1] is read after it.
std::optional<DatePiece> read_year4(std::u32string_view text)
{
    if (text.size() != 4 || !hi_all_digits(text))
        return std::nullopt;
    if (hi_is_zero_digit(text[1])) {
        const auto words = hi_number_words(text);
        if (!words)
            return std::nullopt;
        return DatePiece{words->text(), words->score};
    }
    const auto year = hi_year_words(text);
    if (!year)
        return std::nullopt;
    return DatePiece{year->text(), year->score};
}

// Gives one reading or none. Callers loop over the result, so text that fits nothing simply emits
// nothing.
std::vector<DatePiece> year_readings(std::u32string_view text)
{
    // The word test comes before the length tests because a written digit word can itself be two
    // or three code points long and would otherwise go to the number reader.
    if (contains(hi_digit_words(), to_text(text)))
        return {DatePiece{to_text(text), 0}};
    if (text.size() == 2 || text.size() == 3) {
        if (const auto words = hi_number_words(text))
            return {DatePiece{words->text(), words->score}};
        return {};
    }
    if (text.size() == 4)
        if (auto year = read_year4(text))
            return {std::move(*year)};
    return {};
}

// Accepts a word from tens_words, then " सौ", then either nothing or one more word from the tens
// or digit lists. "उन्नीस सौ सैंतालीस" splits into "उन्नीस" and "सैंतालीस", and both must be
// listed.
bool is_hundreds_words(std::u32string_view text)
{
    const std::size_t at = text.find(U" सौ");
    if (at == std::u32string_view::npos || !contains(tens_words(), to_text(text.substr(0, at))))
        return false;
    // The marker is three code points: the space, स and the vowel sign. What follows must start
    // with a space, or सौ was only the beginning of a longer word.
    const std::u32string_view rest = text.substr(at + 3);
    if (rest.empty())
        return true;
    if (rest[0] != U' ')
        return false;
    const std::string last = to_text(rest.substr(1));
    return contains(tens_words(), last) || contains(hi_digit_words(), last);
}

// The suffix words or era abbreviations that end text.
template <class Each>
void each_suffix(std::u32string_view text, Each each)
{
    // The keys and the postpositions are parallel lists, so index i must mean the same suffix in
    // both. Text must be longer than the suffix, so the callback gets a non-empty head; it runs
    // once for each suffix that matches.
    const HindiKeys& keys = hi_postposition_keys();
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (text.size() > keys[i].size() && text.ends_with(keys[i]))
            each(text.substr(0, text.size() - keys[i].size()), std::string_view(hi_postpositions()[i]));
}

// Unlike each_suffix, this also calls back when the abbreviation is the whole text, so the
// callback must cope with an empty head.
template <class Each>
void each_era(std::u32string_view text, Each each)
{
    for (const HindiPair& era : hi_era_abbreviations()) {
        if (text.ends_with(era.key))
            each(text.substr(0, text.size() - era.key.size()), std::string_view(era.spoken));
    }
}

// Whether a month key or name leads text as a date's month.
bool month_lead(std::u32string_view text, bool whole_key)
{
    // A key counts when a comma follows it, or when it is the whole text and whole_key allows
    // that. A month name below needs a space or comma after it and never counts alone.
    for (const HindiPair& month : hi_months()) {
        const std::u32string& key = month.key;
        if (text.starts_with(key) && ((text.size() == key.size() && whole_key) ||
                                      (text.size() > key.size() && text[key.size()] == U',')))
            return true;
    }
    for (const std::u32string& key : hi_month_name_keys()) {
        if (text.starts_with(key) && text.size() > key.size() && (text[key.size()] == U' ' || text[key.size()] == U','))
            return true;
    }
    return false;
}

// Holds a view of the span and a reference to the sink, so both must outlive the reader. The end
// position is not used in matching; it is passed on with each reading.
class DateReader {
public:
    DateReader(std::u32string_view text, std::size_t end, ReadingSink& sink) : text_(text), end_(end), sink_(sink) {}

    // The matchers share no results and each tests the whole span itself. Their order decides only
    // the order in which readings reach the sink.
    void read() const
    {
        written_years();
        era_alone();
        number_with_era();
        ordinal_century();
        decades();
        ranges();
        year_word_and_year();
        year_and_postposition();
        one_separator();
        two_separators();
        month_tokens();
    }

private:
    // The record is built only when the sink calls the lambda. That lambda refers to locals of
    // this call and of the matcher, so it is valid only until emit returns.
    void emit(std::int64_t weight, auto fields) const
    {
        sink_.emit(end_, weight, rank_date, [&] { return "date { " + fields() + " }"; });
    }
    // Takes the words as a callable so that joining strings waits until text is wanted.
    // trailing_space adds one more space to the body ahead of the closing brace.
    void era(std::int64_t weight, auto words, bool trailing_space) const
    {
        emit(weight, [&] {
            std::string body;
            push_field(body, "era", words());
            return trailing_space ? body + " " : body;
        });
    }
    // A null year or an empty era word leaves that field out, so this one helper serves day and
    // month alone as well as full dates.
    void day_month_year(std::int64_t weight, const DatePiece& day, std::string_view month, const DatePiece* year,
                        std::string_view era_word = {}) const
    {
        emit(weight, [&] {
            std::string body;
            push_field(body, "day", day.words);
            push_field(body, "month", month);
            if (year != nullptr)
                push_field(body, "year", year->words);
            if (!era_word.empty())
                push_field(body, "era", era_word);
            return body + " ";
        });
    }
    void month_year(std::int64_t weight, std::string_view month, const DatePiece& year, std::string_view era_word = {}) const
    {
        emit(weight, [&] {
            std::string body;
            push_field(body, "month", month);
            push_field(body, "year", year.words);
            if (!era_word.empty())
                push_field(body, "era", era_word);
            return body + " ";
        });
    }
    // The fields keep the written order, year first, and the record says so with preserve_order.
    void year_month_day(std::int64_t weight, const DatePiece& year, std::string_view month, const DatePiece& day) const
    {
        emit(weight, [&] {
            std::string body;
            push_field(body, "year", year.words);
            push_field(body, "month", month);
            push_field(body, "day", day.words);
            return body + " preserve_order: true ";
        });
    }

    // "उन्नीस सौ सैंतालीस", after a year word and before a postposition.
    void written_years() const
    {
        // Every form below contains this marker, so other spans leave before the suffix and
        // year-word loops run.
        if (text_.find(U" सौ") == std::u32string_view::npos)
            return;
        const auto whole = [&] { return to_text(text_); };
        // The four weights fall by 1000 per form: bare year 1091000, with postposition 1090000,
        // after a year word 1089000, with both 1088000. Each form emits the whole span as written,
        // not just the part that was checked.
        if (is_hundreds_words(text_))
            era(1091000, whole, true);
        each_suffix(text_, [&](std::u32string_view before, std::string_view) {
            if (is_hundreds_words(before))
                era(1090000, whole, true);
        });
        for (const std::u32string& w : hi_year_word_keys()) {
            if (text_.size() <= w.size() || !text_.starts_with(w) || text_[w.size()] != U' ')
                continue;
            const std::u32string_view rest = text_.substr(w.size() + 1);
            if (is_hundreds_words(rest))
                era(1089000, whole, false);
            each_suffix(rest, [&](std::u32string_view before, std::string_view) {
                if (is_hundreds_words(before))
                    era(1088000, whole, false);
            });
        }
    }

    void era_alone() const
    {
        for (const HindiPair& row : hi_era_abbreviations())
            if (row.key == text_)
                era(1099000, [&] { return row.spoken; }, true);
    }

    void number_with_era() const
    {
        each_era(text_, [&](std::u32string_view number, std::string_view era_word) {
            // One space between number and era is dropped, since the parsers below test exact
            // lengths and "1947 " would be five code points.
            if (!number.empty() && number.back() == U' ')
                number.remove_suffix(1);
            std::optional<DatePiece> reading;
            // Three digits are read as a plain number; every other length goes to read_year4,
            // which takes only four. An era with no number in front therefore gives nothing here
            // and is left to era_alone.
            if (number.size() == 3) {
                if (const auto words = hi_number_words(number))
                    reading = DatePiece{words->text(), words->score};
            } else {
                reading = read_year4(number);
            }
            if (reading)
                era(date_weight(reading->weight, -0.005), [&] { return reading->words + " " + std::string(era_word); },
                    true);
        });
    }

    // For "21वीं" the digits "21" are read as a number and the suffix is put back on the words.
    // The weight is the number's own plus 1099000.
    void ordinal_century() const
    {
        constexpr std::u32string_view suffix = U"वीं";
        if (!text_.ends_with(suffix))
            return;
        const std::u32string_view digits = text_.substr(0, text_.size() - suffix.size());
        if (digits.size() > 4 || !hi_all_digits(digits))
            return;
        for (const DatePiece& year : year_readings(digits))
            era(date_weight(year.weight, -0.001), [&] { return year.words + "वीं"; }, true);
    }

    void decades() const
    {
        if (text_.empty() || text_.back() != U's')
            return;
        // Cuts "1990's" and "1990s" down to "1990", and "'90s" down to "90". The longer ending is
        // tested first, or the apostrophe before the s would stay in the core.
        std::u32string_view core = text_.ends_with(U"'s") ? text_.substr(0, text_.size() - 2)
                                                          : text_.substr(0, text_.size() - 1);
        if (!core.empty() && core[0] == U'\'')
            core.remove_prefix(1);
        // Two digits must be a whole ten other than "00". These get a fixed 800000 whatever the
        // word.
        if (core.size() == 2 && hi_all_digits(core) && !hi_is_zero_digit(core[0]) && hi_is_zero_digit(core[1]))
            if (const auto word = hi_digit_text_word(core))
                era(800000, [&] { return std::string(word->first) + " का दशक"; }, false);
        // A leading apostrophe is allowed only with two digits, so "'1990s" is refused here
        // although its core has four. The weight is the year's plus 900000.
        if (core.size() == 4 && text_[0] != U'\'' && hi_is_zero_digit(core[3]))
            if (const auto year = read_year4(core))
                era(date_weight(year->weight, -0.2), [&] { return year->words + " का दशक"; }, false);
    }

    // Splits at the first dash of each kind and needs a reading on both sides. "12-10" can be a
    // range here and also a day and month in one_separator; both are emitted.
    void ranges() const
    {
        for (const char32_t dash : {U'-', U'\u2013'}) {
            const std::size_t at = text_.find(dash);
            if (at == std::u32string_view::npos)
                continue;
            for (const DatePiece& left : year_readings(text_.substr(0, at)))
                for (const DatePiece& right : year_readings(text_.substr(at + 1)))
                    emit(date_weight(left.weight + right.weight, -0.005), [&] {
                        std::string body;
                        push_field(body, "era", left.words + " से " + right.words);
                        return body + " preserve_order: true ";
                    });
        }
    }

    void year_word_and_year() const
    {
        // Called without an argument, hi_year_words is the table of year words; with text, as in
        // read_year4, it reads digits. Word and key are matched by index, so the two tables must
        // keep the same order.
        for (std::size_t i = 0; i < hi_year_words().size(); ++i) {
            const std::string& word = hi_year_words()[i];
            const std::u32string& w = hi_year_word_keys()[i];
            if (text_.size() <= w.size() || !text_.starts_with(w) || text_[w.size()] != U' ')
                continue;
            const std::u32string_view rest = text_.substr(w.size() + 1);
            each_suffix(rest, [&](std::u32string_view before, std::string_view suffix) {
                if (const auto year = read_year4(before))
                    era(date_weight(year->weight, -0.01),
                        [&] { return word + " " + year->words + std::string(suffix); }, false);
            });
            if (const auto year = read_year4(rest))
                era(date_weight(year->weight, -0.009), [&] { return word + " " + year->words; }, false);
        }
    }

    void year_and_postposition() const
    {
        // The suffix is appended without a space of its own, so any gap between year and
        // postposition has to come from the table entry.
        each_suffix(text_, [&](std::u32string_view before, std::string_view suffix) {
            if (const auto year = read_year4(before))
                era(date_weight(year->weight, -0.001), [&] { return year->words + std::string(suffix); }, true);
        });
    }

    void one_separator() const
    {
        // Each separator is tried alone, so a span mixing two kinds does not split into clean
        // digits here; two_separators handles it.
        for (const char32_t separator : {U'-', U'/', U'.'}) {
            // Two or three parts, or no date.
            const auto count = std::count(text_.begin(), text_.end(), separator);
            if (count == 0 || count > 2)
                continue;
            std::vector<std::u32string_view> parts;
            std::u32string_view rest = text_;
            for (std::size_t at; (at = rest.find(separator)) != std::u32string_view::npos;) {
                parts.push_back(rest.substr(0, at));
                rest.remove_prefix(at + 1);
            }
            parts.push_back(rest);
            if (parts.size() == 3) {
                const auto day = day_word(parts[0]);
                const auto month = month_name(parts[1]);
                std::optional<DatePiece> year = read_year4(parts[2]);
                // "12/05/23": a year of two digits after a day and month of two
                // each reads as its number.
                if (!year && parts[0].size() == 2 && parts[1].size() == 2 && parts[2].size() == 2 &&
                    hi_all_digits(parts[1]) && hi_all_digits(parts[2]))
                    if (const auto words = hi_number_words(parts[2]))
                        year = DatePiece{words->text(), words->score};
                if (day && month && year) {
                    const bool named = contains(hi_month_names(), to_text(parts[1]));
                    // "12/05/2023" has day and month of equal length: -0.15 and the day's -100000
                    // give the year's weight plus 850000. "5/12/2023" gets -0.14 and a day weight
                    // of 0, so plus 960000.
                    const double c = named || parts[0].size() == parts[1].size() ? -0.15 : -0.14;
                    day_month_year(date_weight(year->weight + day->weight, c), *day, *month, &*year);
                }
                // The two orders cannot both match: a day has at most two digits, while read_year4
                // needs four. Dots are left out, so "2023.05.12" is not read year first.
                if (separator != U'.' && hi_all_digits(parts[1]))
                    year_first(parts);
            } else if (parts.size() == 2 && separator == U'-') {
                // Without a written month name both parts must be equally long: "15-08" and "5-8"
                // pass, "5-08" does not. The first weighs 999000, the second 1099000.
                if (!contains(hi_month_names(), to_text(parts[1])) && parts[0].size() != parts[1].size())
                    continue;
                const auto day = day_word(parts[0]);
                const auto month = month_name(parts[1]);
                if (day && month)
                    day_month_year(date_weight(day->weight, -0.001), *day, *month, nullptr);
            }
        }
    }

    void year_first(const std::vector<std::u32string_view>& parts) const
    {
        const auto year = read_year4(parts[0]);
        const auto month = month_name(parts[1]);
        const auto day = day_word(parts[2]);
        if (year && month && day)
            year_month_day(date_weight(year->weight + day->weight, -0.15), *year, *month, *day);
    }

    void two_separators() const
    {
        const auto separators = std::count_if(text_.begin(), text_.end(),
                                              [](char32_t c) { return c == U'-' || c == U'.' || c == U'/'; });
        if (separators != 2)
            return;
        std::vector<std::size_t> cuts;
        for (std::size_t i = 0; i < text_.size(); ++i)
            if (text_[i] == U'-' || text_[i] == U'.' || text_[i] == U'/')
                cuts.push_back(i);
        // Two equal separators are one_separator's case; letting them through would emit the same
        // date twice.
        if (cuts.size() != 2 || text_[cuts[0]] == text_[cuts[1]])
            return;
        const std::vector<std::u32string_view> parts{text_.substr(0, cuts[0]),
                                                     text_.substr(cuts[0] + 1, cuts[1] - cuts[0] - 1),
                                                     text_.substr(cuts[1] + 1)};
        if (!hi_all_digits(parts[1]))
            return;
        const auto day = day_word(parts[0]);
        const auto month = month_name(parts[1]);
        const auto year = read_year4(parts[2]);
        // "12-05/2023" lands here, and its weight is the year's plus 860000, from -0.14 and the
        // day's -100000.
        if (day && month && year)
            day_month_year(date_weight(year->weight + day->weight, -0.14), *day, *month, &*year);
        if (text_[cuts[0]] != U'.' && text_[cuts[1]] != U'.')
            year_first(parts);
    }

    void month_tokens() const
    {
        // A gate before the search for month tokens: the span must open with a month, or with a
        // day, a space and then a month. A lone month key is refused at the start but accepted
        // after a day, so "15 08" enters and "08" does not.
        bool enters = month_lead(text_, false);
        if (!enters) {
            const std::size_t space = text_.find(U' ');
            enters = space != std::u32string_view::npos && day_word(text_.substr(0, space)) &&
                     month_lead(text_.substr(space + 1), true);
        }
        if (!enters)
            return;
        for (const HindiPair& month : hi_months())
            month_token(month.key, month.spoken, false);
        for (std::size_t i = 0; i < hi_month_names().size(); ++i)
            month_token(hi_month_name_keys()[i], hi_month_names()[i], true);
    }

    // Tries every place where the token occurs, taking what stands before it as the day and what
    // follows as the year. The token must not be empty, because the search moves on by its length.
    void month_token(const std::u32string& token, std::string_view month, bool named) const
    {
        for (std::size_t a = text_.find(token); a != std::u32string_view::npos;
             a = text_.find(token, a + token.size())) {
            const std::size_t b = a + token.size();
            std::optional<DatePiece> day;
            std::size_t day_length = 0;
            if (a > 0) {
                // Everything before the token must be a day and one space. This also rejects a key
                // found inside a year, such as the second "12" in "12 05, 1912".
                if (text_[a - 1] != U' ')
                    continue;
                day = day_word(text_.substr(0, a - 1));
                if (!day)
                    continue;
                day_length = a - 1;
            }
            if (b == text_.size()) {
                // A month at the end counts only as a number key after a day of two characters:
                // "15 08" gives 999000, and "05 08" gives 1099000 because its day weighs 0.
                if (!named && day && day_length == 2)
                    day_month_year(date_weight(day->weight, -0.001), *day, month, nullptr);
                continue;
            }
            if (text_[b] == U',') {
                // Before a comma the day must have two digits or be absent; the branch for a name
                // and a space below also takes one digit.
                if (day && day_length != 2)
                    continue;
                std::u32string_view year_text = text_.substr(b + 1);
                if (!year_text.empty() && year_text[0] == U' ')
                    year_text.remove_prefix(1);
                if (const auto year = read_year4(year_text)) {
                    // "12 05, 1947" gives the year's weight plus 999000. With no day the offset is
                    // -0.2, which gives plus 900000.
                    if (day)
                        day_month_year(date_weight(year->weight + day->weight, -0.001), *day, month, &*year);
                    else
                        month_year(date_weight(year->weight, -0.2), month, *year);
                }
                each_era(year_text, [&](std::u32string_view before, std::string_view era_word) {
                    const auto year = read_year4(before);
                    if (!year)
                        return;
                    if (day)
                        day_month_year(date_weight(year->weight + day->weight, -0.003), *day, month, &*year,
                                       era_word);
                    else
                        month_year(date_weight(year->weight, -0.003), month, *year, era_word);
                });
            } else if (text_[b] == U' ' && named) {
                // Only month names may be followed by a space and a year, so "15 08 1947" is not
                // read as a date here.
                if (const auto year = read_year4(text_.substr(b + 1))) {
                    if (day)
                        day_month_year(date_weight(year->weight + day->weight, -0.15), *day, month, &*year);
                    else
                        month_year(date_weight(year->weight, -0.2), month, *year);
                }
            }
        }
    }

    std::u32string_view text_;
    std::size_t end_;
    ReadingSink& sink_;
};

// Collects era abbreviations, month names, digit words and tens words as code points, with the
// year words on request. The number keys of the months are not included.
std::vector<std::u32string> date_words(bool with_year_words)
{
    std::vector<std::u32string> out;
    if (with_year_words)
        for (const std::string& word : hi_year_words())
            out.push_back(code_point_string(word));
    for (const HindiPair& era : hi_era_abbreviations())
        out.push_back(code_point_string(era.written));
    for (const std::string& name : hi_month_names())
        out.push_back(code_point_string(name));
    for (const std::string& word : hi_digit_words())
        out.push_back(code_point_string(word));
    for (const std::string& word : tens_words())
        out.push_back(code_point_string(word));
    return out;
}

} // namespace

const HindiTrie& hi_date_start_trie()
{
    // The unary plus turns the lambda into a plain function pointer, so the builder cannot capture
    // anything.
    static const BuiltOnce<HindiTrie> trie(+[] { return HindiTrie(date_words(true)); });
    return trie.get();
}

const HindiTrie& hi_date_context_trie()
{
    static const BuiltOnce<HindiTrie> trie(+[] {
        // Year words are left out here, unlike in the start trie, and the endings that can follow
        // a year or number are added instead.
        std::vector<std::u32string> words = date_words(false);
        for (const std::string& suffix : hi_postpositions())
            words.push_back(code_point_string(suffix).substr(1));
        words.emplace_back(U"वीं"); // a century
        words.emplace_back(U"सौ");  // a year in words

        return HindiTrie(std::move(words));
    });
    return trie.get();
}

// The span is only viewed, never copied, and must stay alive for the whole call. An empty span
// emits nothing.
void hi_read_date(std::u32string_view span, std::size_t end, ReadingSink& sink)
{
    if (!span.empty())
        DateReader(span, end, sink).read();
}

} // namespace tavro::normaliser::hi
