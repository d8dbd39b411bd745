// The check of one language that starts threads, which the thread sanitizer
// build runs alone: the golden sentences on eight threads at once read as
// they do on one.

#include "harness/golden_tables.h"
#include "harness/language_checks.h"
#include "harness/table_file.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::harness {
namespace {

TEST(GoldenTables, SentencesGiveTheSameOnEightThreadsAtOnce)
{
    const TableFile table = read_sentences(data_path("sentences.tsv"));
    expect_no_problems(table.problems);
    expect_no_problems(check_sentences_on_threads(table, language_checks().code, 8));
}

} // namespace
} // namespace tavro::normaliser::harness
