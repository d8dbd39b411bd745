/*
 * Wraps a language so that every candidate its taggers and span matcher propose to the lattice
 * also lands in a shared recorder. A run clears the recorder, drives normalize_sentence over the
 * wrapper, then renders each recorded candidate again on the inner tagger and turns broken rules
 * into problem texts. The texts the driver itself had rendered are put in sentence order and
 * joined into the run's token text. check_inputs compares these token texts between two passes in
 * opposite order. The recorder has no lock, so runs of one CheckedLanguage must not overlap.
 */
#include "harness/contract_checker.h"

#include "harness/table_file.h"
#include "text/utf8.h"
#include "wrapper/normalise.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace tavro::normaliser::harness {

// Marks a candidate of the span matcher; the largest size_t cannot be an index into the tagger
// list.
constexpr std::size_t matcher_index = std::numeric_limits<std::size_t>::max();

struct Proposal {
    std::size_t tagger;
    std::size_t start;
    SpanCandidate candidate;
};

struct Chosen {
    std::size_t start;
    std::string text;
};

struct CheckedLanguage::Recorder {
    // A copy, because candidates are rendered again after the driver has returned and its
    // characters may be gone.
    CodePoints chars;
    std::vector<Proposal> proposals;
    std::vector<Chosen> chosen;
    // Wrapped taggers record only while this is set, so calls made on them between runs leave no
    // trace.
    bool running = false;

    void start()
    {
        chars.clear();
        proposals.clear();
        chosen.clear();
        running = true;
    }
};

// Passes each call to the inner tagger first and records the outcome afterwards, so the driver
// gets what the bare tagger would give. The methods are const, as Tagger demands, and write
// through the recorder reference.
class CheckedLanguage::RecordingTagger : public Tagger {
public:
    RecordingTagger(const Tagger& inner, std::size_t index, Recorder& recorder)
        : inner_(inner), index_(index), recorder_(recorder)
    {
    }

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        // out may already hold the candidates of other taggers; only those from this index on
        // belong to this call.
        const std::size_t first = out.size();
        inner_.propose(chars, pos, out);
        if (!recorder_.running)
            return;
        // The first call that finds no characters stored supplies them for all candidates recorded
        // with it.
        if (recorder_.chars.empty())
            recorder_.chars.assign(chars.begin(), chars.end());
        for (std::size_t i = first; i < out.size(); ++i)
            recorder_.proposals.push_back({index_, pos, out[i]});
    }

    // A render asked for by the driver counts as a choice. The text is taken after the inner
    // render, which may have filled it in only then.
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override
    {
        inner_.render(chars, start, candidate);
        if (recorder_.running)
            recorder_.chosen.push_back({start, candidate.text});
    }

    const Tagger& inner() const { return inner_; }

private:
    const Tagger& inner_;
    std::size_t index_;
    Recorder& recorder_;
};

namespace {

std::string describe(std::string_view sentence, const Proposal& p)
{
    std::string out = "\"" + escape_field(sentence) + "\": candidate of ";
    out += p.tagger == matcher_index ? std::string("the span matcher") : "tagger " + std::to_string(p.tagger);
    out += " at " + std::to_string(p.start) + ".." + std::to_string(p.candidate.end) + " weight " +
           std::to_string(p.candidate.weight) + " rank " + std::to_string(p.candidate.rank);
    if (!p.candidate.text.empty())
        out += " text \"" + escape_field(p.candidate.text) + "\"";
    return out;
}

// Renders a copy of the candidate; a fault thrown by render is a problem.
std::optional<SpanCandidate> rendered(const Tagger& tagger, std::span<const char32_t> chars, const Proposal& p,
                                      std::string& fault)
{
    // Rendering a copy keeps the recorded candidate as it was proposed, so both renders in
    // faults_of start from the same state.
    SpanCandidate copy = p.candidate;
    try {
        tagger.render(chars, p.start, copy);
    } catch (const std::exception& e) {
        fault = std::string("render threw: ") + e.what();
        return std::nullopt;
    }
    return copy;
}

// Bounds are checked first and end the check at once, so that render is not called with an end
// outside the sentence. A first render that throws ends it too, as there is nothing left to
// compare. The later checks add up, and one candidate can return several faults.
std::vector<std::string> faults_of(const Tagger& tagger, std::span<const char32_t> chars, const Proposal& p)
{
    const SpanCandidate& c = p.candidate;
    if (c.end <= p.start)
        return {"ends at " + std::to_string(c.end) + ", not after its start"};
    if (c.end > chars.size())
        return {"ends at " + std::to_string(c.end) + ", past the sentence of " + std::to_string(chars.size()) +
                " characters"};
    std::string fault;
    const auto first = rendered(tagger, chars, p, fault);
    if (!first)
        return {fault};
    std::vector<std::string> faults;
    if (first->end != c.end || first->weight != c.weight || first->rank != c.rank)
        faults.push_back("render changed end, weight or rank to " + std::to_string(first->end) + ", " +
                         std::to_string(first->weight) + ", " + std::to_string(first->rank));
    if (c.text.empty() && first->text.empty())
        faults.push_back("proposed without text, and render left it empty");
    if (!c.text.empty() && first->text != c.text)
        faults.push_back("render changed the proposed text to \"" + escape_field(first->text) + "\"");
    // An empty text has been reported above and is not parsed as well.
    if (!first->text.empty() && !parse_token_text("tokens { " + first->text + " }"))
        faults.push_back("the text \"" + escape_field(first->text) + "\" does not parse as token text");
    const auto second = rendered(tagger, chars, p, fault);
    if (!second)
        faults.push_back(fault);
    else if (second->text != first->text)
        faults.push_back("two renders differ: \"" + escape_field(first->text) + "\" and \"" +
                         escape_field(second->text) + "\"");
    return faults;
}

} // namespace

// Wraps the taggers in their own order, so a recorded index also finds the wrapper in wrapped_.
// The list is read once, here: taggers given to the inner language later are not seen. The inner
// language is held by reference and must outlive this object.
CheckedLanguage::CheckedLanguage(const Language& inner) : inner_(inner), recorder_(std::make_unique<Recorder>())
{
    const auto inner_taggers = inner.taggers();
    for (std::size_t i = 0; i < inner_taggers.size(); ++i) {
        wrapped_.push_back(std::make_unique<RecordingTagger>(*inner_taggers[i], i, *recorder_));
        taggers_.push_back(wrapped_.back().get());
    }
    if (const Tagger* matcher = inner.span_matcher())
        matcher_ = std::make_unique<RecordingTagger>(*matcher, matcher_index, *recorder_);
}

// Defined here, where Recorder and RecordingTagger are complete types, as destroying their
// unique_ptrs requires.
CheckedLanguage::~CheckedLanguage() = default;

CheckedRun CheckedLanguage::run(std::string_view sentence) const
{
    Recorder& r = *recorder_;
    r.start();
    (void)normalize_sentence(*this, sentence);
    r.running = false;

    CheckedRun result;
    for (const Proposal& p : r.proposals) {
        // The inner tagger is asked directly, so checking adds nothing to the proposals being
        // walked.
        const Tagger& tagger = p.tagger == matcher_index ? matcher_->inner() : wrapped_[p.tagger]->inner();
        for (const std::string& fault : faults_of(tagger, r.chars, p))
            result.problems.push_back(describe(sentence, p) + ": " + fault);
    }
    // Render calls need not come in sentence order, but the token text must. Candidates with equal
    // starts keep their call order.
    std::stable_sort(r.chosen.begin(), r.chosen.end(),
                     [](const Chosen& a, const Chosen& b) { return a.start < b.start; });
    for (const Chosen& c : r.chosen) {
        if (!result.token_text.empty())
            result.token_text.push_back(' ');
        result.token_text += "tokens { " + c.text + " }";
    }
    return result;
}

std::string_view CheckedLanguage::code() const { return inner_.code(); }
SegmentationProfile CheckedLanguage::segmentation_profile() const { return inner_.segmentation_profile(); }
std::span<const Tagger* const> CheckedLanguage::taggers() const { return taggers_; }
const Tagger* CheckedLanguage::span_matcher() const { return matcher_.get(); }

// Clears the record without stopping it. If one run preprocesses more than once, only the last
// pass remains, with the characters its positions count in.
std::optional<CodePoints> CheckedLanguage::preprocess(std::span<const char32_t> chars) const
{
    // The lattice runs next, on these characters or on the changed ones.
    recorder_->chars.clear();
    recorder_->proposals.clear();
    recorder_->chosen.clear();
    return inner_.preprocess(chars);
}

std::optional<std::string> CheckedLanguage::verbalize_token(const FieldList& fields) const
{
    return inner_.verbalize_token(fields);
}

std::optional<std::string> CheckedLanguage::verbalize_sentence(const TokenItems& items) const
{
    return inner_.verbalize_sentence(items);
}

std::string_view CheckedLanguage::word_separator() const { return inner_.word_separator(); }
std::string CheckedLanguage::postprocess(std::string text) const { return inner_.postprocess(std::move(text)); }

std::vector<std::string> check_inputs(const Language& language, const std::vector<NamedInput>& inputs)
{
    const CheckedLanguage checked(language);
    std::vector<std::string> problems;
    std::vector<std::string> first_texts;
    for (const NamedInput& input : inputs) {
        CheckedRun run = checked.run(input.text);
        for (std::string& p : run.problems)
            problems.push_back(input.where + ": " + std::move(p));
        first_texts.push_back(std::move(run.token_text));
    }
    // Backwards, after the first input, so that each input follows another
    // text than the first time.
    const std::size_t n = inputs.size();
    // With three inputs the runs are 0, 1, 2, then 0, then 2, 1, 0: input 2 first followed 1 and
    // now follows 0.
    if (n > 1)
        (void)checked.run(inputs[0].text);
    for (std::size_t i = n; i-- > 0;) {
        // Only the token text is compared; contract problems were collected in the first pass. A
        // single input simply runs again after itself.
        const std::string again = checked.run(inputs[i].text).token_text;
        const std::string& before = inputs[i + 1 < n ? i + 1 : 0].text;
        if (again != first_texts[i])
            problems.push_back(inputs[i].where + ": \"" + escape_field(inputs[i].text) + "\" chose \"" +
                               escape_field(again) + "\" after \"" + escape_field(before) + "\", but \"" +
                               escape_field(first_texts[i]) + "\" the first time");
    }
    return problems;
}

} // namespace tavro::normaliser::harness
