// Every check of one language that needs no outside speller at run time:
// its golden tables (thread_tests.cpp reads them on eight threads at once),
// the span proposers' contract over every golden input, and the committed
// words of the Node and Python oracles, which the generator must write again
// byte for byte; and, where the language names numeral parsers, its words
// read back by them.

#include "harness/contract_checker.h"
#include "harness/golden_tables.h"
#include "harness/language_checks.h"
#include "harness/table_file.h"

#include <tavro_testing/required_tool.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include <unistd.h>

namespace tavro::normaliser::harness {
namespace {

const Language& language()
{
    return language_checks().language();
}

TableFile loaded(TableFile table)
{
    expect_no_problems(table.problems);
    return table;
}

TEST(GoldenTables, SentencesSpeakAsTheTableSays)
{
    const TableFile table = loaded(read_sentences(data_path("sentences.tsv")));
    ASSERT_FALSE(table.rows.empty());
    expect_no_problems(check_sentences(language(), through_c_entry(language_checks().code), table));
}

TEST(GoldenTables, ReadersProposeWhatTheTableSays)
{
    const TableFile table = loaded(read_readers(data_path("readers.tsv")));
    ASSERT_FALSE(table.rows.empty());
    expect_no_problems(check_readers(language(), table));
}

TEST(GoldenTables, TokensSpeakAsTheTableSays)
{
    const TableFile table = loaded(read_tokens(data_path("tokens.tsv")));
    ASSERT_FALSE(table.rows.empty());
    expect_no_problems(check_tokens(language(), table));
}

TEST(GoldenTables, PlainWordsComeBackUnchanged)
{
    const TableFile table = loaded(read_words(data_path("words.tsv")));
    ASSERT_FALSE(table.rows.empty());
    expect_no_problems(check_words(through_c_entry(language_checks().code), table));
}

TEST(ContractChecker, EveryGoldenInputKeepsTheProposersContract)
{
    const TableFile sentences = loaded(read_sentences(data_path("sentences.tsv")));
    const TableFile readers = loaded(read_readers(data_path("readers.tsv")));
    const TableFile words = loaded(read_words(data_path("words.tsv")));
    expect_no_problems(check_inputs(language(), golden_inputs({&sentences, &readers, &words})));
}

// A word's full stop before a comma, colon, hyphen or other mark is the
// word's and the sentence's, never the inside of a domain: no label of a
// domain written without a protocol or "@" begins or ends with a mark, and
// initials are no domain ("N.B.:"), since a top-level domain has two
// characters or more.
TEST(Addresses, AWordsFullStopBeforeAMarkIsNoAddress)
{
    const CheckedLanguage checked(language());
    for (const char* sentence :
         {"Abc., und", "Abc.: und", "Abc.; und", "Abc.-Def und", "Abc./Def und", "Abc._def und", "Abc.&Def und",
          "Abc.+ und", "Abc.= und", "Abc.% und", "Abc.# und", "Abc.~ und", "Abc.' und", "Abc.! und", "Abc.? und",
          "Abc.) und", "12., und", "3.: und", "Ab.-Cd.-Ef. und", "N.B.: und", "S.p.A., und"}) {
        const CheckedRun run = checked.run(sentence);
        expect_no_problems(run.problems);
        EXPECT_EQ(run.token_text.find("domain:"), std::string::npos) << sentence << "\n" << run.token_text;
    }
}

std::string without_spaces(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// A mark after an address is the sentence's: the address reads as it does
// without the mark, and the mark stays once where it stood, neither spoken
// nor taken into the address nor costing the address its reading. Spaces
// are left out of the comparison, since languages written without them
// join the words on either side of a mark otherwise.
TEST(Addresses, AMarkAfterAnAddressIsTheSentences)
{
    const Normalise normalise = through_c_entry(language_checks().code);
    for (const std::string address : {"www.abc.de", "info@abc.de", "abc.com", "https://abc.de/x", "www.abc.de/x"})
        for (const char mark : {',', ';', ')'}) {
            const std::string plain = normalise("Sieh " + address + " und");
            const std::string marked = normalise("Sieh " + address + mark + " und");
            SCOPED_TRACE(address + mark + "\n" + plain + "\n" + marked);
            EXPECT_EQ(std::count(marked.begin(), marked.end(), mark), 1);
            std::string unmarked = marked;
            if (const std::size_t at = unmarked.find(mark); at != std::string::npos)
                unmarked.erase(at, 1);
            EXPECT_EQ(without_spaces(unmarked), without_spaces(plain));
        }
}

struct OracleSettings {
    std::vector<std::string> oracles;
    std::optional<std::uint64_t> largest;
};

OracleSettings oracle_settings()
{
    const TableFile table = loaded(read_table(data_path("oracle/oracles.tsv"), 2, 2, {}));
    OracleSettings settings;
    for (const TableRow& row : table.rows) {
        if (row.fields[0] == "largest")
            settings.largest = std::stoull(row.fields[1]);
        else
            settings.oracles.push_back(row.fields[0]);
    }
    return settings;
}

const Reading* cardinal_reading()
{
    for (const Reading& r : language_checks().oracles.readings)
        if (r.name == "cardinal")
            return &r;
    return nullptr;
}

TEST(Oracles, CommittedWordsDifferOnlyAsAllowed)
{
    const OracleSettings settings = oracle_settings();
    // The generator samples up to the largest number the speller spells.
    EXPECT_EQ(settings.largest, language_checks().oracles.largest);
    const Reading* cardinal = cardinal_reading();
    ASSERT_NE(cardinal, nullptr) << "the adapter has no cardinal reading";
    AllowList allowed = AllowList::read(data_path("oracle/allowed.tsv"));
    expect_no_problems(allowed.problems());
    std::vector<std::string> known = settings.oracles;
    for (const Reading& r : language_checks().oracles.readings)
        known.push_back("icu/" + r.name);
    expect_no_problems(allowed.unknown(known));
    for (const std::string& oracle : settings.oracles) {
        SCOPED_TRACE(oracle);
        const Fixture fixture = read_fixture(data_path("oracle/" + oracle + ".tsv"));
        EXPECT_EQ(fixture.oracle, oracle);
        EXPECT_FALSE(fixture.words.empty());
        expect_no_problems(compare_fixture(*cardinal, language_checks().oracles.largest, fixture, allowed));
    }
}

bool runs(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

std::string file_text(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(Oracles, GeneratorWritesTheCommittedWordsAgain)
{
    const OracleSettings settings = oracle_settings();
    TAVRO_REQUIRE_TOOL(runs("node --version"), "Node.js is missing; the npm oracles run on it");
    TAVRO_REQUIRE_TOOL(runs("/usr/bin/python3 -c 'import num2words'"),
                       "python3-num2words is missing (scripts/apt-packages/normaliser.txt)");
    const std::filesystem::path out = std::filesystem::path(::testing::TempDir()) /
                                      ("tn-oracles-" + language_checks().code + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(out);
    std::filesystem::create_directories(out);
    const std::string command = std::string(TN_ORACLE_GENERATOR) + " " + language_checks().code + " " + out.string();
    const int status = std::system((command + " 2>" + (out / "errors").string()).c_str());
    const std::string errors = file_text(out / "errors");
    TAVRO_REQUIRE_TOOL(errors.find("not installed in .deps") == std::string::npos,
                       "an npm oracle is missing from .deps (scripts/setup-deps installs it): " + errors);
    ASSERT_EQ(status, 0) << errors;
    for (const std::string& oracle : settings.oracles) {
        const std::string file = oracle + ".tsv";
        EXPECT_EQ(file_text(out / file), file_text(data_path("oracle/" + file)))
            << file << " differs from what tools/oracles/generate writes now";
    }
    std::filesystem::remove_all(out);
}


// The numeral parsers of oracle/parsers.tsv (one a line, optionally with
// the largest number each reads) read the cardinal speller's words for
// every number of the committed oracle files up to that largest back to
// that number, exactly. Only a language that names parsers has this test.
class ParsersReadOurWordsBackToTheirNumbers : public ::testing::Test {
public:
    void TestBody() override;
};

[[maybe_unused]] const bool parsers_test_registered = [] {
    if (std::filesystem::exists(data_path("oracle/parsers.tsv")))
        ::testing::RegisterTest("Oracles", "ParsersReadOurWordsBackToTheirNumbers", nullptr, nullptr, __FILE__,
                                __LINE__, []() -> ::testing::Test* { return new ParsersReadOurWordsBackToTheirNumbers; });
    return true;
}();

void ParsersReadOurWordsBackToTheirNumbers::TestBody()
{
    const NumeralParsers listed = read_numeral_parsers(data_path("oracle/parsers.tsv"));
    expect_no_problems(listed.problems);
    ASSERT_FALSE(listed.parsers.empty());
    TAVRO_REQUIRE_TOOL(runs("node --version"), "Node.js is missing; the numeral parsers run on it");
    const Reading* cardinal = cardinal_reading();
    ASSERT_NE(cardinal, nullptr) << "the adapter has no cardinal reading";
    std::set<std::uint64_t> numbers;
    for (const std::string& oracle : oracle_settings().oracles)
        for (const auto& [n, words] : read_fixture(data_path("oracle/" + oracle + ".tsv")).words)
            numbers.insert(n);
    ASSERT_FALSE(numbers.empty()) << "no committed oracle file gives the numbers to read back";
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("tn-parsers-" + language_checks().code + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    for (const NumeralParser& parser : listed.parsers) {
        SCOPED_TRACE(parser.name);
        const std::vector<std::uint64_t> sent(numbers.begin(), numbers.upper_bound(parser.largest));
        ASSERT_FALSE(sent.empty()) << "no number of the oracle files is at most " << parser.largest;
        {
            std::ofstream words(folder / "words");
            for (std::uint64_t n : sent)
                words << n << '\t' << cardinal->spell(n).value_or("") << '\n';
        }
        const std::string command = std::string(TN_ORACLE_GENERATOR) + " --parse " + parser.name + " <" +
                                    (folder / "words").string() + " >" + (folder / "parsed").string() + " 2>" +
                                    (folder / "errors").string();
        const int status = std::system(command.c_str());
        const std::string errors = file_text(folder / "errors");
        TAVRO_REQUIRE_TOOL(errors.find("not installed in .deps") == std::string::npos,
                           "a numeral parser is missing from .deps (scripts/setup-deps installs it): " + errors);
        ASSERT_EQ(status, 0) << errors;
        expect_no_problems(compare_read_back(*cardinal, sent, parser.name, file_text(folder / "parsed")));
    }
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace tavro::normaliser::harness
