#include "phone_text.hpp"
#include "python_oracle.hpp"
#include "tavro_tinyvoca/dizione/asset_folder.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"

#include <tavro_testing/required_tool.hpp>
#include <tavro_text/utf.hpp>

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace tavro::tinyvoca {
namespace {

const std::filesystem::path kAssets = std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "assets";

// The fixture asset set: a lexicon of two dozen words, hand-written
// tables and homographs, and a small network with random weights.
std::unique_ptr<Dizione> fixtureDizione() { return Dizione::load(readAssetFolder(kAssets)); }

// Word pieces as their groups joined by " | ", marks as themselves,
// pieces separated by " / ".
std::string shown(const std::vector<Piece>& pieces) {
  std::string out;
  for (const Piece& piece : pieces) {
    if (!out.empty()) out += " / ";
    if (piece.isPunctuation()) {
      out += text::utf16ToUtf8(*piece.mark);
      continue;
    }
    for (std::size_t k = 0; k < piece.groups.size(); ++k) out += (k ? " | " : "") + test::show(piece.groups[k]);
  }
  return out;
}

TEST(Phonemize, PiecesOfKnownWords) {
  const auto dizione = fixtureDizione();
  const struct {
    const char* text;
    const char* pieces;
  } cases[] = {
      // Endings on known stems, a letter after "plan", function words.
      {"The wolves hoped Plan A worked.", "ð ə | w ˈʊ l v z | h ˈoʊ p t | p l ˈæ n | ˈeɪ | w ˈɜː k t / ."},
      // Homographs by rule, by model, and through their plural base.
      {"to record", "t ə | ɹ ᵻ k ˈɔːɹ d"},
      {"The record is old.", "ð ə | ɹ ˈɛ k ɚ d | ɪ z | ˌɛ ˌoʊ ɛ m ˈɛ / ."},
      {"He records books.", "h ˌiː | ɹ ᵻ k ˈɔːɹ d z | b ˈʊ k s / ."},
      {"the live cat", "ð ə | l ˈaɪ v | k ˈæ t"},
      {"we live", "w ˌiː | l ˈɪ v"},
      {"he lives", "h ˌiː | l ˈɪ v z"},
      // A name, a phrase said word by word and one said as one.
      {"New York", "n ˈuː | j ˈɔːɹ k"},
      {"a kind of dog", "ə | k ˈaɪ n d | ə v | d ˈɔ ɡ"},
      {"a lot", "ə l ˈɑː t"},
      // Inline and accented pronunciations.
      {"quinoa{K IY1 N W AA2} and r\xc3\xa9sum\xc3\xa9s", "k ˈiː n w ɑː | ə n d | ɹ ˈɛ z ə m ˌeɪ z"},
      // Clause stress and the seams between words.
      {"the apple", "ð ɪ | ˈæ p əl"},
      {"it is.", "ɪ ɾ | ˈɪ z / ."},
      {"cat, it", "k ˈæ t / , / ˈɪ t"},
      // Letters, a known part before a known ending, a hiss, a joined word.
      {"US", "j ˌuː ˈɛ s"},
      {"catvirus", "k ˈæ t v aɪ ɹ ə s"},
      {"Sssss", "s"},
      {"cat-dog", "k ˈæ t d ˈɔ ɡ"},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(dizione->pieces(text::utf8ToUtf16(c.text))), c.pieces) << c.text;
}

// Names and phrases hold only plain words: a joined, spelled or preset word
// breaks them, and a preset word is never looked up.
TEST(Phonemize, NamesAndPhrasesAndWhatBreaksThem) {
  const auto dizione = fixtureDizione();
  const struct {
    const char* text;
    const char* kinds;
  } cases[] = {
      {"New York", "p p"},
      {"New-York", "c c"},  // the second word joined: no name
      {"a kind of dog", "u p p c"},
      {"a kind-of dog", "u c uf c"},
      {"kind{K AY1 N D} of", "p uf"},  // preset phones start no phrase
      {"a lot", "s"},
  };
  for (const auto& c : cases) {
    std::vector<Word> words;
    std::vector<std::size_t> positions;
    std::vector<std::u16string> written;
    for (const Token& token : dizione->normalizer().tokens(text::utf8ToUtf16(c.text))) {
      const Word& word = std::get<Word>(token);
      words.push_back(word);
      positions.push_back(written.size());
      written.push_back(word.written);
    }
    std::string kinds;
    for (const Unit& unit : dizione->units(words, positions, written)) {
      kinds += (kinds.empty() ? "" : " ") + text::utf16ToUtf8(unit.kind);
    }
    EXPECT_EQ(kinds, c.kinds) << c.text;
  }
  // An unknown "-leigh" word reads as its "-ley" form.
  EXPECT_EQ(dizione->word(u"ashleigh").phones, dizione->word(u"ashley").phones);
  EXPECT_EQ(test::show(dizione->word(u"ashleighs").phones), "ˈæ ʃ l i z");
}

TEST(Phonemize, TokensAndTheirFailures) {
  const auto dizione = fixtureDizione();
  const Phonemized tokens = dizione->phonemize(u"Cat, dog!!");
  const std::vector<std::u16string> symbols = {u"<bos>", u"k",      u"\u00e6", u"t", u",",
                                               u"d",     u"\u0254", u"\u0261", u"!", u"<eos>"};
  EXPECT_EQ(tokens.symbols, symbols);
  EXPECT_EQ(tokens.ids, (std::vector<int>{1, 21, 51, 19, 5, 20, 54, 22, 8, 2}));
  EXPECT_EQ(tokens.stress, (std::vector<int>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
  const struct {
    const char16_t* text;
    const char* message;
  } failures[] = {
      {u"   ", "text must not be empty"},
      {u"", "text must not be empty"},
      {u"... !", "the text has nothing to pronounce"},
  };
  for (const auto& f : failures) {
    try {
      dizione->phonemize(f.text);
      ADD_FAILURE() << f.message;
    } catch (const PhonemizeError& error) {
      EXPECT_STREQ(error.what(), f.message);
    }
  }
}

TEST(Phonemize, BrokenHomographDataFailsOnlyItsText) {
  DizioneData data = readAssetFolder(kAssets);
  data.homographsText = R"({"words": {}, "plural_bases": ["wind"], "pooled": {"bias": 0, "weights": {}}})";
  data.tableTexts["homograph_rules.txt"] = u"";
  const auto dizione = Dizione::load(data);
  try {
    dizione->phonemize(u"It winds.");
    ADD_FAILURE() << "spoke broken homograph data";
  } catch (const PhonemizeError& error) {
    EXPECT_STREQ(error.what(), "the homograph data for wind lists it as a plural base but not as a homograph");
  }
  EXPECT_EQ(dizione->phonemize(u"cat").ids.size(), 5u);
}

TEST(Phonemize, WordLookupOrder) {
  const auto dizione = fixtureDizione();
  using Source = Dizione::Source;
  const struct {
    const char16_t* word;
    Source source;
  } cases[] = {
      {u"cat", Source::dictionary}, {u"quinoa", Source::dictionary},  // the exceptions table
      {u"wolves", Source::ending},  {u"catvirus", Source::ending},   {u"zqx", Source::model},
  };
  for (const auto& c : cases) EXPECT_EQ(dizione->word(c.word).source, c.source) << text::utf16ToUtf8(c.word);
  // A word the network guesses is cached; the cache answers alike.
  const Phones first = dizione->word(u"zqx").phones;
  EXPECT_EQ(dizione->word(u"zqx").phones, first);
  // Letter names: all but the last lose their primary; "'s" adds -s.
  EXPECT_EQ(test::show(dizione->spell(u"AB")), "ˌeɪ b ˈiː");
  EXPECT_EQ(test::show(dizione->spell(u"b's")), "b ˈiː z");
  EXPECT_EQ(test::show(dizione->spell(u"#1")), "");
}

// Past 50,000 words the cache is emptied whole before the next new word,
// which becomes its only entry; what the words read as does not change.
// Numbers fill it: with no letter to spell they cost no run of the network.
TEST(Phonemize, TheWordCacheEmptiesPastItsLimit) {
  const auto dizione = fixtureDizione();
  const Phones before = dizione->word(u"zqx").phones;
  for (std::size_t k = dizione->cachedWords(); k <= 50000; ++k) {
    dizione->word(text::utf8ToUtf16(std::to_string(k)));
  }
  ASSERT_EQ(dizione->cachedWords(), 50001u);
  EXPECT_EQ(dizione->word(u"zqx").phones, before);  // cached: no new entry
  EXPECT_EQ(dizione->cachedWords(), 50001u);
  EXPECT_EQ(dizione->word(u"wolves").phones, fromText(u"w \u02c8\u028a l v z"));
  EXPECT_EQ(dizione->cachedWords(), 1u);
  EXPECT_EQ(dizione->word(u"zqx").phones, before);
}

const std::filesystem::path kShipped = TINYVOCA_SHIPPED_ASSETS;

#define REQUIRE_SHIPPED_LEXICON()                                                    \
  TAVRO_REQUIRE_TOOL(std::filesystem::exists(kShipped / "model" / "lexicon.tsv.gz"), \
                     "scripts/setup-deps prepares the dictionary the build makes the lexicon from")

// What a shell command prints, and whether it exited with 0.
std::pair<std::string, bool> commandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return {"", false};
  std::string output;
  char buffer[4096];
  while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
  return {output, pclose(pipe) == 0};
}

// The tool's output, as committed, for the fixture assets and for the set
// the build installs: both read every word of the line alike.
TEST(Phonemize, ToolPrintsTheGoldenFiles) {
  const struct {
    std::filesystem::path assets;
    const char* golden;
  } cases[] = {{kAssets, "phonemize_golden.txt"}, {kShipped, "phonemize_golden.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assets.string());
    if (c.assets == kShipped) REQUIRE_SHIPPED_LEXICON();
    const auto [output, exited] = commandOutput(std::string(TINYVOCA_TOOL) + " phonemize --assets '" +
                                                c.assets.string() + "' 'The wolves hoped Plan A worked.'");
    EXPECT_TRUE(exited);
    EXPECT_EQ(output, test::readWholeFile(std::filesystem::path(TINYVOCA_FIXTURE_DIR) / c.golden));
  }
}

// The installed set loads, its lexicon sorted for the binary search, and
// its hand-written tables and homographs read common words by sense.
TEST(ShippedAssets, LoadAndReadHomographsAndContractions) {
  REQUIRE_SHIPPED_LEXICON();
  const auto dizione = Dizione::load(readAssetFolder(kShipped));
  EXPECT_TRUE(dizione->lexicon().searchesInPlace());
  const struct {
    const char16_t* text;
    const char* pieces;
  } cases[] = {
      {u"They refuse to pay the refuse collector.",
       "ð ˌeɪ | ɹ ᵻ f j ˈuː z | t ə | p ˈeɪ | ð ə | ɹ ˈɛ f j uː z | k ə l ˈɛ k t ɚ / ."},
      {u"I will record the record.", "ˌaɪ | w ɪ l | ɹ ᵻ k ˈɔːɹ d | ð ə | ɹ ˈɛ k ɚ d / ."},
      {u"She read the letter yesterday.", "ʃ ˌiː | ɹ ˈɛ d | ð ə | l ˈɛ ɾ ɚ | j ˌɛ s t ɚ d ˈeɪ / ."},
      {u"Please read it to me.", "p l ˈiː z | ɹ ˈiː d | ɪ t | t ə | m ˈiː / ."},
      {u"The lead pipe was heavy.", "ð ə | l ˈɛ d | p ˈaɪ p | w ə z | h ˈɛ v i / ."},
      {u"Lead the way.", "l ˈiː d | ð ə | w ˈeɪ / ."},
      {u"We live here.", "w ˌiː | l ˈɪ v | h ˈɪɹ / ."},
      {u"The show is live.", "ð ə | ʃ ˈoʊ | ɪ z | l ˈaɪ v / ."},
      {u"The wind blew.", "ð ə | w ˈɪ n d | b l ˈuː / ."},
      {u"Wind the clock.", "w ˈaɪ n d | ð ə | k l ˈɑː k / ."},
      {u"He objects to the objects.", "h ˌiː | ə b dʒ ˈɛ k t s | t ə | ð ɪ | ˈɑː b dʒ ɛ k t s / ."},
      {u"Don't tear it, I'm sure we'll go at five o'clock.",
       "d ˈoʊ n t | t ˈɛ ɹ | ɪ t / , / ˈaɪ m | ʃ ˈʊɹ | w ˈiː l | ɡ ˈoʊ | ə t | f ˈaɪ v | ə k l ˈɑː k / ."},
  };
  for (const auto& c : cases) EXPECT_EQ(shown(dizione->pieces(c.text)), c.pieces) << text::utf16ToUtf8(c.text);
}

// What the network's measuring script reads: one line per word given, the
// word, a tab and the network's guess (nothing for a word it cannot spell).
TEST(GuessTool, PrintsTheNetworksGuessForEachWord) {
  const G2pModel model = fixtureDizione()->g2pModel();
  const std::string words[] = {"cat", "Wolves", "x", "123"};
  std::string input, expected;
  for (const std::string& word : words) {
    input += word + "\n";
    std::string said;
    for (const std::u16string& symbol : model.predict(text::utf8ToUtf16(word))) {
      said += (said.empty() ? "" : " ") + text::utf16ToUtf8(symbol);
    }
    expected += word + "\t" + said + "\n";
  }
  const auto [output, exited] = commandOutput("printf '" + input + "' | " + std::string(TINYVOCA_TOOL) +
                                              " guess --assets '" + kAssets.string() + "'");
  EXPECT_TRUE(exited);
  EXPECT_EQ(output, expected);
  EXPECT_NE(expected.find("123\t\n"), std::string::npos);
}

TEST(AssetFolder, MissingOrBrokenFilesAreNamed) {
  const auto scratch = std::filesystem::temp_directory_path() / ("tinyvoca-assets-" + std::to_string(::getpid()));
  std::filesystem::remove_all(scratch);
  std::filesystem::copy(kAssets, scratch);
  auto failure = [&] {
    try {
      readAssetFolder(scratch);
    } catch (const FormatException& error) {
      return std::string(error.what());
    }
    return std::string("(read)");
  };
  EXPECT_EQ(failure(), "(read)");
  std::filesystem::remove(scratch / "letters.txt");
  EXPECT_EQ(failure(), "the asset letters.txt is missing from " + scratch.string());
  {
    std::ofstream out(scratch / "lexicon.tsv.gz", std::ios::binary);
    out << "plain text";
  }
  EXPECT_EQ(failure(), "lexicon.tsv.gz is not complete gzip data");
  std::filesystem::remove_all(scratch);
  // A bomb is stopped at the limit.
  const std::string zeros = test::readWholeFile(kAssets / "lexicon.tsv.gz");
  const std::vector<std::uint8_t> gz(zeros.begin(), zeros.end());
  EXPECT_THROW(gunzip(gz, "lexicon.tsv.gz", 16), FormatException);
  EXPECT_EQ(gunzip(gz, "lexicon.tsv.gz", 1 << 20).substr(0, 6), "apple\t");
}

}  // namespace
}  // namespace tavro::tinyvoca
