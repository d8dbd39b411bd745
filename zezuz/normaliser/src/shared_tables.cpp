#include "shared_tables.h"

#include "built_once.h"

#include <cstdlib>

namespace tavro::normaliser {
namespace {

constexpr std::string_view symbol_name_text =
    "&\tand\n#\thash\n@\tat\n§\tsection\n™\ttrademark\n®\tregistered trademark\n©\tcopyright\n"
    "_\tunderscore\n%\tpercent\n*\tasterisk\n+\tplus\n/\tslash\n=\tequal sign\n^\tcircumflex\n"
    "|\tvertical bar\n~\ttilde\n$\tdollar\n£\tpound\n€\teuro\n₩\twon\n¥\tyen\n°\tdegree\nº\tdegree\n";

// U+0024, U+00A2-00A5, U+058F, U+060B, U+09F2-09F3, U+09FB, U+0AF1, U+0BF9,
// U+0E3F, U+17DB, U+20A0-20BD, U+A838, U+FDFC, U+FE69, U+FF04, U+FFE0-FFE1,
// U+FFE5-FFE6.
constexpr std::string_view currency_sign_text =
    "$¢£¤¥֏؋৲৳৻૱௹฿៛₠₡₢₣₤₥₦₧₨₩₪₫€₭₮₯₰₱₲₳₴₵₶₷₸₹₺₻₼₽꠸﷼﹩＄￠￡￥￦";

constexpr std::string_view alphabetic_char_text =
#include "generated/alphabetic_chars.inc"
    ;

constexpr std::string_view vulgar_fraction_text =
    "¼\t1/4\n½\t1/2\n¾\t3/4\n⅐\t1/7\n⅑\t1/9\n⅒\t1/10\n⅓\t1/3\n⅔\t2/3\n⅕\t1/5\n"
    "⅖\t2/5\n⅗\t3/5\n⅘\t4/5\n⅙\t1/6\n⅚\t5/6\n⅛\t1/8\n⅜\t3/8\n⅝\t5/8\n⅞\t7/8\n";

constexpr std::string_view email_provider_text =
    "gmail\nruvido\noutlook\nhotmail\nyahoo\nlive\nyandex\norange\nwanadoo\nweb\ncomcast\n";

constexpr std::string_view ipa_segment_text =
#include "tables/ipa_segment_text.inc"
    ;

std::vector<TsvRow> build_symbol_names() { return load_tsv_pairs(symbol_name_text); }
std::vector<char32_t> build_currency_signs() { return sorted_char_list(currency_sign_text); }
std::vector<char32_t> build_alphabetic_chars() { return sorted_char_list(alphabetic_char_text); }
bool read_debug_tags() { return std::getenv("DEBUG_TAGS") != nullptr; }

} // namespace

const std::vector<TsvRow>& symbol_name_pairs()
{
    static const BuiltOnce<std::vector<TsvRow>> table(build_symbol_names);
    return table.get();
}

const std::vector<char32_t>& currency_sign_set()
{
    static const BuiltOnce<std::vector<char32_t>> table(build_currency_signs);
    return table.get();
}

const std::vector<char32_t>& alphabetic_char_set()
{
    static const BuiltOnce<std::vector<char32_t>> table(build_alphabetic_chars);
    return table.get();
}

bool debug_tags_enabled()
{
    static const BuiltOnce<bool> enabled(read_debug_tags);
    return enabled.get();
}

WordTable build_vulgar_fraction_table()
{
    return load_tsv_table(vulgar_fraction_text);
}

WordTable build_email_provider_table()
{
    return load_tsv_table(email_provider_text);
}

WordTable build_ipa_segment_table()
{
    return load_tsv_table(ipa_segment_text);
}

} // namespace tavro::normaliser
