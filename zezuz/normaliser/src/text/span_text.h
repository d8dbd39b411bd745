#pragma once
// A span of code points as UTF-8, for readers that match bytes, with the
// offsets between the two: where each code point starts in the bytes, and
// which code point starts at a byte.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

class Utf8SpanText {
public:
    explicit Utf8SpanText(std::span<const char32_t> chars);

    std::string_view text() const { return text_; }
    std::size_t size() const { return starts_.size() - 1; } // in code points

    // The byte where code point i starts; size() gives the text's length.
    std::size_t byte_of(std::size_t code_point) const { return starts_.at(code_point); }
    // The code point that starts at byte b (the length gives size()); none
    // inside a code point or past the end.
    std::optional<std::size_t> code_point_at(std::size_t byte) const;
    // The bytes of code points [first, last).
    std::string_view between(std::size_t first, std::size_t last) const;

private:
    std::string text_;
    std::vector<std::size_t> starts_; // one per code point and one for the end
};

} // namespace tavro::normaliser
