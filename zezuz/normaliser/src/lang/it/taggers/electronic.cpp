#include "lang/it/taggers/taggers.h"
#include "lang/common/bare_domain.h"
#include "lang/it/address_words.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace tavro::normaliser::it {

namespace {

struct Field {
    std::string_view key;
    std::size_t from;
    std::size_t to;
};

std::string ascii(std::span<const char32_t> chars, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t i = from; i < to; ++i)
        out += static_cast<char>(chars[i]); // address characters are ASCII
    return out;
}

void push(std::span<const char32_t> chars, ReadingSink& sink, std::size_t end, std::int32_t sub,
          std::initializer_list<Field> fields)
{
    sink.emit(end, it_number_weight, sub, [&] {
        std::string text = "electronic { ";
        for (const Field& f : fields)
            text += std::string(f.key) + ": \"" + ascii(chars, f.from, f.to) + "\" ";
        return text + "preserve_order: true }";
    });
}

// No domain name or user name is longer; the walks stop there, so that a
// long dotted run stays linear.
constexpr std::size_t longest_address_part = 256;

// Every domain from s: labels apart by single dots, ending after a letter,
// digit or "/" once a dot has been passed; a bare one (no protocol or "@"
// before it) only where each of its labels begins and ends with a letter
// or digit.
template <class Each>
void domains(std::span<const char32_t> chars, std::size_t s, bool bare, Each&& each)
{
    std::size_t dots = 0;
    BareDomainLabels labels;
    const std::size_t stop = std::min(chars.size(), s + longest_address_part);
    for (std::size_t i = s; i < stop; ++i) {
        const char32_t c = chars[i];
        if (bare && !labels.take(c))
            return;
        if (c == '.') {
            if (i == s || chars[i - 1] == '.' || !it_address_char(chars[i - 1]))
                return;
            ++dots;
            continue;
        }
        if (!it_address_char(c))
            return;
        // Any address ends with a letter, digit or "/": a mark after it is
        // the sentence's ("www.ab.it, poi").
        const bool ends = bare ? labels.at_end() : may_end_address(c);
        if (dots > 0 && ends)
            each(i + 1);
    }
}

bool starts_with(std::span<const char32_t> chars, std::size_t pos, std::string_view prefix)
{
    if (pos + prefix.size() > chars.size())
        return false;
    for (std::size_t k = 0; k < prefix.size(); ++k)
        if (chars[pos + k] != static_cast<unsigned char>(prefix[k]))
            return false;
    return true;
}

constexpr std::array<std::string_view, 5> protocols{"https://", "http://", "www.", "https://www.", "http://www."};

} // namespace

void ItElectronicTagger::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    const std::size_t len = chars.size();
    const std::size_t stop = std::min(len, pos + longest_address_part);
    std::size_t gate = pos;
    while (gate < stop && chars[gate] != '.' && it_address_char(chars[gate]))
        ++gate;
    if (gate >= len || (chars[gate] != '.' && chars[gate] != '@'))
        return;

    domains(chars, pos, true, [&](std::size_t end) { push(chars, sink, end, 1, {{"domain", pos, end}}); });

    for (const std::string_view prefix : protocols) {
        if (!starts_with(chars, pos, prefix))
            continue;
        const std::size_t g = pos + prefix.size();
        std::int32_t sub = 0;
        if (prefix.ends_with("www."))
            sub = g + 1 < len && chars[g + 1] == '.' ? -1 : 2;
        if (g < len)
            domains(chars, g, false, [&](std::size_t end) {
                push(chars, sink, end, sub, {{"protocol", pos, g}, {"domain", g, end}});
            });
    }

    std::size_t u = pos;
    while (u < stop && it_address_char(chars[u]))
        ++u;
    if (u < len && u > pos && chars[u] == '@' && u + 1 < len)
        domains(chars, u + 1, false, [&](std::size_t end) {
            push(chars, sink, end, 0, {{"username", pos, u}, {"domain", u + 1, end}});
        });

    if (chars[pos] != '@')
        return;
    for (std::size_t j = 1; pos + j < stop; ++j) {
        const char32_t c = chars[pos + j];
        if (c == '.') {
            if (j == 1 || chars[pos + j - 1] == '.' || !it_address_char(chars[pos + j - 1]))
                return;
            continue;
        }
        if (!it_address_char(c))
            return;
        push(chars, sink, pos + j + 1, 0, {{"username", pos + 1, pos + j + 1}});
    }
}

} // namespace tavro::normaliser::it
