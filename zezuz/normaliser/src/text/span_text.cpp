/*
 * Encodes a span of code points into one UTF-8 string and notes where each starts, so positions
 * convert both ways.
 */
#include "text/span_text.h"

#include "text/utf8.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser {

Utf8SpanText::Utf8SpanText(std::span<const char32_t> chars)
{
    starts_.reserve(chars.size() + 1);
    for (const char32_t c : chars) {
        starts_.push_back(text_.size());
        append_utf8(text_, c);
    }
    // The closing offset is what size() subtracts and what lets between reach the end.
    starts_.push_back(text_.size());
}

std::optional<std::size_t> Utf8SpanText::code_point_at(std::size_t byte) const
{
    // Starts strictly ascend, as each code point takes at least one byte.
    const auto it = std::lower_bound(starts_.begin(), starts_.end(), byte);
    if (it == starts_.end() || *it != byte)
        return std::nullopt;
    return static_cast<std::size_t>(it - starts_.begin());
}

std::string_view Utf8SpanText::between(std::size_t first, std::size_t last) const
{
    if (first > last || last > size())
        throw std::out_of_range("code points beyond the span");
    return std::string_view(text_).substr(starts_[first], starts_[last] - starts_[first]);
}

} // namespace tavro::normaliser
