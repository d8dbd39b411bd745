/*
 * Checks the tags and the FLAC encoder at two levels. Small tests compare tag fields, checksums
 * and single frames with bytes worked out by hand; larger ones write whole files and have flac,
 * metaflac and sox read them. Those files come from a helper that feeds the stream in pieces and
 * collects the body as it goes, then asks for the header last and puts it in front. The tests on
 * files need the three tools installed.
 */
#include "sound_tools.hpp"
#include "tavro_voices/audio_tags.hpp"
#include "tavro_voices/flac_stream.hpp"
#include "tavro_voices/pcm16.hpp"
#include "tavro_voices/wav_file.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <map>
#include <random>

namespace tavro::voices {
namespace {

using platform::testing::TempFolder;
using namespace testing;

// Pieces of 3000 samples do not line up with the 4096-sample blocks, so the stream has to carry
// samples from one add to the next. The header is asked for after finish, as it states the total
// number of samples, and is then placed before the body.
std::vector<std::uint8_t> flacFile(std::span<const float> samples, const AudioTags& tags, std::size_t piece = 3000) {
  FlacStream stream(24000);
  std::vector<std::uint8_t> body;
  for (std::size_t at = 0; at < samples.size(); at += piece) {
    stream.add(samples.subspan(at, std::min(piece, samples.size() - at)));
    const auto taken = stream.takeBody();
    body.insert(body.end(), taken.begin(), taken.end());
  }
  const auto rest = stream.finish();
  body.insert(body.end(), rest.begin(), rest.end());
  auto file = stream.header(tags);
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// The fixed seed gives the same signal on each run. The noise keeps the signal from being
// perfectly predictable. At least 12 samples are needed, because two are overwritten by index.
std::vector<float> noisySpeechLike(std::size_t count) {
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.05f);
  auto samples = sine(24000, 180, count, 0.4);
  for (float& s : samples) s += noise(random);
  samples[10] = 1.0f;  // full scale both ways
  samples[11] = -1.0f;
  return samples;
}

TEST(VorbisComments, FollowTheFieldOrderAndCountBytes) {
  AudioTags onlyGenre;
  EXPECT_EQ(onlyGenre.fields(), (std::vector<std::pair<std::string, std::string>>{{"GENRE", "Audiobook"}}));
  // Lengths are 32-bit, low byte first: 5 for "Tavro", then one comment, then 15 for
  // "GENRE=Audiobook" (5 + 1 + 9).
  const std::vector<std::uint8_t> expected{5,   0,   0,   0,   'T', 'a', 'v', 'r', 'o', 1,   0,
                                           0,   0,   15,  0,   0,   0,   'G', 'E', 'N', 'R', 'E',
                                           '=', 'A', 'u', 'd', 'i', 'o', 'b', 'o', 'o', 'k'};
  EXPECT_EQ(vorbisComment(onlyGenre), expected);

  // A title that is set but empty is still written, and the artist also fills ALBUMARTIST. The
  // second chapter starts at sample 1,440,000, which is 60 seconds at 24,000 a second.
  AudioTags book;
  book.title = "";
  book.artist = "Ann";
  book.track = 3;
  book.chapters = {{"One", 0}, {"Two", 1'440'000}};
  EXPECT_EQ(book.fields(), (std::vector<std::pair<std::string, std::string>>{
                               {"TITLE", ""},
                               {"ARTIST", "Ann"},
                               {"ALBUMARTIST", "Ann"},
                               {"TRACKNUMBER", "3"},
                               {"GENRE", "Audiobook"},
                               {"CHAPTER001", "00:00:00.000"},
                               {"CHAPTER001NAME", "One"},
                               {"CHAPTER002", "00:01:00.000"},
                               {"CHAPTER002NAME", "Two"},
                           }));

  AudioTags curly;
  curly.title = "Don\u2019t";
  const auto block = vorbisComment(curly);
  // Byte 13 is the low byte of the first comment's length: 4 bytes of vendor length, 5 of vendor
  // and 4 of comment count come before it.
  EXPECT_EQ(block[13], std::string("TITLE=Don\u2019t").size());
  EXPECT_EQ(block[13], 13);  // six, three, three for the apostrophe, one
}

TEST(VorbisComments, ClockTextRoundsToMilliseconds) {
  EXPECT_EQ(AudioTags::clock(3723.5), "01:02:03.500");
  EXPECT_EQ(AudioTags::clock(0.0004), "00:00:00.000");
  // Half a millisecond rounds up. The next case shows the hours growing past two digits.
  EXPECT_EQ(AudioTags::clock(0.0005), "00:00:00.001");
  EXPECT_EQ(AudioTags::clock(360000), "100:00:00.000");
  AudioTags many;
  many.chapters.resize(1000);
  // Each chapter adds a time and then a name, so the last time is the second field from the end.
  // Its number takes a fourth digit when three are not enough.
  EXPECT_EQ(many.fields()[many.fields().size() - 2].first, "CHAPTER1000");
}

// The parameter is the whole part of the mean's base-2 logarithm, held between 0 and 30: 32768 is
// 2 to the 15th and gives 15, while 1e12 would give 39 and is capped. In FLAC's five-bit form 31
// is the escape code, so it cannot be a parameter.
TEST(Flac, RiceParameterFollowsTheMeanResidual) {
  EXPECT_EQ(riceParameter(0), 0);
  EXPECT_EQ(riceParameter(1.99), 0);
  EXPECT_EQ(riceParameter(2), 1);
  EXPECT_EQ(riceParameter(32768), 15);
  EXPECT_EQ(riceParameter(1e12), 30);
}

TEST(Flac, ChecksumsMatchTheFormatsCheckValues) {
  // The customary check string for CRCs. A reflected variant of the same polynomial would give
  // another value.
  const std::string check = "123456789";
  const std::vector<std::uint8_t> bytes(check.begin(), check.end());
  EXPECT_EQ(crc8(bytes), 0xF4);
  EXPECT_EQ(crc16(bytes), 0xFEE8);
}

TEST(Flac, SilenceIsOneConstantSubframePerBlock) {
  FlacStream stream(24000);
  // Exactly one block, so the frame is ready without finish, and finish has nothing left to write.
  stream.add(std::vector<float>(4096, 0.0f));
  const auto frame = stream.takeBody();
  // Header of 8 bytes (sync, codes, frame number, block size, CRC-8), the
  // 3-byte CONSTANT subframe and the CRC-16.
  EXPECT_EQ(frame.size(), 13u);
  // The subframe header: zero stands for CONSTANT with no wasted bits.
  EXPECT_EQ(frame[8], 0x00);
  EXPECT_TRUE(stream.finish().empty());
}

// Frame numbers take the UTF-8-like coding: one byte up to 127, two up to
// 2,047 (audio of about three minutes at 24 kHz), three beyond.
TEST(Flac, FrameNumbersTakeTheWidthOfTheirCoding) {
  // Values on both sides of each change of width. For example, 128 is 10000000 in binary and
  // splits into 110-00010 and 10-000000, which is C2 80.
  const std::map<int, std::vector<std::uint8_t>> expected = {
      {0, {0x00}},          {127, {0x7F}},        {128, {0xC2, 0x80}},        {1023, {0xCF, 0xBF}},
      {1024, {0xD0, 0x80}}, {2047, {0xDF, 0xBF}}, {2048, {0xE0, 0xA0, 0x80}},
  };
  FlacStream stream(24000);
  // Numbers count from the start of the stream, so all 2049 frames must be made to reach 2048.
  // Taking the body each time leaves a single frame to look at.
  for (int i = 0; i <= expected.rbegin()->first; ++i) {
    stream.add(std::vector<float>(4096, 0.0f));
    const auto frame = stream.takeBody();
    const auto number = expected.find(i);
    if (number == expected.end()) continue;
    SCOPED_TRACE(i);
    const std::vector<std::uint8_t>& coded = number->second;
    // Sync and codes, the number, the 16-bit block size, the CRC-8, the
    // CONSTANT subframe and the CRC-16.
    ASSERT_EQ(frame.size(), 4 + coded.size() + 2 + 1 + 3 + 2);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.begin() + 4, frame.begin() + 4 + coded.size()), coded);
    EXPECT_EQ(frame[4 + coded.size()], 0x0F);  // 4096 - 1, high byte first
    EXPECT_EQ(frame[5 + coded.size()], 0xFF);
    // The CRC-8 covers all header bytes before it: 4, the coded number and 2. With a one-byte
    // number that is 7 bytes, and the checksum sits at index 7.
    EXPECT_EQ(frame[6 + coded.size()], crc8(std::span(frame).first(6 + coded.size())));
  }
}

TEST(Flac, FlacAndSoxAcceptOurFilesAndGiveBackEverySample) {
  TempFolder folder;
  AudioTags tags;
  tags.title = "The Harbour";
  tags.artist = "Ann Oake";
  // Sample 5000 at 24 kHz is 208.3 ms, hence the 00:00:00.208 below.
  tags.chapters = {{"Arrival", 0}, {"Night", 5000}};
  const auto samples = noisySpeechLike(10'000);
  const std::string path = folder / "book.flac";
  writeFile(path, flacFile(samples, tags));

  // Decodes the whole file and checks it against its checksums without writing any output.
  const auto test = run("flac -t " + quoted(path));
  EXPECT_EQ(test.status, 0) << test.output;

  const auto listing = run("metaflac --list " + quoted(path));
  ASSERT_EQ(listing.status, 0) << listing.output;
  // The artist is written twice, as ARTIST and ALBUMARTIST, which puts GENRE at index 3 and the
  // first chapter at 4.
  for (const char* line :
       {"total samples: 10000", "minimum blocksize: 4096 samples", "maximum blocksize: 4096 samples",
        "sample_rate: 24000 Hz", "channels: 1", "bits-per-sample: 16", "vendor string: Tavro",
        "comment[0]: TITLE=The Harbour", "comment[3]: GENRE=Audiobook", "comment[4]: CHAPTER001=00:00:00.000",
        "comment[6]: CHAPTER002=00:00:00.208", "comment[7]: CHAPTER002NAME=Night"}) {
    EXPECT_NE(listing.output.find(line), std::string::npos) << line << "\n" << listing.output;
  }

  std::vector<std::int16_t> expected;
  // FLAC is lossless after the rounding to 16 bits, so the decoded samples must match these
  // exactly.
  for (float s : samples) expected.push_back(toPcm16(s));
  for (const std::string& decode : {"flac -s -d -o " + quoted(folder / "flac.wav") + " " + quoted(path),
                                    "sox " + quoted(path) + " " + quoted(folder / "sox.wav")}) {
    SCOPED_TRACE(decode);
    const std::string out = decode.starts_with("flac") ? folder / "flac.wav" : folder / "sox.wav";
    const auto made = run(decode);
    ASSERT_EQ(made.status, 0) << made.output;
    const auto wav = decodeWav16(readFile(out));
    ASSERT_EQ(wav.samples.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      ASSERT_EQ(static_cast<int>(std::lround(wav.samples[i] * 32768.0f)), expected[i]) << i;
    }
  }
}

TEST(Flac, EmptyAndSilentStreamsAreValidFiles) {
  TempFolder folder;
  // No frame at all, blocks of one and two samples, and 9000, which is two full blocks and a rest
  // of 808. The two-sample case is the only one that is not silent.
  for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{9000}}) {
    SCOPED_TRACE(count);
    std::vector<float> samples(count, 0.0f);
    if (count == 2) samples = {0.1f, -0.1f};
    writeFile(folder / "a.flac", flacFile(samples, AudioTags{}));
    const auto test = run("flac -t " + quoted(folder / "a.flac"));
    EXPECT_EQ(test.status, 0) << test.output;
    const auto listing = run("metaflac --show-total-samples " + quoted(folder / "a.flac"));
    EXPECT_EQ(listing.output, std::to_string(count) + "\n");
  }
}

}  // namespace
}  // namespace tavro::voices
