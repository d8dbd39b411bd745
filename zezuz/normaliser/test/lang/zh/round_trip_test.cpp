// The Chinese cardinals read back to their numbers by two npm numeral
// parsers (tools/oracles/zh_round_trip.mjs, packages in .deps): every
// number of the sample must come back exactly. nzh knows no 两, so its
// input has 二 there; chinese-numbers-converter multiplies a group of ten
// thousands after 亿 (一亿两千万 → 1,000,020,000,000), so it reads numbers
// below a hundred million only.

#include "lang/zh/mod.h"
#include "lang/zh/verbalizers/verbalize.h"
#include "text/utf8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace tavro::normaliser::zh {
namespace {

std::string spoken(std::uint64_t n)
{
    const CodePoints chars = to_code_points(std::to_string(n));
    std::vector<SpanCandidate> proposed;
    zh_tagger().propose(chars, 0, proposed);
    for (SpanCandidate& c : proposed) {
        if (c.end != chars.size() || c.rank != 6000)
            continue;
        zh_tagger().render(chars, 0, c);
        const auto items = parse_token_text("tokens { " + c.text + " }");
        if (items && items->size() == 1 && items->front().size() == 1)
            return zh_verbalize_token(items->front().front().children).value_or("");
    }
    return "";
}

// 0 to 1,099, the neighbours of k·10^n and 1,000 seeded values, below limit.
std::vector<std::uint64_t> sample(std::uint64_t limit)
{
    std::set<std::uint64_t> numbers;
    for (std::uint64_t n = 0; n < 1100; ++n)
        numbers.insert(n);
    for (std::uint64_t power = 10; power <= 100'000'000'000; power *= 10)
        for (std::uint64_t k = 1; k <= 9; ++k)
            numbers.insert({k * power - 1, k * power, k * power + 1});
    std::mt19937_64 random(20261219);
    for (int i = 0; i < 1000; ++i)
        numbers.insert(random() % 1'000'000'000'000);
    std::vector<std::uint64_t> out;
    for (std::uint64_t n : numbers)
        if (n < limit)
            out.push_back(n);
    return out;
}

std::string replace_liang(std::string words)
{
    for (std::size_t at = words.find("两"); at != std::string::npos; at = words.find("两", at))
        words.replace(at, std::string("两").size(), "二");
    return words;
}

// Each number and what the parser read from its words.
std::vector<std::string> round_trip(const std::string& parser, const std::vector<std::uint64_t>& numbers, bool liang_as_er)
{
    const std::filesystem::path input = std::filesystem::temp_directory_path() / ("zh_round_trip_" + parser + ".tsv");
    {
        std::ofstream out(input);
        for (std::uint64_t n : numbers)
            out << n << '\t' << (liang_as_er ? replace_liang(spoken(n)) : spoken(n)) << '\n';
    }
    const std::string command = "node '" + std::string(TN_ROUND_TRIP_SCRIPT) + "' '" + std::string(TN_DEPS) + "' " +
                                parser + " < '" + input.string() + "'";
    std::vector<std::string> lines;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        std::string line;
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            line += buffer;
            if (!line.empty() && line.back() == '\n') {
                line.pop_back();
                lines.push_back(line);
                line.clear();
            }
        }
        pclose(pipe);
    }
    std::filesystem::remove(input);
    return lines;
}

void expect_exact(const std::string& parser, const std::string& version, std::uint64_t limit, bool liang_as_er)
{
    const std::vector<std::uint64_t> numbers = sample(limit);
    const std::vector<std::string> lines = round_trip(parser, numbers, liang_as_er);
    ASSERT_EQ(lines.size(), numbers.size() + 1) << parser << " did not run; is it installed in .deps (scripts/setup-deps)?";
    EXPECT_EQ(lines[0], version);
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string expected = std::to_string(numbers[i]) + '\t' + std::to_string(numbers[i]);
        EXPECT_EQ(lines[i + 1], expected) << spoken(numbers[i]);
    }
}

TEST(RoundTrip, NzhReadsEveryCardinalBack)
{
    expect_exact("nzh", "1.0.14", 1'000'000'000'000, true);
}

TEST(RoundTrip, ChineseNumbersConverterReadsCardinalsBelowAHundredMillionBack)
{
    expect_exact("chinese-numbers-converter", "2.3.1", 100'000'000, false);
}

} // namespace
} // namespace tavro::normaliser::zh
