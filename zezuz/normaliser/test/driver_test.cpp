/*
 * Tests normalisation at three levels with toy languages. normalize_sentence gives no result for a
 * text it cannot read as a whole; normalize_piece then goes sentence by sentence and leaves the
 * failing ones as written; normalize_guarded also keeps marker spans untouched. The helper classes
 * each plant one cause of failure: a thrown fault, too many field orders, or an item without
 * words.
 */
#include "support/toy_language.h"
#include "wrapper/normalise.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace tavro::normaliser {
namespace {

using testing::ToyLanguage;

// Fails on the letter x: a fault inside one sentence.
class FaultyTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>&) const override
    {
        // Other positions get no candidate from this tagger, so a test must add further taggers to
        // have the rest read.
        if (chars[pos] == 'x')
            throw std::runtime_error("tagger fault");
    }
};

// Proposes digit runs as items with one text field per digit (n! orders).
class WideTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override
    {
        std::size_t end = pos;
        std::string text = "wide {";
        // Field names run a, b, c by position, so "123" becomes fa, fb and fc, each with the value
        // "1". The digits themselves do not matter, only how many there are.
        while (end < chars.size() && chars[end] >= '0' && chars[end] <= '9')
            text += " f" + std::string(1, static_cast<char>('a' + (end++ - pos))) + ": \"1\"";
        if (end > pos)
            out.push_back({text + " }", static_cast<std::uint32_t>(end), 0, 0});
    }
};

// Verbalises wide items as their field count, and counts how often it is asked.
class WideLanguage : public ToyLanguage {
public:
    WideLanguage() { set_taggers({&wide_}); }
    std::optional<std::string> verbalize_sentence(const TokenItems& items) const override
    {
        ++chunks;
        std::string out;
        // "+" joins items of one chunk, while the caller puts the word separator between chunks,
        // so the output shows how the items were grouped. The digit fields sit two levels down,
        // inside the token's wide field.
        for (const FieldList& item : items)
            out += (out.empty() ? "" : "+") + std::to_string(item[0].children[0].children.size());
        return out;
    }
    mutable int chunks = 0;

private:
    WideTagger wide_;
};

TEST(NormalizeSentence, VerbalizesThroughTheLattice)
{
    const ToyLanguage toy;
    EXPECT_EQ(normalize_sentence(toy, "I have 12 apples ."), "I have one two apples.");
    EXPECT_EQ(normalize_sentence(toy, "   "), std::nullopt);
    // One character without a reading costs the whole text its result, although "snow" could be
    // read.
    EXPECT_EQ(normalize_sentence(toy, "snow ☃"), std::nullopt);
    EXPECT_EQ(normalize_sentence("text", "xx"), std::nullopt);
}

TEST(NormalizeSentence, ChunksKeepFieldOrdersWithinLimits)
{
    // The limit is 729: 6 * 120 = 720 still fits, and 720 * 2 = 1,440 does not, so the third item
    // opens a new chunk.
    const WideLanguage wide;
    // 3 digits (6 orders) and 5 digits (120) share a chunk; 2 digits (2) start another.
    EXPECT_EQ(normalize_sentence(wide, "123 12345 12"), "3+5 2");
    EXPECT_EQ(wide.chunks, 2);
    EXPECT_EQ(normalize_sentence(wide, "1234567"), std::nullopt); // 5,040 orders on its own
}

bool holds_letter_q(const FieldList& fields)
{
    // Looks into children as well, because the parsed words lie in fields nested inside the token.
    for (const TokenField& field : fields)
        if (field.value.find('q') != std::string::npos || holds_letter_q(field.children))
            return true;
    return false;
}

// Speaks digits and words, and has no words for an item holding the letter q.
class Unsayable : public ToyLanguage {
public:
    explicit Unsayable(std::string code = "de") : ToyLanguage(std::move(code), 1) {}
    std::optional<std::string> verbalize_token(const FieldList& fields) const override
    {
        return holds_letter_q(fields) ? std::nullopt : ToyLanguage::verbalize_token(fields);
    }
};

TEST(NormalizeSentence, UnverbalizableChunkGivesNoResult)
{
    const Unsayable unsayable;
    EXPECT_EQ(normalize_sentence(unsayable, "1 ab"), "one ab");
    EXPECT_EQ(normalize_sentence(unsayable, " ab [q] "), std::nullopt);
    // The readable "1 ab" is lost too: a chunk is spoken whole or not at all.
    EXPECT_EQ(normalize_sentence(unsayable, "1 ab q"), std::nullopt);
}

TEST(NormalizePiece, OneUnsayableItemLeavesOnlyItsSentenceAsWritten)
{
    const Unsayable unsayable;
    // The whole text fails first, then each sentence is tried alone. The middle one keeps even its
    // 2 as a digit.
    EXPECT_EQ(normalize_piece(unsayable, "1 ab. 2 [q]. 3 cd."), "one ab. 2 [q]. three cd.");
    EXPECT_EQ(normalize_piece(unsayable, "2 q"), "2 q");
    const Unsayable vi("vi");
    EXPECT_EQ(normalize_piece(vi, "4 q! 5 ab?"), "4 q! five ab?");
}

TEST(NormalizeSentence, FaultsAreContainedPerSentence)
{
    ToyLanguage toy;
    const FaultyTagger faulty;
    const testing::DigitTagger digits;
    const testing::WordTagger word;
    toy.set_taggers({&faulty, &digits, &word});
    EXPECT_EQ(normalize_sentence(toy, "ab x"), std::nullopt);
    // The fault first fails the text as a whole, then only the sentence with the x, whose 3 stays
    // a digit.
    EXPECT_EQ(normalize_piece(toy, "1 cd. x 3. 2"), "one cd. x 3. two");
}

TEST(NormalizePiece, FallsBackToSentenceBySentence)
{
    const ToyLanguage toy;
    EXPECT_EQ(normalize_piece(toy, "3 km. 5 km."), "three km. five km.");
    EXPECT_EQ(normalize_piece(toy, "3 ☃. 5 km."), "3 ☃. five km.");
    EXPECT_EQ(normalize_piece(toy, " \t "), " ");
    // A full stop with no space after it ends no sentence, so the snowman keeps the 5 from being
    // read as well.
    EXPECT_EQ(normalize_piece(toy, "5.x ☃"), "5.x ☃");
    const ToyLanguage zh("zh", 0);
    EXPECT_EQ(normalize_piece(zh, "12。☃"), "one two 。☃"); // cut after the mark, joined with nothing
}

TEST(NormalizePiece, SplitsAtScriptMarksOnlyForMathWordsLanguages)
{
    const ToyLanguage hi("hi", 0);
    EXPECT_EQ(normalize_piece(hi, "1\u0964 ☃"), "one\u0964 ☃");
    const ToyLanguage de("de", 0);
    // For "de" the danda ends no sentence. The text stays in one piece, and the 1 goes unread
    // along with the snowman.
    EXPECT_EQ(normalize_piece(de, "1\u0964 ☃"), "1\u0964 ☃");
}

TEST(NormalizeGuarded, KeepsMarkerSpansVerbatim)
{
    const ToyLanguage toy;
    EXPECT_EQ(normalize_guarded(toy, "1 \uE000\uE003\uE001  2"), "one \uE000\uE003\uE001  two");
    // The escape takes four hex digits, so this is U+E005 followed by the digit 1, which stays a
    // digit inside the span.
    EXPECT_EQ(normalize_guarded(toy, "\uE000\uE0051\uE001"), "\uE000\uE0051\uE001");
    EXPECT_EQ(normalize_guarded(toy, "1 \uE000 2"), "1 \uE000 2"); // no closing marker: ordinary text
    // A span runs from the first opening marker to the next closing one; a second opening marker
    // in between is just content.
    EXPECT_EQ(normalize_guarded(toy, "\uE000\uE000\uE001 3"), "\uE000\uE000\uE001 three");
    EXPECT_EQ(normalize_guarded(toy, " 7 "), "seven");
}

} // namespace
} // namespace tavro::normaliser
