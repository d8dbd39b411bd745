/*
 * Tests the readers and writers for WAV and NPY data, the loudness normaliser, and the naming of
 * native libraries. Files go both ways between this code and independent tools, sox and numpy, so
 * that an error shared by our encoder and decoder cannot hide. Damaged inputs are made by changing
 * single bytes or moving chunks of a good file. WAV errors are thrown with an exact message, while
 * NPY errors come back as an empty optional.
 */
#include "sound_tools.hpp"
#include "tavro_voices/audio_format_error.hpp"
#include "tavro_voices/native_libraries.hpp"
#include "tavro_voices/npy_file.hpp"
#include "tavro_voices/voice_loudness.hpp"
#include "tavro_voices/wav_file.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>

namespace tavro::voices {
namespace {

using platform::testing::TempFolder;
using namespace testing;

// Valid only for files with the plain 44-byte header that encodeWav16 writes. Samples are
// little-endian, and the cast restores the sign: bytes 01 80 make 0x8001, which is -32,767.
std::int16_t sampleAt(const std::vector<std::uint8_t>& wav, std::size_t index) {
  return static_cast<std::int16_t>(wav[44 + 2 * index] | (wav[45 + 2 * index] << 8));
}

void expectWavError(std::span<const std::uint8_t> bytes, const std::string& message) {
  try {
    decodeWav16(bytes);
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const AudioFormatError& error) {
    EXPECT_EQ(std::string(error.what()), message);
  }
}

TEST(Wav16, EncodesTheHeaderAndRoundsSamples) {
  const auto empty = encodeWav16({}, 24000);
  ASSERT_EQ(empty.size(), 44u);
  // The RIFF size leaves out the first 8 bytes of the file, so a bare 44-byte header says 36. The
  // data size at byte 40 is then 0.
  EXPECT_EQ(empty[4], 36);
  EXPECT_EQ(empty[40], 0);
  const std::vector<float> samples{1.5f, -1.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, -0.5f, 0.0f};
  const auto wav = encodeWav16(samples, 24000);
  // Values out of range are clipped to the same magnitude on both sides, so -32,768 does not
  // appear, and NaN comes out as the positive limit.
  const std::vector<std::int16_t> expected{32767, -32767, 32767, 16384, -16384, 0};
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sampleAt(wav, i), expected[i]) << i;
  const auto back = decodeWav16(wav);
  EXPECT_EQ(back.rate, 24000);
  ASSERT_EQ(back.samples.size(), 6u);
  // Decoding divides by 32,768, so 16,384 returns as exactly 0.5 and the top value 32,767 as
  // slightly less than 1.
  EXPECT_FLOAT_EQ(back.samples[3], 16384.0f / 32768.0f);
}

TEST(Wav16, SoxReadsOurFileAsSixteenBitMono) {
  TempFolder folder;
  writeFile(folder / "ours.wav", encodeWav16(sine(24000, 440, 12345), 24000));
  const auto info = run("soxi " + quoted(folder / "ours.wav"));
  ASSERT_EQ(info.status, 0) << info.output;
  // The match includes the column spacing of soxi's report, so it depends on how that tool lays
  // out its text.
  EXPECT_NE(info.output.find("Channels       : 1"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("Sample Rate    : 24000"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("16-bit"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("12345 samples"), std::string::npos) << info.output;
}

// A sox-made file in another layout, from our 16-bit mono file of a sine.
std::vector<std::uint8_t> soxConverted(const TempFolder& folder, const std::string& options) {
  const std::string source = folder / "source.wav";
  const std::string target = folder / "converted.wav";
  writeFile(source, encodeWav16(sine(16000, 300, 1600), 16000));
  // The options stay unquoted so that the shell splits them into separate arguments. Standing
  // between the two paths, they apply to the output file.
  const auto made = run("sox " + quoted(source) + " " + options + " " + quoted(target));
  if (made.status != 0) throw std::runtime_error(made.output);
  return readFile(target);
}

TEST(Wav16, DecodesSoxFilesOrNamesWhatIsWrong) {
  TempFolder folder;
  // The encoding is judged before the width: the 8-bit file counts as PCM and fails on its size,
  // while the others are refused for their format first.
  const std::vector<std::pair<std::string, std::string>> refused{
      {"-b 8", "WAV must be 16-bit PCM"},
      {"-b 24", "WAV is not PCM"},  // sox writes wider samples in the extensible layout
      {"-b 32", "WAV is not PCM"},
      {"-e floating-point -b 32", "WAV is not PCM"},
  };
  for (const auto& [options, message] : refused) {
    SCOPED_TRACE(options);
    expectWavError(soxConverted(folder, options), message);
  }

  // Left channel the sine, right channel the sine at half level, inverted:
  // the mean is a quarter of the sine.
  const std::string left = folder / "left.wav";
  const std::string right = folder / "right.wav";
  const auto tone = sine(16000, 300, 1600);
  writeFile(left, encodeWav16(tone, 16000));
  ASSERT_EQ(run("sox " + quoted(left) + " " + quoted(right) + " vol -0.5").status, 0);
  ASSERT_EQ(run("sox -M " + quoted(left) + " " + quoted(right) + " " + quoted(folder / "stereo.wav")).status, 0);
  const auto stereo = decodeWav16(readFile(folder / "stereo.wav"));
  ASSERT_EQ(stereo.samples.size(), tone.size());
  EXPECT_EQ(stereo.rate, 16000);
  // The stride of 97 samples visits different phases of the sine, whose period is about 53
  // samples. The tolerance is about six 16-bit steps, room for the rounding in each file written
  // on the way.
  for (std::size_t i = 0; i < tone.size(); i += 97) EXPECT_NEAR(stereo.samples[i], tone[i] / 4, 2e-4) << i;
}

TEST(Wav16, SkipsAnOddSizedChunkWithItsPadByte) {
  TempFolder folder;
  auto wav = soxConverted(folder, "-b 16");
  const auto plain = decodeWav16(wav);
  // "LIST", size 5, five bytes and one pad byte, put before "data" (which
  // sox writes right after the 16-byte format chunk).
  const std::vector<std::uint8_t> list{'L', 'I', 'S', 'T', 5, 0, 0, 0, 'I', 'N', 'F', 'O', 'x', 0};
  // Offset 36 is the 12-byte RIFF header, the 8-byte chunk header and 16 bytes of format. The
  // inserted chunk takes 8 + 5 + 1 = 14 bytes, though its size field says 5. A reader that stepped
  // over only 13 would look for the next chunk one byte early and miss the data.
  wav.insert(wav.begin() + 36, list.begin(), list.end());
  const auto withList = decodeWav16(wav);
  EXPECT_EQ(withList.samples, plain.samples);
}

TEST(Wav16, RefusesBrokenFilesWithAFormatError) {
  auto wav = encodeWav16(std::vector<float>(100, 0.1f), 24000);
  // Eleven bytes are one short of the 12 that hold the RIFF and WAVE marks.
  expectWavError(std::vector<std::uint8_t>(wav.begin(), wav.begin() + 11), "not a WAV file");

  auto dataFirst = wav;  // the "data" chunk moved before "fmt "
  // Bytes 12 to 35 are the whole format chunk. Rotating them to the end leaves the data chunk
  // first, so the reader meets samples before it knows their format.
  std::rotate(dataFirst.begin() + 12, dataFirst.begin() + 36, dataFirst.end());
  expectWavError(dataFirst, "WAV must be 16-bit PCM");

  auto noChannels = wav;
  // This is the low byte of the channel count. The high byte is already 0 in a mono file, so the
  // count becomes 0, by which the channel mean would have to be divided.
  noChannels[22] = 0;
  expectWavError(noChannels, "WAV has no channels");

  auto noRate = wav;  // audio at 0 Hz has no duration
  std::fill(noRate.begin() + 24, noRate.begin() + 28, 0);
  expectWavError(noRate, "WAV has no valid sample rate");

  auto shortFormat = wav;
  // The low byte of the format chunk's size: 14 is less than the 16 bytes that the PCM fields
  // take.
  shortFormat[16] = 14;
  expectWavError(shortFormat, "WAV format chunk is cut short");

  auto tooLong = wav;
  tooLong[41] = 0x10;  // claims 4,096 + 200 bytes
  expectWavError(tooLong, "WAV data runs past the end of the file");

  // The first 36 bytes end exactly after the format chunk, so everything present is valid and only
  // the data chunk is lacking.
  expectWavError(std::vector<std::uint8_t>(wav.begin(), wav.begin() + 36), "WAV has no data");
}

TEST(Npy, RoundTripsAndRefusesFilesOfTheWrongLength) {
  const std::vector<float> values{0.5f, -1.25f, 3.0e-7f, 1e30f};
  const auto npy = encodeNpyF32(values);
  // Ten bytes come before the header text: six of magic, two of version and two of header length.
  // The text is padded so that the floats begin at a multiple of 64.
  EXPECT_EQ((10 + (npy[8] | (npy[9] << 8))) % 64, 0);
  EXPECT_EQ(decodeNpyF32(npy), values);
  // The length must match the shape exactly, so one byte too many is refused just like one too
  // few.
  auto longer = npy;
  longer.push_back(0);
  EXPECT_EQ(decodeNpyF32(longer), std::nullopt);
  EXPECT_EQ(decodeNpyF32(std::span(npy).first(npy.size() - 1)), std::nullopt);
  // Nine bytes end in the middle of the header length, which must not be read past the end.
  EXPECT_EQ(decodeNpyF32(std::span(npy).first(9)), std::nullopt);
  auto badVersion = npy;
  badVersion[6] = 4;
  EXPECT_EQ(decodeNpyF32(badVersion), std::nullopt);
  // An array with no elements is a valid result, distinct from the empty optional that stands for
  // a refused file.
  EXPECT_EQ(decodeNpyF32(encodeNpyF32({})), std::vector<float>{});
}

// Headers from outside: the shape is found wherever it stands, and long runs
// of digits or spaces are refused or read without exhausting the stack.
TEST(Npy, ReadsTheShapeOfAnyHeaderInOnePass) {
  // Builds a version 2 file, whose header length takes four little-endian bytes. The two bytes of
  // version 1 stop at 65,535, too few for the million-character headers below.
  const auto withHeader = [](const std::string& header, std::size_t floats) {
    std::vector<std::uint8_t> out{0x93, 'N', 'U', 'M', 'P', 'Y', 2, 0};
    const auto length = static_cast<std::uint32_t>(header.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(length >> shift));
    out.insert(out.end(), header.begin(), header.end());
    out.resize(out.size() + 4 * floats, 0);
    return out;
  };
  const std::string millionSpaces(1'000'000, ' ');
  const std::string millionDigits(1'000'000, '7');
  struct Case {
    std::string header;
    std::size_t floats;
    std::optional<std::size_t> read;
  };
  // An empty shape is passed over in favour of a later usable one. Two dimensions are refused even
  // though the six floats would fit them, and so is a count too large for any integer type. A
  // million spaces before the bracket are read, but without a bracket after them there is no
  // shape.
  const Case cases[] = {
      {"{'descr': '<f4', 'shape': (3,), }", 3, 3},
      {"{'descr': '<f4', 'shape':\t\n (2)}", 2, 2},
      {"{'descr': '<f4', 'shape': (), 'shape': (1,)}", 1, 1},
      {"{'descr': '<f4', 'shape': (2, 3)}", 6, std::nullopt},
      {"{'descr': '<f4', 'shape': (" + millionDigits + ",)}", 0, std::nullopt},
      {"{'descr': '<f4', 'shape':" + millionSpaces + "(1,)}", 1, 1},
      {"{'descr': '<f4', 'shape':" + millionSpaces, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.substr(0, 48));
    const auto read = decodeNpyF32(withHeader(c.header, c.floats));
    EXPECT_EQ(read.has_value(), c.read.has_value());
    // Both must hold a value before they are compared, since the expectation above does not stop
    // the test when it fails.
    if (read && c.read) {
      EXPECT_EQ(read->size(), *c.read);
    }
  }
}

TEST(Npy, NumpyReadsOursAndWeReadNumpysVersionsOneAndTwo) {
  TempFolder folder;
  std::vector<float> values(192);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(i) * 0.5f - 7.0f;
  writeFile(folder / "ours.npy", encodeNpyF32(values));
  const auto read = run("/usr/bin/python3 -c " +
                        quoted("import numpy as np, sys; a = np.load(sys.argv[1]); "
                               "print(a.dtype, a.shape, float(a.sum()))") +
                        " " + quoted(folder / "ours.npy"));
  ASSERT_EQ(read.status, 0) << read.output;
  double sum = 0;
  for (float v : values) sum += v;
  // The values are multiples of one half, which floats hold exactly, and they add up to the whole
  // number 7,824. Numpy therefore prints 7824.0, and the cast to int loses nothing.
  EXPECT_EQ(read.output, "float32 (192,) " + std::to_string(static_cast<int>(sum)) + ".0\n");

  const auto made =
      run("/usr/bin/python3 -c " +
          quoted("import numpy as np, sys; from numpy.lib import format as f; "
                 "a = (np.arange(192, dtype='<f4') * 0.5 - 7); "
                 "f.write_array(open(sys.argv[1], 'wb'), a, version=(1, 0)); "
                 "f.write_array(open(sys.argv[2], 'wb'), a, version=(2, 0)); "
                 "np.save(sys.argv[3], np.zeros(3, dtype='<f8'))") +
          " " + quoted(folder / "v1.npy") + " " + quoted(folder / "v2.npy") + " " + quoted(folder / "f8.npy"));
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(decodeNpyF32(readFile(folder / "v1.npy")), values);
  EXPECT_EQ(decodeNpyF32(readFile(folder / "v2.npy")), values);
  // Doubles are refused, not converted, although the file is otherwise a good one.
  EXPECT_EQ(decodeNpyF32(readFile(folder / "f8.npy")), std::nullopt);
}

double soxStat(const std::string& output, const std::string& name) {
  // The name goes into the pattern unescaped, so it must hold no regex characters. Only digits are
  // accepted as the value, so a level of -inf, as for silence, ends in the exception.
  const std::regex line(name + R"(\s+(-?[0-9.]+))");
  std::smatch match;
  if (!std::regex_search(output, match, line)) throw std::runtime_error("no " + name + " in " + output);
  return std::stod(match[1].str());
}

TEST(NormaliseVoice, BringsSpeechToMinusTwentyDecibelsWithPeaksBelowMinusOne) {
  TempFolder folder;
  const auto speech = speechAt24k(folder.path().string(), 2.0);
  // The same speech is tried very quiet and near its own level, and both must come out at the same
  // loudness.
  for (const double level : {0.03, 0.9}) {
    SCOPED_TRACE(level);
    std::vector<float> scaled(speech);
    for (float& s : scaled) s = static_cast<float>(s * level);
    writeFile(folder / "normalised.wav", normaliseVoice(VoiceAudio(scaled, 24000)).toWav());
    // The speech level is the RMS of the clip once sox has cut the pauses
    // (everything more than 30 dB below the loudest 20 ms).
    const auto peak = run("sox " + quoted(folder / "normalised.wav") + " -n stats");
    ASSERT_EQ(peak.status, 0) << peak.output;
    EXPECT_LE(soxStat(peak.output, "Pk lev dB"), -1.0);
    const auto voiced =
        run("sox " + quoted(folder / "normalised.wav") + " -n silence -l 1 0.02 -50d -1 0.02 -50d stats");
    // The fixed threshold of -50 dB lies 30 dB below the -20 dB target, so it suits only a clip
    // that has been normalised. The count of -1 makes sox cut pauses inside the speech as well, in
    // stretches of 20 ms.
    ASSERT_EQ(voiced.status, 0) << voiced.output;
    EXPECT_NEAR(soxStat(voiced.output, "RMS lev dB"), -20.0, 1.0) << voiced.output;
  }
}

TEST(NormaliseVoice, LeavesSilenceAndAudioAtTheTargetAlone) {
  const VoiceAudio silence(std::vector<float>(4800, 0.0f), 24000);
  // No finite gain could bring silence up to the target, so its samples must come back untouched.
  EXPECT_EQ(normaliseVoice(silence).samples(), silence.samples());
  EXPECT_TRUE(normaliseVoice(VoiceAudio({}, 24000)).samples().empty());
  // A square wave at 0.1 (-20 dBFS) has every block active and its peak at
  // -20 dBFS, so the gain is 1.
  std::vector<float> square(24000);
  // The sign changes every 24 samples, a 500 Hz wave, while the magnitude stays at 0.1 throughout.
  // RMS and peak are therefore equal in any block, wherever it begins.
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 24) % 2 ? 0.1f : -0.1f;
  const auto same = normaliseVoice(VoiceAudio(square, 24000));
  for (std::size_t i = 0; i < square.size(); i += 101) EXPECT_NEAR(same.samples()[i], square[i], 1e-6);
}

TEST(NativeLibPath, NamesTheFilesOfTheCodecsAndOurLibraries) {
  // The codecs are named with their version suffix .so.0, other libraries with a plain .so. The
  // folder is joined as given, so a relative one stays relative.
  EXPECT_EQ(nativeLibPath("/p/lib", "opus"), "/p/lib/libopus.so.0");
  EXPECT_EQ(nativeLibPath("/p/lib", "mp3lame"), "/p/lib/libmp3lame.so.0");
  EXPECT_EQ(nativeLibPath("lib", "tavro_zezuz"), "lib/libtavro_zezuz.so");
  EXPECT_EQ(nativeLibPath("lib", "ggml"), "lib/libggml.so");
}

}  // namespace
}  // namespace tavro::voices
