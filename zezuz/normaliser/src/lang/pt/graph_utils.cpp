#include "lang/pt/graph_utils.h"

#include "lang/common/span_white.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::pt {

bool pt_is_slash(char32_t c)
{
    return c == '/' || c == 0x2044 || c == 0x2215;
}

bool pt_is_number_char(char32_t c)
{
    return is_ascii_digit(c) || c == ',' || c == '-' || c == '.' || pt_is_slash(c);
}

std::size_t pt_word_end(Chars chars, std::size_t pos)
{
    while (pos < chars.size() && !is_span_white(chars[pos]))
        ++pos;
    return pos;
}

std::size_t pt_skip_space(Chars chars, std::size_t pos)
{
    while (pos < chars.size() && is_span_white(chars[pos]))
        ++pos;
    return pos;
}

std::size_t pt_count_numeric_words(Chars chars, std::size_t pos, std::size_t limit)
{
    std::size_t count = 0;
    while (count < limit && pos < chars.size() && !is_span_white(chars[pos])) {
        const std::size_t end = pt_word_end(chars, pos);
        for (std::size_t i = pos; i < end; ++i)
            if (!pt_is_number_char(chars[i]))
                return count;
        ++count;
        pos = pt_skip_space(chars, end);
    }
    return count;
}

PtWordEnds pt_word_ends(Chars chars, std::size_t pos, std::size_t limit)
{
    PtWordEnds out;
    limit = std::min(limit, pt_most_spans);
    while (out.count < limit && pos < chars.size()) {
        const std::size_t end = pt_word_end(chars, pos);
        out.ends[out.count++] = end;
        pos = pt_skip_space(chars, end);
    }
    return out;
}

std::string pt_replace_word_end(std::string_view text, std::string_view from, std::string_view to,
                                std::span<const std::string_view> preceding)
{
    std::string out;
    out.reserve(text.size() + 8);
    std::size_t p = 0;
    while (p < text.size()) {
        bool match = !from.empty() && text.substr(p).starts_with(from);
        if (match) {
            const std::size_t after = p + from.size();
            match = after == text.size() || text[after] == ' ' || text[after] == '"';
        }
        if (match && !preceding.empty()) {
            match = false;
            for (std::string_view e : preceding)
                if (p >= e.size() && text.substr(0, p).ends_with(e))
                    match = true;
        }
        if (match) {
            out += to;
            p += from.size();
        } else {
            out += text[p++];
        }
    }
    return out;
}

std::string pt_replace_table_words(std::string_view text, const WordTable& table, bool word_end)
{
    std::string out;
    std::size_t p = 0;
    while (p < text.size()) {
        const WordTableEntry* hit = nullptr;
        for (const WordTableEntry& e : table.entries) {
            if (e.written.empty() || !text.substr(p).starts_with(e.written))
                continue;
            const std::size_t after = p + e.written.size();
            if (!word_end || after == text.size() || text[after] == ' ') {
                hit = &e;
                break;
            }
        }
        if (hit != nullptr) {
            out += hit->spoken;
            p += hit->written.size();
        } else {
            out += text[p++];
        }
    }
    return out;
}

std::string pt_utf8(Chars chars)
{
    return to_utf8(chars);
}

bool pt_starts_with(Chars chars, std::size_t pos, std::u32string_view text)
{
    if (pos > chars.size() || chars.size() - pos < text.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (chars[pos + i] != text[i])
            return false;
    return true;
}

bool pt_equals(Chars chars, std::u32string_view text)
{
    return chars.size() == text.size() && pt_starts_with(chars, 0, text);
}

bool pt_starts_with(Chars chars, std::size_t pos, const std::vector<char32_t>& text)
{
    return pt_starts_with(chars, pos, std::u32string_view(text.data(), text.size()));
}

bool pt_equals(Chars chars, const std::vector<char32_t>& text)
{
    return pt_equals(chars, std::u32string_view(text.data(), text.size()));
}

} // namespace tavro::normaliser::pt
