#include "lang/pl/frame.h"

#include "lang/common/number_signs.h"
#include "lang/common/numbers.h"
#include "lang/pl/math_readings.h"
#include "lang/pl/money_units.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

#include <limits>

namespace tavro::normaliser::pl {

bool pl_is_letter(char32_t c)
{
    return is_ascii_letter(c) || (c >= 128 && is_alphabetic(c));
}

bool pl_is_alphanumeric(char32_t c)
{
    if (c < 128)
        return is_ascii_letter(c) || is_ascii_digit(c);
    return is_alphabetic(c) || is_numeric(c);
}

bool pl_is_sign(char32_t c)
{
    return c == '-' || c == '~' || c == 0xB1 || c == 0x2212;
}

bool pl_char_class(int kind, std::span<const char32_t> chars, std::size_t index)
{
    const char32_t c = chars[index];
    switch (kind) {
    case 0:
        return pl_is_alphanumeric(c) || c == '&' || c == '+' || c == '=' || c == 0xA9 || c == 0xA7 || c == 0xD7 ||
               c == 0xF7 || c == 0x2116;
    case 1: return pl_is_letter(c);
    case 2: return is_ascii_digit(c) || c == 'l';
    case 3: return is_ascii_digit(c);
    case 4: return is_ascii_digit(c) || pl_is_sign(c) || pl_is_currency_start(c);
    case 5:
    case 6: return is_ascii_digit(c) || pl_is_sign(c) || is_vulgar_fraction(c);
    default: return false;
    }
}

MemoLease pl_borrow_memo(std::span<const char32_t> chars, std::size_t pos, bool fresh)
{
    MemoLease memo = PerThreadSlot<Exclusive<PlTagMemo>>::get().borrow();
    if (fresh || memo->text != chars.data() || memo->length != chars.size() || memo->position != pos) {
        memo->text = chars.data();
        memo->length = chars.size();
        memo->position = pos;
        if (++memo->generation == 0) {
            memo->entries.clear();
            memo->generation = 1;
        }
        if (memo->entries.size() < chars.size() + 1)
            memo->entries.resize(chars.size() + 1, {0, 0});
    }
    return memo;
}

bool pl_memo_skips(const PlTagMemo& memo, std::size_t end, std::int64_t threshold)
{
    return end < memo.entries.size() && memo.entries[end].first == memo.generation &&
           memo.entries[end].second < threshold;
}

void pl_memo_record(PlTagMemo& memo, const std::vector<SpanCandidate>& out, std::size_t first)
{
    for (std::size_t i = first; i < out.size(); ++i) {
        const SpanCandidate& c = out[i];
        if (c.end >= memo.entries.size())
            continue;
        auto& entry = memo.entries[c.end];
        if (entry.first != memo.generation || c.weight < entry.second)
            entry = {memo.generation, c.weight};
    }
}

std::int64_t weight_with_cost(std::int64_t base, double cost)
{
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    constexpr auto least = std::numeric_limits<std::int64_t>::min();
    const std::int64_t extra = weight_from_cost(cost);
    if (extra > 0 && base > most - extra)
        return most;
    if (extra < 0 && base < least - extra)
        return least;
    return base + extra;
}

void push_spoken(std::vector<SpanCandidate>& out, std::size_t end, std::int64_t base, double cost, std::int32_t code,
                 std::string_view spoken)
{
    auto text = name_field(spoken);
    if (!text)
        return;
    out.push_back({std::move(*text), static_cast<std::uint32_t>(end), weight_with_cost(base, cost), code});
}

void push_readings(std::vector<SpanCandidate>& out, std::size_t end, std::int64_t base, const Readings& readings)
{
    for (std::size_t i = 0; i < readings.size(); ++i)
        push_spoken(out, end, base, readings[i].cost, static_cast<std::int32_t>(i), readings[i].text);
}

void push_deferred(std::vector<SpanCandidate>& out, std::size_t end, std::int64_t weight, std::int32_t code)
{
    out.push_back({std::string(), static_cast<std::uint32_t>(end), weight, code});
}

void write_spoken(SpanCandidate& candidate, const std::optional<std::string>& spoken)
{
    if (!spoken)
        return;
    if (auto text = name_field(*spoken))
        candidate.text = std::move(*text);
}

std::string span_text(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    std::string out;
    for (std::size_t i = start; i < end && i < chars.size(); ++i)
        append_utf8(out, chars[i]);
    return out;
}

} // namespace tavro::normaliser::pl
