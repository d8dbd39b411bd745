/*
 * Drives the C functions through a handle and checks the text they hand back, then tests
 * ResultCache on its own. A handle comes from make_handle, and each returned string goes through
 * take, which copies and frees it. Where a test needs its own language, it replaces the handle's
 * languages function before normalising anything. The counting toy language is one object for the
 * whole program, so its calls are compared as differences and not as totals.
 */
#include "cache.h"
#include "handle.h"
#include "make_language.h"
#include "registry.h"
#include "support/toy_language.h"
#include "tavro_normaliser/tn.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tavro::normaliser {
namespace {

// Ties tn_handle_free to the unique_ptr, so the handle is also released when a failed ASSERT
// leaves a test early.
struct HandleDeleter {
    void operator()(NormalizerHandle* h) const { tn_handle_free(h); }
};
using Handle = std::unique_ptr<NormalizerHandle, HandleDeleter>;

Handle make_handle(std::string_view config = {})
{
    // An empty view becomes a null pointer with length 0, so the default argument and "" reach
    // tn_handle_new alike.
    return Handle(tn_handle_new(config.empty() ? nullptr : config.data(), config.size()));
}

// A language without taggers in the row of "pa", for the tests of what the
// core does around a language's readers: every row has a language with
// readers, so the tests bring their own.
const Language* registry_with_reader_less(std::string_view code)
{
    // Built on the first call and kept until the program ends, so the raw pointer handed out stays
    // valid. A local static is initialised once even when several threads arrive together, as they
    // may in the thread test.
    static const std::unique_ptr<const Language> reader_less = [] {
        LanguageDescription described;
        described.code = "pa";
        described.verbalize_token = [](const FieldList&) -> std::optional<std::string> { return std::nullopt; };
        return make_language(std::move(described));
    }();
    return code == "pa" ? reader_less.get() : language_for_code(code);
}

Handle make_reader_less_handle(std::string_view config = {})
{
    Handle handle = make_handle(config);
    // Replaced before the handle is handed out, so the first text already meets the test's own
    // lookup.
    handle->languages = registry_with_reader_less;
    return handle;
}

std::string take(char* result)
{
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. The test therefore
    // runs on after a null, and the next line must not build a string from it.
    EXPECT_NE(result, nullptr);
    std::string out = result ? result : "";
    tn_string_free(result);
    return out;
}

std::string normalise(NormalizerHandle* h, std::string_view text, std::string_view code)
{
    // Lengths go along explicitly, so a text with a NUL byte inside arrives whole.
    return take(tn_normalize(h, text.data(), text.size(), code.data(), code.size()));
}

TEST(CInterface, UnknownCodesTakeTheFallback)
{
    const Handle h = make_handle();
    // Codes match exactly: neither "EN" nor "eng" counts as "en". The fallback turns the tab into
    // one space and leaves the double space alone.
    for (std::string_view code : {"EN", "eng", "", "xx"})
        EXPECT_EQ(normalise(h.get(), "a\tb  c", code), "a b  c") << code;
    EXPECT_EQ(take(tn_normalize(h.get(), "a\nb", 3, nullptr, 0)), "a b");
    // The length counts bytes: the no-break space takes two in UTF-8, which makes four with x and
    // y.
    EXPECT_EQ(take(tn_normalize_fallback("x\u00A0y", 4)), "x y");
    EXPECT_EQ(take(tn_normalize_fallback(nullptr, 0)), "");
    EXPECT_EQ(normalise(h.get(), "", "en"), "");
}

TEST(CInterface, ResultsNeverHoldNulBytes)
{
    const Handle h = make_handle();
    // The length 3 is needed, as a string built from the literal alone would end at the NUL and
    // hold just "a".
    const std::string with_nul("a\0b", 3);
    EXPECT_EQ(normalise(h.get(), with_nul, "en"), "ab");
    EXPECT_EQ(take(tn_normalize_fallback(with_nul.data(), with_nul.size())), "ab");
}

TEST(CInterface, InvalidUtf8IsReadWithReplacementCharacters)
{
    const Handle h = make_handle();
    EXPECT_EQ(normalise(h.get(), "a\xFF\tb", "de"), "a\uFFFD b");
}

TEST(CInterface, MarkerSpansComeBackVerbatim)
{
    const Handle h = make_handle();
    // The two spaces after the closing marker survive, while the tab before "!" goes.
    const std::string text = "Hello \uE000\uE003\uE001  World\t!";
    // English speaks the "!" after its word again, with no space before it.
    EXPECT_EQ(normalise(h.get(), text, "en"), "Hello \uE000\uE003\uE001  World!");
}

TEST(CInterface, ProtectedTagsPassThrough)
{
    // The spaces show whether a tag was recognised: around a protected tag each double space
    // shrinks to one, while a text without such a tag comes back with its double spaces.
    const Handle h = make_reader_less_handle("b");
    EXPECT_EQ(normalise(h.get(), "a  <b>  c", "pa"), "a <b> c");
    for (std::string_view tag : {"<b/>", "</b>", "<b >"})
        EXPECT_EQ(normalise(h.get(), "x  " + std::string(tag) + "  y", "pa"), "x " + std::string(tag) + " y");
    // A space before the name or an attribute after it keeps the text from counting as the tag.
    for (std::string_view no_tag : {"x  < b>  y", "x  <b x=1>  y"})
        EXPECT_EQ(normalise(h.get(), no_tag, "pa"), no_tag);
    EXPECT_EQ(normalise(h.get(), "<b>  a", "pa"), "<b> a");

    // The order of the configured names matters: with "b" ahead of "br", <br> is not recognised,
    // and with "br" first it is.
    const Handle b_first = make_reader_less_handle("b\nbr");
    EXPECT_EQ(normalise(b_first.get(), "x  <br>  y", "pa"), "x  <br>  y");
    const Handle br_first = make_reader_less_handle("br\nb\n");
    EXPECT_EQ(normalise(br_first.get(), "x  <br>  y", "pa"), "x <br> y");
    // A carriage return stays part of the configured name, so plain <b> is not protected here.
    const Handle untrimmed = make_reader_less_handle("b\r\n");
    EXPECT_EQ(normalise(untrimmed.get(), "x  <b>  y", "pa"), "x  <b>  y");
}

TEST(CInterface, OneHandleServesSeveralThreads)
{
    const Handle h = make_reader_less_handle();
    std::vector<std::thread> threads;
    std::vector<std::string> results(8);
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            // 200 rounds over 50 texts ask for each text four times per thread, so repeated texts
            // mix with new ones. The last round is 199 % 50 = 49, the number expected below. Each
            // thread writes its own element of a vector sized beforehand, so no lock is needed.
            for (int i = 0; i < 200; ++i)
                results[t] = normalise(h.get(), "text\t" + std::to_string(i % 50), t % 2 ? "en" : "pa");
        });
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < 8; ++t)
        EXPECT_EQ(results[t], t % 2 ? "text forty nine" : "text 49");
}

// Proposes nothing and counts the positions it is asked about, so a test sees
// whether a text was normalised or answered from the cache.
class CountingTagger final : public Tagger {
public:
    // The count is mutable because propose is const. It is a plain integer without a lock, so this
    // tagger belongs in tests with one thread.
    void propose(std::span<const char32_t>, std::size_t, std::vector<SpanCandidate>&) const override { ++calls_; }
    std::size_t calls() const { return calls_; }

private:
    mutable std::size_t calls_ = 0;
};

// The language is given pointers to the taggers beside it. They are declared before it, so they
// are built first and destroyed last; a copy of this struct would point into the original.
struct CountedToy {
    testing::DigitTagger digits;
    testing::WordTagger words;
    CountingTagger counter;
    testing::ToyLanguage language;

    CountedToy() { language.set_taggers({&counter, &digits, &words}); }
};

CountedToy& counted_toy()
{
    static CountedToy toy;
    return toy;
}

// The counted toy language as English; no other code has a language.
const Language* counted_toy_for(std::string_view code)
{
    return code == "en" ? &counted_toy().language : nullptr;
}

TEST(CInterface, RecomputesATextEvictedBeyondCapacity)
{
    const Handle h = make_handle();
    h->languages = counted_toy_for;
    const CountingTagger& counter = counted_toy().counter;
    const auto text = [](std::size_t i) { return "item " + std::to_string(i); };

    const std::size_t before = counter.calls();
    EXPECT_EQ(normalise(h.get(), text(1), "en"), "item one");
    const std::size_t first_run = counter.calls() - before;
    // With a first run of zero calls, the later comparisons could not tell a cached answer from a
    // computed one.
    ASSERT_GT(first_run, 0u);
    for (std::size_t i = 2; i <= ResultCache::capacity + 1; ++i) // the 1,025th evicts text 1
        normalise(h.get(), text(i), "en");

    // Taken once the cache is full. The next lookup must add nothing to it, and asking for text 1
    // again must add exactly what its first run cost.
    const std::size_t filled = counter.calls();
    EXPECT_EQ(normalise(h.get(), text(ResultCache::capacity + 1), "en"), "item one zero two five");
    EXPECT_EQ(counter.calls(), filled) << "the 1,025th text is still cached";
    EXPECT_EQ(normalise(h.get(), text(1), "en"), "item one");
    EXPECT_EQ(counter.calls(), filled + first_run) << "the first text is computed anew";
}

TEST(ResultCache, EvictsTheLeastRecentBeyondCapacity)
{
    ResultCache cache;
    // The number is part of the key: the same text under 0 and 1 gives two entries that do not
    // overwrite each other.
    cache.store(0, "same", "en result");
    cache.store(1, "same", "de result");
    EXPECT_EQ(cache.find(0, "same"), "en result");
    EXPECT_EQ(cache.find(1, "same"), "de result");
    // Starts at 2 because two entries are already in, so the cache ends exactly full with nothing
    // evicted.
    for (std::size_t i = 2; i < ResultCache::capacity; ++i)
        cache.store(i % 43, "text " + std::to_string(i), "r");
    EXPECT_EQ(cache.size(), ResultCache::capacity);
    EXPECT_TRUE(cache.find(0, "same")); // now the most recent; (1, same) is the least
    cache.store(5, "one more", "r");    // the 1,025th distinct pair
    EXPECT_EQ(cache.size(), ResultCache::capacity);
    EXPECT_EQ(cache.find(1, "same"), std::nullopt);
    EXPECT_EQ(cache.find(0, "same"), "en result");
    // This lookup also refreshes the entry. Without it, (2, "text 2") would be the least recent
    // and the next store would evict it instead of (3, "text 3").
    EXPECT_EQ(cache.find(2, "text 2"), "r");
    cache.store(6, "another", "r"); // evicts (3, "text 3"), reusing the freed entry
    EXPECT_EQ(cache.find(3, "text 3"), std::nullopt);
    EXPECT_EQ(cache.find(2, "text 2"), "r");
}

TEST(ResultCache, StoringAgainReplacesTheResult)
{
    ResultCache cache;
    cache.store(4, "t", "first");
    cache.store(4, "t", "second");
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.find(4, "t"), "second");
}

} // namespace
} // namespace tavro::normaliser
