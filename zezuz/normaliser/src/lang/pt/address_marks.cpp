#include "lang/pt/address_marks.h"

#include "lang/pt/graph_utils.h"
#include "lang/pt/taggers/taggers.h"

#include <string_view>

namespace tavro::normaliser::pt {
namespace {

// The marks the sentence's finishing puts back against the word before or
// after them.
constexpr std::u32string_view closers = U".!?,;:)]»”";
constexpr std::u32string_view openers = U"([«“";

bool one_of(std::u32string_view marks, char32_t c)
{
    return marks.find(c) != std::u32string_view::npos;
}

} // namespace

std::optional<CodePoints> pt_set_off_address_marks(std::span<const char32_t> chars)
{
    CodePoints out;
    bool changed = false;
    std::size_t copied = 0;
    for (std::size_t pos = pt_skip_space(chars, 0); pos < chars.size();) {
        const std::size_t end = pt_word_end(chars, pos);
        std::size_t first = pos, last = end;
        while (first < last && one_of(openers, chars[first]))
            ++first;
        while (last > first && one_of(closers, chars[last - 1]))
            --last;
        const Chars core = chars.subspan(first, last - first);
        const PtAddress address = first > pos || last < end ? pt_address_of(core) : PtAddress::none;
        // A full stop right after a domain without a protocol or "@" is the
        // word's ("p.ex.,"), not the sentence's.
        const bool word_stop = last < end && chars[last] == '.' && address == PtAddress::bare_domain;
        if (address != PtAddress::none && !word_stop) {
            out.insert(out.end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                       chars.begin() + static_cast<std::ptrdiff_t>(first));
            if (first > pos)
                out.push_back(' ');
            out.insert(out.end(), core.begin(), core.end());
            if (last < end)
                out.push_back(' ');
            copied = last;
            changed = true;
        }
        pos = pt_skip_space(chars, end);
    }
    if (!changed)
        return std::nullopt;
    out.insert(out.end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser::pt
