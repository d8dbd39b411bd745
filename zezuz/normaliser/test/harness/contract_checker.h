#pragma once
// The contract between a language's span proposers and the sentence
// lattice, checked from outside: a decorator of the language records every
// candidate its taggers and span matcher propose while the real sentence
// driver runs, and afterwards renders each of them, chosen or not. A
// candidate proposed without text must get it from render; render must not
// move its end, weight or rank, nor change text given at proposal; the text
// must parse as token text, and a second render must give the same text;
// every end lies after its start and within the sentence.

#include "language.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::harness {

struct CheckedRun {
    std::string token_text; // the chosen items as the lattice writes them
    std::vector<std::string> problems;
};

class CheckedLanguage : public Language {
public:
    explicit CheckedLanguage(const Language& inner);
    ~CheckedLanguage() override;

    // One sentence through the sentence driver, then every candidate checked.
    CheckedRun run(std::string_view sentence) const;

    std::string_view code() const override;
    SegmentationProfile segmentation_profile() const override;
    std::span<const Tagger* const> taggers() const override;
    const Tagger* span_matcher() const override;
    std::optional<CodePoints> preprocess(std::span<const char32_t> chars) const override;
    std::optional<std::string> verbalize_token(const FieldList& fields) const override;
    std::optional<std::string> verbalize_sentence(const TokenItems& items) const override;
    std::string_view word_separator() const override;
    std::string postprocess(std::string text) const override;

    struct Recorder;

private:
    class RecordingTagger;

    const Language& inner_;
    std::unique_ptr<Recorder> recorder_;
    std::vector<std::unique_ptr<RecordingTagger>> wrapped_;
    std::vector<const Tagger*> taggers_;
    std::unique_ptr<RecordingTagger> matcher_;
};

struct NamedInput {
    std::string where; // file and row
    std::string text;
};

// Every input through the checker, then each again after a different text:
// the second run must choose the same token text as the first.
std::vector<std::string> check_inputs(const Language& language, const std::vector<NamedInput>& inputs);

} // namespace tavro::normaliser::harness
