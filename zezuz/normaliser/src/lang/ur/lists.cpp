/*
 * Reads the embedded Urdu tables into word lists and hands them out by reference. Each public list
 * goes through built_once with its own build function, so all its callers share one copy.
 * ur_word_sources then gathers views, not copies, over those shared lists and over the embedded
 * number texts, so the lists must stay in place and unchanged for as long as its result is in use.
 */
#include "lang/ur/lists.h"

#include "built_once.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/table_options.h"

namespace tavro::normaliser::ur {
namespace {

std::vector<std::string> first_column(std::string_view text)
{
    std::vector<std::string> words;
    for (TsvRow& row : read_tsv_rows(text, ur_list_options()))
        words.push_back(std::move(row[0]));
    return words;
}

std::vector<std::string> build_month_names()
{
    return first_column(tables::months_tsv());
}

std::vector<std::pair<std::string, std::string>> build_era_table()
{
    std::vector<std::pair<std::string, std::string>> rows;
    for (TsvRow& row : read_tsv_rows(tables::eras_tsv(), ur_pair_options()))
        rows.emplace_back(std::move(row[0]), std::move(row[1]));
    return rows;
}

std::vector<std::string> build_postposition_list()
{
    return first_column(tables::postpositions_tsv());
}

std::vector<std::string> build_year_words()
{
    return first_column(tables::year_words_tsv());
}

// The views point into words, so the argument must outlive them; a temporary would leave them
// dangling.
TextViews views_of(const std::vector<std::string>& words)
{
    return TextViews(words.begin(), words.end());
}

} // namespace

const std::vector<std::string>& ur_month_names()
{
    return built_once<std::vector<std::string>, build_month_names>();
}

const std::vector<std::pair<std::string, std::string>>& ur_era_table()
{
    return built_once<std::vector<std::pair<std::string, std::string>>, build_era_table>();
}

const std::vector<std::string>& ur_postposition_list()
{
    return built_once<std::vector<std::string>, build_postposition_list>();
}

const std::vector<std::string>& ur_year_words()
{
    return built_once<std::vector<std::string>, build_year_words>();
}

std::array<std::string_view, 2> ur_number_word_texts()
{
    return {tables::one_to_nine_tsv(), tables::two_digit_words_tsv()};
}

UrduWordSources ur_word_sources()
{
    TextViews era_forms;
    for (const auto& [written, spoken] : ur_era_table())
        era_forms.push_back(written);
    // Copying the two views out of this local array is enough: they refer to the embedded texts,
    // not to the array.
    const auto texts = ur_number_word_texts();
    return UrduWordSources{views_of(ur_month_names()), std::move(era_forms), views_of(ur_postposition_list()),
                           views_of(ur_year_words()), TextViews(texts.begin(), texts.end())};
}

} // namespace tavro::normaliser::ur
