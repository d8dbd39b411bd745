#include "npz_bytes.hpp"
#include "python_oracle.hpp"
#include "tavro_tinyvoca/dizione/format_exception.hpp"
#include "tavro_tinyvoca/dizione/g2p_model.hpp"

#include <tavro_text/utf.hpp>

#include <gtest/gtest.h>

#include "tavro_testing/required_tool.hpp"

#include <cmath>
#include <iostream>

namespace tavro::tinyvoca {
namespace {

using test::Bytes;

std::string joined(const std::vector<std::u16string>& symbols) {
  std::string out;
  for (const auto& symbol : symbols) out += (out.empty() ? "" : " ") + text::utf16ToUtf8(symbol);
  return out;
}

// A network without convolutions or GRU layers whose frames are their own
// scores: class 0 is the blank, 1 is "A" and 2 is "B". Two frames a letter;
// the second frame adds 10 to class 2. "a" scores A on both frames (a tie
// with B on the second, which the lower class wins), "b" scores A then B,
// "z" the blank then a tie of blank and B.
G2pModel scoringNetwork() {
  const Bytes npz = test::zip({
      {"embed__weight.npy", test::floats("(4, 3)", {0, 0, 0, 0, 10, 0, 0, 10, 5, 10, 0, 0})},
      {"slot.npy", test::floats("(2, 3)", {0, 0, 0, 0, 0, 10})},
      {"out__weight.npy", test::floats("(3, 3)", {1, 0, 0, 0, 1, 0, 0, 0, 1})},
      {"out__bias.npy", test::floats("(3,)", {0, 0, 0})},
  });
  return G2pModel::load(R"({"letters": "abz'", "symbols": ["A", "B"], "slots": 2, "convs": 0, "layers": 0})", npz);
}

TEST(G2pNetwork, ReadsSymbolsOffTheFramesGreedily) {
  const G2pModel model = scoringNetwork();
  const struct {
    const char16_t* word;
    const char* symbols;
  } cases[] = {
      {u"a", "A"},                    // two frames of one class give it once
      {u"aa", "A"},                   // and so do four
      {u"aza", "A A"},                // a blank between repeats both
      {u"b", "A B"},                  // one letter, as many symbols as frames
      {u"ba", "A B A"},  {u"z", ""},  // blanks only
      {u"'a'", "A"},                  // apostrophes at the ends are dropped
      {u"A\u0301", "A"},              // lower-cased, the accent decomposed and dropped
      {u"42-%", ""},                  // nothing spellable: no network run
      {u"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(joined(model.predict(c.word)), c.symbols) << text::utf16ToUtf8(c.word);
  }
  EXPECT_EQ(model.spellable(u"'b'a'"), u"b'a");
  EXPECT_EQ(model.spellable(u"\u00c1Z9"), u"az");
}

TEST(G2pNetwork, LogProbabilitiesAreNormalisedPerFrame) {
  const auto rows = scoringNetwork().logProbabilities(u"b");
  ASSERT_EQ(rows.size(), 2u);
  for (const auto& row : rows) {
    ASSERT_EQ(row.size(), 3u);
    double total = 0;
    for (float p : row) total += std::exp(static_cast<double>(p));
    EXPECT_NEAR(total, 1.0, 1e-6);
  }
  // Frame 1 scores [0, 10, 15]: class 2 ahead of class 1 by five.
  EXPECT_NEAR(rows[1][2] - rows[1][1], 5.0, 1e-5);
}

TEST(G2pNetwork, ArraysOfTheWrongShapeStopThePrediction) {
  const std::string config = R"({"letters": "ab", "symbols": ["A"], "slots": 1, "convs": 1, "layers": 0})";
  const Bytes embed = test::floats("(3, 2)", {0, 1, 2, 3, 4, 5});
  const Bytes slot = test::floats("(1, 2)", {0, 0});
  const Bytes norm = test::floats("(2,)", {1, 1});
  const struct {
    std::vector<test::ZipEntry> entries;
    const char* message;
  } cases[] = {
      {{{"slot.npy", slot}}, "g2p.npz has no array embed__weight"},
      {{{"embed__weight.npy", test::floats("(2, 2)", {0, 1, 2, 3})}, {"slot.npy", slot}},
       "the array embed__weight in g2p.npz is not shaped as the network needs"},
      {{{"embed__weight.npy", embed}, {"slot.npy", test::floats("(2, 2)", {0, 0, 0, 0})}},
       "the array slot in g2p.npz is not shaped as the network needs"},
      {{{"embed__weight.npy", embed},
        {"slot.npy", slot},
        {"norms__0__weight.npy", norm},
        {"norms__0__bias.npy", norm},
        {"convs__0__weight.npy", test::floats("(2, 2, 2)", {0, 0, 0, 0, 0, 0, 0, 0})}},
       "the array convs__0__weight in g2p.npz is not shaped as the network needs"},
  };
  for (const auto& c : cases) {
    const G2pModel model = G2pModel::load(config, test::zip(c.entries));
    try {
      model.predict(u"ab");
      ADD_FAILURE() << "predicted with " << c.message;
    } catch (const FormatException& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// The C++ network against a plain numpy reading of the same description:
// on random weights under the network's array names with 1,500 generated
// words, and on the shipped network with 60 of the dictionary words held
// out of its training (the reference takes 20 ms a word on the full-size
// network). A layer norm's epsilon a hundred times too large changes about
// one random word in 140. A word whose frames hold a near tie (two best
// classes within 1e-5), where the last rounding of exp or log may decide,
// is reported.
TEST(G2pNetwork, GuessesAsTheNumpyReferenceDoes) {
  TAVRO_REQUIRE_TOOL(test::pythonAvailable("numpy"), "python3-numpy is needed as the network's reference");
  const std::filesystem::path shipped = std::filesystem::path(TINYVOCA_SOURCE_ASSETS) / "model";
  const std::filesystem::path heldOut = std::filesystem::path(TINYVOCA_FIXTURE_DIR) / "held_out_words.txt";
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    std::size_t words;
  } cases[] = {
      {"random weights", {"random", "7", "1500"}, 1500},
      {"the shipped network",
       {"shipped", (shipped / "g2p.json").string(), (shipped / "g2p.npz").string(), heldOut.string(), "60"},
       60},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = test::pythonDump("g2p_reference.py", c.arguments);
    ASSERT_FALSE(folder.empty());
    const bool random = c.arguments.front() == "random";
    const std::string json = test::readWholeFile(random ? folder / "g2p.json" : shipped / "g2p.json");
    const std::string npz = test::readWholeFile(random ? folder / "g2p.npz" : shipped / "g2p.npz");
    const G2pModel model = G2pModel::load(json, Bytes(npz.begin(), npz.end()));
    std::size_t words = 0, differing = 0, nearTies = 0;
    for (const std::string& line : test::splitLines(test::readWholeFile(folder / "guesses.tsv"))) {
      const auto tab = line.find('\t'), secondTab = line.rfind('\t');
      ASSERT_NE(tab, secondTab) << line;
      const std::string word = line.substr(0, tab);
      const std::string expected = line.substr(tab + 1, secondTab - tab - 1);
      const double gap = std::stod(line.substr(secondTab + 1));
      ++words;
      const std::string got = joined(model.predict(text::utf8ToUtf16(word)));
      if (got == expected) continue;
      ++differing;
      if (gap < 1e-5) {
        ++nearTies;
        std::cout << "near tie in " << word << ": " << got << " against " << expected << '\n';
      } else {
        ADD_FAILURE() << word << ": " << got << " against the reference's " << expected;
      }
    }
    EXPECT_EQ(words, c.words);
    std::cout << c.name << ": " << differing << " of " << words << " words differ, " << nearTies
              << " of them at a near tie\n";
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
