/*
 * Drives the text-preparation steps through one table and one test body: a row names a step, gives
 * it an input and states the text that must come out. A step may answer with no value instead of a
 * text, and the body then puts the input in its place, so a row cannot tell those two ways of
 * leaving a text alone apart. Steps with extra arguments are wrapped to take the text alone. Two
 * further tests check what a language code does to a text, and how quote spacing is copied from a
 * second text.
 */
#include "support/text_cases.h"
#include "wrapper/text_steps.h"

#include <gtest/gtest.h>

#include <functional>

namespace tavro::normaliser {
namespace {

// The name is a label for failure output and is shared by many rows, so it does not identify a row
// by itself. Both texts are C strings, which means a zero character inside one would cut it short.
struct StepCase {
    const char* name;
    std::function<StepResult(std::string_view)> step;
    const char* input;
    const char* expected; // the input itself when the step must leave it alone
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepCase. Without it a failing row would be shown as raw bytes instead of its step and input.
void PrintTo(const StepCase& c, std::ostream* os)
{
    *os << c.name << " on \"" << c.input << "\"";
}

// Empty on purpose: TEST_P needs a fixture class that carries the parameter type, and the rows
// share no other state.
class TextStep : public ::testing::TestWithParam<StepCase> {};

TEST_P(TextStep, RewritesOrLeavesAlone)
{
    const StepCase& c = GetParam();
    const StepResult result = c.step(c.input);
    // An empty result stands for "unchanged" and is replaced by the input before the comparison. A
    // step that returns an equal copy of its input passes as well.
    EXPECT_EQ(result.value_or(c.input), c.expected);
}

StepResult sentence_marks(std::string_view t) { return separate_number_punctuation(t, U".!?,;:"); }
// Leaves the period out of the set, so "am 5." keeps its form here, where sentence_marks turns
// "got 5!" into "got 5 !" and would split a period too.
StepResult german_marks(std::string_view t) { return separate_number_punctuation(t, U"!?,;:"); }
// With the flag off a mark must stand alone, followed by a space or the end of the text: "x .."
// and "cinco .)" both stay as they are.
StepResult marks_single(std::string_view t) { return remove_space_before_punctuation(t, U".!?,;:", false); }
// With the flag on, a run of marks is pulled back as a whole. The closing brackets belong to this
// set, so in "cinco .)" the run is ".)" and the result is "cinco.)".
StepResult marks_runs(std::string_view t) { return remove_space_before_punctuation(t, U".!?,;:)]", true); }

// Many rows sit on either side of a limit. A year period needs three digits: "999." is split and
// "99." is not, which keeps a day such as "12." whole. Thousands round half to even: $0.0015k is
// 1.5 and $0.0025k is 2.5, and both give $2, while $1.0005k is 1000.5 and gives $1,000. The number
// pairs that are split add up to 100, as 05/95 does, or are 24/7, 9/11 and 7/11; 12/25 stays.
// After a bracket, a currency sign counts when an amount follows it: "(R$ 45,90)" gains a space,
// "(R$ mil)" does not.
INSTANTIATE_TEST_SUITE_P(
    Preparation, TextStep,
    ::testing::Values(
        StepCase{"number marks", sentence_marks, "I was 5. Then", "I was 5 . Then"},
        StepCase{"number marks", sentence_marks, "5.5 and 5.a", "5.5 and 5.a"},
        StepCase{"number marks", sentence_marks, ".5, x", ".5 , x"},
        StepCase{"number marks", sentence_marks, "5,x", "5,x"},
        StepCase{"number marks", sentence_marks, "got 5!", "got 5 !"},
        StepCase{"number marks", german_marks, "am 5.", "am 5."},
        StepCase{"final period", de_separate_final_period, "am 3.", "am 3 ."},
        StepCase{"final period", de_separate_final_period, "am 3. Mai", "am 3. Mai"},
        StepCase{"final period", de_separate_final_period, "am 3.\u201C", "am 3 .\u201C"},
        StepCase{"final period", de_separate_final_period, "am 3.\u2019", "am 3.\u2019"},
        StepCase{"year period", de_separate_year_period, "Im Jahr 2020. Dann", "Im Jahr 2020 . Dann"},
        StepCase{"year period", de_separate_year_period, "am 12. Mai", "am 12. Mai"},
        StepCase{"year period", de_separate_year_period, "999. x", "999 . x"},
        StepCase{"year period", de_separate_year_period, "99. x", "99. x"},
        StepCase{"year period", de_separate_year_period, "2020.5", "2020.5"},
        // Several places in one text, with letters beyond ASCII between them.
        StepCase{"number marks", sentence_marks, "Größe 5, dann 6! Ende über 7.", "Größe 5 , dann 6 ! Ende über 7 ."},
        StepCase{"final period", de_separate_final_period, "Straße 3. Größe 4.", "Straße 3. Größe 4 ."},
        StepCase{"year period", de_separate_year_period, "Über 1999. Jahr 2020. Öl 12. Ende", "Über 1999 . Jahr 2020 . Öl 12. Ende"},
        StepCase{"space before marks", marks_single, "fünf . Straße , x ! über", "fünf. Straße, x! über"},
        StepCase{"space before marks", marks_runs, "Öl  .) und „ja“ ,", "Öl.) und „ja“,"},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "Tenho 5.", "Tenho 5 ."},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "(3º),", "(3º ),"},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "casa. ...", "casa. ..."},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "Mede 2,40 m.", "Mede 2,40 m ."},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "Faz -6 °C, hoje", "Faz -6 °C , hoje"},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "5, km.", "5 , km."},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "a casa.", "a casa."},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "50%.", "50% ."},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "século XIX, houve", "século XIX , houve"},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "Pedro II.", "Pedro II ."},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "Custa 100 €.", "Custa 100 € ."},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "CIDADE, Vi.", "CIDADE, Vi."},
        StepCase{"pt bracket", pt_space_after_bracket, "(2020)", "( 2020)"},
        StepCase{"pt bracket", pt_space_after_bracket, "(ver 5)", "(ver 5)"},
        StepCase{"pt bracket", pt_space_after_bracket, "[a5]", "[ a5]"},
        StepCase{"pt bracket", pt_space_after_bracket, "x(5)", "x(5)"},
        StepCase{"pt bracket", pt_space_after_bracket, "«2 casas»", "« 2 casas»"},
        StepCase{"pt bracket", pt_space_after_bracket, "“1 página”", "“ 1 página”"},
        StepCase{"pt bracket", pt_space_after_bracket, "«casas»", "«casas»"},
        StepCase{"pt bracket", pt_space_after_bracket, "(R$ 45,90)", "( R$ 45,90)"},
        StepCase{"pt bracket", pt_space_after_bracket, "[US$  10]", "[ US$  10]"},
        StepCase{"pt bracket", pt_space_after_bracket, "(€ 5)", "( € 5)"},
        StepCase{"pt bracket", pt_space_after_bracket, "(R$) é", "(R$) é"},
        StepCase{"pt bracket", pt_space_after_bracket, "(R$ mil)", "(R$ mil)"},
        StepCase{"pt bracket", pt_space_after_bracket, "(ABCD$ 5)", "(ABCD$ 5)"},
        StepCase{"pt word marks", pt_space_before_word_punctuation, "«2»", "«2 »"},
        StepCase{"cjk spaces", cjk_join_spaces, "東京 タワー", "東京タワー"},
        StepCase{"cjk spaces", cjk_join_spaces, "東京 Tower", "東京 Tower"},
        StepCase{"cjk spaces", cjk_join_spaces, "漢  \t字", "漢字"},
        StepCase{"cjk spaces", cjk_join_spaces, "\uFF0C 字 ", "\uFF0C字 "},
        StepCase{"space before marks", marks_single, "fünf .", "fünf."},
        StepCase{"space before marks", marks_single, "cinco .)", "cinco .)"},
        StepCase{"space before marks", marks_runs, "cinco .)", "cinco.)"},
        StepCase{"space before marks", marks_single, "a .b", "a .b"},
        StepCase{"space before marks", marks_single, "x ..", "x .."},
        StepCase{"space before marks", marks_runs, "x ..", "x.."},
        StepCase{"space before marks", marks_single, "x\t.", "x\t."},
        StepCase{"space before marks", marks_single, "x .  ", "x.  "},
        StepCase{"space after bracket", remove_space_after_bracket, "(  a [ b", "(a [b"},
        StepCase{"space after bracket", remove_space_after_bracket, "« duas» “ uma”", "«duas» “uma”"},
        StepCase{"number pairs", en_split_number_pairs, "50/50 and 60/40", "50 50 and 60 40"},
        StepCase{"number pairs", en_split_number_pairs, "05/95", "05 95"},
        StepCase{"number pairs", en_split_number_pairs, "1/2 12/25 50/500", "1/2 12/25 50/500"},
        StepCase{"number pairs", en_split_number_pairs, "150/50", "150/50"},
        StepCase{"number pairs", en_split_number_pairs, "open 24/7", "open 24 7"},
        StepCase{"number pairs", en_split_number_pairs, "24/7s", "24/7s"},
        StepCase{"number pairs", en_split_number_pairs, "9/11, 7/11", "9 11, 7 11"},
        StepCase{"thousands", en_expand_thousands_suffix, "$5k", "$5,000"},
        StepCase{"thousands", en_expand_thousands_suffix, "€1.5K.", "€1,500."},
        StepCase{"thousands", en_expand_thousands_suffix, "£2.25k", "£2,250"},
        StepCase{"thousands", en_expand_thousands_suffix, "$5kg", "$5kg"},
        StepCase{"thousands", en_expand_thousands_suffix, "$1.k", "$1.k"},
        StepCase{"thousands", en_expand_thousands_suffix, "$0.0015k $0.0025k", "$2 $2"},
        StepCase{"thousands", en_expand_thousands_suffix, "$1.0005k", "$1,000"},
        StepCase{"thousands", en_expand_thousands_suffix, "$1500k", "$1,500,000"},
        StepCase{"thousands", en_expand_thousands_suffix, "$5 k", "$5 k"},
        StepCase{"thousands", en_expand_thousands_suffix, "5k $x", "5k $x"},
        StepCase{"math spacing", math_punctuation_spacing, "word .", "word."},
        StepCase{"math spacing", math_punctuation_spacing, "word .5", "word .5"},
        StepCase{"math spacing", math_punctuation_spacing, "a\u00A0?\u201D", "a?\u201D"},
        StepCase{"math spacing", math_punctuation_spacing, "a\u00A0b\u00A0\u00A0c", "a b  c"},
        StepCase{"math spacing", math_punctuation_spacing, "x \u0589 y", "x\u0589 y"},
        StepCase{"math spacing", math_punctuation_spacing, "x \u061F", "x\u061F"}),
    testing::case_by_place);

TEST(Preparation, ChoosesStepsByLanguage)
{
    // Two changes in one text show that steps are chained: the period is parted from the 5 and the
    // pair 50/50 is split.
    EXPECT_EQ(prepare_text("I was 5. Then 50/50", "en"), "I was 5 . Then 50 50");
    // The number has one digit, too few for the year step, so this split is the one the
    // final-period rows describe.
    EXPECT_EQ(prepare_text("am 3.", "de"), "am 3 .");
    EXPECT_EQ(prepare_text("Tenho 5.", "pt"), "Tenho 5 .");
    EXPECT_EQ(prepare_text("東京 タワー", "ja"), "東京タワー");
    EXPECT_EQ(prepare_text("ok 5.", "fr"), "ok 5 .");
    // A code that names no language still gets the number-mark treatment, with the same outcome as
    // "fr" above.
    EXPECT_EQ(prepare_text("ok 5.", "xyz"), "ok 5 .");
    // The pair that English splits stays whole here, and the result is still the text itself, not
    // an empty answer.
    EXPECT_EQ(prepare_text("50/50", "es"), "50/50");
    // The sign becomes a word with a space on both sides, although the input has none.
    EXPECT_EQ(prepare_text("2+3", "nl"), "2 plus 3");
}

// The first argument is the text to be respaced, the second the text whose spacing it must follow.
TEST(QuoteSpacing, FollowsTheInput)
{
    // The second text has no space inside its quotes, so both inner spaces go.
    EXPECT_EQ(math_quote_spacing("we read « x »", "we read «x»"), "we read «x»");
    // Spaces are added as well as removed: the one after the closing bracket comes from the second
    // text.
    EXPECT_EQ(math_quote_spacing("(x)y", "(x) y"), "(x) y");
    // The fallback "unchanged" would show up if the result were empty. It is not: the step hands
    // back its first argument as it stands.
    EXPECT_EQ(math_quote_spacing("a ( b", "(a) (b)").value_or("unchanged"), "a ( b"); // counts differ
    // With no bracket or quote in the second text there is nothing to follow, and the result is
    // empty rather than a copy.
    EXPECT_EQ(math_quote_spacing("( x )", "plain"), std::nullopt);
}

} // namespace
} // namespace tavro::normaliser
