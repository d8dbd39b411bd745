/*
 * Checks the path from an author's WAV file to a voice clip: decodeAnyWav reads the bytes into
 * mono samples between -1 and 1, resampleTo24k brings them to 24000 Hz, and loadVoiceClip does the
 * whole job and limits the length. The small files are put together in memory by riff(), fmt() and
 * chunk(), so that a case can break exactly one thing. The last test uses a real file made by sox.
 */
#include <tavro/audio/voices/voice_clip.hpp>

#include "sound_tools.hpp"

#include <tavro_platform/testing/temp_folder.hpp>
#include <tavro_testing/required_tool.hpp>
#include <tavro_voices/audio_format_error.hpp>

#include <gtest/gtest.h>

#include <cstring>

namespace tavro::audio {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the low byte first, as WAV requires, whatever the machine's own order: 0x12345678 becomes
// 78 56 34 12.
void put32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put16(Bytes& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The id must have four characters, hence the space in "fmt ". An odd body gets a padding byte
// that the size does not count: three bytes are written as size 3 and take up four.
void chunk(Bytes& b, const char* id, const Bytes& body) {
  b.insert(b.end(), id, id + 4);
  put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  if (body.size() % 2) b.push_back(0);
}
Bytes fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
          std::optional<std::uint16_t> subFormat = std::nullopt) {
  Bytes body;
  put16(body, tag);
  put16(body, channels);
  put32(body, rate);
  // Bytes per second, then bytes per frame: 24-bit mono at 24000 Hz gives 72000 and 3.
  put32(body, rate * channels * bits / 8);
  put16(body, static_cast<std::uint16_t>(channels * bits / 8));
  put16(body, bits);
  if (subFormat) {
    // The extension's length: 2 bytes of valid bits, 4 of channel mask and 16 of sub-format. The
    // sub-format's first two bytes carry the tag and the rest stay zero, so a decoder has to go by
    // those two.
    put16(body, 22);
    put16(body, bits);
    put32(body, 0);
    put16(body, *subFormat);
    body.insert(body.end(), 14, 0);
  }
  return body;
}
Bytes riff(const std::vector<std::pair<const char*, Bytes>>& chunks) {
  // The overall size stays zero, so these files decode only if the reader does not rely on it.
  Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const auto& [id, body] : chunks) chunk(b, id, body);
  return b;
}
Bytes floatBytes(float v) {
  Bytes b(4);
  std::memcpy(b.data(), &v, 4);
  return b;
}

TEST(DecodeAnyWav, ReadsEveryPlainKind) {
  struct Case {
    const char* name;
    Bytes file;
    std::vector<float> expected;
  };
  // 8-bit samples are unsigned with silence at 128, while wider ones are signed: 0x800000 is
  // -8388608 of 8388608, so -1. In the stereo case 0x4000 is 0.5 on the left and 0 on the right,
  // with a mean of 0.25. A reader that missed the padding after LIST would not find "fmt ". The
  // cut-off data holds one whole sample and half of another, which is dropped.
  const std::vector<Case> cases{
      {"8-bit silence", riff({{"fmt ", fmt(1, 1, 8000, 8)}, {"data", Bytes{128, 128, 128}}}), {0, 0, 0}},
      {"24-bit minimum", riff({{"fmt ", fmt(1, 1, 24000, 24)}, {"data", Bytes{0x00, 0x00, 0x80}}}), {-1.0f}},
      {"float clamped", riff({{"fmt ", fmt(3, 1, 24000, 32)}, {"data", floatBytes(1.5f)}}), {1.0f}},
      {"extensible float", riff({{"fmt ", fmt(0xFFFE, 1, 24000, 32, 3)}, {"data", floatBytes(0.25f)}}), {0.25f}},
      {"stereo mean", riff({{"fmt ", fmt(1, 2, 24000, 16)}, {"data", Bytes{0x00, 0x40, 0x00, 0x00}}}), {0.25f}},
      {"LIST first, odd chunk padded",
       riff({{"LIST", Bytes{1, 2, 3}}, {"fmt ", fmt(1, 1, 24000, 16)}, {"data", Bytes{0x00, 0xC0}}}),
       {-0.5f}},
      {"data cut short", riff({{"fmt ", fmt(1, 1, 24000, 16)}, {"data", Bytes{0x00, 0x40, 0x00}}}), {0.5f}},
  };
  for (const auto& c : cases) {
    // Exact comparison works because the expected values are all exact in binary.
    EXPECT_EQ(decodeAnyWav(c.file).samples, c.expected) << c.name;
  }
}

TEST(DecodeAnyWav, RejectsWithTheMessageTheAuthorSees) {
  // Order matters as well as content: a "data" chunk ahead of "fmt " is refused, although a format
  // follows. Zero channels count as no format, and a float file must have a supported width too,
  // so 16 bits fail there.
  const std::vector<std::pair<Bytes, std::string>> cases{
      {Bytes{'R', 'I', 'F', 'F'}, "That is not a WAV file."},
      {riff({{"fmt ", fmt(6, 1, 8000, 8)}, {"data", Bytes{1}}}), "That WAV file is compressed; save it as plain PCM."},
      {riff({{"fmt ", fmt(1, 1, 24000, 12)}, {"data", Bytes{1, 2}}}), "12-bit WAV files are not supported."},
      {riff({{"fmt ", fmt(3, 1, 24000, 16)}, {"data", Bytes{1, 2}}}), "16-bit WAV files are not supported."},
      {riff({{"fmt ", fmt(1, 1, 24000, 16)}}), "That WAV file has no sound in it."},
      {riff({{"data", Bytes{1, 2}}, {"fmt ", fmt(1, 1, 24000, 16)}}), "That WAV file has no format description."},
      {riff({{"fmt ", fmt(1, 0, 24000, 16)}, {"data", Bytes{1, 2}}}), "That WAV file has no format description."},
  };
  for (const auto& [file, message] : cases) {
    try {
      decodeAnyWav(file);
      // Without this a file that decodes would pass unnoticed, since the check sits in the catch.
      ADD_FAILURE() << "accepted: " << message;
    } catch (const voices::AudioFormatError& error) {
      EXPECT_EQ(error.what(), message);
    }
  }
}

TEST(ResampleTo24k, InterpolatesAndLeavesTwentyFourKilohertzAlone) {
  // Halving one sample must not leave an empty clip.
  EXPECT_EQ(resampleTo24k({0.5f}, 48000), std::vector<float>{0.5f});
  EXPECT_EQ(resampleTo24k({0.1f, 0.2f, 0.3f}, 24000), (std::vector<float>{0.1f, 0.2f, 0.3f}));
  // Twice the target rate takes positions 0 and 2, both zero.
  EXPECT_EQ(resampleTo24k({0.0f, 1.0f, 0.0f, -1.0f}, 48000), (std::vector<float>{0.0f, 0.0f}));
  // Half the target rate steps by 0.5 through positions 0, 0.5, 1 and 1.5; the second falls midway
  // between the samples.
  auto up = resampleTo24k({0.0f, 1.0f}, 12000);
  ASSERT_EQ(up.size(), 4u);
  EXPECT_FLOAT_EQ(up[1], 0.5f);
  EXPECT_FLOAT_EQ(up[3], 1.0f);  // past the last pair: the last sample
}

TEST(LoadVoiceClip, ASoxStereoTwentyFourBitFileOfThirtySecondsKeepsTwentySeconds) {
  TAVRO_REQUIRE_TOOL(voices::testing::run("sox --version").status == 0, "sox, to make the clip");
  platform::testing::TempFolder folder;
  const std::string file = (folder.path() / "long.wav").string();
  const auto made = voices::testing::run("sox -n -r 44100 -c 2 -b 24 " + voices::testing::quoted(file) +
                                         " synth 30 sine 300 vol 0.5");
  ASSERT_EQ(made.status, 0) << made.output;
  auto clip = loadVoiceClip(voices::testing::readFile(file));
  // Twenty seconds at 24000 Hz; the full thirty would give 720000.
  EXPECT_EQ(clip.samples().size(), 480000u);
  EXPECT_EQ(clip.sampleRate(), 24000);
  // The tone was made at half volume, and mixing to one channel and resampling should keep that.
  // The tolerance allows for samples that miss the crest.
  const float peak = *std::max_element(clip.samples().begin(), clip.samples().end());
  EXPECT_NEAR(peak, 0.5f, 0.02f);
}

}  // namespace
}  // namespace tavro::audio
