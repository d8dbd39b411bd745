// The electronic-address and approximate-number taggers through the Tagger
// interface: codes, versions, dotted digit groups, web addresses, domains
// and e-mail addresses with their ends; quantities after "~".

#include "lang/vi/taggers/approx.h"
#include "lang/vi/taggers/electronic.h"
#include "tagger_probe.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace tavro::normaliser::vi {
namespace {

using namespace probe;

// The weight expected of the electronic candidates in the tests that compare whole spans.
constexpr std::int64_t address = 1'110'000;

// Keeps the order and any repeats of the proposals, so ElementsAre on the result also checks the
// order in which the ends are offered.
std::vector<std::uint32_t> ends(const std::vector<Span>& spans)
{
    std::vector<std::uint32_t> out;
    for (const Span& span : spans)
        out.push_back(span.end);
    return out;
}

TEST(VietnameseElectronicTagger, DigitGroupsVersionsAndCodes)
{
    const ViElectronicTagger tagger;
    // Three digit groups are the minimum: end 6 is "10.0.0" and end 8 the whole text, while "1.2"
    // below gives nothing.
    EXPECT_THAT(proposed(tagger, "10.0.0.1"), ElementsAre(Span{6, address}, Span{8, address}));
    EXPECT_EQ(rendered(tagger, "10.0.0.1", 8), "electronic { value: \"mười chấm không chấm không chấm một\" }");
    EXPECT_THAT(ends(proposed(tagger, "192.168.100.200")), Not(Contains(15u)));
    EXPECT_THAT(ends(proposed(tagger, "192.168.100.2")), Contains(13u));
    EXPECT_THAT(ends(proposed(tagger, "192.168.100.20")), Contains(14u));
    EXPECT_THAT(ends(proposed(tagger, "0.255.255.255")), Contains(13u));
    EXPECT_THAT(ends(proposed(tagger, "192.168.1.1")), Contains(11u));
    EXPECT_THAT(ends(proposed(tagger, "192.168.1.1")), Not(Contains(9u)));
    EXPECT_THAT(proposed(tagger, "1.2.3"), ElementsAre(Span{5, address}));
    EXPECT_THAT(proposed(tagger, "1.2"), IsEmpty());
    EXPECT_EQ(rendered(tagger, "v2.0", 4), "electronic { value: \"v hai chấm không\" }");
    EXPECT_THAT(proposed(tagger, "v2"), IsEmpty());
    // The ends fall after "AB-1", "AB-12", "AB-12-C" and "AB-12-CD". None falls right after a
    // dash, at 3 or 6. When spoken, the dashes are silent and the digits form one number.
    EXPECT_THAT(ends(proposed(tagger, "AB-12-CD")), ElementsAre(4u, 5u, 7u, 8u));
    EXPECT_EQ(rendered(tagger, "AB-12-CD", 8), "electronic { value: \"AB mười hai CD\" }");
    EXPECT_EQ(rendered(tagger, "AB-123", 6), "electronic { value: \"AB một trăm hai mươi ba\" }");
}

TEST(VietnameseElectronicTagger, Addresses)
{
    const ViElectronicTagger tagger;
    EXPECT_EQ(rendered(tagger, "http://www.abc.vn", 17), "electronic { protocol: \"http://www.\" domain: \"abc.vn\" }");
    EXPECT_EQ(rendered(tagger, "www.abc.vn", 10), "electronic { protocol: \"www.\" domain: \"abc.vn\" }");
    const auto spans = proposed(tagger, "www.abc.vn");
    // Two candidates share this end and weight, so neither value can tell them apart. The
    // rendering checked above for end 10 is the one split into protocol and domain.
    EXPECT_EQ(std::count(spans.begin(), spans.end(), Span{10, address}), 2);
    // Ends after the domain, each port digit, the "/", "a", "b" and "c".
    const std::string url = "https://ab.vn:8080/a?b=c";
    const auto url_ends = ends(proposed(tagger, url));
    for (std::uint32_t end : {13u, 15u, 16u, 17u, 18u, 19u, 20u, 22u, 24u})
        EXPECT_THAT(url_ends, Contains(end)) << end;
    // End 21 is just after "?" and 23 just after "=", and an address does not stop on either.
    for (std::uint32_t end : {21u, 23u})
        EXPECT_THAT(url_ends, Not(Contains(end))) << end;
    EXPECT_THAT(ends(proposed(tagger, "ab@xy.com")), ElementsAre(7u, 8u, 9u));
    EXPECT_EQ(rendered(tagger, "a.b+c@xy.com", 12), "electronic { username: \"a.b+c\" domain: \"xy.com\" }");
    EXPECT_EQ(rendered(tagger, "abc.com", 7), "electronic { domain: \"abc.com\" }");
    EXPECT_THAT(ends(proposed(tagger, "abc.com")), ElementsAre(6u, 7u));
    // In order: a capitalised ending, a capitalised protocol, a space, a path without a dotted
    // domain, no dot at all, and a leading hyphen.
    for (const char* none : {"abc.COM", "HTTP://x.vn", "abc def", "abc/d", "abc", "-a.vn"})
        EXPECT_THAT(proposed(tagger, none), IsEmpty()) << none;
}

TEST(VietnameseElectronicTagger, AddressesEndWhereMailAndWebAddressesMust)
{
    const ViElectronicTagger tagger;
    // A mail box name of 64 characters is read, one of 65 is not.
    const std::string user(64, 'a');
    // 64 characters and the seven of "@xy.com" make 71. With one more letter nothing at all is
    // proposed at the start.
    EXPECT_THAT(ends(proposed(tagger, user + "@xy.com")), Contains(71u));
    EXPECT_THAT(proposed(tagger, user + "a@xy.com"), IsEmpty());
    // A domain of more than 253 characters ends no reading past them.
    std::string long_domain;
    // A hundred rounds of "ab." and the final "vn" give 302 characters, well beyond the limit of
    // 253.
    while (long_domain.size() < 300)
        long_domain += "ab.";
    long_domain += "vn";
    for (const Span& span : proposed(tagger, long_domain))
        EXPECT_LE(span.end, 253u);
    // The first six characters are "ab.vn/", and up to 2048 more may follow them. End 2054 is
    // offered and 2055 is not.
    EXPECT_THAT(ends(proposed(tagger, "ab.vn/" + std::string(3000, 'a'))), Contains(6u + 2048u));
    EXPECT_THAT(ends(proposed(tagger, "ab.vn/" + std::string(3000, 'a'))), Not(Contains(6u + 2049u)));
}

TEST(VietnameseApproxTagger, QuantitiesAfterATilde)
{
    const ViApproxTagger tagger;
    EXPECT_THAT(proposed(tagger, "~5"), Contains(Span{2, 1'050'000}));
    // The text closes its first token and opens a second, leaving the outer braces to whoever
    // wraps it in "tokens { }". One candidate thus becomes two tokens.
    EXPECT_EQ(rendered(tagger, "~5", 2, 1'050'000), "name: \"khoảng\" } tokens { cardinal { integer: \"năm\" }");
    EXPECT_THAT(proposed(tagger, "~ 5"), Contains(Span{3, 1'050'000}));
    // Ends count code points, so the no-break space adds one although it takes two bytes in UTF-8.
    // The escape takes exactly four hex digits, which leaves the final 5 as a digit of the text.
    EXPECT_THAT(proposed(tagger, "~\u00A05"), Contains(Span{3, 1'050'000}));
    // The same text gives two readings: all seven characters as one thousand at 750,000, and only
    // "1", ending at 3, at 1,050,000.
    EXPECT_THAT(proposed(tagger, "~\u00A01.000"), Contains(Span{7, 750'000}));
    EXPECT_THAT(proposed(tagger, "~\u00A01.000"), Contains(Span{3, 1'050'000}));
    EXPECT_EQ(rendered(tagger, "~\u00A01.000", 7, 750'000),
              "name: \"khoảng\" } tokens { cardinal { integer: \"một nghìn\" }");
    for (const char* none : {"~", "~ ", "~x", "5"})
        EXPECT_THAT(proposed(tagger, none), IsEmpty()) << none;
    EXPECT_EQ(rendered(tagger, "~5 km", 5, 1'050'000),
              "name: \"khoảng\" } tokens { measure { cardinal { integer: \"năm\" } units: \"ki lô mét\" }");
    // Money comes before the cardinal among equal ends and weights.
    EXPECT_EQ(rendered(tagger, "~$5", 3, 1'050'000),
              "name: \"khoảng\" } tokens { money { currency_maj: \"đô la\" integer_part: \"năm\" }");
}

} // namespace
} // namespace tavro::normaliser::vi
