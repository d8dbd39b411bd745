#include "lang/ta/ta_language.h"

#include "built_once.h"
#include "lang/common/reading_sink.h"
#include "lang/common/span_matcher.h"
#include "lang/common/word_start.h"
#include "lang/ta/tagger.h"
#include "lang/ta/text.h"
#include "lang/ta/verbalize.h"
#include "make_language.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ta {
namespace {

// The ASCII punctuation but "$", "\", "[" and "]".
constexpr std::string_view extra_punctuation = "!#%&'()*+,-./:;<=>?@^_{|}~`\"";
constexpr std::int64_t matcher_weight = 2'100'000;

const SpanMatcher& punctuation_matcher()
{
    static const BuiltOnce<SpanMatcher> matcher(
        [] { return span_matcher_new_with_table(extra_punctuation, matcher_weight); });
    return matcher.get();
}

struct PunctuationTables {
    std::array<bool, 128> ascii{};
    std::array<bool, 128> tamil_block{};
};

const PunctuationTables& punctuation_tables()
{
    static const BuiltOnce<PunctuationTables> tables([] {
        PunctuationTables out;
        for (char32_t c = 0; c < 128; ++c) {
            out.ascii[c] = char_set_contains(punctuation_matcher().members(), c);
            out.tamil_block[c] = char_set_contains(punctuation_matcher().members(), 0x0B80 + c);
        }
        return out;
    });
    return tables.get();
}

// Signs Tamil reads as words: a span of punctuation holds one only alone.
constexpr std::u32string_view marked_signs = U"%‰~&§¶";

bool is_marked(char32_t c)
{
    return marked_signs.find(c) != std::u32string_view::npos;
}

struct MarkedSignAhead : KeptRun {};

// The first sign read as a word at or after pos, or the text's end: kept,
// so that the starts and ends inside one long run find it at once, where
// each walked the run again.
std::size_t marked_sign_ahead(std::span<const char32_t> chars, std::size_t pos)
{
    return kept_run_end<MarkedSignAhead>(chars, pos, [&](std::size_t at) { return !is_marked(chars[at]); });
}

// The shared punctuation scan without the spans of two or more characters
// that hold a sign Tamil reads as a word ("50%." keeps "%" alone), markup
// excepted.
class TamilSpanMatcher final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // Asked at every position, so that the text's first empties what an
        // earlier text kept.
        const std::size_t marked = marked_sign_ahead(chars, pos);
        if (pos < chars.size() && chars[pos] != U'<') {
            // The scan stops before a marked sign, which stands alone.
            std::size_t stop = pos;
            while (stop < chars.size() && char_set_contains(punctuation_matcher().members(), chars[stop]) &&
                   !is_marked(chars[stop]))
                ++stop;
            if (stop == pos && stop < chars.size() && is_marked(chars[stop]))
                ++stop;
            scan_special_span(punctuation_matcher(), chars.first(stop), pos, {}, out);
            return;
        }
        // At "<" markup may hold a marked sign; runs of marks may not.
        const std::size_t first = out.size();
        scan_special_span(punctuation_matcher(), chars, pos, {}, out);
        const auto added = out.begin() + static_cast<std::ptrdiff_t>(first);
        out.erase(std::remove_if(added, out.end(),
                                 [&](const SpanCandidate& candidate) {
                                     const std::size_t length = candidate.end - pos;
                                     if (length <= 1 || chars[candidate.end - 1] == U'>')
                                         return false;
                                     return marked < candidate.end;
                                 }),
                  out.end());
    }
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        punctuation_matcher().render(chars, start, candidate);
    }
    bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const override
    {
        // A sign read as a word from start on removes spans at start that pos
        // still offers. A span from start to pos holds none inside but for
        // markup, so only start and pos are looked at, and from a "<" the
        // first such sign after it, kept for every end: walking from start
        // to pos, a long run of marks cost its square.
        if (pos >= chars.size() || is_marked(chars[pos]) || is_marked(chars[start]))
            return false;
        if (chars[start] == U'<' && marked_sign_ahead(chars, start + 1) < pos)
            return false;
        return punctuation_matcher().repeats_offers(chars, start, pos);
    }
};

// Passes the tagger's readings to a reading sink: bare spans while
// proposing, the chosen reading's text when rendering.
class SinkOffer final : public Offer {
public:
    SinkOffer(ReadingSink& sink, std::span<const char32_t> chars, std::size_t start)
        : sink_(sink), chars_(chars), start_(start)
    {
    }
    void deferred(std::size_t end, std::int64_t weight, std::int32_t cls) override
    {
        sink_.emit(end, weight, cls, [&] { return ta_realize(chars_, start_, end, weight, cls); });
    }
    void final(std::size_t end, std::int64_t weight, std::int32_t cls,
               const std::function<std::string()>& text) override
    {
        sink_.emit(end, weight, cls, text);
    }

private:
    ReadingSink& sink_;
    std::span<const char32_t> chars_;
    std::size_t start_;
};

LanguageDescription describe_ta()
{
    LanguageDescription ta("ta", {0, 0}, ta_verbalize_token);
    ta.taggers.push_back(std::make_unique<TamilTagger>());
    ta.taggers.push_back(std::make_unique<TamilChunkTagger>());
    ta.span_matcher = std::make_unique<TamilSpanMatcher>();
    return ta;
}

} // namespace

bool ta_is_punctuation(char32_t c)
{
    if (c < 128)
        return punctuation_tables().ascii[c];
    if (in_tamil_block(c))
        return punctuation_tables().tamil_block[c - 0x0B80];
    return char_set_contains(punctuation_matcher().members(), c);
}

void TamilTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    SinkOffer offer(sink, chars, pos);
    ta_propose_at(chars, pos, offer, std::nullopt);
}

void TamilTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    render_by_rerun(candidate, [&](ReadingSink& sink) {
        SinkOffer offer(sink, chars, start);
        ta_propose_at(chars, start, offer, candidate.end);
    });
}

const Language& ta_language() { return built_language<describe_ta>(); }

const Tagger& ta_tagger() { return first_tagger(ta_language()); }

} // namespace tavro::normaliser::ta
