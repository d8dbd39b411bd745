/*
 * Turns Danish dates, years, clock times and ordinals from written text into spoken words, often
 * with more than one reading for the same text. For dates, five recognisers run over the whole
 * text and append to one weighted list, and the era recogniser sends what stands before its suffix
 * back through all five. Years pass through one function that lists their spoken variants, so a
 * date yields one reading for each variant. Clock times are read with and without their zero
 * minutes, and the two shape functions count those readings without building words, so both sides
 * must change together. The only shared state is constant tables.
 */
#include "lang/da/datetime.h"

#include "lang/da/graph_utils.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tavro::normaliser::da {
namespace {

// The name is what is spoken, whichever form was written. Forms are packed from the front because
// one of the loops below stops at the first empty entry; "september" fills all five places.
struct Month {
    std::string_view name;
    std::array<std::string_view, 5> forms; // empty forms end the list
};

constexpr std::array<Month, 12> months{{
    {"januar", {"januar", "jan.", "jan"}},
    {"februar", {"februar", "feb.", "feb"}},
    {"marts", {"marts", "mar.", "mar"}},
    {"april", {"april", "apr.", "apr"}},
    {"maj", {"maj"}},
    {"juni", {"juni", "jun.", "jun"}},
    {"juli", {"juli", "jul.", "jul"}},
    {"august", {"august", "aug.", "aug"}},
    {"september", {"september", "sep.", "sep", "sept.", "sept"}},
    {"oktober", {"oktober", "okt.", "okt"}},
    {"november", {"november", "nov.", "nov"}},
    {"december", {"december", "dec.", "dec"}},
}};

// Suffixes are matched at the end of the text, case and inner spaces included, so "f.Kr." and "f.
// Kr." need a row each.
constexpr std::array<std::pair<std::string_view, std::string_view>, 12> eras{{
    {"f.Kr.", "før Kristus"},
    {"f. Kr.", "før Kristus"},
    {"f.v.t.", "før Kristus"},
    {"BC", "før Kristus"},
    {"B.C.", "før Kristus"},
    {"BCE", "før Kristus"},
    {"e.Kr.", "efter Kristus"},
    {"e. Kr.", "efter Kristus"},
    {"v.t.", "efter Kristus"},
    {"AD", "efter Kristus"},
    {"A.D.", "efter Kristus"},
    {"CE", "efter Kristus"},
}};

// Decades outside this table, such as 1850, still get the "årtiet fra" reading but no single word.
// The last two letters of each word are "ne", which the "talsbygninger" reading cuts off.
constexpr std::array<std::pair<std::string_view, std::string_view>, 11> decade_words{{
    {"1920", "nittentyverne"},
    {"1930", "nittentrediverne"},
    {"1940", "nittenfyrrerne"},
    {"1950", "nittenhalvtredserne"},
    {"1960", "nittentresserne"},
    {"1970", "nittenhalvfjerdserne"},
    {"1980", "nittenfirserne"},
    {"1990", "nittenhalvfemserne"},
    {"2000", "totusinderne"},
    {"2010", "totusindtierne"},
    {"2020", "totusindtyverne"},
}};

// The spoken form starts with a space so that it can be appended as it stands, and a time without
// a zone appends nothing.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> time_zones{{
    {"UTC", " u t c"},
    {"GMT", " g m t"},
    {"CET", " c e t"},
    {"CEST", " c e s t"},
    {"EST", " e s t"},
    {"EDT", " e d t"},
    {"PST", " p s t"},
    {"PDT", " p d t"},
}};

// The value of one or two ASCII digits, or none.
std::optional<unsigned> small_number(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !all_ascii_digits(text))
        return std::nullopt;
    unsigned v = 0;
    for (const char c : text)
        v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

// Words of a value read from its plain decimal digits, neuter.
std::string value_words(unsigned v)
{
    // The result is dereferenced unchecked, which relies on da_cardinal having words for each
    // value passed here: hours below 24, minutes below 60 and seconds of at most three digits.
    return *da_cardinal(std::to_string(v), Gender::neuter);
}

// A year text without variants adds nothing, so a date whose year can't be read is dropped and not
// shortened to its day and month.
void add_with_years(WeightedList& out, const std::string& head, std::string_view year_text)
{
    for (const std::string& y : da_year_variants(year_text))
        out.push_back({head + " " + y, 0});
}

// Reads a year with an era suffix, and also a whole date with one. The loop doesn't stop at the
// first match, since a suffix can end in another: "44 BCE" matches both "BCE" and "CE", the latter
// with "44 B" left over as its prefix.
void era_readings(std::string_view text, WeightedList& out)
{
    // Every era suffix holds a letter.
    if (!has_letter(text))
        return;
    for (const auto& [suffix, spoken] : eras) {
        if (!text.ends_with(suffix))
            continue;
        std::string_view prefix = text.substr(0, text.size() - suffix.size());
        if (!prefix.empty() && prefix.back() == ' ')
            prefix.remove_suffix(1);
        for (const std::string& y : da_year_variants(prefix))
            out.push_back({y + " " + std::string(spoken), 0});
        // For "15. marts 44 f.Kr." the prefix is "15. marts 44". Its last word must read as a year
        // and the head "15. marts" must end in a month form before the costlier full date reading
        // is tried.
        const std::size_t space = prefix.rfind(' ');
        if (space == std::string_view::npos || !da_year_words(prefix.substr(space + 1)))
            continue;
        const std::string_view head = prefix.substr(0, space);
        bool month_ends_head = false;
        // The empty check is needed because ends_with is true for an empty form, which would let
        // every head pass as ending in a month.
        for (const Month& month : months)
            for (const std::string_view form : month.forms)
                if (!form.empty() && (head.ends_with(form) || head.ends_with(std::string(form) + ",")))
                    month_ends_head = true;
        if (!month_ends_head)
            continue;
        // This calls back into the function that called this one. It ends because each round works
        // on a prefix shorter by at least the era suffix.
        for (const WeightedWords& nested : da_date_readings(prefix))
            out.push_back({nested.words + " " + std::string(spoken), nested.weight});
    }
}

std::optional<std::string_view> month_name(std::string_view digits, bool exactly_two)
{
    if (exactly_two && digits.size() != 2)
        return std::nullopt;
    const auto v = small_number(digits);
    if (!v || *v < 1 || *v > 12)
        return std::nullopt;
    // The range check above keeps the index within the table: "12" reads months[11], and "0" or
    // "13" never gets here.
    return months[*v - 1].name;
}

// Reads three numbers parted by hyphens, full stops or slashes, day first and, where the widths
// allow, year first. "24-12-05" gets both: the 24th of December in year 05 and the 5th of December
// in year 24.
void numeric_date_readings(std::string_view text, WeightedList& out)
{
    const std::vector<std::string_view> pieces = split_at_any(text, "-./");
    if (pieces.size() != 3)
        return;
    const auto day = da_day_ordinal(pieces[0]);
    const auto month = month_name(pieces[1], false);
    // "24.12.": a day and a month, each with its full stop, and no year.
    if (day && month && pieces[2].empty() && text.size() >= 4 && text[text.size() - 1] == '.' &&
        text[pieces[0].size()] == '.') {
        out.push_back({*day + " " + std::string(*month), 0});
        return;
    }
    // After full stops a year has two digits or four: "1.2.3" is a version
    // or a section.
    const bool dotted = text[pieces[0].size()] == '.' && text[pieces[0].size() + 1 + pieces[1].size()] == '.';
    if (dotted && pieces[2].size() != 2 && pieces[2].size() != 4)
        return;
    if (day && month)
        add_with_years(out, *day + " " + std::string(*month), pieces[2]);
    // Year-first order needs a two-digit month and a two-digit day. "2020-12-05" is read only
    // here, because "2020" is too long to be a day above.
    if (pieces[1].size() == 2 && pieces[2].size() == 2) {
        const auto late_day = da_day_ordinal(pieces[2]);
        const auto late_month = month_name(pieces[1], true);
        if (late_day && late_month)
            add_with_years(out, *late_day + " " + std::string(*late_month), pieces[0]);
    }
}

// Cuts at most one written ending from a day, so "1.ste", "3." and "2.den" leave "1", "3" and "2".
// A text without a known ending comes back unchanged and is left for the day check to judge.
std::string_view without_day_suffix(std::string_view day)
{
    for (const std::string_view suffix : {".ste", ".den", ".det"})
        if (day.ends_with(suffix))
            return day.substr(0, day.size() - 4);
    for (const std::string_view suffix : {".de", ".te"})
        if (day.ends_with(suffix))
            return day.substr(0, day.size() - 3);
    if (day.ends_with(".ende"))
        return day.substr(0, day.size() - 5);
    if (day.ends_with(":a"))
        return day.substr(0, day.size() - 2);
    if (day.ends_with("."))
        return day.substr(0, day.size() - 1);
    return day;
}

// The position of the first space followed by form, or npos.
std::size_t space_before(std::string_view text, std::string_view form)
{
    // The search starts at 1 so that the character before a match always exists. A match inside a
    // word is passed over, and the search goes on one character later.
    for (std::size_t at = text.find(form, 1); at != std::string_view::npos; at = text.find(form, at + 1))
        if (text[at - 1] == ' ')
            return at - 1;
    return std::string_view::npos;
}

// Reads a day, a month form and an optional year after a space or a comma and a space. Each form
// is tried, and what follows it settles the match: in "3. jan. 2020" the form "jan" leaves ".
// 2020", which doesn't start with a space, so only "jan." goes through.
void month_name_readings(std::string_view text, WeightedList& out)
{
    // Every written month form holds a letter.
    if (!has_letter(text))
        return;
    for (const Month& month : months)
        for (const std::string_view form : month.forms) {
            if (form.empty())
                break;
            const std::size_t p = space_before(text, form);
            if (p == std::string_view::npos)
                continue;
            const std::size_t e = p + 1 + form.size();
            const auto day = da_day_ordinal(without_day_suffix(text.substr(0, p)));
            if (!day)
                continue;
            const std::string head = *day + " " + std::string(month.name);
            if (e == text.size()) {
                out.push_back({head, 0});
                continue;
            }
            // The rest can't be empty here, as the form didn't end the text. After a comma is
            // removed it can be, hence the second check.
            std::string_view rest = text.substr(e);
            if (rest.front() == ',')
                rest.remove_prefix(1);
            if (rest.empty() || rest.front() != ' ')
                continue;
            add_with_years(out, head, rest.substr(1));
        }
}

// Pairs each variant of the left year with each of the right, so two variants on both sides give
// four readings. A side that isn't a year has no variants and the split adds nothing.
void year_range_readings(std::string_view text, WeightedList& out)
{
    for_each_number_dash_split(text, [&](std::string_view left, std::string_view right) {
        const std::vector<std::string> right_years = da_year_variants(right);
        for (const std::string& l : da_year_variants(left))
            for (const std::string& r : right_years)
                out.push_back({l + " til " + r, 0});
        return false;
    });
}

// Splits the text into a four-digit decade and its ending. The decade must end in 0 and not start
// with 0, so "1984s" gives nothing.
void decade_readings(std::string_view text, WeightedList& out)
{
    if (text.size() < 4 || !all_ascii_digits(text.substr(0, 4)) || text[3] != '0' || text[0] == '0')
        return;
    const std::string_view d = text.substr(0, 4);
    const std::string_view s = text.substr(4);
    std::optional<std::string_view> w;
    for (const auto& [decade, word] : decade_words)
        if (decade == d)
            w = word;
    const bool hundreds = d.substr(2) == "00";
    bool decade = false;
    for (const std::string_view suffix : {"s", "'s", "\u2019s", "\u2018s", "erne", "'erne", "\u2019erne", "\u2018erne"})
        decade = decade || s == suffix;
    // "1980-tallet" is a decade, but "1900-tallet" names a century and is handled at the end of
    // the function. "1900s" still counts as a decade through the list above.
    decade = decade || (!hundreds && (s == "tallet" || s == "-tallet"));
    if (decade) {
        if (w)
            out.push_back({std::string(*w), -0.2});
        for (const std::string& y : da_year_variants(d))
            out.push_back({"årtiet fra " + y, -0.15});
    }
    // Dropping "ne" from the decade word gives the stem: "nittenfirserne" becomes "nittenfirser",
    // and the result is "nittenfirsertalsbygninger".
    if (s == "-talsbygninger" && w)
        out.push_back({std::string(w->substr(0, w->size() - 2)) + "talsbygninger", 0});
    if (hundreds && s == "-tallet")
        for (const std::string& y : da_year_variants(d))
            out.push_back({y + "tallet", 0});
}

// The text after a clock word and one space, or none without a clock word.
std::optional<std::string_view> strip_clock_word(std::string_view text)
{
    std::size_t cut = 0;
    // Longer words are tested first because they all start with "kl". If "kl" came before "kl.",
    // the full stop would stay in front of the hour. The space after the word is optional, so
    // "kl.9" leaves "9".
    if (text.size() >= 7 && (text.starts_with("klokken") || text.starts_with("Klokken")))
        cut = 7;
    else if (text.size() >= 3 && (text.starts_with("kl.") || text.starts_with("Kl.")))
        cut = 3;
    else if (text.size() >= 2 && (text.starts_with("kl") || text.starts_with("Kl")))
        cut = 2;
    else
        return std::nullopt;
    text.remove_prefix(cut);
    if (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

std::optional<unsigned> minutes_of(std::string_view text)
{
    // Minutes need both digits, so "9:5" is no clock time, while "9:05" gives 5.
    if (text.size() != 2)
        return std::nullopt;
    const auto m = small_number(text);
    return m && *m < 60 ? m : std::nullopt;
}

// Accepts "00", a zero with one more digit, or up to three digits without a leading zero. "05"
// gives 5, while "0" alone gives none.
std::optional<unsigned> seconds_of(std::string_view text)
{
    if (text.empty() || !all_ascii_digits(text))
        return std::nullopt;
    if (text == "00")
        return 0U;
    if (text.size() == 2 && text[0] == '0')
        return static_cast<unsigned>(text[1] - '0');
    if (text.size() > 3 || text[0] == '0')
        return std::nullopt;
    unsigned v = 0;
    for (const char c : text)
        v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

// The exact spellings accepted as a whole word. The word list handed to the tagger side takes them
// from here, while strip_clock_word tests its own copies, so a new spelling must go in both.
constexpr std::array<std::string_view, 6> clock_words{"klokken", "Klokken", "kl.", "Kl.", "kl", "Kl"};

bool is_clock_word(std::string_view word)
{
    return std::find(clock_words.begin(), clock_words.end(), word) != clock_words.end();
}

std::optional<std::uint64_t> unsigned_value(std::string_view text)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    // Eighteen digits stay below 10^18, which fits in 64 bits, so the sum below can't overflow.
    if (text.empty() || text.size() > 18 || !all_ascii_digits(text))
        return std::nullopt;
    std::uint64_t v = 0;
    for (const char c : text)
        v = v * 10 + static_cast<unsigned>(c - '0');
    return v;
}

} // namespace

// The views point into string literals in the constant tables, so they stay valid after the vector
// is gone.
std::vector<std::string_view> da_date_time_words()
{
    std::vector<std::string_view> words;
    for (const Month& month : months)
        for (const std::string_view form : month.forms)
            if (!form.empty())
                words.push_back(form);
    for (const auto& [suffix, spoken] : eras)
        words.push_back(suffix);
    for (const auto& [zone, spoken] : time_zones)
        words.push_back(zone);
    words.insert(words.end(), clock_words.begin(), clock_words.end());
    return words;
}

std::optional<std::string> da_day_ordinal(std::string_view text)
{
    const auto v = small_number(text);
    if (!v || *v < 1 || *v > 31)
        return std::nullopt;
    // Going through the number drops a leading zero: "05" is looked up as "5".
    return da_ordinal_from_digits(std::to_string(*v));
}

// Gives the one preferred way to say a year, with "hundrede og" or "tusind og" before the last
// digits. Texts that fit no year pattern fall through to the plain cardinal, so a result doesn't
// prove that the text looks like a year.
std::optional<std::string> da_year_words(std::string_view text)
{
    // The round years have no last digits to put after "og", so they are fixed phrases and must be
    // caught before the patterns below.
    if (text == "1900")
        return "nitten hundrede";
    if (text == "2000")
        return "to tusind";
    const auto after = [&](std::string_view head, std::string_view rest) -> std::optional<std::string> {
        if (const auto words = da_cardinal_from_digits(rest, Gender::neuter))
            return std::string(head) + *words;
        return std::nullopt;
    };
    if (text.size() >= 3 && text.size() <= 5 && text.starts_with("19") && text[2] != '0')
        if (auto words = after("nitten hundrede og ", text.substr(2)))
            return words;
    // Only the last digit is passed on, without its zero: "2005" becomes "to tusind og " and the
    // words for 5.
    if (text.size() == 4 && text.starts_with("200"))
        return after("to tusind og ", text.substr(3));
    if (text.size() == 4 && text.starts_with("20")) {
        if (auto words = after("to tusind og ", text.substr(2)))
            return words;
    } else if ((text.size() == 3 || text.size() == 5) && text.starts_with("20") && text[2] != '0') {
        if (auto words = after("to tusind og ", text.substr(2)))
            return words;
    }
    return da_cardinal_from_digits(text, Gender::neuter);
}

// Lists the spoken forms of a year. From "1901" to "1999" the plain cardinal comes first and the
// year form second; for other texts the year form leads and the plain cardinal is added last if it
// isn't there yet.
std::vector<std::string> da_year_variants(std::string_view text)
{
    std::vector<std::string> out;
    const auto plain = da_cardinal_from_digits(text, Gender::neuter);
    if (text.size() == 4 && text.starts_with("19") && text != "1900" && plain)
        out.push_back(*plain);
    if (const auto year = da_year_words(text); year && (out.empty() || out.front() != *year))
        out.push_back(*year);
    if (text == "1000")
        out.emplace_back("et tusind");
    if (text == "2000")
        out.emplace_back("to tusind og nul");
    if (plain && std::find(out.begin(), out.end(), *plain) == out.end())
        out.push_back(*plain);
    return out;
}

// More than one recogniser may answer for the same text. Their readings are joined in this order,
// and repeated ones aren't removed.
WeightedList da_date_readings(std::string_view text)
{
    WeightedList out;
    era_readings(text, out);
    numeric_date_readings(text, out);
    month_name_readings(text, out);
    year_range_readings(text, out);
    decade_readings(text, out);
    return out;
}

// Takes one or two digits up to 23. "09" is spoken as 9, without a zero, and "24" gives none.
std::optional<std::string> da_hour_words(std::string_view text)
{
    const auto v = small_number(text);
    if (!v || (text.size() == 2 && *v >= 24))
        return std::nullopt;
    return value_words(*v);
}

// Peels the text from both ends, clock words in front and a time zone behind, then reads what is
// left as an hour, optional minutes and optional seconds. The flag matters only for an hour with
// "00" minutes: "9:00" ends in "nul nul" with it and stops at the hour without it.
std::optional<std::string> da_clock_reading(std::string_view text, bool speak_zero_minutes)
{
    std::string prefix;
    std::string_view rest = text;
    if (const auto stripped = strip_clock_word(text)) {
        prefix = "klokken ";
        rest = *stripped;
        // A second clock word, as in "klokken kl. 9", is spoken as a second "klokken", but only
        // when no colon follows.
        if (rest.find(':') == std::string_view::npos)
            if (const auto again = strip_clock_word(rest)) {
                prefix = "klokken klokken ";
                rest = *again;
            }
    }
    std::string_view zone;
    // The space in front of the zone is part of the match, which keeps "EST" from matching the end
    // of "CEST".
    for (const auto& [written, spoken] : time_zones)
        if (rest.ends_with(" " + std::string(written))) {
            rest.remove_suffix(written.size() + 1);
            zone = spoken;
            break;
        }
    // After a clock word a full stop parts the hour and minutes too ("kl. 9.15").
    const std::vector<std::string_view> pieces = split_at_any(rest, prefix.empty() ? ":" : ":.");
    if (pieces.size() == 1) {
        const auto hour = da_hour_words(pieces[0]);
        // A bare number is too weak to be a time: "9" gives none, while "kl. 9" is read.
        if (prefix.empty() || !hour)
            return std::nullopt;
        return prefix + *hour + std::string(zone);
    }
    if (pieces.size() > 3)
        return std::nullopt;
    const auto hour = da_hour_words(pieces[0]);
    const auto m = minutes_of(pieces[1]);
    if (!hour || !m)
        return std::nullopt;
    std::string words = prefix + *hour;
    if (*m == 0) {
        // With seconds present the zero minutes are spoken whatever the flag says; otherwise
        // "9:00:05" would lose its middle part.
        if (pieces.size() == 3 || speak_zero_minutes)
            words += " nul nul";
    } else {
        words += *m < 10 ? " nul " : " ";
        words += value_words(*m);
    }
    if (pieces.size() == 3) {
        const auto s = seconds_of(pieces[2]);
        if (!s)
            return std::nullopt;
        words += " og " + value_words(*s) + " sekunder";
    }
    return words + std::string(zone);
}

// Collects the distinct readings of a single time, then those of a range. "9:15" sounds the same
// with either flag and gives one reading, while "9:00" gives two.
std::vector<std::string> da_clock_readings(std::string_view text)
{
    std::vector<std::string> out;
    // Every reading, each side of a range too, holds an hour in digits: a
    // run of dashes is split at no dash.
    if (std::none_of(text.begin(), text.end(), is_ascii_digit))
        return out;
    const auto add = [&](std::string words) {
        if (std::find(out.begin(), out.end(), words) == out.end())
            out.push_back(std::move(words));
    };
    if (auto first = da_clock_reading(text, true))
        out.push_back(std::move(*first));
    if (auto second = da_clock_reading(text, false); second && (out.empty() || out.front() != *second))
        out.push_back(std::move(*second));
    // Inside a range a side may be a bare hour, so "9-17" is read even though neither side is a
    // clock time on its own.
    const auto side = [](std::string_view part, bool flag) {
        auto words = da_clock_reading(part, flag);
        return words ? words : da_hour_words(part);
    };
    for_each_dash_split(text, [&](std::string_view left, std::string_view right) {
        // Each side varies its zero minutes separately: "8:00-16:00" gives four readings. Sides
        // without zero minutes repeat themselves, and add drops the repeats.
        for (const bool left_flag : {true, false}) {
            const auto l = side(left, left_flag);
            for (const bool right_flag : {true, false}) {
                const auto r = side(right, right_flag);
                if (l && r)
                    add(*l + " til " + *r);
            }
        }
        return false;
    });
    return out;
}

// Tells how many readings a bare "hour:minutes" has without building them. "9:15" gives 1 and
// plain, "09:15" gives 1 and not plain, "9:00" gives 2 and not plain. Seconds or a clock word give
// none.
std::optional<ClockShape> da_clock_time_shape(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::string_view hour = text.substr(0, colon);
    const std::string_view minute = text.substr(colon + 1);
    const auto h = small_number(hour);
    const auto m = minutes_of(minute);
    if (!h || *h > 23 || !m)
        return std::nullopt;
    const bool zero_hour = hour.size() == 2 && hour[0] == '0';
    return ClockShape{*m == 0 && minute == "00" ? 2 : 1, !zero_hour && minute[0] != '0'};
}

// The count must match what da_clock_readings returns: 2 for "kl. 9:00", 1 for "kl. 9:15" or "kl.
// 9".
std::optional<int> da_clock_word_shape(std::string_view text)
{
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || !is_clock_word(text.substr(0, space)))
        return std::nullopt;
    const std::string_view rest = text.substr(space + 1);
    const std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
        const auto h = small_number(rest.substr(0, colon));
        const auto m = minutes_of(rest.substr(colon + 1));
        if (!h || *h >= 24 || !m)
            return std::nullopt;
        return *m == 0 ? 2 : 1;
    }
    const auto h = small_number(rest);
    if (!h || *h >= 24)
        return std::nullopt;
    return 1;
}

// Before a full stop the number goes straight to the ordinal lookup. With a letter ending, only
// the pairs in the table count, so "1ste" and "7ende" are read but "1de" isn't.
std::optional<std::string> da_ordinal_reading(std::string_view text)
{
    if (text.ends_with("."))
        return da_ordinal_from_digits(text.substr(0, text.size() - 1));
    struct SuffixRow {
        std::string_view suffix;
        std::array<std::string_view, 6> numbers;
    };
    static constexpr std::array<SuffixRow, 7> rows{{
        {"ste", {"1"}},
        {"den", {"2"}},
        {"det", {"2"}},
        {"je", {"3"}},
        {"de", {"4", "10", "20", "30", "40", "50"}},
        {"te", {"5", "6"}},
        {"ende", {"7", "8", "9"}},
    }};
    // Rows can overlap at the end of the text: "7ende" also ends in "de", but that leaves "7en",
    // which no row allows, and the search goes on to "ende".
    for (const SuffixRow& row : rows) {
        if (!text.ends_with(row.suffix))
            continue;
        std::string_view number = text.substr(0, text.size() - row.suffix.size());
        if (number.ends_with("."))
            number.remove_suffix(1);
        // Unused places in a row are empty. Without the empty check the bare word "de" would leave
        // an empty number that equals them.
        for (const std::string_view allowed : row.numbers)
            if (!allowed.empty() && number == allowed)
                return row.suffix == "det" ? std::optional<std::string>("andet") : da_ordinal_from_digits(number);
    }
    return std::nullopt;
}

// Gives further ordinal readings for a number with a full stop. "1984." joins "nitten hundrede og
// " to the ordinal of 84; certain smaller numbers get a variant form with the weight 0.05.
WeightedList da_year_readings(std::string_view text)
{
    WeightedList out;
    if (!text.ends_with("."))
        return out;
    const std::string_view number = text.substr(0, text.size() - 1);
    if (number.size() == 4 && (number.starts_with("19") || number.starts_with("20")))
        if (const auto last = da_ordinal_from_digits(number.substr(2)))
            out.push_back({(number.starts_with("19") ? "nitten hundrede og " : "to tusind og ") + *last, 0});
    const auto v = unsigned_value(number);
    if (!v)
        return out;
    static constexpr std::array<std::string_view, 5> short_tens{"halvtreds", "tres", "halvfjerds", "firs", "halvfems"};
    // The index runs from 0 for 50 to 4 for 90: 60 gives 6 - 5 = 1, "tres", and so "tresende".
    if (*v >= 50 && *v <= 90 && *v % 10 == 0) {
        out.push_back({std::string(short_tens[*v / 10 - 5]) + "ende", 0.05});
    } else if (*v >= 21 && *v <= 99 && *v % 10 == 1) {
        const auto ordinal = da_ordinal_from_digits(number);
        // Swaps the first four letters, "enog", for "etog". An ordinal that starts in another way
        // is left without this variant.
        if (ordinal && ordinal->starts_with("enog"))
            out.push_back({"etog" + ordinal->substr(4), 0.05});
    } else if (*v == 1000) {
        out.push_back({"et tusinde", 0});
    }
    return out;
}

} // namespace tavro::normaliser::da
