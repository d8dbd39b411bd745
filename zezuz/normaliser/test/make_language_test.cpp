// A language made from a description and reached through one registry row,
// and readings that copy written text into quoted fields.

#include "handle.h"
#include "make_language.h"
#include "registry.h"
#include "support/toy_language.h"
#include "tavro_normaliser/tn.h"
#include "wrapper/normalise.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro::normaliser {
namespace {

// The registry's rows with the toy language in the row of a code whose own
// language is not written yet (the C entries serve the 43 codes only).
const Language* registry_with_toy(std::string_view code)
{
    static constexpr LanguageRow toy_rows[] = {{"pa", 0, false, testing::toy_described_language}};
    if (const Language* toy = language_in_rows(toy_rows, code))
        return toy;
    return language_for_code(code);
}

std::string through_c_entries(std::string_view text, std::string_view code)
{
    NormalizerHandle* handle = tn_handle_new(nullptr, 0);
    handle->languages = registry_with_toy;
    char* result = tn_normalize(handle, text.data(), text.size(), code.data(), code.size());
    std::string out = result != nullptr ? result : "(null)";
    tn_string_free(result);
    tn_handle_free(handle);
    return out;
}

TEST(MakeLanguage, AToyFromOneDescriptionAndOneRowAnswersThroughTheCEntries)
{
    EXPECT_EQ(through_c_entries("Room 12, {as written}.", "pa"), "Room one two, as written.");
    EXPECT_EQ(through_c_entries("I have 123 apples.", "en"), "I have one hundred and twenty three apples.")
        << "the other rows are untouched";
    const Language& toy = testing::toy_described_language();
    EXPECT_EQ(&toy, &testing::toy_described_language()) << "built once";
    EXPECT_EQ(toy.code(), "pa");
    EXPECT_EQ(toy.taggers().size(), 3u);
    EXPECT_NE(toy.span_matcher(), nullptr);
    EXPECT_EQ(toy.word_separator(), " ");
    EXPECT_EQ(toy.postprocess("as is"), "as is");
}

std::optional<std::string> no_word(const FieldList&)
{
    return std::nullopt;
}

std::string shout(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return text;
}

TEST(MakeLanguage, TakesWhatTheDescriptionGivesAndNeedsATokenVerbalizer)
{
    LanguageDescription without_verbalizer;
    without_verbalizer.code = "zz";
    EXPECT_THROW(make_language(std::move(without_verbalizer)), std::invalid_argument);
    LanguageDescription joined;
    joined.code = "zy";
    joined.profile = {2, 0};
    joined.verbalize_token = no_word;
    joined.postprocess = shout;
    joined.word_separator = "";
    const auto language = make_language(std::move(joined));
    EXPECT_EQ(language->segmentation_profile().number, 2);
    EXPECT_EQ(language->span_matcher(), nullptr);
    EXPECT_TRUE(language->taggers().empty());
    EXPECT_EQ(language->word_separator(), "");
    EXPECT_EQ(language->postprocess("quiet"), "QUIET");
}

// A double quote followed by a space in copied text would end the field's
// value early: the reader that tests it while proposing makes no candidate
// of it, and the rest of the sentence is still read; one that does not test
// it loses the whole sentence.
TEST(QuotableReadings, CopiedTextThatCannotBeQuotedIsNeverProposed)
{
    testing::ToyLanguage careful("pa");
    const testing::VerbatimReader tests_quotable(true);
    const testing::DigitTagger digits;
    const testing::WordTagger words;
    careful.set_taggers({&digits, &tests_quotable, &words});
    testing::ToyLanguage trusting("pa");
    const testing::VerbatimReader trusts_input(false);
    trusting.set_taggers({&digits, &trusts_input, &words});

    const std::string plain = "{as is} 12";
    EXPECT_EQ(normalize_guarded(careful, plain), "as is one two");
    EXPECT_EQ(normalize_guarded(trusting, plain), "as is one two");

    const std::string quoted = "{say \"hi\" now} 12";
    EXPECT_EQ(normalize_guarded(careful, quoted), "{say \"hi\" now} one two");
    EXPECT_EQ(normalize_guarded(trusting, quoted), quoted);
}

} // namespace
} // namespace tavro::normaliser
