/*
 * Exercises the gate that closes while a voice speaks, the reading back of command chips and the
 * loading of the PDF font files. The two speech tests talk to RecordingVoice, whose readings hang
 * until the test completes them; runUntilIdle lets the waiting coroutines move on in between. The
 * font test is separate and works on files in a temporary folder.
 */
#include "services_test_support.hpp"

#include <tavro/services/command_feedback.hpp>
#include <tavro/services/gated_tts_service.hpp>
#include <tavro/services/pdf_fonts.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/testing/fake_clock.hpp>

namespace tavro::services {
namespace {

using testing::await;

// A voice that records what it is asked to read and finishes each reading
// when the test says so.
class RecordingVoice : public TtsService {
 public:
  struct Reading {
    std::string text;
    std::optional<double> rate;
  };

  platform::Task<void> speak(std::string text, std::optional<double> rate) override {
    readings.push_back({std::move(text), rate});
    platform::Completer<void> done;
    pending.push_back(done);
    // The copy in pending shares its completion with this one, so completing that copy resumes the
    // reading here. failNext is looked at only after that and is never reset, so it covers each
    // reading completed while it is set.
    co_await done.task();
    if (failNext) throw std::runtime_error("the voice broke");
  }
  platform::Task<void> stop() override { co_return; }
  platform::Stream<TtsProgress> progress() const override { return progress_.stream(); }

  std::vector<Reading> readings;
  std::vector<platform::Completer<void>> pending;
  bool failNext = false;

 private:
  platform::StreamController<TtsProgress> progress_;
};

TEST(GatedTtsService, TheGateIsClosedWhileTheVoiceSpeaks) {
  for (bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "reading fails" : "reading ends");
    platform::testing::FakeClock clock;
    SpeechGate gate(clock);
    RecordingVoice voice;
    voice.failNext = fails;
    GatedTtsService gated(voice, gate);
    auto speaking = gated.speak("Chapter one", 1.5);
    // Lets the gated service reach the voice; only then is there an entry in pending to complete.
    platform::testing::runUntilIdle();
    EXPECT_TRUE(gate.closed());
    voice.pending.at(0).complete();
    platform::testing::runUntilIdle();
    ASSERT_TRUE(speaking.isDone());
    // result() rethrows what the reading threw, so this also checks that the gated service passes
    // the voice's error on.
    EXPECT_EQ(fails, [&] {
      try {
        speaking.result();
        return false;
      } catch (const std::runtime_error&) {
        return true;
      }
    }());
    // The gate must open again after a failed reading too, or one broken voice would keep it
    // closed.
    clock.advance(SpeechGate::kHoldOff);
    EXPECT_FALSE(gate.closed());
    EXPECT_EQ(voice.readings.at(0).rate, 1.5);
  }
}

TEST(CommandFeedback, ReadsExecutedChipsBackWithoutTheirCheckMarks) {
  AppSettings settings;
  settings.spokenConfirmation = true;
  settings.playbackSpeed = 1.25;
  RecordingVoice voice;
  // Of four chips two are read: the offer is passed over, and the last comes after confirmations
  // are turned off. Check marks and blanks go from both ends, so " Nothing to undo ✓✓ " is read as
  // "Nothing to undo".
  giveFeedback({CommandChip::Kind::executed, "✓ Done"}, settings, voice);
  giveFeedback({CommandChip::Kind::offer, "Send it?"}, settings, voice);
  giveFeedback({CommandChip::Kind::failed, " Nothing to undo ✓✓ "}, settings, voice);
  settings.spokenConfirmation = false;
  giveFeedback({CommandChip::Kind::executed, "✓ Quiet"}, settings, voice);
  platform::testing::runUntilIdle();
  ASSERT_EQ(voice.readings.size(), 2u);
  EXPECT_EQ(voice.readings[0].text, "Done");
  EXPECT_EQ(voice.readings[0].rate, 1.25);
  EXPECT_EQ(voice.readings[1].text, "Nothing to undo");
  // The readings are still suspended and use voice when they resume, so they are finished before
  // it goes out of scope.
  for (const auto& done : voice.pending) done.complete();
  platform::testing::runUntilIdle();
}

TEST(PdfFonts, TheFourFilesLoadInTheirOrder) {
  testing::TempFolder folder;
  const std::vector<std::string> names{"Literata_400Regular.ttf", "Literata_400Regular_Italic.ttf",
                                       "Literata_700Bold.ttf", "Literata_700Bold_Italic.ttf"};
  // Each file holds its own name as content, so two swapped faces would be noticed.
  for (const auto& name : names) testing::writeFile(folder / ("fonts/" + name), name);
  PdfFonts fonts = await(loadPdfFonts(folder.path().string()));
  auto text = [](const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); };
  EXPECT_EQ(text(fonts.regular), names[0]);
  EXPECT_EQ(text(fonts.italic), names[1]);
  EXPECT_EQ(text(fonts.bold), names[2]);
  EXPECT_EQ(text(fonts.boldItalic), names[3]);

  // One missing face fails the whole load, and the message has to name the file.
  std::filesystem::remove(folder / "fonts/Literata_700Bold.ttf");
  try {
    await(loadPdfFonts(folder.path().string()));
    ADD_FAILURE() << "loaded without the bold face";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("Literata_700Bold.ttf"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace tavro::services
