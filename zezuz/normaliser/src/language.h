#pragma once
// What a language offers the normaliser: its span proposers for the sentence
// lattice and its verbalisers. The drivers never know which language they
// serve; they look the object up by code and call these operations.

#include "tag/token_text.h"
#include "text/utf8.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

// One span a proposer offers the lattice.
struct SpanCandidate {
    std::string text;   // token text of one item, without the tokens { } wrapper
    std::uint32_t end;  // exclusive
    std::int64_t weight;
    std::int32_t rank;
};

// A span proposer: taggers and span matchers.
class Tagger {
public:
    virtual ~Tagger() = default;
    // Appends the candidates that start at pos.
    virtual void propose(std::span<const char32_t> chars, std::size_t pos,
                         std::vector<SpanCandidate>& out) const = 0;
    // Completes the token text of a candidate the lattice chose; proposers
    // may leave the text empty in propose and build it here.
    virtual void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const;
    // Whether, where a span this proposer offered from start ends at pos, it
    // offers at pos only ends it offered at start too, with the same weight
    // and rank, and neither below 0. The lattice then need not ask it at pos.
    // None by default.
    virtual bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const;
};

struct SegmentationProfile {
    std::uint8_t number;            // 0-10
    std::int64_t whitespace_weight; // only profile 3 uses it
};

class SpanMatcher;

class Language {
public:
    virtual ~Language();

    virtual std::string_view code() const = 0;
    virtual SegmentationProfile segmentation_profile() const = 0;
    virtual std::span<const Tagger* const> taggers() const = 0;
    // The span matcher held in the object, or none.
    virtual const Tagger* span_matcher() const;
    // The code points to run the lattice on; none means the input unchanged.
    virtual std::optional<CodePoints> preprocess(std::span<const char32_t> chars) const;
    // The nested fields of one tokens item; reached only through
    // verbalize_sentence.
    virtual std::optional<std::string> verbalize_token(const FieldList& fields) const = 0;
    // The parsed items of one chunk; the default is the shared verbaliser.
    virtual std::optional<std::string> verbalize_sentence(const TokenItems& items) const;
    virtual std::string_view word_separator() const;
    virtual std::string postprocess(std::string text) const;

protected:
    Language();
    explicit Language(std::unique_ptr<const SpanMatcher> matcher);

private:
    std::unique_ptr<const SpanMatcher> matcher_;
};

// The shared sentence verbaliser: every item a single tokens field whose
// arranged children the language's token verbaliser accepts; joined by spaces.
std::optional<std::string> verbalize_sentence_shared(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser
