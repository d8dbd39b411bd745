#include "voice_models.hpp"

#include <tavro_tinyvoca/tiny_voca/assets.hpp>
#include <tavro_tinyvoca/tiny_voca/model.hpp>
#include <tavro_tinyvoca/tiny_voca/speech_errors.hpp>

#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavro::tinyvoca {
namespace {

using platform::toUtf16;

// Reads words without a pronouncing dictionary, so a test can choose what
// the model gets: "nK" is K tokens of id 1, "wK" one token of id K (whose
// duration in the stand-in model is K), any word starting with "z" has
// nothing to read. Capitals read as small letters; punctuation is ignored.
class CountingFrontend final : public TinyVocaFrontend {
 public:
  explicit CountingFrontend(int& calls) : calls_(calls) {}

  ModelTokens phonemize(std::u16string_view piece) override {
    ++calls_;
    ModelTokens tokens;
    for (std::u16string& word : words(piece)) {
      if (word.empty() || word[0] == u'z') continue;
      // Starts behind the letter and stops at the first sign that is no digit, so "w9999abc" has
      // the value 9999. A word that does not start with "z" needs a digit here, since stol throws
      // on empty text.
      std::size_t digits = 1;
      while (digits < word.size() && word[digits] >= u'0' && word[digits] <= u'9') ++digits;
      const long value = std::stol(platform::toUtf8(word.substr(1, digits - 1)));
      const long count = word[0] == u'n' ? value : 1;
      const long id = word[0] == u'n' ? 1 : value;
      for (long at = 0; at < count; ++at) {
        tokens.ids.push_back(id);
        tokens.stress.push_back(0);
      }
    }
    // Raised for the whole piece only when no word gave a token; speak() takes it as a sentence to
    // skip.
    if (tokens.ids.empty()) throw NothingToSay("the text has nothing to pronounce");
    return tokens;
  }

 private:
  static std::vector<std::u16string> words(std::u16string_view piece) {
    // Starts with one empty word so that back() is valid from the first character. Blanks in a row
    // leave empty words, which phonemize() passes over.
    std::vector<std::u16string> found(1);
    for (char16_t c : piece) {
      if (c == u' ') {
        found.emplace_back();
      } else if (c >= u'A' && c <= u'Z') {
        // Test texts need capitals, because a sentence is not cut before a small letter; lowering
        // them makes "W5" read as w5.
        found.back() += static_cast<char16_t>(c - u'A' + u'a');
      } else if ((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')) {
        found.back() += c;
      }
    }
    return found;
  }

  // Refers to the counter of the fixture, because the model takes ownership of the front end and a
  // test could not reach a counter held inside it. The fixture must outlive the model.
  int& calls_;
};

class Synthesis : public testing::Test {
 protected:
  void SetUp() override { TINYVOCA_REQUIRE_MODELS(); }

  TinyVocaModel model(const std::string& file = "ramp.ort") {
    auto ort = Ort::load(TAVRO_ONNXRUNTIME);
    return TinyVocaModel(ort->session(test::modelBytes(file), 1), std::make_unique<CountingFrontend>(calls));
  }

  std::vector<float> speak(TinyVocaModel& voice, const char* text, const TinyVocaVoice& who = TinyVocaVoice::m2) {
    return voice.speak(toUtf16(text), who, [] { return false; });
  }

  int calls = 0;
};

// Where the ramp of one run starts again: the start of the next part.
std::vector<std::size_t> partStarts(const std::vector<float>& samples) {
  std::vector<std::size_t> starts;
  for (std::size_t at = 1; at < samples.size(); ++at) {
    // The ramp is zero at its first sample, and scaling a part down leaves a zero in place. The
    // loop begins at 1 because the first run's start is no further part.
    if (samples[at] == 0.0f) starts.push_back(at);
  }
  return starts;
}

struct Limit {
  const char* text;
  std::size_t samples;              // 100 per token
  std::vector<std::size_t> starts;  // where a further run's audio begins
};

// The rows sit on both sides of two limits: 500 tokens and a total duration of 3000. "n250 n251"
// makes 501 tokens, so it is halved and the second run starts at 250 * 100 = 25000. "w1000 w1000
// w1000 n1" lasts 3001 and is halved into two words each, 200 samples a side. With commas the
// split falls at the clauses instead, giving three runs.
TEST_F(Synthesis, PiecesOverTheLimitsAreReadInShorterPieces) {
  TinyVocaModel voice = model();
  const std::vector<Limit> cases{
      {"n500", 50000, {}},         {"n250 n251", 50100, {25000}},        {"w3000", 100, {}},
      {"w1500 w1501", 200, {100}}, {"w1000 w1000 w1000 n1", 400, {200}}, {"w1000, w1000, w1001", 300, {100, 200}},
  };
  for (const auto& [text, count, starts] : cases) {
    const std::vector<float> samples = speak(voice, text);
    EXPECT_EQ(samples.size(), count) << text;
    EXPECT_EQ(partStarts(samples), starts) << text;
  }
}

// The name shown is the piece that could not be split further, so it carries the full stop added
// to the end of the text; in the third row the first half has none. That row also holds the
// largest 64-bit value, which a plain sum with the second word would overflow. In the last row 5 +
// 26 + 9 units make the 40.
TEST_F(Synthesis, AWordTooLongToSayIsNamedInItsFirst40Units) {
  TinyVocaModel voice = model();
  const std::vector<std::pair<const char*, std::string>> cases{
      {"w3001", "w3001."},
      {"n501", "n501."},
      {"w9223372036854775807 w1", "w9223372036854775807"},
      {"w9999abcdefghijklmnopqrstuvwxyzabcdefghijklmnop", "w9999abcdefghijklmnopqrstuvwxyzabcdefghi"},
  };
  for (const auto& [text, shown] : cases) {
    try {
      speak(voice, text);
      ADD_FAILURE() << text;
    } catch (const TooLongToSay& error) {
      EXPECT_EQ(error.describe(), "TooLongToSay: one word is too long to speak: " + shown);
    }
  }
}

TEST_F(Synthesis, EachVoiceGivesTheModelItsNumber) {
  TinyVocaModel voice = model();
  const std::vector<float> female = speak(voice, "w7", TinyVocaVoice::f2);
  const std::vector<float> male = speak(voice, "w7", TinyVocaVoice::m2);
  ASSERT_EQ(female.size(), 100u);
  ASSERT_EQ(male.size(), 100u);
  // The ramp rises by 0.0001 a sample for f2 and twice as fast for m2. Both stay far below 0.99,
  // so the peak limit does not blur the ratio.
  EXPECT_FLOAT_EQ(female[50], 50 * 0.0001f);
  EXPECT_FLOAT_EQ(male[50], 2 * female[50]);
}

// One readable sentence is enough for a result; the error comes only when none is left.
TEST_F(Synthesis, UnreadableSentencesAreSkippedAndAllUnreadableIsNothingToSay) {
  TinyVocaModel voice = model();
  EXPECT_EQ(speak(voice, "Zed. W5. Zoo.").size(), 100u);
  try {
    speak(voice, "Zed. Zoo.");
    FAIL() << "something was said";
  } catch (const NothingToSay& error) {
    EXPECT_EQ(error.describe(),
              "NothingToSay: nothing in the text could be read: vezu-ruvu only reads English for now");
  }
}

TEST_F(Synthesis, AStopBetweenSentencesKeepsWhatWasMade) {
  TinyVocaModel voice = model();
  // The stop is asked about before each sentence: at first calls is 0 and W5 is read, then it is 1
  // and the rest is dropped, leaving 100 samples.
  const std::vector<float> samples = voice.speak(u"W5. W6. W7.", TinyVocaVoice::m2, [this] { return calls >= 1; });
  EXPECT_EQ(samples.size(), 100u);
  EXPECT_EQ(calls, 1);
  // A stop before the first sentence gives empty audio, not the error for unreadable text.
  EXPECT_TRUE(voice.speak(u"Zed.", TinyVocaVoice::m2, [] { return true; }).empty());
}

TEST_F(Synthesis, TheModelsOwnSamplesAreKeptFiniteAndBelowFullScale) {
  TinyVocaModel nan = model("nan.ort");
  const std::vector<float> fromNan = speak(nan, "w3");
  ASSERT_EQ(fromNan.size(), 100u);
  EXPECT_EQ(fromNan[0], 0.0f);
  for (float sample : fromNan) EXPECT_TRUE(std::isfinite(sample));
  EXPECT_FLOAT_EQ(fromNan[1], 0.99f);

  TinyVocaModel peak = model("peak.ort");
  EXPECT_EQ(speak(peak, "w3"), (std::vector<float>{0.25f, -0.99f, 0.495f, 0.0f}));
}

// Unlike an unreadable sentence, a fault of the runtime is not skipped but leaves speak() as it
// is.
TEST_F(Synthesis, ErrorsOfTheRuntimeEndTheRequest) {
  TinyVocaModel voice = model("int_audio.ort");
  try {
    speak(voice, "w3");
    FAIL() << "the request went on";
  } catch (const OrtException& error) {
    EXPECT_EQ(describeError(error), "OrtException: the output audio is not float32");
  }
}

// The loudest sample sets one factor for the whole list: -1.98 halves everything, so 0.99 becomes
// 0.495. Samples that are not finite become 0 and do not count towards the peak; otherwise the
// infinity in the third row would have changed the 0.5 beside it.
TEST(PeakLimit, ScalesOnlyWhatIsLouderThan099) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  constexpr float inf = std::numeric_limits<float>::infinity();
  const std::vector<std::pair<std::vector<float>, std::vector<float>>> cases{
      {{0.5f, -0.99f, 0.25f}, {0.5f, -0.99f, 0.25f}},
      {{0.5f, -1.98f, 0.99f}, {0.25f, -0.99f, 0.495f}},
      {{nan, 0.5f, -inf}, {0.0f, 0.5f, 0.0f}},
      {{nan, 1.98f}, {0.0f, 0.99f}},
      {{}, {}},
  };
  // Taken by value, since limitPeak() changes the list in place and the table is const.
  for (auto [samples, expected] : cases) {
    TinyVocaModel::limitPeak(samples);
    EXPECT_EQ(samples, expected);
  }
}

TEST(JoinedParts, FollowOneAnotherAndASinglePartIsNotCopied) {
  std::vector<float> only{0.1f, 0.2f};
  const float* data = only.data();
  std::vector<std::vector<float>> single;
  // Moved in, because an initializer list would copy the samples and the address compared below
  // would differ.
  single.push_back(std::move(only));
  EXPECT_EQ(TinyVocaModel::join(std::move(single)).data(), data);
  EXPECT_EQ(TinyVocaModel::join({{0.1f}, {}, {0.2f, 0.3f}}), (std::vector<float>{0.1f, 0.2f, 0.3f}));
}

TEST(VoiceAssets, ThePronouncingSetReadsTextWithTheStandInModel) {
  TINYVOCA_REQUIRE_MODELS();
  platform::testing::TempFolder data;
  const auto root = test::installVoiceAssets(data.path());
  const TinyVocaAssets assets = TinyVocaAssets::fromBundle(root);
  EXPECT_EQ(assets.dataFiles.size(), 5u);
  EXPECT_EQ(assets.textTables.size(), 9u);
  auto ort = Ort::load(TAVRO_ONNXRUNTIME);
  TinyVocaModel voice(ort->session(assets.modelBytes, 1), dizioneFrontend(assets.dataFiles, assets.textTables));
  const std::vector<float> samples = voice.speak(u"Hello world. How are you?", TinyVocaVoice::f2, [] { return false; });
  EXPECT_GT(samples.size(), 1000u);
  EXPECT_EQ(partStarts(samples).size(), 1u);  // one run per sentence
  EXPECT_GT(voice.frontendTime().count(), 0);
  EXPECT_GT(voice.modelTime().count(), 0);
}

TEST(VoiceAssets, AreInTheBundleOnlyWithTheModelAndTheNetwork) {
  TINYVOCA_REQUIRE_MODELS();
  namespace fs = std::filesystem;
  const std::vector<std::pair<const char*, bool>> cases{
      {"", true},
      {"model/vezu-ruvu.ort", false},
      {"model/g2p.json", false},
      {"model", false},
  };
  for (const auto& [removed, present] : cases) {
    // A fresh folder for each row, because the row damages its copy of the assets.
    platform::testing::TempFolder data;
    const auto root = test::installVoiceAssets(data.path());
    // An empty name must remove nothing: joined to root it would still name root, and the whole
    // set would go.
    if (*removed) fs::remove_all(root / removed);
    EXPECT_EQ(TinyVocaAssets::inBundle(root), present) << removed;
  }
  platform::testing::TempFolder data;
  const auto root = test::installVoiceAssets(data.path());
  // A missing table shows up when the set is loaded, while a data file taken out after loading, as
  // below, is reported by name when the front end is built.
  fs::remove(root / "dizione" / "units.txt");
  EXPECT_THROW(TinyVocaAssets::fromBundle(root), std::exception);
  auto assets = TinyVocaAssets::fromBundle(test::installVoiceAssets(data.path() / "other"));
  assets.dataFiles.erase("align.json");
  try {
    dizioneFrontend(assets.dataFiles, assets.textTables);
    ADD_FAILURE() << "a front end was built";
  } catch (const std::exception& error) {
    EXPECT_EQ(describeError(error), "FormatException: the asset align.json is missing");
  }
}

}  // namespace
}  // namespace tavro::tinyvoca
