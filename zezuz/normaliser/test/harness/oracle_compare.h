#pragma once
// A language's number words against independent spellers: ICU's rule-based
// spell-out in process, and the words of the Node and Python oracles that
// tools/oracles/generate wrote to test/lang/<code>/oracle/<oracle>.tsv.
// Words compare lower-cased, without soft hyphens, zero-width spaces,
// spaces or hyphens. Every difference must match a row of
// oracle/allowed.tsv, "oracle<TAB>what<TAB>reason", where what is a number,
// a fragment rule "ours → theirs" (applied wherever it occurs) or "*" (the
// oracle set aside); a row that matches no difference is stale.

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::harness {

// One reading of a number (cardinal, year, ordinal ...) and the range its
// speller serves.
struct Reading {
    std::string name;
    std::function<std::optional<std::string>(std::uint64_t)> spell;
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::string icu_rule_set; // empty: ICU has no counterpart
};

// What a language's test hands the harness. The reading named "cardinal"
// is the one the Node and Python oracles are compared with.
struct OracleAdapter {
    std::vector<Reading> readings;
    std::uint64_t largest = 0; // the largest number the cardinal speller spells
    std::string icu_locale;
    std::size_t random_numbers = 20000; // beyond every number up to a million
};

std::string comparable(std::string_view words);

class AllowList {
public:
    static AllowList read(const std::string& path);

    // Whether the difference is allowed; an allowed one marks its row used.
    bool allows(std::string_view oracle, std::uint64_t n, std::string_view ours, std::string_view theirs);
    // Rows of the oracle that matched nothing, and the list's own faults.
    // After a sampled sweep only the rows naming a number (all of which the
    // sample compares) can be known to be stale.
    std::vector<std::string> stale(std::string_view oracle, bool whole_sweep = true) const;
    // The numbers the oracle's rows name.
    std::vector<std::uint64_t> numbers(std::string_view oracle) const;
    // Rows naming an oracle that is not among these.
    std::vector<std::string> unknown(const std::vector<std::string>& oracles) const;
    const std::vector<std::string>& problems() const { return problems_; }

private:
    struct Row {
        std::string where;
        std::string oracle;
        std::string what;
        std::string ours; // of a fragment rule, comparable
        std::string theirs;
        bool used = false;
    };
    std::vector<Row> rows_;
    std::vector<std::string> problems_;
};

// A difference as a row for allowed.tsv, its reason to be written.
std::string difference_row(std::string_view oracle, std::uint64_t n, std::string_view ours, std::string_view theirs);

struct Fixture {
    std::string oracle;
    std::string version;
    std::string locale;
    std::vector<std::pair<std::uint64_t, std::string>> words;
    std::vector<std::string> problems;
};
Fixture read_fixture(const std::string& path);

// Every difference between the fixture and the cardinal speller that the
// list does not allow, and the list's stale rows of that oracle.
std::vector<std::string> compare_fixture(const Reading& cardinal, std::uint64_t largest, const Fixture& fixture,
                                         AllowList& allowed);

// A numeral parser of oracle/parsers.tsv, a row "parser" or
// "parser<TAB>largest": numbers above the largest it reads are not sent to it.
struct NumeralParser {
    std::string name;
    std::uint64_t largest = std::numeric_limits<std::uint64_t>::max();
};
struct NumeralParsers {
    std::vector<NumeralParser> parsers;
    std::vector<std::string> problems; // the table's, and a largest that is no whole number
};
NumeralParsers read_numeral_parsers(const std::string& path);

// What a numeral parser printed for the speller's words of the numbers
// (its version line, then "number<TAB>parsed" per number): a problem for
// every number read back as another, and for a number missing or extra.
std::vector<std::string> compare_read_back(const Reading& cardinal, const std::vector<std::uint64_t>& numbers,
                                           std::string_view parser, std::string_view printed);

// ICU's spell-out of each reading with a rule set, over every number of
// its range up to a million and the adapter's count of seeded random ones.
struct IcuComparison {
    bool locale_missing = false; // ICU fell back to another locale
    std::string actual_locale;
    std::vector<std::string> problems;
};
IcuComparison compare_with_icu(const OracleAdapter& adapter, AllowList& allowed);

} // namespace tavro::normaliser::harness
