/*
 * Finds digit runs, letter runs and text in braces by scanning from a given start, and turns
 * tokens of those kinds back into words. The taggers share one scan, run_end, and write token text
 * such as cardinal { integer: "42" }, whose fields toy_verbalize_token reads in order. ToyLanguage
 * points at two taggers it holds itself, while build_toy hands a description with the brace reader
 * added to make_language.
 */
#include "support/toy_language.h"

#include "built_once.h"
#include "make_language.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::testing {
namespace {

// Beyond ASCII this is a coarse range test, not a Unicode category: U+00C0 to U+1FFF passes except
// × and ÷, so a combining accent such as U+0301 stays inside a word.
bool is_letter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c < 0x2000 && c != 0xD7 && c != 0xF7);
}

template <class Pred>
std::size_t run_end(std::span<const char32_t> chars, std::size_t pos, Pred pred)
{
    // An end equal to pos means that nothing matched there, which the digit and word taggers take
    // as no offer.
    std::size_t end = pos;
    while (end < chars.size() && pred(chars[end]))
        ++end;
    return end;
}

} // namespace

void DigitTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t end = run_end(chars, pos, [](char32_t c) { return c >= '0' && c <= '9'; });
    if (end == pos)
        return;
    // The start may lie inside a run: in "a123", start 1 gives "123" and start 2 gives "23", both
    // ending at 4.
    std::string text = "cardinal { integer: \"" + to_utf8(chars.subspan(pos, end - pos)) + "\" }";
    out.push_back({std::move(text), static_cast<std::uint32_t>(end), weight_, 0});
}

void WordTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const std::size_t end = run_end(chars, pos, is_letter);
    if (end == pos)
        return;
    out.push_back({"name: \"" + to_utf8(chars.subspan(pos, end - pos)) + "\"", static_cast<std::uint32_t>(end), 0, 0});
}

// The default list points at this object's own digits_ and words_, so those pointers are good only
// while the object lives.
ToyLanguage::ToyLanguage(std::string code, std::uint8_t profile, std::int64_t whitespace_weight)
    : Language(std::make_unique<SpanMatcher>(span_matcher_new(1100000))), code_(std::move(code)), profile_(profile),
      whitespace_weight_(whitespace_weight), taggers_{&digits_, &words_}
{
}

std::string spell_digits(std::string_view digits)
{
    static constexpr std::array<std::string_view, 10> names{"zero", "one", "two", "three", "four",
                                                            "five", "six", "seven", "eight", "nine"};
    std::string out;
    for (char d : digits) {
        if (!out.empty())
            out.push_back(' ');
        // The index is the distance from '0', so the input must be ASCII digits: "42" gives "four
        // two", and an empty string gives an empty one.
        out += names[d - '0'];
    }
    return out;
}

std::optional<std::string> ToyLanguage::verbalize_token(const FieldList& fields) const
{
    return toy_verbalize_token(fields);
}

std::optional<std::string> toy_verbalize_token(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    if (const FieldList* verbatim = next_nested_field(cursor, "verbatim")) {
        FieldCursor inner{verbatim};
        const auto text = next_string_field(inner, "text");
        // The text must be the sole field inside and the verbatim the sole field of the token;
        // anything left over refuses the token rather than being dropped silently.
        if (!text || inner.index != verbatim->size() || cursor.index != fields.size())
            return std::nullopt;
        return std::string(*text);
    }
    if (const FieldList* cardinal = next_nested_field(cursor, "cardinal")) {
        FieldCursor inner{cardinal};
        const auto integer = next_string_field(inner, "integer");
        if (!integer || inner.index != cardinal->size() || cursor.index != fields.size())
            return std::nullopt;
        return spell_digits(*integer);
    }
    return verbalize_plain_word(fields);
}

void VerbatimReader::read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const
{
    if (chars[pos] != '{')
        return;
    const std::size_t close = run_end(chars, pos + 1, [](char32_t c) { return c != '}'; });
    // An opening brace that is never closed offers nothing.
    if (close == chars.size())
        return;
    const auto inside = chars.subspan(pos + 1, close - pos - 1);
    if (tests_quotable_ && !quotable(inside))
        return;
    // For "{ab}" at 0, close is 3, the text is "ab" and the reading ends at 4, past the brace.
    sink.emit(close + 1, -1000, [&] { return "verbatim { " + quoted_field("text", to_utf8(inside)).value() + " }"; });
}

void VerbatimReader::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    read(chars, pos, sink);
}

void VerbatimReader::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    // Runs the same read again from the same start; its emits depend on the text, the start and
    // tests_quotable_ alone, so both passes meet the same reading.
    render_by_rerun(candidate, [&](ReadingSink& sink) { read(chars, start, sink); });
}

namespace {

std::unique_ptr<const Language> build_toy()
{
    LanguageDescription toy("pa", {0, 0}, toy_verbalize_token);
    toy.taggers.push_back(std::make_unique<DigitTagger>());
    toy.taggers.push_back(std::make_unique<VerbatimReader>());
    toy.taggers.push_back(std::make_unique<WordTagger>());
    toy.span_matcher = std::make_unique<SpanMatcher>(span_matcher_new(1100000));
    return make_language(std::move(toy));
}

} // namespace

const Language& toy_described_language()
{
    static const BuiltOnce<std::unique_ptr<const Language>> language(build_toy);
    return *language.get();
}

} // namespace tavro::normaliser::testing
