/*
 * Checks that speeding up audio shortens it by the factor asked without raising its pitch. Steady
 * tones make both measurable, the length from the sample count and the pitch from zero crossings.
 * Speech is then compared in length with what sox makes of the same clip.
 */
#include "tavro_voices/time_stretch.hpp"
#include "sound_tools.hpp"
#include "tavro_voices/wav_file.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace tavro::voices {
namespace {

using platform::testing::TempFolder;
using namespace testing;

// The frequency of a steady tone from its zero crossings.
double frequencyOf(std::span<const float> samples, int rate) {
  std::size_t first = 0;
  std::size_t last = 0;
  int crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    // Only rising crossings count, one for each period, so n of them span n - 1 periods. The tone
    // must have at least two; at 220 Hz and 24 kHz they lie about 109 samples apart.
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  return (crossings - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

TEST(TimeStretch, LeavesSlowFactorsAndShortClipsAlone) {
  const auto tone = sine(24000, 220, 48000);
  EXPECT_EQ(timeStretch(tone, 24000, 1.001), tone);
  EXPECT_EQ(timeStretch(tone, 24000, 0.5), tone);
  // Just above the limit of 1.001 the stretch does take effect, and the length is cut to a whole
  // number: 48,000 / 1.0011 gives 47,947.
  EXPECT_EQ(timeStretch(tone, 24000, 1.0011).size(), static_cast<std::size_t>(48000 / 1.0011));
  // At 24 kHz this is one sample short of a tenth of a second, and it stays as it is even at
  // double speed.
  const auto shortClip = sine(24000, 220, 2399);
  EXPECT_EQ(timeStretch(shortClip, 24000, 2.0), shortClip);
}

TEST(TimeStretch, HalvesTheLengthAndKeepsThePitch) {
  const auto tone = sine(24000, 220, 48000);
  const auto faster = timeStretch(tone, 24000, 2.0);
  ASSERT_EQ(faster.size(), 24000u);
  // The last window ends before the output does; the rest is silence.
  EXPECT_EQ(faster.back(), 0.0f);
  // The silent tail has no crossings of its own, so the measurement stops before it.
  EXPECT_NEAR(frequencyOf(std::span(faster).first(23000), 24000), 220.0, 2.0);
  EXPECT_NEAR(frequencyOf(timeStretch(tone, 24000, 1.5), 24000), 220.0, 2.0);
}

TEST(TimeStretch, SpeechIsAsLongAsSoxTempoMakesIt) {
  TempFolder folder;
  const auto speech = speechAt24k(folder.path().string(), 3.0);
  writeFile(folder / "speech.wav", encodeWav16(speech, 24000));
  const auto made = run("sox " + quoted(folder / "speech.wav") + " " + quoted(folder / "tempo.wav") + " tempo -s 1.5");
  ASSERT_EQ(made.status, 0) << made.output;
  const auto reference = decodeWav16(readFile(folder / "tempo.wav")).samples.size();
  const auto ours = timeStretch(speech, 24000, 1.5).size();
  // Three seconds at 1.5 come to about 48,000 samples, which allows a difference of about 480.
  EXPECT_NEAR(static_cast<double>(ours), static_cast<double>(reference), reference * 0.01);
}

}  // namespace
}  // namespace tavro::voices
