#include "lang/zh/zh_language.h"

#include "lang/common/digit_groups.h"
#include "lang/common/scores_ranges.h"
#include "lang/common/telephone_shapes.h"
#include "lang/zh/money_paths.h"
#include "lang/zh/numbers.h"
#include "lang/zh/records.h"
#include "lang/zh/tables.h"
#include "lang/zh/taggers/scan.h"
#include "lang/zh/taggers/search.h"
#include "lang/zh/verbalizers/verbalize.h"
#include "make_language.h"
#include "shared_tables.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tavro::normaliser::zh {
namespace {

bool zh_ascii_digit(char32_t c)
{
    return c >= U'0' && c <= U'9';
}

// "4-6天", "3–5个" and "5000-8000之间" are ranges of what they count, read
// with 到, where the hyphen would be heard as a minus: two numbers of one to
// three digits, or of up to seven not led by a zero, the first the smaller,
// the second followed by a Chinese character.
std::optional<CodePoints> join_counted_ranges(std::span<const char32_t> chars)
{
    constexpr std::size_t longest = 3;
    constexpr std::size_t longest_thousands = 7;
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t i = 1; i + 1 < chars.size(); ++i) {
        if (chars[i] != U'-' && chars[i] != U'\u2013' && chars[i] != U'~')
            continue;
        std::size_t a = i;
        while (a > 0 && zh_ascii_digit(chars[a - 1]))
            --a;
        std::size_t b = i + 1;
        while (b < chars.size() && zh_ascii_digit(chars[b]))
            ++b;
        const bool thousands = a < i && b > i + 1 && chars[a] != U'0' && chars[i + 1] != U'0' &&
                               i - a <= longest_thousands && b - i - 1 <= longest_thousands;
        if (a == i || b == i + 1 || ((i - a > longest || b - i - 1 > longest) && !thousands) || b >= chars.size() ||
            chars[b] < 0x2E80 || !is_alphabetic(chars[b]) ||
            (a > 0 && (zh_ascii_digit(chars[a - 1]) || std::u32string_view(U".,:-/+").find(chars[a - 1]) != std::u32string_view::npos)))
            continue;
        unsigned first = 0;
        unsigned second = 0;
        for (std::size_t k = a; k < i; ++k)
            first = first * 10 + static_cast<unsigned>(chars[k] - U'0');
        for (std::size_t k = i + 1; k < b; ++k)
            second = second * 10 + static_cast<unsigned>(chars[k] - U'0');
        if (first >= second)
            continue;
        if (!out)
            out.emplace();
        // Two counting something is 两 ("两到三周").
        const std::size_t kept = first == 2 && i - a == 1 ? a : i;
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(kept));
        if (kept == a)
            out->push_back(U'两');
        out->push_back(U'到');
        copied = i + 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// Words of a match or its result: "2-1" in their sentence is a score.
constexpr std::array<std::u32string_view, 14> zh_score_words = {U"比分", U"获胜", U"胜", U"赢", U"输", U"战胜", U"击败",
                                                               U"打平", U"比赛", U"结果", U"负", U"战平", U"球", U"赛"};

// Words after which a run of digits is a number to call ("拨打95588").
constexpr std::array<std::u32string_view, 7> call_words = {U"电话", U"拨打", U"致电", U"热线", U"号码", U"手机", U"拨"};

// A run of five to twelve digits right after a word of calling (a colon or
// space between) is read digit by digit: its digits are written apart, as
// a telephone number's groups are. A run before a unit or a decimal mark is
// an amount and stays.
std::optional<CodePoints> spread_called_numbers(std::span<const char32_t> chars)
{
    constexpr std::size_t shortest = 5;
    constexpr std::size_t longest = 12;
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    for (std::size_t a = 1; a < chars.size(); ++a) {
        if (!zh_ascii_digit(chars[a]) || zh_ascii_digit(chars[a - 1]))
            continue;
        std::size_t word_end = a;
        while (word_end > 0 && std::u32string_view(U" :：").find(chars[word_end - 1]) != std::u32string_view::npos)
            --word_end;
        bool called = false;
        for (std::u32string_view word : call_words)
            called = called || text.substr(0, word_end).ends_with(word);
        std::size_t b = a;
        while (b < chars.size() && zh_ascii_digit(chars[b]))
            ++b;
        if (!called || b - a < shortest || b - a > longest ||
            (b < chars.size() && std::u32string_view(U".,-%％元块万亿千百个次年号").find(chars[b]) != std::u32string_view::npos)) {
            a = b;
            continue;
        }
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(a));
        for (std::size_t k = a; k < b; ++k) {
            if (k > a)
                out->push_back(U' ');
            out->push_back(chars[k]);
        }
        copied = b;
        a = b;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// Words of a sentence about Japan, where "¥" is the yen.
constexpr std::array<std::u32string_view, 7> japan_words = {U"日本", U"日元", U"日圆", U"东京", U"大阪", U"京都", U"円"};

// "¥200" is "200元": a yuan sign before an amount is said after it as 元, as
// 日元 after "JP" or in a sentence about Japan ("在东京花了¥3000"), and
// only once where the amount says its unit itself ("¥200元").
std::optional<CodePoints> yen_amounts(std::span<const char32_t> chars)
{
    const std::u32string_view text(chars.data(), chars.size());
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    std::optional<bool> japan;
    for (std::size_t at = text.find_first_of(U"¥￥"); at != std::u32string_view::npos;
         at = text.find_first_of(U"¥￥", at + 1)) {
        // One space may stand between the sign and its amount ("¥ 200").
        const std::size_t digits = at + 1 < text.size() && text[at + 1] == U' ' ? at + 2 : at + 1;
        std::size_t end = digits;
        while (end < text.size() && zh_ascii_digit(text[end]))
            ++end;
        if (end == digits)
            continue;
        if (end + 1 < text.size() && text[end] == U'.' && zh_ascii_digit(text[end + 1]))
            for (++end; end < text.size() && zh_ascii_digit(text[end]);)
                ++end;
        if (end < text.size() && (text[end] == U'万' || text[end] == U'亿'))
            ++end;
        std::size_t start = at;
        bool japanese = false;
        if (at >= 2 && (text.substr(at - 2, 2) == U"JP" || text.substr(at - 2, 2) == U"CN")) {
            japanese = text[at - 2] == U'J';
            start = at - 2;
        }
        if (start < copied)
            continue;
        const std::u32string_view rest = text.substr(end);
        const bool unit_written = rest.starts_with(U"元") || rest.starts_with(U"日元") || rest.starts_with(U"块") ||
                                  rest.starts_with(U"圆");
        if (!japanese && start == at && !unit_written) {
            if (!japan) {
                japan = false;
                for (std::u32string_view word : japan_words)
                    japan = *japan || text.find(word) != std::u32string_view::npos;
            }
            japanese = *japan;
        }
        if (!out)
            out.emplace();
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                    chars.begin() + static_cast<std::ptrdiff_t>(start));
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(digits),
                    chars.begin() + static_cast<std::ptrdiff_t>(end));
        if (!unit_written) {
            const std::u32string_view unit = japanese ? U"日元" : U"元";
            out->insert(out->end(), unit.begin(), unit.end());
        }
        copied = end;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

// Numbers to call spread digit by digit; "1,500" one number before any
// reader sees its comma; yuan signs after their amounts; then scores and
// ranges.
std::optional<CodePoints> join_comma_groups(std::span<const char32_t> given)
{
    // Two clock times joined by a hyphen or a tilde are a range of hours.
    static const ClockRangeWords clock_words{{}, U"", U"到", U"", U"", {}, U"-\u2013~\uFF5E", true};
    const std::optional<CodePoints> clocks = join_clock_ranges(given, clock_words);
    const std::span<const char32_t> input = clocks ? std::span<const char32_t>(*clocks) : given;
    const std::optional<CodePoints> spread = spread_called_numbers(input);
    const std::span<const char32_t> chars = spread ? std::span<const char32_t>(*spread) : input;
    std::optional<CodePoints> joined = join_digit_groups(chars, U",");
    if (!joined && spread)
        joined = spread;
    if (std::optional<CodePoints> yen = yen_amounts(joined ? std::span<const char32_t>(*joined) : chars))
        joined = std::move(yen);
    if (std::optional<CodePoints> scored =
            join_unspaced_scores(joined ? std::span<const char32_t>(*joined) : chars, zh_score_words, U"比"))
        joined = std::move(scored);
    std::optional<CodePoints> ranged = join_counted_ranges(joined ? std::span<const char32_t>(*joined) : chars);
    if (ranged)
        return ranged;
    return joined ? joined : clocks;
}

// Characters of a run besides Unicode punctuation.
constexpr std::u32string_view extra_punctuation = U"!#%&'()*+,-/:;<=>?@^_`{|}~\"。，；-《》“”";

// Unicode punctuation but "[" and "]", and the extra characters, less the
// symbols that have a name.
CharSet build_punctuation()
{
    std::vector<std::string> named;
    for (const TsvRow& row : symbol_name_pairs())
        if (!row.empty())
            named.push_back(row[0]);
    std::vector<char32_t> members;
    auto add = [&](char32_t c) {
        std::string utf8;
        append_utf8(utf8, c);
        if (std::find(named.begin(), named.end(), utf8) == named.end())
            members.push_back(c);
    };
    for (const auto& [first, last] : unicode_punctuation_ranges())
        for (char32_t c = first; c <= last; ++c)
            if (c != U'[' && c != U']')
                add(c);
    for (char32_t c : extra_punctuation)
        add(c);
    return char_set_of(members);
}

// Han characters that may begin a reading; any other starts none.
constexpr std::u32string_view reading_han = U"万亿从仟佰億公分十千差拾百第纪萬西負负";


struct DigitRunMemo {
    const char32_t* text = nullptr;
    std::size_t start = 0;
    std::size_t end = 0;
};

bool in(std::u32string_view set, char32_t c) { return set.find(c) != std::u32string_view::npos; }

// The modes worth running after a digit run, from the character after it.
std::array<bool, zh_mode_count> modes_after_digits(std::span<const char32_t> chars, std::size_t pos)
{
    std::array<bool, zh_mode_count> set{};
    set[mode_cardinal] = true;
    set[mode_single] = true;
    // Inside a run the lattice asked about at the position before, its end
    // is known: each position of a long run would read all of it again.
    auto memo = text_scratch<DigitRunMemo>(pos);
    std::size_t run = pos;
    if (memo->text == chars.data() && memo->start + 1 == pos && pos < memo->end) {
        run = memo->end;
        memo->start = pos;
    } else {
        while (run < chars.size() && chars[run] >= U'0' && chars[run] <= U'9')
            ++run;
        *memo = {chars.data(), pos, run};
    }
    if (run == chars.size())
        return set;
    const char32_t n = chars[run];
    set[mode_date] = in(zh_date_after_digits, n);
    set[mode_fraction] = in(zh_fraction_after_digits, n);
    // The digits after a decimal point are no time or amount of their own:
    // "0.5秒" is half a second and "2.5分钟" two and a half minutes, not a
    // number, a full stop and five seconds or five fen.
    const bool fraction_digits = pos >= 2 && chars[pos - 1] == U'.' && chars[pos - 2] >= U'0' && chars[pos - 2] <= U'9';
    set[mode_money] = zh_is_money_char(n) && !fraction_digits;
    set[mode_measure] = n == U'.' || in_char_index(zh_measure_first_chars(), n);
    set[mode_decimal] = n == U'.';
    set[mode_time] = n != U'.' && in(zh_time_after_digits, n) && !fraction_digits;
    return set;
}

} // namespace

ZhTagger::ZhTagger() : punctuation_(build_punctuation()) {}

void ZhTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    auto cache = text_scratch<ZhRenderCache>(pos);
    (void)text_scratch<ZhHyphenRunEnd>(pos);
    (void)text_scratch<ZhPercentRunEnd>(pos);
    if (pos >= chars.size())
        throw std::out_of_range("position beyond the text");
    const char32_t c = chars[pos];
    std::array<bool, zh_mode_count> set{};
    if (c >= U'0' && c <= U'9') {
        set = modes_after_digits(chars, pos);
    } else if (zh_is_han(c) && !in(reading_han, c)) {
        out.push_back({std::string(), static_cast<std::uint32_t>(pos + 1), 100000000, mode_single * 1000});
        return;
    } else {
        set.fill(true);
    }
    auto ends = PerThreadSlot<Exclusive<ZhEndIndex>>::get().borrow();
    ZhCandidateSink sink(chars, pos, out, *ends, *cache);
    for (int mode = 0; mode < mode_single; ++mode)
        if (set[static_cast<std::size_t>(mode)])
            zh_tagger_search(punctuation_, mode, sink);
    zh_tagger_search(punctuation_, mode_single, sink);
}

void ZhTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    const int mode = zh_mode_of(candidate.rank);
    std::string text;
    if (mode == mode_punctuation || mode == mode_single) {
        zh_write_name_field(chars, start, candidate.end, text);
    } else if (mode == mode_cardinal) {
        zh_write_cardinal(chars, start, candidate.end, text);
    } else {
        if (mode == mode_date || mode == mode_time) {
            auto cache = PerThreadSlot<Exclusive<ZhRenderCache>>::get().borrow();
            if (const ZhRenderCacheEntry* e = cache->find(static_cast<std::uint32_t>(start), candidate.end,
                                                          candidate.weight, candidate.rank))
                zh_write_date_time_token(e->record, chars, text);
        }
        if (text.empty())
            render_by_rerun(candidate.end, candidate.weight, candidate.rank, [&](ReadingSink& reading) {
                ZhCandidateSink sink(chars, start, reading);
                zh_tagger_search(punctuation_, mode, sink);
            }).swap(text);
    }
    candidate.text = std::move(text);
}

namespace {

// Chinese numbers: mobiles of eleven digits from 1, fixed lines from 0 with their area code.
constexpr std::array<std::string_view, 9> telephone_shapes = {"1:3 4 4", "1:11",  "0:3 4 4", "0:3 8", "48:3 3 4",
                                                             "0:4 7",   "0:4 8", "0:4 3 4", "0:4 4 4"};

const TelephoneShapes telephone_words{
    telephone_shapes,
    {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"},
    "加",
    "",
    telephone_shape_weight,
};

LanguageDescription describe_zh()
{
    LanguageDescription zh("zh", {10, 0}, zh_verbalize_token);
    zh.taggers.push_back(std::make_unique<ZhTagger>());
    zh.verbalize_sentence = zh_verbalize_sentence;
    zh.word_separator = "";
    zh.preprocess = join_comma_groups;
    zh.taggers.push_back(std::make_unique<TelephoneShapeTagger>(telephone_words));
    return zh;
}

} // namespace

const Language& zh_language() { return built_language<describe_zh>(); }

const ZhTagger& zh_tagger() { return first_tagger<ZhTagger>(zh_language()); }

} // namespace tavro::normaliser::zh
