// Golden tables of the English readers of fixed spoken forms, telephone
// numbers, codes, electronic addresses, street addresses and equations: the
// token text each member proposes up to a given end, or none there.

#include "tagger_support.h"

#include <gtest/gtest.h>

namespace tavro::normaliser::en::test {
namespace {

std::string name(const char* value)
{
    return "name: \"" + with_nbsp(value) + "\"";
}

TEST(WhitelistTagger, ReadsSymbolsAbbreviationsSaintNamesCapitalsAndStates)
{
    const std::string saint = name("Saint Louis"), usa = name("USA"), portland = name("Portland, Oregon");
    const SpanCase cases[] = {
        {"&", "&", "name: \"and\"", 1010000},
        {"St. Louis", "St. Louis", saint.c_str()},
        {"St Louis", "St Louis", saint.c_str()},
        {"ST. LOUIS", "ST. LOUIS", name("Saint LOUIS").c_str()},
        {"St.Louis", "St.Louis", ""},
        {"St. louis", "St. louis", ""},
        {"U.S.A.", "U.S.A", usa.c_str()},
        {"U.S.A.", "U.S.A.", usa.c_str()},
        {"U. S. A.", "U. S. A", usa.c_str()},
        {"U.S.", "U.S", ""},
        {"U.S.", "U.S.", ""},
        {"Portland, OR", "Portland, OR", portland.c_str()},
        {"Portland,OR", "Portland,OR", name("Portland,Oregon").c_str()},
        {"Portland, or", "Portland, or", ""},
        {"Austin, I.ND", "Austin, I.ND", name("Austin, Indiana").c_str()},
        {"Mt.", "Mt.", "name: \"Mount\""},
        {"Ph.D.", "Ph.D.", "name: \"PHD\""},
        {"vs.", "vs", "name: \"versus\""},
        {"vs.", "vs.", "name: \"versus\""},
        {"vsx", "vs", ""},
        {"C#", "C#", name("c sharp").c_str()},
        {"401 (k)", "401 (k)", name("four oh one k").c_str()},
        {"S", "S", ""},
        {"/", "/", ""},
        {"Zürich", "Zürich", "name: \"Zurich\""},
    };
    check_table(whitelist_member, cases);
}

TEST(WhitelistTagger, RepeatedKeyProposesOneSpanPerRow)
{
    const CodePoints chars = to_code_points("κ");
    const auto spans = member_spans(member(whitelist_member), chars, 0, false);
    ASSERT_EQ(spans.size(), 2u);
    for (const SpanCandidate& s : spans)
        EXPECT_EQ(s.text, "name: \"kappa\"");
}

std::string phone(const char* fields)
{
    return std::string("telephone { ") + fields + " }";
}

TEST(TelephoneTagger, ReadsNumbersAddressesAndSocialSecurityNumbers)
{
    const std::string ip = phone("country_code: \"IP is\" number_part: \"one zero dot zero dot zero dot one\"");
    const std::string ssn =
        phone("country_code: \"SSN is\" number_part: \"one two three, four five, six seven eight nine\"");
    const std::string plain = phone("number_part: \"two one two, five five five, one two three four \"");
    const std::string with_code =
        phone("country_code: \"plus one,\" number_part: \"two one two, five five five, one two three four \"");
    const std::string toll_free = phone("number_part: \"eight hundred, five five five, zero one nine nine \"");
    const std::string cue = phone(
        "country_code: \"call me at\" number_part: \"eight hundred, five five five, zero one nine nine \"");
    const std::string extension = phone(
        "number_part: \"two one two, five five five, one two three four \" extension: \"five six\"");
    const std::string letters = phone("number_part: \"eight hundred, FLOWERS\"");
    const SpanCase cases[] = {
        {"IP is 10.0.0.1", "IP is 10.0.0.1", ip.c_str(), 1100000},
        {"IP is10.0.0.1", "IP is10.0.0.1", ""},
        {"SSN is 123-45-6789", "SSN is 123-45-6789", ssn.c_str()},
        {"123-45-67890", "123-45-6789", ""},
        {"1.2.3", "1.2.3", ""},
        {"(212) 555-1234", "(212) 555-1234", plain.c_str()},
        {"(212)-555-1234", "(212)-555-1234", plain.c_str()},
        {"212.555.1234", "212.555.1234", plain.c_str()},
        {"+1 212-555-1234", "+1 212-555-1234", with_code.c_str()},
        {"1-212-555-1234", "1-212-555-1234",
         phone("country_code: \"one,\" number_part: \"two one two, five five five, one two three four \"").c_str()},
        {"212-555-12", "212-555-12", ""},
        {"21-555-1234", "21-555-1234", ""},
        {"5550199", "5550199", ""},
        {"800-555-0199", "800-555-0199", toll_free.c_str()},
        {"call me at 800-555-0199", "call me at 800-555-0199", cue.c_str()},
        {"212-555-123456", "212-555-123456", extension.c_str()},
        {"800-FLOWERS", "800-FLOWERS", letters.c_str()},
    };
    check_table(telephone_member, cases);
}

// Groups are not checked against 255: four groups of three digits read as an
// IP address beside the telephone number with extension digits that ends there.
TEST(TelephoneTagger, ReadsAnyFourGroupsAsAnIpAddress)
{
    const CodePoints chars = to_code_points("999.999.999.999");
    std::vector<std::string> texts;
    for (const SpanCandidate& s : member_spans(member(telephone_member), chars, 0, false))
        if (s.end == chars.size())
            texts.push_back(s.text);
    const std::string ip =
        phone("number_part: \"nine nine nine dot nine nine nine dot nine nine nine dot nine nine nine\"");
    EXPECT_NE(std::find(texts.begin(), texts.end(), ip), texts.end());
}

TEST(SerialTagger, ReadsCodesOfLettersDigitsAndSymbols)
{
    const SpanCase cases[] = {
        {"B-52", "B-52", name("B-fifty two").c_str(), 1120100},
        {"A1", "A1", name("A one").c_str()},
        {"ABC123", "ABC123", name("ABC one hundred twenty three").c_str()},
        {"12AB", "12AB", name("twelve AB").c_str()},
        {"A-12B", "A-12B", name("A-twelve B").c_str()},
        {"#1", "#1", name("hash one").c_str()},
        {"007-A", "007-A", name("zero zero seven-A").c_str()},
        {"123456-X", "123456-X", name("one two three four five six-X").c_str()},
        {"12-34", "12-34", ""},
        {"12-34-56", "12-34-56", name("twelve-thirty four-fifty six").c_str()},
        {"12/34", "12/34", name("twelve/thirty four").c_str()},
        {"and/or", "and/or", ""},
        {"w/o", "w/o", ""},
        {"a/b/c", "a/b/c", name("a slash b slash c").c_str()},
        {"x^2", "x^2", name("x squared").c_str(), 1120000},
        {"10^3", "10^3", name("10 cubed").c_str()},
        {"AB12cd", "AB1", ""},
    };
    check_table(serial_member, cases);
}

std::string electronic(const char* fields)
{
    return std::string("electronic { ") + fields + " }";
}

TEST(ElectronicTagger, ReadsMailAddressesDomainsUrlsSlashWordsAndCards)
{
    const SpanCase cases[] = {
        {"john.smith@abcde.com", "john.smith@abcde.com",
         electronic("username: \"john.smith\" domain: \"ABCDE.com\"").c_str(), 1109900},
        {"john@ruvido", "john@ruvido", ""},
        {"https://www.ruvido.com", "https://www.ruvido.com",
         electronic("protocol: \"HTTPS colon slash slash WWW dot \" domain: \"RUVIDO.com\"").c_str()},
        {"http://earlyaccess.org", "http://earlyaccess.org",
         electronic("protocol: \"HTTP colon slash slash \" domain: \"early access.org\"").c_str()},
        {"site.info", "site.info", electronic("domain: \"site.info\"").c_str(), 1209900},
        {"site.i", "site.i", ""},
        {"developer.ruvido.com", "developer.ruvido.com", electronic("domain: \"developer.ruvido.com\"").c_str()},
        {"cats/dogs", "cats/dogs", electronic("domain: \"cats/dogs\"").c_str()},
        {"and/or", "and/or", ""},
        {"card ending in 1234", "card ending in 1234",
         electronic("protocol: \"card ending in \" domain: \"1234\"").c_str(), 1109900},
        {"card ending in 123", "card ending in 123", ""},
    };
    check_table(electronic_member, cases);
}

TEST(ElectronicTagger, FormFilterKeepsOnlyItsForm)
{
    const CodePoints chars = to_code_points("https://www.ruvido.com");
    std::vector<SpanCandidate> out;
    {
        const TaggingModeScope url_only(false, std::nullopt, 3);
        member(electronic_member).propose(chars, 0, out);
    }
    ASSERT_FALSE(out.empty());
    for (const SpanCandidate& c : out)
        EXPECT_EQ(c.text.rfind("electronic { protocol: ", 0), 0u) << c.text;
}

std::string measure_phrase(const char* units, const char* words)
{
    return std::string("measure { units: \"") + units + "\" cardinal { integer: \"" + words +
           "\" } preserve_order: true }";
}

TEST(MeasureTagger, ReadsStreetAddresses)
{
    const std::string main_street = measure_phrase("address", "one twenty three Main Street");
    const std::string north = measure_phrase("address", "twelve zero five North Main Street");
    const SpanCase cases[] = {
        {"123 Main St", "123 Main St", main_street.c_str()},
        {"123 Main Street", "123 Main Street", main_street.c_str()},
        {"123 Main St.", "123 Main St.", main_street.c_str()},
        {"123 main St", "123 main St", ""},
        {"1205 N Main St", "1205 N Main St", north.c_str()},
        {"1205 N. Main St", "1205 N. Main St", north.c_str()},
        {"1205 NW Main St", "1205 NW Main St", measure_phrase("address", "twelve zero five NW Main Street")},
        {"5 5th Ave", "5 5th Ave", measure_phrase("address", "five fifth Avenue").c_str()},
        {"0123 Main St", "0123 Main St", ""},
        {"1234567890123456 Main St", "1234567890123456 Main St", ""},
        {"123 Main St NW", "123 Main St NW", ""},
        {"123 Main St. NW", "123 Main St. NW",
         measure_phrase("address", "one twenty three Main Street. NW").c_str(), 1099000},
        {"123 Main St, CA 94105", "123 Main St, CA",
         measure_phrase("address", "one twenty three Main Street, California").c_str()},
        {"123 Main St, CA 94105", "123 Main St, CA 94105",
         measure_phrase("address", "one twenty three Main Street, California nine four one zero five").c_str()},
        {"123 Main St, Springfield", "123 Main St, Springfield",
         measure_phrase("address", "one twenty three Main Street, Springfield").c_str()},
        {"123 Martin Luther King Blvd", "123 Martin Luther King Blvd",
         measure_phrase("address", "one twenty three Martin Luther King Boulevard").c_str()},
    };
    check_table(measure_member, cases);
}

TEST(MeasureTagger, ReadsEquations)
{
    const std::string sum = measure_phrase("math", "two plus three equals five");
    const SpanCase cases[] = {
        {"2 + 3 = 5", "2 + 3 = 5", sum.c_str()},
        {"2+3=5", "2+3=5", sum.c_str()},
        {"2  + 3 = 5", "2  + 3 = 5", ""},
        {"2 + 3", "2 + 3", ""},
        {"2.5 + 1 = 3.5", "2.5 + 1 = 3.5", ""},
        {"ab + 1 = 2", "ab + 1 = 2", ""},
        {"x + 1 = 2", "x + 1 = 2", measure_phrase("math", "x plus one equals two").c_str()},
        {"x + y = 2", "x + y = 2", ""},
        {"x = 1 + 2", "x = 1 + 2", measure_phrase("math", "x equals one plus two").c_str()},
        {"2 * 3 = 6", "2 * 3 = 6", measure_phrase("math", "two times three equals six").c_str()},
        {"6 / 2 = 3", "6 / 2 = 3", measure_phrase("math", "six divided two equals three").c_str()},
    };
    check_table(measure_member, cases);
}

} // namespace
} // namespace tavro::normaliser::en::test

namespace tavro::normaliser::en::test {
namespace {

// Every boundary starts a word, so a reader that looked to the end of a long
// run from each start would cost the square of the run's length; each looks
// a bounded distance ahead instead.
TEST(NewReaders, LookABoundedDistanceIntoLongRuns)
{
    const auto repeat = [](std::string_view piece, std::size_t times) {
        std::string s;
        for (std::size_t i = 0; i < times; ++i)
            s += piece;
        return s;
    };
    struct Case {
        std::size_t member;
        std::string text;
        std::size_t furthest;
    };
    const Case cases[] = {
        {whitelist_member, repeat("A.", 500), 66},
        {serial_member, repeat("1-", 500), 64},
        {electronic_member, repeat("ab.", 500), 256},
        {electronic_member, repeat("ab / ", 500), 262},
    };
    for (const Case& c : cases) {
        const CodePoints chars = to_code_points(c.text);
        const auto spans = member_spans(member(c.member), chars, 0, true);
        ASSERT_FALSE(spans.empty()) << c.text.substr(0, 4);
        for (const SpanCandidate& s : spans)
            EXPECT_LE(s.end, c.furthest) << c.text.substr(0, 4);
    }
}

} // namespace
} // namespace tavro::normaliser::en::test
