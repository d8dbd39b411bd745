/*
 * Reads dates, years, decades, year ranges and eras that start at one position. DateReader runs a
 * set of independent shape readers over the same text; each checks its own pattern and sends every
 * match to the sink with an end, a weight and a callback that builds the fields. The word lists
 * they match against sit in one shared DateWords, built from the language tables. Two look-ahead
 * tests over the same lists tell a caller whether a date may start or go on at a position.
 * Spelled-out years are matched against all the text up to the end of the span, so the caller has
 * to cut the span where the date should end.
 */
#include "lang/ur/date.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ur/chars.h"
#include "lang/ur/kinds.h"
#include "lang/ur/lists.h"
#include "lang/ur/number_words.h"
#include "lang/ur/state.h"
#include "lang/ur/table_options.h"
#include "lang/ur/text_match.h"
#include "text/ascii_chars.h"

#include <array>
#include <functional>

namespace tavro::normaliser::ur {
namespace {

// These are base weights. Where a year is read from digits, the weight of its cardinal reading is
// added on top, so two readings of the same shape can still differ.
constexpr std::int64_t numeric_weight = 1'099'000;
constexpr std::int64_t with_era_weight = 1'097'000;
constexpr std::int64_t month_year_weight = 900'000;
constexpr std::int64_t year_era_weight = 1'095'000;
constexpr std::int64_t decade_weight = 1'080'000;
constexpr std::int64_t ordinal_weight = 1'099'000;
constexpr std::int64_t date_range_weight = 1'095'000;
constexpr std::int64_t year_word_postposition_weight = 1'090'000;
constexpr std::int64_t year_word_weight = 1'091'000;
constexpr std::int64_t postposition_weight = 1'099'000;
constexpr std::int64_t era_alone_weight = 1'099'000;

// The written form is kept as code points for matching against the input, the spoken form as UTF-8
// for the output.
struct Era {
    std::u32string written;
    std::string spoken;
};

struct DateWords {
    std::vector<std::u32string> months;
    std::vector<Era> eras;
    std::vector<std::u32string> year_words;
    std::vector<std::u32string> postpositions; // each with its leading space
    std::vector<std::string> number_words;     // the spoken words of 1 to 99
    std::vector<std::u32string> start_words;   // months, eras, year words, number words
};

DateWords build_date_words()
{
    DateWords words;
    for (const std::string& month : ur_month_names())
        words.months.push_back(code_point_string(month));
    for (const auto& [written, spoken] : ur_era_table())
        words.eras.push_back({code_point_string(written), spoken});
    for (const std::string& word : ur_year_words())
        words.year_words.push_back(code_point_string(word));
    for (const std::string& postposition : ur_postposition_list())
        words.postpositions.push_back(code_point_string(postposition));
    // The second column of each row is the spoken word. The rows must come out in number order
    // from 1, because hundreds_year skips the first nine entries by position.
    for (const std::string_view text : ur_number_word_texts())
        for (TsvRow& row : read_tsv_rows(text, ur_pair_options()))
            words.number_words.push_back(std::move(row[1]));
    // Holds only words; a date that starts with a digit is not found through this list, so callers
    // test for digits themselves.
    words.start_words = words.months;
    for (const Era& era : words.eras)
        words.start_words.push_back(era.written);
    words.start_words.insert(words.start_words.end(), words.year_words.begin(), words.year_words.end());
    for (const std::string& word : words.number_words)
        words.start_words.push_back(code_point_string(word));
    return words;
}

const DateWords& date_words()
{
    return built_once<DateWords, build_date_words>();
}

bool is_number_word(std::string_view word)
{
    const auto& words = date_words().number_words;
    return std::find(words.begin(), words.end(), word) != words.end();
}

// Gives no word for 0 or for values above 31. Values 1 to 9 take the digit word and 10 to 31 the
// two-digit word. The month is not known here, so day 31 passes with any month.
std::optional<std::string> day_word(std::span<const char32_t> digits)
{
    const auto value = ur_small_value(digits);
    if (!value || *value == 0 || *value > 31)
        return std::nullopt;
    return std::string(*value < 10 ? ur_digit_word(*value) : ur_two_digit_word(*value));
}

std::optional<std::string> month_word(std::span<const char32_t> digits)
{
    const auto value = ur_small_value(digits);
    if (!value || *value == 0 || *value > 12)
        return std::nullopt;
    // Value 1 takes entry 0 and value 12 takes entry 11, so the first twelve names in the table
    // must be in calendar order.
    return ur_month_names()[*value - 1];
}

struct DateField {
    std::string_view key;
    std::string value;
};

class DateReader {
public:
    DateReader(std::span<const char32_t> chars, std::size_t p, ReadingSink& sink) : chars_(chars), p_(p), sink_(sink) {}

    // No reader stops the others, so one text can give several readings: "10-12" is day 10 of
    // month 12 in numeric and also a range from 10 to 12 in number_range.
    void read()
    {
        numeric();
        day_and_month_name();
        month_name_and_year();
        year_and_era();
        decade();
        ordinal();
        number_range();
        year_word_and_year();
        year_and_postposition();
        spelled_year();
        era_alone();
    }

private:
    // Fields are written in the order the callback lists them, which is how year-first dates keep
    // their order in the text. The ordered flag adds preserve_order and is set only for number
    // ranges.
    void emit(std::size_t end, std::int64_t weight, const std::function<std::vector<DateField>()>& fields,
              bool ordered = false)
    {
        sink_.emit(end, weight, rank_of(UrKind::date), [&] {
            std::string text = "date {";
            for (const DateField& field : fields())
                text += " " + std::string(field.key) + ": \"" + field.value + "\"";
            if (ordered)
                text += " preserve_order: true";
            return text + " }";
        });
    }

    // Each reading of the digits [start, end) as a year: visit(words, weight).
    template <class Visit>
    void year_readings(std::size_t start, std::size_t end, Visit visit) const
    {
        // When the digits have no cardinal reading, visit is not called and the caller reports
        // nothing.
        if (const auto reading = ur_cardinal_readings(chars_.subspan(start, end - start)))
            visit(reading->words, reading->weight);
    }

    std::span<const char32_t> part(std::size_t start, std::size_t end) const
    {
        return chars_.subspan(start, end - start);
    }

    // "12-05", "12/05/2023", "2023-05-12".
    void numeric()
    {
        // No numeric date is longer than "2023-05-12".
        constexpr std::size_t longest_numeric = 10;
        // The scan may take one character more than the longest date. "2023-05-123" therefore
        // counts 11 and is refused below, instead of being cut to its first ten characters and
        // read as a date.
        std::size_t end = p_;
        while (end < chars_.size() && end - p_ <= longest_numeric &&
               (is_ascii_digit(chars_[end]) || chars_[end] == U'-' || chars_[end] == U'.' || chars_[end] == U'/'))
            ++end;
        if (end - p_ < 3 || end - p_ > longest_numeric)
            return;
        // Each separator is tried by itself, and the other ones then stay inside the parts.
        // "12-05/2023" gives nothing: the dash leaves parts of 2 and 7 characters, and a single
        // slash is not enough.
        for (const char32_t separator : {U'-', U'/', U'.'}) {
            std::vector<std::size_t> at;
            for (std::size_t i = p_; i < end; ++i)
                if (chars_[i] == separator)
                    at.push_back(i);
            if (at.empty() || at.size() > 2)
                continue;
            const auto p1 = part(p_, at[0]);
            const bool dash = separator == U'-';
            if (at.size() == 1) {
                const auto p2 = part(at[0] + 1, end);
                // Only a dash joins a day and a month without a year, and both sides must have the
                // same width of one or two. "05-12" and "5-2" can pass, "5-12" and "5/12" cannot.
                if (!dash || p1.size() != p2.size() || p1.size() > 2)
                    continue;
                const auto day = day_word(p1);
                const auto month = month_word(p2);
                if (day && month)
                    emit(end, numeric_weight, [&] { return std::vector<DateField>{{"day", *day}, {"month", *month}}; });
                continue;
            }
            const auto p2 = part(at[0] + 1, at[1]);
            const auto p3 = part(at[1] + 1, end);
            const auto day = day_word(p1);
            const auto month = month_word(p2);
            // The size test alone would let a separator of another kind into the year, so the
            // digit run must cover all four characters. Dashes also need day and month of equal
            // width: "5/12/2023" passes here, "5-12-2023" does not.
            if (day && month && p3.size() == 4 && ur_digit_run(p3, 0) == 4 && (!dash || p1.size() == p2.size()))
                year_readings(at[1] + 1, end, [&](const std::string& year, std::int64_t w) {
                    emit(end, numeric_weight + w, [&] {
                        return std::vector<DateField>{{"day", *day}, {"month", *month}, {"year", year}};
                    });
                });
            // Year-first order is accepted only with dashes, so "2023/05/12" ends here without a
            // reading.
            if (!dash || p1.size() != 4 || ur_digit_run(p1, 0) != 4)
                continue;
            const auto iso_month = month_word(p2);
            const auto iso_day = day_word(p3);
            if (iso_month && iso_day)
                year_readings(p_, at[0], [&](const std::string& year, std::int64_t w) {
                    emit(end, numeric_weight + w, [&] {
                        return std::vector<DateField>{{"year", year}, {"month", *iso_month}, {"day", *iso_day}};
                    });
                });
        }
    }

    // After a month name: ", " or "، ", else " ", "،" or ","; the year's
    // start.
    std::size_t after_month_separator(std::size_t e) const
    {
        // The two-character form has to be tested first. For ", 2023" the single-character test
        // would return the place of the space, where no digit run starts, and the year would be
        // lost.
        if (e + 1 < chars_.size() && (chars_[e] == U',' || chars_[e] == U'\u060C') && chars_[e + 1] == U' ')
            return e + 2;
        if (e < chars_.size() && (chars_[e] == U' ' || chars_[e] == U'\u060C' || chars_[e] == U','))
            return e + 1;
        // Zero can mean that no separator was found, because a real result is at least e + 1.
        return 0;
    }

    // A month name's year (four digits) and an era after it; fields lead
    // the year's.
    void year_after_month(std::size_t month_end, std::int64_t weight, const std::vector<DateField>& lead)
    {
        const std::size_t year = after_month_separator(month_end);
        // The run must be exactly four digits, so a longer number after the month is not cut down
        // to a year.
        if (year == 0 || ur_digit_run(chars_, year) != 4)
            return;
        year_readings(year, year + 4, [&](const std::string& words, std::int64_t w) {
            emit(year + 4, weight + w, [&] {
                std::vector<DateField> fields = lead;
                fields.push_back({"year", words});
                return fields;
            });
            // One space between year and era is optional. The year alone has already been reported
            // above, so "2023ء" after a month gives two readings with different ends.
            const std::size_t mark = year + 4 < chars_.size() && chars_[year + 4] == U' ' ? year + 5 : year + 4;
            for (const Era& era : date_words().eras)
                if (holds_at(chars_, mark, era.written))
                    emit(mark + era.written.size(), with_era_weight + w, [&] {
                        std::vector<DateField> fields = lead;
                        fields.push_back({"year", words});
                        fields.push_back({"era", era.spoken});
                        return fields;
                    });
        });
    }

    // "5 مئی", "5 مئی 2023", "5 مئی 2023ء".
    void day_and_month_name()
    {
        // Needs one or two digits and then exactly one space; a second space ends the attempt.
        const std::size_t n = ur_digit_run(chars_, p_);
        if (n == 0 || n > 2 || p_ + n >= chars_.size() || chars_[p_ + n] != U' ' ||
            (p_ + n + 1 < chars_.size() && chars_[p_ + n + 1] == U' '))
            return;
        const auto day = day_word(part(p_, p_ + n));
        if (!day)
            return;
        // In "5 مئی 2023" the digit is at p_, the month starts at p_ + 2 and ends at p_ + 5, and
        // the year runs from p_ + 6 to p_ + 10.
        const std::size_t at = p_ + n + 1;
        for (const std::u32string& month : date_words().months) {
            if (!holds_at(chars_, at, month))
                continue;
            // The month goes out as it was matched, and the same two fields lead both the short
            // reading and the ones with a year.
            const std::vector<DateField> lead{{"day", *day}, {"month", ur_utf8(month, 0, month.size())}};
            emit(at + month.size(), numeric_weight, [&] { return lead; });
            year_after_month(at + month.size(), numeric_weight, lead);
        }
    }

    // "مئی 2023", "مئی، 2023ء".
    void month_name_and_year()
    {
        // A month name with no year after it gives no reading here, since year_after_month reports
        // only once it has found four digits.
        for (const std::u32string& month : date_words().months)
            if (holds_at(chars_, p_, month))
                year_after_month(p_ + month.size(), month_year_weight,
                                 {{"month", ur_utf8(month, 0, month.size())}});
    }

    // "1947ء", "711 AD".
    void year_and_era()
    {
        // Three or four digits are needed, followed by an era mark with or without one space
        // before it. For "711 AD" the mark starts at p_ + 4. Without an era mark nothing is
        // reported.
        const std::size_t n = ur_digit_run(chars_, p_);
        if (n < 3 || n > 4)
            return;
        const std::size_t mark = p_ + n < chars_.size() && chars_[p_ + n] == U' ' ? p_ + n + 1 : p_ + n;
        for (const Era& era : date_words().eras)
            if (holds_at(chars_, mark, era.written))
                year_readings(p_, p_ + n, [&](const std::string& year, std::int64_t w) {
                    // Year and era are joined in the single era field, unlike dates with a month,
                    // which keep them as two fields.
                    emit(mark + era.written.size(), year_era_weight + w,
                         [&] { return std::vector<DateField>{{"era", year + " " + era.spoken}}; });
                });
    }

    // "1990s", "1990's".
    void decade()
    {
        // Testing for a run of four first keeps the look at p_ + 3 inside the text. The last digit
        // must be 0, so "1990s" passes and "1995s" does not.
        const std::size_t n = ur_digit_run(chars_, p_);
        if (n != 4 || (chars_[p_] != U'1' && chars_[p_] != U'2') || chars_[p_ + 3] != U'0')
            return;
        std::size_t end = 0;
        if (holds_at(chars_, p_ + 4, U"s"))
            end = p_ + 5;
        else if (holds_at(chars_, p_ + 4, U"'s") || holds_at(chars_, p_ + 4, U"’s"))
            end = p_ + 6;
        if (end == 0)
            return;
        year_readings(p_, p_ + 4, [&](const std::string& year, std::int64_t w) {
            emit(end, decade_weight + w, [&] { return std::vector<DateField>{{"era", year + " کی دہائی"}}; });
        });
    }

    // "20ویں".
    void ordinal()
    {
        // A zero-length run is refused before the first digit is looked at. A leading zero is
        // refused too, so "020ویں" gives nothing.
        const std::size_t n = ur_digit_run(chars_, p_);
        if (n == 0 || n > 4 || chars_[p_] == U'0' || !holds_at(chars_, p_ + n, U"ویں"))
            return;
        year_readings(p_, p_ + n, [&](const std::string& year, std::int64_t w) {
            // The suffix is three code points long, which is the 3 added to the end: "20ویں" ends
            // at p_ + 5. It is joined to the year's words without a space.
            emit(p_ + n + 3, ordinal_weight + w, [&] { return std::vector<DateField>{{"era", year + "ویں"}}; });
        });
    }

    // Each number that starts at q: two to four digits of a run, and a
    // single digit; visit(end, words, weight).
    template <class Visit>
    void number_prefixes(std::size_t q, Visit visit) const
    {
        // For a run "1995" the visits are "19", "199", "1995" and then "1". A number that starts
        // with 0 is not visited at all.
        const std::size_t run = ur_digit_run(chars_, q);
        if (run >= 2 && chars_[q] != U'0')
            for (std::size_t n = 2; n <= std::min<std::size_t>(run, 4); ++n)
                year_readings(q, q + n, [&](const std::string& words, std::int64_t w) { visit(q + n, words, w); });
        // The single digit skips year_readings and adds no weight of its own; its word is filled
        // in only while rendering.
        if (run >= 1 && chars_[q] != U'0')
            visit(q + 1, ur_render_on() ? std::string(ur_digit_word(chars_[q] - U'0')) : std::string(), 0);
    }

    // "1995-2000", "5–12".
    void number_range()
    {
        number_prefixes(p_, [&](std::size_t e1, const std::string& first, std::int64_t w1) {
            // Of the prefixes of the first number, only the one that ends right before the dash
            // goes on. In "1995-2000" that is "1995", while the second number is then tried as
            // "20", "200", "2000" and "2", each with its own end.
            if (e1 >= chars_.size() || (chars_[e1] != U'-' && chars_[e1] != U'\u2013'))
                return;
            number_prefixes(e1 + 1, [&](std::size_t e2, const std::string& second, std::int64_t w2) {
                // The two values are not compared, so a falling range such as "12-5" is reported
                // in the same way as a rising one.
                emit(e2, date_range_weight + w1 + w2,
                     [&] { return std::vector<DateField>{{"era", first + " سے " + second}}; }, true);
            });
        });
    }

    // "سن 1947", "سن 1947 میں".
    void year_word_and_year()
    {
        for (const std::u32string& word : date_words().year_words) {
            const std::size_t space = p_ + word.size();
            // The year word, one space and at least four digits must follow each other directly. A
            // longer digit run passes as well, and its first four digits are read.
            if (!holds_at(chars_, p_, word) || !holds_at(chars_, space, U" ") ||
                ur_digit_run(chars_, space + 1) < 4)
                continue;
            const std::size_t digits = space + 1;
            const std::string written = ur_utf8(word, 0, word.size());
            year_readings(digits, digits + 4, [&](const std::string& year, std::int64_t w) {
                // The postpositions carry their own leading space, so they are matched directly
                // behind the last digit. The year without one is still reported below, with a
                // weight that is 1'000 higher.
                for (const std::u32string& postposition : date_words().postpositions)
                    if (holds_at(chars_, digits + 4, postposition))
                        emit(digits + 4 + postposition.size(), year_word_postposition_weight + w, [&] {
                            return std::vector<DateField>{
                                {"era", written + " " + year + ur_utf8(postposition, 0, postposition.size())}};
                        });
                emit(digits + 4, year_word_weight + w,
                     [&] { return std::vector<DateField>{{"era", written + " " + year}}; });
            });
        }
    }

    // "1947 میں".
    void year_and_postposition()
    {
        // Exactly four digits are needed here. The bare year gives no reading, only the year
        // together with a postposition.
        if (ur_digit_run(chars_, p_) != 4)
            return;
        year_readings(p_, p_ + 4, [&](const std::string& year, std::int64_t w) {
            for (const std::u32string& postposition : date_words().postpositions)
                if (holds_at(chars_, p_ + 4, postposition))
                    emit(p_ + 4 + postposition.size(), postposition_weight + w, [&] {
                        return std::vector<DateField>{{"era", year + ur_utf8(postposition, 0, postposition.size())}};
                    });
        });
    }

    // Whether text is H " سو", then nothing or " " T: H a number word of 10
    // to 99, T one of 1 to 99.
    static bool hundreds_year(std::string_view text)
    {
        // The leading space belongs to the pattern, so the head comes out without a trailing
        // space. "انیس سو سینتالیس" is cut into "انیس" and " سینتالیس", and the first character of
        // the rest is dropped before it is looked up.
        constexpr std::string_view hundred = " سو";
        const std::size_t cut = text.find(hundred);
        if (cut == std::string_view::npos)
            return false;
        const std::string_view head = text.substr(0, cut);
        const std::string_view rest = text.substr(cut + hundred.size());
        const auto& words = date_words().number_words;
        // Skipping nine entries leaves the words of 10 to 99, so a plain hundred such as "پانچ سو"
        // (500) is not taken for a year. This relies on the list being in number order and holding
        // at least nine words.
        const bool head_ok = std::find(words.begin() + 9, words.end(), head) != words.end();
        if (!head_ok)
            return false;
        return rest.empty() || (rest.front() == ' ' && is_number_word(rest.substr(1)));
    }

    // "انیس سو سینتالیس", with a year word before it or a postposition
    // after it.
    void spelled_year()
    {
        static constexpr std::u32string_view hundred = U" سو";
        // Searching the code points first means the text is converted to UTF-8 only when the word
        // for hundred is in it.
        const auto found = std::search(chars_.begin() + p_, chars_.end(), hundred.begin(), hundred.end());
        if (found == chars_.end())
            return;
        const std::string whole = ur_utf8(chars_, p_, chars_.size());
        // The text is passed in with any year word already removed and is used only for testing.
        // What gets reported is the whole text, year word and postposition included, and it ends
        // at the end of the span.
        const auto try_text = [&](std::string_view text, bool year_word) {
            if (hundreds_year(text))
                emit(chars_.size(), year_word ? 1'089'000 : 1'091'000, [&] {
                    return std::vector<DateField>{{"era", whole}};
                });
            // The stripped part includes the postposition's leading space, so hundreds_year sees
            // no space left at the end. The size test refuses a text that is nothing but a
            // postposition.
            for (const std::string& postposition : ur_postposition_list())
                if (text.size() > postposition.size() && text.ends_with(postposition) &&
                    hundreds_year(text.substr(0, text.size() - postposition.size())))
                    emit(chars_.size(), year_word ? 1'088'000 : 1'090'000, [&] {
                        return std::vector<DateField>{{"era", whole}};
                    });
        };
        try_text(whole, false);
        // The flag lowers the weight by 2'000: 1'089'000 instead of 1'091'000 without a
        // postposition, and 1'088'000 instead of 1'090'000 with one.
        for (const std::string& word : ur_year_words())
            if (whole.starts_with(word + " "))
                try_text(std::string_view(whole).substr(word.size() + 1), true);
    }

    // Reports the spoken form, not the written one. An era that begins with another era's spelling
    // gives a reading for both, as the loop does not stop at the first match.
    void era_alone()
    {
        for (const Era& era : date_words().eras)
            if (holds_at(chars_, p_, era.written))
                emit(p_ + era.written.size(), era_alone_weight,
                     [&] { return std::vector<DateField>{{"era", era.spoken}}; });
    }

    std::span<const char32_t> chars_;
    std::size_t p_;
    // The sink and the text behind chars_ belong to the caller, so a reader must not outlive the
    // call that made it.
    ReadingSink& sink_;
};

} // namespace

void ur_date_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    // The readers count on a start inside the text; spelled_year, for one, forms an iterator at p_
    // without testing it.
    if (pos >= chars.size())
        return;
    DateReader(chars, pos, sink).read();
}

bool ur_date_word_starts_at(std::span<const char32_t> chars, std::size_t pos)
{
    // This matches the start of the text only and does not ask for a word edge, so a longer word
    // that begins with a month name also counts. It can rule a position out but does not prove
    // that a date is there.
    for (const std::u32string& word : date_words().start_words)
        if (holds_at(chars, pos, word))
            return true;
    return false;
}

bool ur_date_may_follow(std::span<const char32_t> chars, std::size_t pos)
{
    const DateWords& words = date_words();
    for (const std::u32string& month : words.months)
        if (holds_at(chars, pos, month))
            return true;
    for (const Era& era : words.eras)
        if (holds_at(chars, pos, era.written))
            return true;
    // The position is taken to be just past the space, so the postposition's own leading space is
    // dropped before matching. Every entry must hold at least that one character, as substr(1)
    // throws on an empty string.
    for (const std::u32string& postposition : words.postpositions)
        if (holds_at(chars, pos, std::u32string_view(postposition).substr(1)))
            return true;
    return false;
}

} // namespace tavro::normaliser::ur
