#pragma once
// A small language for tests and benchmarks: digit runs are cardinals read
// digit by digit in English words, letter runs are plain words, and the
// shared span matcher passes punctuation through.

#include "lang/common/reading_sink.h"
#include "lang/common/span_matcher.h"
#include "language.h"

#include <string>
#include <vector>

namespace tavro::normaliser::testing {

// Proposes maximal runs of ASCII digits as cardinal { integer: "..." }.
class DigitTagger : public Tagger {
public:
    explicit DigitTagger(std::int64_t weight = 0) : weight_(weight) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;

private:
    std::int64_t weight_;
};

// Proposes maximal runs of letters as name: "...".
class WordTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class ToyLanguage : public Language {
public:
    explicit ToyLanguage(std::string code = "en", std::uint8_t profile = 0, std::int64_t whitespace_weight = 0);

    std::string_view code() const override { return code_; }
    SegmentationProfile segmentation_profile() const override { return {profile_, whitespace_weight_}; }
    std::span<const Tagger* const> taggers() const override { return taggers_; }
    // cardinal { integer } spelled digit by digit; a plain name as written.
    std::optional<std::string> verbalize_token(const FieldList& fields) const override;

    void set_taggers(std::vector<const Tagger*> taggers) { taggers_ = std::move(taggers); }

private:
    std::string code_;
    std::uint8_t profile_;
    std::int64_t whitespace_weight_;
    DigitTagger digits_;
    WordTagger words_;
    std::vector<const Tagger*> taggers_;
};

std::string spell_digits(std::string_view digits);

// cardinal { integer } spelled digit by digit; verbatim { text } and a
// plain name as written.
std::optional<std::string> toy_verbalize_token(const FieldList& fields);

// Reads "{...}" as verbatim { text: "..." } (the braces left out), weighing
// less than the words inside, with its text built only when rendered. A
// reader that trusts its input leaves out the quotable test while proposing.
class VerbatimReader : public Tagger {
public:
    explicit VerbatimReader(bool tests_quotable = true) : tests_quotable_(tests_quotable) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    void read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const;
    bool tests_quotable_;
};

// The toy language as a description: digits, verbatim braces and words, the
// shared span matcher; its one build-once object, as a language's accessor.
const Language& toy_described_language();

} // namespace tavro::normaliser::testing
