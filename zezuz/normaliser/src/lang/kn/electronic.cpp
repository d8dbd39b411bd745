// E-mail addresses, web addresses with a known prefix, domain names with a
// known ending, four-part dotted addresses, and Unix and Windows paths,
// written into electronic tokens as they stand; the verbaliser spells them.

#include "built_once.h"
#include "lang/kn/datetime.h"
#include "lang/kn/graph_utils.h"
#include "lang/kn/other.h"
#include "lang/kn/tables.h"
#include "tables/shared_rows.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>

#include <unordered_map>
#include <vector>

namespace tavro::normaliser::kn {
namespace {

// Weights act as costs. The fixed ones run from e-mail through dotted address, domain and Windows
// path to Unix path, so where one chunk fits several shapes the narrower shape costs less than a
// plain path.
constexpr std::int64_t email_weight = 2'100'000;
constexpr std::int64_t url_weight_over_prefix = 2'110'000;
constexpr std::int64_t first_prefix_weight = 1'000'000;
constexpr std::int64_t domain_weight = 2'130'000;
constexpr std::int64_t dotted_address_weight = 2'120'000;
constexpr std::int64_t unix_path_weight = 2'150'000;
constexpr std::int64_t windows_path_weight = 2'140'000;

template <class Test>
bool every_byte(std::string_view text, Test&& test)
{
    return std::all_of(text.begin(), text.end(), test);
}

// Walks code points, not bytes, since the table may hold signs outside ASCII. Empty text passes,
// so callers check for emptiness themselves.
bool all_allowed(std::string_view text, std::string_view kind, bool spaces = false)
{
    for (std::size_t i = 0, length = 0; i < text.size(); i += length) {
        const char32_t c = decode_at(text, i, length);
        if (!(spaces && c == ' ') && !kn_symbol_allowed(c, kind))
            return false;
    }
    return true;
}

void add_address(KnReadings& out, std::int64_t weight, std::string fields)
{
    // The lambda holds fields by reference, so it is valid only while this call runs.
    out.add(weight, 0, KnHead::other, [&] { return "electronic { " + fields + " }"; });
}

} // namespace

bool kn_symbol_allowed(char32_t c, std::string_view kind)
{
    if (kn_is_digit(c) || (c < 0x80 && is_ascii_alnum(static_cast<char>(c))))
        return true;
    // The signs and subscript digits by code point, read once from their tables.
    using Kinds = std::unordered_map<char32_t, std::string_view>;
    // The map keeps views into the table rows, so the rows must outlive it. An empty view means
    // the character is allowed under every kind. Since emplace keeps the first entry, a subscript
    // digit stays allowed everywhere even if the second table lists it too.
    static const BuiltOnce<Kinds> kinds_of(+[] {
        Kinds out;
        for (const KnRow& row : kn_table_rows(KnTable::subscript_digits))
            out.emplace(first_code_point(row.written), std::string_view());
        for (const KnRow& row : kn_table_rows(KnTable::symbol_kinds))
            out.emplace(first_code_point(row.written), row.spoken);
        return out;
    });
    const auto found = kinds_of.get().find(c);
    if (found == kinds_of.get().end())
        return false;
    const std::string_view kinds = found->second;
    if (kinds.empty())
        return true;
    // Walks a comma-separated list and compares whole names. For "url,unix" the pieces start at 0
    // and 4, and start then becomes 9, past the size of 8, which ends the loop.
    for (std::size_t start = 0; start <= kinds.size();) {
        const std::size_t comma = std::min(kinds.find(',', start), kinds.size());
        if (kinds.substr(start, comma - start) == kind)
            return true;
        start = comma + 1;
    }
    return false;
}

void kn_electronic_readings(std::string_view chunk, KnReadings& out)
{
    // The checks below do not exclude each other: one chunk may add several readings, and their
    // weights decide.
    if (chunk.find_first_of("./@\\") == std::string_view::npos || !quotable(chunk))
        return;
    // Splits at the first "@". A second one lands in the domain, where it is not an accepted byte,
    // so "a@b@c" gives no e-mail reading.
    if (const std::size_t at = chunk.find('@'); at != std::string_view::npos) {
        const std::string_view user = chunk.substr(0, at);
        const std::string_view domain = chunk.substr(at + 1);
        if (!user.empty() && !domain.empty() &&
            every_byte(user, [](char c) { return is_ascii_alnum(c) || c == '-' || c == '.' || c == '_'; }) &&
            every_byte(domain, [](char c) { return is_ascii_alnum(c) || c == '-' || c == '.'; }))
            add_address(out, email_weight, kn_format_pair("username", user) + " " + kn_format_pair("domain", domain));
    }
    // There is no break after a match: if one prefix begins another, both are offered with their
    // own weights.
    for (const UrlPrefix& prefix : url_prefixes()) {
        if (!chunk.starts_with(prefix.written))
            continue;
        const std::string_view rest = chunk.substr(prefix.written.size());
        if (!rest.empty() && all_allowed(rest, "url"))
            add_address(out, first_prefix_weight + prefix.weight_over_first + url_weight_over_prefix,
                kn_format_pair("protocol", prefix.protocol_key) + " " + kn_format_pair("domain", rest));
    }
    const std::vector<std::string_view> pieces = split_all(chunk, '.');
    if (pieces.size() == 2 && pieces[0].size() >= 2 && every_byte(pieces[0], is_ascii_letter) && is_top_level_domain(pieces[1]))
        add_address(out, domain_weight, kn_format_pair("domain", chunk));
    // Each part must be one to three ASCII digits; Kannada digits do not pass.
    if (pieces.size() == 4 && std::all_of(pieces.begin(), pieces.end(), [](std::string_view piece) {
            return !piece.empty() && piece.size() <= 3 && every_byte(piece, is_ascii_digit);
        }))
        add_address(out, dotted_address_weight, kn_format_pair("domain", chunk));
    const bool path_like = (chunk.size() > 1 && chunk.starts_with('/')) || chunk.starts_with("./") || chunk.starts_with("../") ||
                           chunk.find('/') != std::string_view::npos;
    if (path_like && all_allowed(chunk, "unix"))
        add_address(out, unix_path_weight, kn_format_pair("path", chunk));
    // The shortest match is "C:\a". Testing the size first keeps the later indexing in range and
    // leaves at least one character after the backslash. This is the one shape that accepts
    // spaces.
    if (chunk.size() >= 4 && is_ascii_letter(chunk[0]) && chunk.substr(1, 2) == ":\\" && all_allowed(chunk.substr(3), "windows", true))
        add_address(out, windows_path_weight, kn_format_pair("path", chunk));
}

} // namespace tavro::normaliser::kn
