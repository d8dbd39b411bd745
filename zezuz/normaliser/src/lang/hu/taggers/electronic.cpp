// E-mail addresses, web addresses after "http://", "https://" or "www.",
// names ending in a listed top-level domain, and "@" handles.
//
// A run of address characters ends before any other character (a space,
// an accented letter, a bracket) and at a second "@". A reading ends before
// the full stops, commas, colons, exclamation and question marks that end
// the run, so that "írj a pelda@gmail.com." leaves the sentence's full stop. A run longer than an address can be reads as none. The protocol field holds the whole prefix as
// written ("https://www."). Only a name without "@" or a prefix must end
// in a listed top-level domain.

#include "built_once.h"
#include "lang/common/field_text.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>
#include <set>

namespace tavro::normaliser::hu {
namespace {

constexpr std::int64_t electronic_weight = 1110000;
// No e-mail address or domain name is longer: a longer run is none, and a
// long dotted text is not walked to its end from each of its word starts.
constexpr std::size_t longest_address = 254;

bool is_address_char(char32_t c)
{
    return is_ascii_digit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           std::u32string_view(U".-_!#$%&'*+/\\=?^`{|}~,:").find(c) != std::u32string_view::npos;
}

// Characters that end a run without belonging to the address.
bool is_trailing_mark(char32_t c) { return c == '.' || c == ',' || c == ':' || c == '!' || c == '?'; }

bool is_address_part(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    if (from >= to || chars[from] == '.' || chars[to - 1] == '.')
        return false;
    for (std::size_t i = from; i < to; ++i)
        if (!is_address_char(chars[i]))
            return false;
    return true;
}

const std::set<std::u32string, std::less<>>& known_top_level_domains()
{
    static const BuiltOnce<std::set<std::u32string, std::less<>>> set([] {
        std::set<std::u32string, std::less<>> out;
        for (const TsvRow& row : known_top_level_domain_rows())
            out.insert(code_point_string(row.at(0)));
        return out;
    });
    return set.get();
}

constexpr std::array<std::u32string_view, 5> prefixes = {U"http://www.", U"https://www.", U"http://", U"https://",
                                                        U"www."};

// The readings of the run from start to end, in the order handle, e-mail,
// prefixed address, bare name.
void read_run(std::span<const char32_t> chars, std::size_t start, std::size_t end, ReadingSink& sink)
{
    const auto emit = [&](auto&& text) {
        sink.emit(end, electronic_weight, 0, [&] { return "electronic { " + text() + " preserve_order: true }"; });
    };
    std::size_t at = end, dot = end;
    for (std::size_t i = start; i < end; ++i) {
        if (chars[i] == '@' && at == end)
            at = i;
        if (chars[i] == '.')
            dot = i;
    }
    if (at == start && start + 1 < end && dot == end)
        emit([&] { return field_text("username", written(chars, start + 1, end)); });
    if (at != end && at > start && is_address_part(chars, start, at) && is_address_part(chars, at + 1, end))
        emit([&] { return field_text("username", written(chars, start, at)) + " " + field_text("domain", written(chars, at + 1, end)); });
    if (at == end) {
        for (std::u32string_view prefix : prefixes)
            if (holds_at(chars, start, prefix)) {
                const std::size_t rest = start + prefix.size();
                if (is_address_part(chars, rest, end))
                    emit([&] { return field_text("protocol", to_utf8(std::u32string(prefix))) + " " +
                                      field_text("domain", written(chars, rest, end)); });
                break;
            }
        if (dot != end && is_address_part(chars, start, end) &&
            known_top_level_domains().count(std::u32string_view(chars.data() + dot + 1, end - dot - 1)) > 0)
            emit([&] { return field_text("domain", written(chars, start, end)); });
    }
}

} // namespace

void electronic_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || (!is_address_char(chars[pos]) && chars[pos] != '@'))
        return;
    std::size_t end = pos;
    bool marked = false, seen_at = false;
    while (end < chars.size() && end - pos <= longest_address &&
           (is_address_char(chars[end]) || (chars[end] == '@' && !seen_at))) {
        seen_at = seen_at || chars[end] == '@';
        marked = marked || chars[end] == '.' || chars[end] == '@';
        ++end;
    }
    if (!marked || end - pos > longest_address)
        return;
    std::size_t trimmed = end;
    while (trimmed > pos && is_trailing_mark(chars[trimmed - 1]))
        --trimmed;
    if (trimmed > pos)
        read_run(chars, pos, trimmed, sink);
}

} // namespace tavro::normaliser::hu
