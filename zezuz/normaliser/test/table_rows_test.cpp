// Table texts: the reading options of the one table loader, the indexes
// over a table, the rows several languages share, and every embedded table
// checked against its recorded row count and checksum.

#include "embedded_language_tables.inc"
#include "tables/embedded_shared_rows.h"
#include "tables/shared_rows.h"
#include "text/table_index.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

namespace tavro::normaliser {
namespace {

using Options = TsvOptions;

TEST(ReadTsvRows, FollowsEachOption)
{
    const std::string text = "a\tone # note\n\\#\thash\n#\tgone\nb\tx\ty\tz\r\nlone\n\na\ttwo\n";
    struct Case {
        const char* what;
        Options options;
        std::vector<TsvRow> rows;
    };
    const Case cases[] = {
        {"defaults", {},
         {{"a", "one"}, {"#", "hash"}, {"b", "x", "y", "z\r"}, {"lone", "lone"}, {"a", "two"}}},
        {"no comments", {.comments = Options::Comments::none},
         {{"a", "one # note"}, {"\\#", "hash"}, {"#", "gone"}, {"b", "x", "y", "z\r"}, {"lone", "lone"}, {"a", "two"}}},
        {"carriage returns dropped", {.drop_carriage_return = true},
         {{"a", "one"}, {"#", "hash"}, {"b", "x", "y", "z"}, {"lone", "lone"}, {"a", "two"}}},
        {"rows without a tab skipped", {.without_tab = Options::WithoutTab::skipped},
         {{"a", "one"}, {"#", "hash"}, {"b", "x", "y", "z\r"}, {"a", "two"}}},
        {"first duplicate", {.duplicates = Options::Duplicates::first},
         {{"a", "one"}, {"#", "hash"}, {"b", "x", "y", "z\r"}, {"lone", "lone"}}},
        {"last duplicate in the first one's place", {.duplicates = Options::Duplicates::last},
         {{"a", "two"}, {"#", "hash"}, {"b", "x", "y", "z\r"}, {"lone", "lone"}}},
        {"two columns", {.columns = 2},
         {{"a", "one"}, {"#", "hash"}, {"b", "x\ty\tz\r"}, {"lone", "lone"}, {"a", "two"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read_tsv_rows(text, c.options), c.rows) << c.what;
}

TEST(LoadTsvTable, KeepsTheWordTableLineRule)
{
    // A line that starts with '#' is a comment even when meant as a row; a
    // carriage return stays in the last column; weights are signed.
    const WordTable table = load_tsv_table("#\thash\n\\#\tescaped\nkm\tkilometre\t-0.5\r\nx\t\n");
    ASSERT_EQ(table.entries.size(), 3u);
    EXPECT_EQ(table.entries[0].written, "#");
    EXPECT_EQ(table.entries[0].spoken, "escaped");
    EXPECT_EQ(table.entries[1].weight, -500000);
    EXPECT_EQ(table.entries[2].spoken, "");
    const WordTable carriage = load_tsv_table("km\tkilometre\r\n");
    EXPECT_EQ(carriage.entries[0].spoken, "kilometre\r");
}

TEST(TableIndex, FirstAndLastCharactersLongestPrefixAndEnding)
{
    const WordTable table = load_tsv_table("km\tkilometre\nkmh\tkilometres an hour\nm\tmetre\n\u00e9t\u00e9\tsummer\n");
    EXPECT_EQ(first_char_index(table), (std::vector<char32_t>{'k', 'm', U'\u00e9'}));
    EXPECT_EQ(last_char_index(table), (std::vector<char32_t>{'h', 'm', U'\u00e9'}));
    EXPECT_TRUE(in_char_index(first_char_index(table), U'\u00e9'));

    const CodePoints text = to_code_points("5 kmh!");
    const auto longest = longest_prefix(table, text, 2);
    ASSERT_TRUE(longest.has_value());
    EXPECT_EQ(longest->consumed, 3u);
    EXPECT_EQ(longest->entry->spoken, "kilometres an hour");
    EXPECT_FALSE(longest_prefix(table, text, 0).has_value());

    struct Case {
        const char* text;
        const char* spoken; // none: no key ends the text
    };
    const Case cases[] = {{"12km", "kilometre"}, {"12kmh", "kilometres an hour"}, {"12m", "metre"},
                          {"l'\u00e9t\u00e9", "summer"}, {"12k", nullptr}, {"", nullptr}};
    for (const Case& c : cases) {
        const WordTableEntry* entry = ends_with_key(table, c.text);
        if (c.spoken == nullptr) {
            EXPECT_EQ(entry, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(entry, nullptr) << c.text;
        EXPECT_EQ(entry->spoken, c.spoken) << c.text;
    }
}

// Each language's own list of a shared table, one line per language:
// "code: row row ...", compared with the shared rows in order; "code+: ..."
// for a language that keeps its own rows after the shared ones.
void expect_every_list_matches(const char* file, const std::vector<std::string>& shared)
{
    std::ifstream in(std::string(TN_TEST_DATA) + "/shared_rows/" + file);
    ASSERT_TRUE(in) << file;
    int languages = 0;
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        std::istringstream rows(line.substr(colon + 1));
        std::vector<std::string> listed;
        for (std::string row; rows >> row;)
            listed.push_back(row);
        if (line[colon - 1] == '+') {
            ASSERT_GT(listed.size(), shared.size()) << line.substr(0, colon);
            listed.resize(shared.size());
        }
        EXPECT_EQ(listed, shared) << file << ", " << line.substr(0, colon);
        ++languages;
    }
    EXPECT_GT(languages, 1) << file;
}

TEST(SharedRows, EveryLanguagesListIsTheSharedOne)
{
    EXPECT_EQ(chemical_symbols().size(), 132u);
    expect_every_list_matches("chemical_symbols.txt", chemical_symbols());
    EXPECT_TRUE(is_chemical_symbol("Zn"));
    EXPECT_FALSE(is_chemical_symbol("zn"));
    EXPECT_EQ(file_extensions().size(), 34u);
    expect_every_list_matches("file_extensions.txt", file_extensions());
    EXPECT_TRUE(is_file_extension("docx"));
    EXPECT_FALSE(is_file_extension(".docx"));
    EXPECT_EQ(top_level_domains().size(), 24u);
    expect_every_list_matches("top_level_domains.txt", top_level_domains());
    EXPECT_TRUE(is_top_level_domain("ernet"));
    EXPECT_FALSE(is_top_level_domain("pk")) << "a row only one language knows stays with it";
}

// Each language's web prefixes with its own weights, in millionths: the rows
// and their order are the shared ones, and each row weighs the shared amount
// more than the language's first row.
TEST(SharedRows, EveryLanguagesUrlPrefixesAreTheSharedOnes)
{
    const auto& shared = url_prefixes();
    ASSERT_EQ(shared.size(), 5u);
    std::ifstream in(std::string(TN_TEST_DATA) + "/shared_rows/url_prefixes.txt");
    ASSERT_TRUE(in);
    int languages = 0;
    for (std::string line; std::getline(in, line); ++languages) {
        SCOPED_TRACE(line.substr(0, 2));
        std::istringstream rows(line.substr(line.find(':') + 1));
        std::int64_t first_weight = 0;
        for (std::size_t i = 0; i < shared.size(); ++i) {
            std::string written, key;
            std::int64_t weight = 0;
            ASSERT_TRUE(rows >> written >> key >> weight);
            if (i == 0)
                first_weight = weight;
            EXPECT_EQ(written, shared[i].written);
            EXPECT_EQ(key, shared[i].protocol_key);
            EXPECT_EQ(weight - first_weight, shared[i].weight_over_first);
        }
        std::string more;
        EXPECT_FALSE(rows >> more) << "a language lists more prefixes";
    }
    EXPECT_GT(languages, 1);
}

std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : bytes) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// Editors drop or normalise no-break spaces, zero-width joiners and
// decomposed characters without a trace; every embedded table is checked
// against the row count and checksum recorded when it was written.
TEST(EmbeddedTables, MatchTheirRecordedRowCountsAndChecksums)
{
    std::map<std::string, std::string> recorded;
    std::ifstream in(std::string(TN_TEST_DATA) + "/table_checksums.txt");
    ASSERT_TRUE(in);
    // A build that leaves a language out embeds none of its tables.
    const std::string left_out = TN_LEFT_OUT_LANGUAGE_TABLES;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::string name = line.substr(0, line.find(' '));
        if (left_out.find(" " + name.substr(0, name.find('/')) + " ") == std::string::npos)
            recorded[name] = line;
    }
    std::size_t checked = 0;
    const auto check = [&](std::string_view folder, const auto& tables) {
        for (const auto& table : tables) {
            const std::string name = std::string(folder) + "/" + std::string(table.name);
            const std::string_view text = table.text();
            char line[160];
            std::snprintf(line, sizeof line, "%s %zu %016llx", name.c_str(), read_tsv_rows(text).size(),
                          static_cast<unsigned long long>(fnv1a(text)));
            EXPECT_EQ(recorded[name], line);
            ++checked;
        }
    };
    TN_EACH_LANGUAGE_TABLES(check);
    check("shared", shared_rows::embedded_tables);
    EXPECT_EQ(checked, recorded.size()) << "a recorded table is no longer embedded";
}

} // namespace
} // namespace tavro::normaliser
