/*
 * Cuts the text at complete protected tags, normalises the pieces between them and joins
 * everything again with the tags unchanged. tag_at recognises a tag, one loop turns the matches
 * into alternating text and tag segments, and a second loop writes them out. Positions are code
 * points, so a segment is encoded back to UTF-8 before use.
 */
#include "protected_tags.h"

#include "text/utf8.h"
#include "text/whitespace.h"
#include "wrapper/normalise.h"

#include <algorithm>

namespace tavro::normaliser {
namespace {

struct Segment {
    std::size_t start, end; // code points, end exclusive
    bool tag;
};

// The end (inclusive, at '>') of the tag starting at i, if a tag starts there.
// Only the first name that matches is tried.
std::optional<std::size_t> tag_at(const CodePoints& c, std::size_t i, const std::vector<CodePoints>& names)
{
    if (c[i] != '<')
        return std::nullopt;
    std::size_t j = i + 1;
    if (j < c.size() && c[j] == '/')
        ++j;
    for (const CodePoints& name : names) {
        if (j + name.size() > c.size() || !std::equal(name.begin(), name.end(), c.begin() + j))
            continue;
        // For a tag b at index 0 with a space and a slash before '>', k goes from 2 to 4. Other
        // text there, such as an attribute, means no tag.
        std::size_t k = j + name.size();
        while (k < c.size() && is_whitespace(c[k]))
            ++k;
        if (k < c.size() && c[k] == '/')
            ++k;
        if (k < c.size() && c[k] == '>')
            return k;
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> normalise_around_tags(const std::string& prepared, const std::vector<std::string>& tags,
                                                 const Language& language)
{
    const CodePoints c = to_code_points(prepared);
    std::vector<CodePoints> names;
    for (const std::string& tag : tags)
        names.push_back(to_code_points(tag));

    std::vector<Segment> segments;
    std::size_t text_start = 0;
    for (std::size_t i = 0; i < c.size(); ++i) {
        if (const auto k = tag_at(c, i, names)) {
            // Stored even when empty, so that text and tags alternate strictly; the output loop
            // skips empty text.
            segments.push_back({text_start, i, false});
            segments.push_back({i, *k + 1, true});
            text_start = *k + 1;
            // The loop's ++i then continues right after '>'.
            i = *k;
        }
    }
    if (segments.empty())
        return std::nullopt;
    segments.push_back({text_start, c.size(), false});

    std::string out;
    out.reserve(prepared.size() * 2);
    for (const Segment& s : segments) {
        const std::string text = to_utf8({c.data() + s.start, s.end - s.start});
        if (s.tag) {
            out += text;
            continue;
        }
        const std::string_view trimmed = trim_whitespace(text);
        if (trimmed.empty()) {
            // A blank piece still separates its neighbours, so it shrinks to one space.
            if (!text.empty())
                out.push_back(' ');
            continue;
        }
        // The normaliser gets trimmed text, so outer whitespace is put back here, as a single
        // space per side.
        if (!leading_whitespace(text).empty())
            out.push_back(' ');
        out += normalize_guarded(language, trimmed);
        if (!trailing_whitespace(text).empty())
            out.push_back(' ');
    }
    return std::string(trim_whitespace(out));
}

} // namespace tavro::normaliser
