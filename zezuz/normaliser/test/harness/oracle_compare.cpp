/*
 * Compares a language's number words with those of other spellers and gathers the differences
 * nobody has excused. Both sides go through comparable(), then AllowList::allows() decides whether
 * a remaining difference is excused and marks the rows that excused it. AllowList::stale() reads
 * those marks, so it has to run after its oracle's comparisons. A bad row or a difference does not
 * throw; it becomes a line in a vector of problems that the caller must look at.
 */
#include "harness/oracle_compare.h"

#include "harness/table_file.h"
#include "text/utf8.h"

#include <tavro_testing/sweeps.hpp>

#include <unicode/locid.h>
#include <unicode/rbnf.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <charconv>
#include <memory>
#include <random>

namespace tavro::normaliser::harness {
namespace {

constexpr std::string_view arrow = " \u2192 ";
// Holds for each counter: one per call in compare_fixture() and compare_read_back(), one per
// reading in compare_with_icu().
constexpr std::size_t reported_at_most = 40;
// Numbers from ten thousand to a million that a sampled sweep compares.
constexpr std::size_t sampled_below_a_million = 20000;


// Takes decoded code points, not bytes. The ASCII shortcut in comparable() drops just the space
// and the hyphen, so an ASCII character added here must be added there too.
bool left_out(char32_t c)
{
    return c == ' ' || c == '-' || c == 0x00A0 || c == 0x00AD || c == 0x200B || c == 0x2010 || c == 0x2011 ||
           c == 0x202F || c == 0x2060 || c == 0xFEFF;
}

// Takes digits alone: "", "+5", "-5", " 5" and "5a" give nothing, and so does
// 18446744073709551616, one past the 64-bit range. Leading zeros pass, so "007" gives 7.
std::optional<std::uint64_t> whole_number(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

void add_capped(std::vector<std::string>& problems, std::size_t& count, std::string problem)
{
    // Calls 1 to 40 store their problem, call 41 stores the closing note, and later calls store
    // nothing but still count, so the note appears once.
    if (count++ < reported_at_most)
        problems.push_back(std::move(problem));
    else if (count == reported_at_most + 1)
        problems.push_back("... more differences left out");
}

} // namespace

// "Twenty-One" and "twenty one" both become "twentyone". Fragment rules are stored in this form,
// so allows() must be given words that have been through here.
std::string comparable(std::string_view words)
{
    // Without the cast, a UTF-8 byte such as 0xE4 is negative where char is signed and would pass
    // as ASCII.
    if (std::all_of(words.begin(), words.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::string out;
        for (char c : words)
            if (c != ' ' && c != '-')
                out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
        return out;
    }
    icu::UnicodeString s =
        icu::UnicodeString::fromUTF8(icu::StringPiece(words.data(), static_cast<int32_t>(words.size())));
    s.toLower(icu::Locale::getRoot());
    std::string lowered;
    s.toUTF8String(lowered);
    std::string out;
    for (char32_t c : to_code_points(lowered))
        if (!left_out(c))
            append_utf8(out, c);
    return out;
}

// A bad row is reported and left out while the others still load. A rule with nothing after the
// arrow and its blanks is valid and deletes its fragment.
AllowList AllowList::read(const std::string& path)
{
    AllowList list;
    TableFile table = read_table(path, 3, 3, {});
    list.problems_ = std::move(table.problems);
    for (TableRow& row : table.rows) {
        Row r{row.where, row.fields[0], row.fields[1], {}, {}, false};
        if (row.fields[2].empty()) {
            list.problems_.push_back(row.where + ": the row gives no reason");
            continue;
        }
        const std::size_t at = r.what.find(arrow);
        if (at != std::string::npos) {
            r.ours = comparable(r.what.substr(0, at));
            r.theirs = comparable(r.what.substr(at + arrow.size()));
        } else if (r.what != "*" && !whole_number(r.what)) {
            list.problems_.push_back(row.where + ": \"" + r.what + "\" is no number, fragment rule or *");
            continue;
        }
        list.rows_.push_back(std::move(r));
    }
    return list;
}

// A row for the number or "*" settles the matter alone; fragment rules come second. With "hundred
// and → hundred", our "hundredandone" becomes "hundredone" and is allowed if theirs is exactly
// that.
bool AllowList::allows(std::string_view oracle, std::uint64_t n, std::string_view ours, std::string_view theirs)
{
    const std::string digits = std::to_string(n);
    for (Row& r : rows_)
        if (r.oracle == oracle && (r.what == "*" || r.what == digits)) {
            r.used = true;
            return true;
        }
    // Fragment rules together: ours with every rule's fragment replaced.
    std::string rewritten(ours);
    // Marking waits until the outcome is known, so a rule that fires without leading to their
    // words does not count as used.
    std::vector<Row*> applied;
    for (Row& r : rows_) {
        // Number and "*" rows have no fragment. An empty one would be found everywhere and the
        // loop below would not end.
        if (r.oracle != oracle || r.ours.empty())
            continue;
        bool any = false;
        // The search resumes behind the inserted text, so a rule like "a → aa" still ends. Rules
        // run in file order, each on what the earlier ones left, so reordering rows can change the
        // result.
        for (std::size_t at = rewritten.find(r.ours); at != std::string::npos;
             at = rewritten.find(r.ours, at + r.theirs.size())) {
            rewritten.replace(at, r.ours.size(), r.theirs);
            any = true;
        }
        if (any)
            applied.push_back(&r);
    }
    if (applied.empty() || rewritten != theirs)
        return false;
    for (Row* r : applied)
        r->used = true;
    return true;
}

// After a sampled sweep, an unused fragment or "*" row is passed over, because the sample may
// simply have missed the words it covers.
std::vector<std::string> AllowList::stale(std::string_view oracle, bool whole_sweep) const
{
    std::vector<std::string> out;
    for (const Row& r : rows_)
        if (r.oracle == oracle && !r.used && (whole_sweep || whole_number(r.what)))
            out.push_back(r.where + ": the allowed difference \"" + r.what + "\" of " + r.oracle +
                          " matches no difference");
    return out;
}

std::vector<std::uint64_t> AllowList::numbers(std::string_view oracle) const
{
    std::vector<std::uint64_t> out;
    for (const Row& r : rows_)
        if (r.oracle == oracle)
            if (const auto n = whole_number(r.what))
                out.push_back(*n);
    return out;
}

// Catches a misspelt oracle name, whose rows allows() and stale() would otherwise pass over in
// silence.
std::vector<std::string> AllowList::unknown(const std::vector<std::string>& oracles) const
{
    std::vector<std::string> out;
    for (const Row& r : rows_)
        if (std::find(oracles.begin(), oracles.end(), r.oracle) == oracles.end())
            out.push_back(r.where + ": " + r.oracle + " is none of this language's oracles");
    return out;
}

std::string difference_row(std::string_view oracle, std::uint64_t n, std::string_view ours, std::string_view theirs)
{
    return std::string(oracle) + "\t" + std::to_string(n) + "\t(reason) ours \"" + escape_field(ours) +
           "\", theirs \"" + escape_field(theirs) + "\"";
}

// The three heading lines may stand anywhere, and the last of a repeated one counts. Unlike in
// read_table(), escapes in the words are not read.
Fixture read_fixture(const std::string& path)
{
    Fixture fixture;
    const auto read_line = [&](const std::string& line, const std::string& where) {
        for (auto [key, field] : {std::pair{"# oracle: ", &fixture.oracle}, std::pair{"# version: ", &fixture.version},
                                  std::pair{"# locale: ", &fixture.locale}})
            if (line.starts_with(key))
                *field = line.substr(std::string_view(key).size());
        if (line.empty() || line[0] == '#')
            return;
        const std::size_t tab = line.find('\t');
        // Without a tab, substr() takes the whole line, so a lone "12" parses as a number and is
        // refused only by the tab check.
        const auto n = whole_number(std::string_view(line).substr(0, tab));
        if (tab == std::string::npos || !n) {
            fixture.problems.push_back(where + ": no number and words");
            return;
        }
        fixture.words.emplace_back(*n, line.substr(tab + 1));
    };
    if (!for_each_line(path, "fixture", fixture.problems, read_line))
        return fixture;
    if (fixture.oracle.empty() || fixture.version.empty() || fixture.locale.empty())
        fixture.problems.push_back(path + ": the oracle, version or locale line is missing");
    return fixture;
}

std::vector<std::string> compare_fixture(const Reading& cardinal, std::uint64_t largest, const Fixture& fixture,
                                         AllowList& allowed)
{
    std::vector<std::string> problems = fixture.problems;
    std::size_t differences = 0;
    for (const auto& [n, theirs] : fixture.words) {
        if (n > largest) {
            problems.push_back(fixture.oracle + ": " + std::to_string(n) + " is past the largest number");
            continue;
        }
        const std::optional<std::string> ours = cardinal.spell(n);
        const std::string ours_text = ours.value_or("<none>");
        if (ours && comparable(*ours) == comparable(theirs))
            continue;
        if (!allowed.allows(fixture.oracle, n, comparable(ours_text), comparable(theirs)))
            add_capped(problems, differences, difference_row(fixture.oracle, n, ours_text, theirs));
    }
    for (std::string& s : allowed.stale(fixture.oracle))
        problems.push_back(std::move(s));
    return problems;
}

// A row without a largest number keeps the default, the top of the 64-bit range. One whose largest
// is unreadable loses its parser as well.
NumeralParsers read_numeral_parsers(const std::string& path)
{
    TableFile table = read_table(path, 1, 2, {});
    NumeralParsers result{{}, std::move(table.problems)};
    for (const TableRow& row : table.rows) {
        NumeralParser parser{row.fields[0]};
        if (row.fields.size() == 2) {
            const auto largest = whole_number(row.fields[1]);
            if (!largest) {
                result.problems.push_back(row.where + ": the largest number \"" + row.fields[1] +
                                          "\" is not a whole number");
                continue;
            }
            parser.largest = *largest;
        }
        result.parsers.push_back(std::move(parser));
    }
    return result;
}

// The lines after the version must follow the order of numbers, because each is checked against
// the entry at next.
std::vector<std::string> compare_read_back(const Reading& cardinal, const std::vector<std::uint64_t>& numbers,
                                           std::string_view parser, std::string_view printed)
{
    std::vector<std::string> problems;
    std::size_t differences = 0;
    std::size_t next = 0; // of numbers
    std::size_t at = printed.find('\n');
    if (at == std::string_view::npos)
        return {std::string(parser) + ": printed no version"};
    for (++at; at < printed.size();) {
        std::size_t end = printed.find('\n', at);
        if (end == std::string_view::npos)
            end = printed.size();
        const std::string_view line = printed.substr(at, end - at);
        at = end + 1;
        const std::size_t tab = line.find('\t');
        const auto n = whole_number(line.substr(0, tab));
        if (tab == std::string_view::npos || !n || next >= numbers.size() || *n != numbers[next]) {
            // The place in numbers is lost from here on, so later lines could not be judged.
            problems.push_back(std::string(parser) + ": printed \"" + std::string(line) + "\" out of turn");
            return problems;
        }
        ++next;
        // Compares text, not value, so "21.0" for 21 is a difference and a parser may print any
        // words when it fails.
        if (line.substr(tab + 1) != line.substr(0, tab))
            add_capped(problems, differences,
                       std::string(parser) + ": " + std::to_string(*n) + " \"" + cardinal.spell(*n).value_or("<none>") +
                           "\" read back as " + std::string(line.substr(tab + 1)));
    }
    if (next != numbers.size())
        problems.push_back(std::string(parser) + ": read " + std::to_string(next) + " of " +
                           std::to_string(numbers.size()) + " numbers back");
    return problems;
}

IcuComparison compare_with_icu(const OracleAdapter& adapter, AllowList& allowed)
{
    // Every number up to a million takes minutes over all languages.
    const bool whole_sweep = test_rules::wholeSweeps();
    IcuComparison result;
    UErrorCode status = U_ZERO_ERROR;
    const icu::Locale wanted(adapter.icu_locale.c_str());
    const auto format = std::make_unique<icu::RuleBasedNumberFormat>(icu::URBNF_SPELLOUT, wanted, status);
    if (U_FAILURE(status)) {
        result.problems.push_back("ICU gives no spell-out for " + adapter.icu_locale);
        return result;
    }
    const icu::Locale actual = format->getLocale(ULOC_ACTUAL_LOCALE, status);
    result.actual_locale = actual.getName();
    // ICU answers an unsupported locale with a fallback, not an error. Only the language is
    // compared, so de_AT served by de passes. No problem is added here, so the caller must look at
    // locale_missing too.
    if (std::string_view(actual.getLanguage()) != wanted.getLanguage()) {
        result.locale_missing = true;
        return result;
    }
    for (const Reading& reading : adapter.readings) {
        if (reading.icu_rule_set.empty())
            continue;
        const std::string oracle = "icu/" + reading.name;
        const icu::UnicodeString rule_set = icu::UnicodeString::fromUTF8(reading.icu_rule_set);
        bool known = false;
        for (int32_t i = 0; i < format->getNumberOfRuleSetNames(); ++i)
            known = known || format->getRuleSetName(i) == rule_set;
        if (!known) {
            result.problems.push_back(oracle + ": ICU's " + result.actual_locale + " spell-out has no rule set " +
                                      reading.icu_rule_set);
            continue;
        }
        std::size_t differences = 0;
        const auto compare = [&](std::uint64_t n) {
            // ICU functions do nothing when handed a failed status, so a shared one would make
            // every number after a failure fail as well.
            UErrorCode s = U_ZERO_ERROR;
            icu::UnicodeString out;
            icu::FieldPosition position;
            format->format(static_cast<int64_t>(n), rule_set, out, position, s);
            std::string theirs;
            out.toUTF8String(theirs);
            if (U_FAILURE(s))
                theirs = "<ICU failed>";
            const std::optional<std::string> ours = reading.spell(n);
            if (ours && comparable(*ours) == comparable(theirs))
                return;
            const std::string ours_text = ours.value_or("<none>");
            if (!allowed.allows(oracle, n, comparable(ours_text), comparable(theirs)))
                add_capped(result.problems, differences, difference_row(oracle, n, ours_text, theirs));
        };
        const std::uint64_t swept_to = std::min<std::uint64_t>(reading.to, 1000000);
        if (whole_sweep) {
            for (std::uint64_t n = reading.from; n <= swept_to; ++n)
                compare(n);
        } else {
            // Every number below ten thousand, where the irregular words
            // are, every number the list names, and a seeded sample of the
            // rest up to a million.
            const std::uint64_t dense_to = std::min<std::uint64_t>(swept_to, 9999);
            for (std::uint64_t n = reading.from; n <= dense_to; ++n)
                compare(n);
            // stale() judges number rows even after a sampled sweep, so they must be compared
            // here. Those up to dense_to already were.
            for (std::uint64_t n : allowed.numbers(oracle))
                if (n > dense_to && n <= reading.to)
                    compare(n);
            if (swept_to > dense_to) {
                std::mt19937_64 sample(20261228);
                // With swept_to at 1000000 the remainder runs from 0 to 990000, which gives 10000
                // to 1000000. A number may come up twice.
                for (std::size_t i = 0; i < sampled_below_a_million; ++i)
                    compare(dense_to + 1 + sample() % (swept_to - dense_to));
            }
        }
        if (reading.to > swept_to) {
            // Seeded afresh for each reading, so adding or moving one leaves the numbers of the
            // others unchanged.
            std::mt19937_64 random(20261217);
            const std::size_t digits = std::to_string(reading.to).size();
            for (std::size_t i = 0; i < adapter.random_numbers; ++i) {
                // A length first, so that long numbers are as common as short.
                const std::size_t length = 1 + random() % digits;
                std::uint64_t limit = 1;
                for (std::size_t d = 0; d < length; ++d)
                    limit *= 10;
                // For a range of 0 to 999999999, length 3 gives limit 1000 and so 0 to 999. The
                // second bound keeps the sum from passing reading.to when the limit is wider than
                // the range.
                const std::uint64_t n = reading.from + random() % std::min(limit, reading.to - reading.from + 1);
                compare(n);
            }
        }
        for (std::string& s : allowed.stale(oracle, whole_sweep))
            result.problems.push_back(std::move(s));
    }
    return result;
}

} // namespace tavro::normaliser::harness
