/*
 * Checks the bindings that wrap the recogniser's C functions, and how the library is found and
 * opened. Calls go through real bindings into the fake library, whose log shows the exact
 * arguments that crossed the boundary and whose failure setting provokes error codes. Transcript
 * reading needs no library call, so it is tested on records laid out by hand. The fake is one
 * shared instance, so the fixture resets it before each of its tests.
 */
#include "fake_moonshine_control.hpp"

#include <tavro_moonshine/moonshine_library.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstdlib>
#include <cstring>

namespace tavro::moonshine {
namespace {

using ::testing::ElementsAre;
using testing::FakeMoonshine;
using ::testing::HasSubstr;

class MoonshineBindingsTest : public ::testing::Test {
 protected:
  void SetUp() override { fake.reset(); }

  FakeMoonshine& fake = FakeMoonshine::instance();
  MoonshineBindings bindings{openMoonshineLibrary()};
};

TEST_F(MoonshineBindingsTest, ErrorStringFallsBackToTheCodeWhenTheLibraryHasNoText) {
  // The fake returns a null text for -3 alone, so this code takes the fallback and -1 the ordinary
  // path.
  EXPECT_EQ(bindings.errorString(-3), "error -3");
  EXPECT_EQ(bindings.errorString(-1), "the model is broken");
}

TEST_F(MoonshineBindingsTest, LoadPassesTheOptionsInOrderAndReportsNegativeResults) {
  // 7 is the transcriber number the fake hands out when a load succeeds; failures are the negative
  // results below.
  EXPECT_EQ(bindings.load("/models/moonshine-small", MoonshineArch::smallStreaming,
                          {{"return_audio_data", "false"}, {"keyterm_boost", "4.0"}}),
            7);
  EXPECT_THAT(fake.takeLog(), ElementsAre("load /models/moonshine-small arch=4 constant=30000 single_thread=1",
                                          "option return_audio_data=false", "option keyterm_boost=4.0"));

  struct Case {
    std::int32_t code;
    const char* message;
  };
  for (const Case& c : {Case{-3, "load failed: error -3"}, Case{-1, "load failed: the model is broken"}}) {
    fake.fail("load", c.code);
    // Caught by hand rather than with EXPECT_THROW because the message matters too: message() is
    // the bare text, while what() puts the exception's name in front.
    try {
      bindings.load("/m", MoonshineArch::tinyStreaming, {});
      ADD_FAILURE() << "load succeeded with code " << c.code;
    } catch (const MoonshineException& error) {
      EXPECT_EQ(error.message(), c.message);
      EXPECT_EQ(std::string(error.what()), std::string("MoonshineException: ") + c.message);
    }
  }
}

TEST_F(MoonshineBindingsTest, KeytermsJoinWithCommasAndNonePassesNull) {
  bindings.applyKeyterms(7, {"Mara Quint", "X"});
  // An empty list must reach the library as a null pointer, not as an empty string; the fake logs
  // the two differently.
  bindings.applyKeyterms(7, {});
  EXPECT_THAT(fake.takeLog(), ElementsAre("keyterms Mara Quint,X", "keyterms (null)"));

  fake.fail("set_keyterms", -3);
  try {
    bindings.applyKeyterms(7, {"A"});
    ADD_FAILURE() << "set_keyterms failure was not raised";
  } catch (const MoonshineException& error) {
    EXPECT_EQ(error.message(), "set_keyterms failed: error -3");
  }
}

// A transcript built by hand in the library's layout.
struct HandMadeTranscript {
  MoonshineTranscriptLine lines[3];
  // Points into this object's own array, so a copied HandMadeTranscript would still refer to the
  // lines of its source.
  MoonshineTranscript transcript{lines, 3};

  HandMadeTranscript() {
    std::memset(lines, 0, sizeof lines);
    lines[0] = line("It was late.", 0.0f, 1.5f, 1, true);
    // A line without text must be read as an empty string instead of being dereferenced.
    lines[1] = line(nullptr, 1.5f, 0.25f, 2, false);
    // The id needs 40 bits, so a binding that cut ids to 32 bits would fail the comparison.
    lines[2] = line("and then", 1.75f, 0.5f, 0xffffffff01ULL, false);
  }
  static MoonshineTranscriptLine line(const char* text, float start, float duration, std::uint64_t id, bool complete) {
    MoonshineTranscriptLine l;
    std::memset(&l, 0xAB, sizeof l);  // bytes the binding must not read stay garbage
    l.text = text;
    l.startTime = start;
    l.duration = duration;
    l.id = id;
    l.isComplete = complete;
    l.updated[0] = l.updated[1] = l.updated[2] = 0;
    return l;
  }
};

TEST(MoonshineReadTranscript, CopiesLinesAndSkipsUnchangedOnesWhenAsked) {
  HandMadeTranscript hand;
  const std::vector<MoonshineLine> all{
      {1, "It was late.", 0.0, 1.5, true}, {2, "", 1.5, 0.25, false}, {0xffffffff01LL, "and then", 1.75, 0.5, false}};
  EXPECT_EQ(MoonshineBindings::readTranscript(&hand.transcript, false), all);
  // All update flags are zero here, so even the completed first line is left out.
  EXPECT_TRUE(MoonshineBindings::readTranscript(&hand.transcript, true).empty());

  // Any one of the three update flags marks a line as changed.
  for (int flag = 0; flag < 3; ++flag) {
    HandMadeTranscript changed;
    changed.lines[2].updated[flag] = 1;
    EXPECT_EQ(MoonshineBindings::readTranscript(&changed.transcript, true), std::vector<MoonshineLine>{all[2]})
        << "flag " << flag;
  }
  EXPECT_TRUE(MoonshineBindings::readTranscript(nullptr, false).empty());
}

TEST(MoonshineLineText, ShowsTheStartAndWhetherTheLineIsComplete) {
  // 1.25 is exact in binary and lies halfway between two results; printf rounds such a tie to the
  // even digit, giving 1.2 and not 1.3.
  EXPECT_EQ(toString(MoonshineLine{1, "Hello", 1.25, 2, false}), "[1.2s …] Hello");
  EXPECT_EQ(toString(MoonshineLine{1, "Hello", 3.0, 2, true}), "[3.0s] Hello");
}

TEST(MoonshineLibrary, ALibraryWithoutTheFunctionsIsRefused) {
  // The maths library opens without trouble but exports none of the recogniser's functions, so the
  // failure comes from the symbol lookup and not from opening.
  void* other = ::dlopen("libm.so.6", RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(other, nullptr);
  std::shared_ptr<void> library(other, [](void* h) { ::dlclose(h); });
  try {
    MoonshineBindings bindings(library);
    ADD_FAILURE() << "bound a library without the recogniser's functions";
  } catch (const std::runtime_error& error) {
    EXPECT_THAT(error.what(), HasSubstr("moonshine_get_version"));
  }
}

TEST(MoonshineLibrary, AnEmptyChoiceOpensTheLibraryByItsUsualName) {
  // The stand-in is already loaded under the name "libmoonshine.so", so a
  // search by that bare name finds it; a search by any other would not.
  FakeMoonshine& fake = FakeMoonshine::instance();
  ::setenv("TAVRO_MOONSHINE_LIB", "", 1);
  EXPECT_EQ(openMoonshineLibrary().get(), fake.handle());
  ::setenv("TAVRO_MOONSHINE_LIB", "/nowhere/libmoonshine-other.so", 1);
  EXPECT_THROW(openMoonshineLibrary(), std::runtime_error);
  ::setenv("TAVRO_MOONSHINE_LIB", FakeMoonshine::path(), 1);
  // The variable belongs to the whole process, so the fake's path is put back for tests that run
  // later. The three results also show that the choice is read at each opening and not remembered
  // from the first.
  EXPECT_EQ(openMoonshineLibrary().get(), fake.handle());
}

}  // namespace
}  // namespace tavro::moonshine
