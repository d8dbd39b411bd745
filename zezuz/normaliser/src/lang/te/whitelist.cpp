// Abbreviations and signs spoken in full ("డా." → "డాక్టర్"), and runs of
// three or more capital initials ("U.S.A." → "USA").

#include "lang/te/whitelist.h"

#include "built_once.h"
#include "lang/te/tables.h"
#include "lang/te/telugu.h"
#include "tag/fields.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::te {
namespace {

// Table entries and initials share this weight, so the weight alone doesn't rank one above the
// other.
constexpr std::int64_t whitelist_weight = 1010000;

using FirstByteIndex = std::unordered_map<unsigned char, std::vector<std::string_view>>;

// Groups the written forms by first byte, so a lookup tests one bucket and not the whole table.
// Telugu letters all start with byte 0xE0 and therefore share a bucket. The index holds views, so
// the table's keys must stay in place while it is in use.
const FirstByteIndex& whitelist_index()
{
    static const BuiltOnce<FirstByteIndex> index([] {
        FirstByteIndex built;
        // Empty keys are skipped because front() needs at least one character.
        for (const auto& [written, spoken] : whitelist_map())
            if (!written.empty())
                built[static_cast<unsigned char>(written.front())].push_back(written);
        return built;
    });
    return index.get();
}

bool is_capital(char c)
{
    return c >= 'A' && c <= 'Z';
}

// The capitals of "U.S.A.", "U. S. A" and the like, or none.
std::optional<std::string> initials(std::string_view span)
{
    std::string letters;
    std::size_t i = 0;
    if (span.size() < 3 || !is_capital(span[0]) || span[1] != '.')
        return std::nullopt;
    letters += span[0];
    i = 2;
    while (i < span.size()) {
        // One space may stand before each further letter; a second one fails the capital test
        // below, and a space at the very end is let through.
        if (span[i] == ' ')
            ++i;
        if (i >= span.size())
            break;
        if (!is_capital(span[i]))
            return std::nullopt;
        letters += span[i++];
        // The last point may be missing, so "U. S. A" gives "USA" just as "U.S.A." does.
        if (i >= span.size())
            break;
        if (span[i] != '.')
            return std::nullopt;
        ++i;
    }
    // Two initials such as "U.S." are not enough.
    if (letters.size() < 3)
        return std::nullopt;
    return letters;
}

} // namespace

std::size_t te_longest_whitelist_prefix(std::string_view text)
{
    if (text.empty())
        return 0;
    const FirstByteIndex& index = whitelist_index();
    const auto bucket = index.find(static_cast<unsigned char>(text.front()));
    if (bucket == index.end())
        return 0;
    std::size_t longest = 0;
    // The bucket isn't sorted by length, so each key in it is tried and the longest match kept.
    for (const std::string_view key : bucket->second)
        if (text.starts_with(key))
            longest = std::max(longest, key.size());
    return longest;
}

std::size_t te_longest_whitelist_key()
{
    static const std::size_t longest = [] {
        std::size_t most = 0;
        for (const auto& [written, spoken] : whitelist_map())
            most = std::max(most, written.size());
        return most;
    }();
    return longest;
}

bool te_is_whitelist_key(std::string_view text)
{
    return whitelist_map().contains(std::string(text));
}

// Runs both checks independently, so a span of initials that is also a table key is emitted twice.
// The field text is built only when the sink calls the lambda, which refers to locals here and is
// valid only during this call.
void te_whitelist_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    const TeMap& map = whitelist_map();
    if (const auto found = map.find(std::string(span)); found != map.end())
        sink.emit(end, whitelist_weight, class_whitelist, [&] { return *name_field(found->second); });
    if (const std::optional<std::string> letters = initials(span))
        sink.emit(end, whitelist_weight, class_whitelist, [&] { return *name_field(*letters); });
}

} // namespace tavro::normaliser::te
