/*
 * Checks the ID3v2 tag byte by byte, then has outside tools read whole MP3 files made by the
 * stream. The tag tests search for frames worked out by hand. The file tests collect the encoded
 * body, ask for the header after finish and put it in front, then compare chapter times and
 * decoded audio with the input. Mid3v2, ffprobe, sox and ffmpeg must be installed, as well as
 * LAME. Two last tests cover a missing library and streams dropped before finish.
 */
#include "sound_tools.hpp"
#include "tavro_voices/mp3_stream.hpp"
#include "tavro_voices/opus_stream.hpp"
#include "tavro_voices/wav_file.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

#include <regex>

namespace tavro::voices {
namespace {

using platform::testing::TempFolder;
using namespace testing;

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(Id3v2, GenreAloneIsAThirtyByteTag) {
  const auto tag = id3v2(AudioTags{}, 0);
  ASSERT_EQ(tag.size(), 30u);
  // The tag size 0x14 is 20: a 10-byte frame header, the encoding byte and nine letters. With the
  // 10-byte tag header that makes 30. The length is passed because the literal holds zero bytes,
  // and the literal is split because the A would otherwise be read as part of the \\x03 escape.
  EXPECT_EQ(asText(tag), std::string("ID3\x04\x00\x00\x00\x00\x00\x14TCON\x00\x00\x00\x0a\x00\x00\x03"
                                     "Audiobook",
                                     30));
}

TEST(Id3v2, LeavesOutEmptyTextsAndWritesTheTrackTotal) {
  AudioTags tags;
  tags.title = "";
  tags.artist = "Ann";
  tags.track = 3;
  tags.trackTotal = 12;
  const std::string text = asText(id3v2(tags, 0));
  // An empty title is left out here, while the Vorbis comment keeps it.
  EXPECT_EQ(text.find("TIT2"), std::string::npos);
  EXPECT_NE(text.find("TPE1"), std::string::npos);
  EXPECT_NE(text.find("TPE2"), std::string::npos);
  // The frame size 5 is the encoding byte and "3/12". Four bytes of name, four of size, two of
  // flags and those five make the 15 searched for.
  EXPECT_NE(text.find(std::string("TRCK\x00\x00\x00\x05\x00\x00\x03"
                                  "3/12",
                                  15)),
            std::string::npos);
  tags.trackTotal.reset();
  EXPECT_NE(asText(id3v2(tags, 0))
                .find(std::string("TRCK\x00\x00\x00\x02\x00\x00\x03"
                                  "3",
                                  12)),
            std::string::npos);
}

TEST(Id3v2, ChaptersEndWhereTheNextStartsAndTheLastAtTheEnd) {
  AudioTags tags;
  // Sample 2,400,000 at 24 kHz is 100 seconds, so the first chapter ends and the second starts at
  // 100,000 ms, or 0x186A0. The last ends at the given length of 130,000 ms, or 0x1FBD0.
  tags.chapters = {{"One", 0}, {"Two", 2'400'000}};
  const std::string text = asText(id3v2(tags, 130'000));
  // The size 0x0e is 14: "toc" with its zero, a flags byte, a count byte and two ids of four
  // bytes. Flags 3 mark the table as top-level and ordered.
  const std::string toc(
      "CTOC\x00\x00\x00\x0e\x00\x00toc\x00\x03\x02"
      "ch0\x00"
      "ch1\x00",
      24);
  EXPECT_NE(text.find(toc), std::string::npos);
  // The eight FF bytes stand for unused byte offsets, which tells a reader to go by the times.
  const std::string first("ch0\x00\x00\x00\x00\x00\x00\x01\x86\xa0\xff\xff\xff\xff\xff\xff\xff\xff", 20);
  const std::string second("ch1\x00\x00\x01\x86\xa0\x00\x01\xfb\xd0\xff\xff\xff\xff\xff\xff\xff\xff", 20);
  EXPECT_NE(text.find(first), std::string::npos);
  EXPECT_NE(text.find(second), std::string::npos);

  // The table of contents holds its count of entries in one byte, so 255 is the most it can state.
  tags.chapters.resize(256);
  try {
    id3v2(tags, 0);
    ADD_FAILURE() << "256 chapters were accepted";
  } catch (const AudioTagError& error) {
    EXPECT_STREQ(error.what(), "An MP3 file can hold at most 255 chapters; this book has 256.");
  }
  tags.chapters.resize(255);
  EXPECT_NO_THROW(id3v2(tags, 0));
}

TEST(Mp3Stream, ToolsReadTheTagChaptersAndAudio) {
  TempFolder folder;
  const auto speech = speechAt24k(folder.path().string(), 4.0);
  AudioTags tags;
  tags.title = "The Harbour";
  tags.chapters = {{"Arrival", 0}, {"Night", 48000}};
  Mp3Stream stream(LibraryFolder{}, 24000);
  std::vector<std::uint8_t> body;
  for (std::size_t at = 0; at < speech.size(); at += 50000) {
    stream.add(std::span(speech).subspan(at, std::min<std::size_t>(50000, speech.size() - at)));
    const auto taken = stream.takeBody();
    body.insert(body.end(), taken.begin(), taken.end());
  }
  const auto rest = stream.finish();
  body.insert(body.end(), rest.begin(), rest.end());
  // Asked for only after finish, because the last chapter ends at the total length of the audio.
  auto file = stream.header(tags);
  file.insert(file.end(), body.begin(), body.end());
  const std::string path = folder / "book.mp3";
  writeFile(path, file);

  const auto tagged = run("mid3v2 -l " + quoted(path));
  ASSERT_EQ(tagged.status, 0) << tagged.output;
  for (const char* frame : {"TIT2=The Harbour", "TCON=Audiobook", "CTOC=toc", "CHAP=ch0", "CHAP=ch1"}) {
    EXPECT_NE(tagged.output.find(frame), std::string::npos) << frame << "\n" << tagged.output;
  }

  const auto probe = run("ffprobe -v error -show_chapters -show_entries format=duration -of default " + quoted(path));
  ASSERT_EQ(probe.status, 0) << probe.output;
  const double seconds = static_cast<double>(speech.size()) / 24000;
  std::smatch match;
  ASSERT_TRUE(std::regex_search(probe.output, match, std::regex(R"(duration=([0-9.]+))"))) << probe.output;
  const double probed = std::stod(match[1].str());
  EXPECT_NEAR(probed, seconds, 0.1);
  // In this regex syntax a dot does not match a line break, so [\\s\\S] is used instead. The lazy
  // repeats keep each match inside one chapter.
  const std::regex chapterEnd(R"(\[CHAPTER\][\s\S]*?end_time=([0-9.]+)[\s\S]*?\[/CHAPTER\])");
  std::vector<double> ends;
  for (auto it = std::sregex_iterator(probe.output.begin(), probe.output.end(), chapterEnd);
       it != std::sregex_iterator(); ++it) {
    ends.push_back(std::stod((*it)[1].str()));
  }
  ASSERT_EQ(ends.size(), 2u) << probe.output;
  // A decoder gives each sample LAME's 576 samples and its own 529 later.
  const double heardLater = (576.0 + 529.0) / 24000;
  // The second chapter starts at 48,000 samples, or 2 seconds. The delay of 1105 samples adds
  // about 0.046 seconds, far more than the tolerance, so times without it would fail.
  EXPECT_NEAR(ends[0], 2.0 + heardLater, 0.001);
  EXPECT_NEAR(ends[1], seconds + heardLater, 0.001);

  const auto decoded = run("sox " + quoted(path) + " -r 24000 " + quoted(folder / "back.wav"));
  ASSERT_EQ(decoded.status, 0) << decoded.output;
  // MP3 is made of whole frames and decoders may keep the padding, so the length is only compared
  // to a tenth of a second.
  EXPECT_NEAR(static_cast<double>(decodeWav16(readFile(folder / "back.wav")).samples.size()) / 24000, seconds, 0.1);
}

// A second of silence, then a tone that starts the second chapter: decoded
// by two tools, the tone starts where ffprobe puts the chapter, not the
// encoder's delay later.
TEST(Mp3Stream, AChapterStartsWhereItsAudioIsHeard) {
  TempFolder folder;
  // The silence is exactly as long as the first chapter, so the first loud sample marks where the
  // second one is heard.
  std::vector<float> audio(24000, 0.0f);
  const auto tone = sine(24000, 440, 24000);
  audio.insert(audio.end(), tone.begin(), tone.end());
  AudioTags tags;
  tags.chapters = {{"Quiet", 0}, {"Tone", 24000}};
  Mp3Stream stream(LibraryFolder{}, 24000);
  stream.add(audio);
  auto body = stream.finish();
  auto file = stream.header(tags);
  file.insert(file.end(), body.begin(), body.end());
  const std::string path = folder / "tone.mp3";
  writeFile(path, file);

  const auto probe = run("ffprobe -v error -show_chapters -of default " + quoted(path));
  ASSERT_EQ(probe.status, 0) << probe.output;
  std::vector<double> starts;
  const std::regex chapterStart(R"(start_time=([0-9.]+))");
  for (auto it = std::sregex_iterator(probe.output.begin(), probe.output.end(), chapterStart);
       it != std::sregex_iterator(); ++it) {
    starts.push_back(std::stod((*it)[1].str()));
  }
  ASSERT_EQ(starts.size(), 2u) << probe.output;
  // The first chapter stays at zero; the delay is not added to it.
  EXPECT_EQ(starts[0], 0.0);
  const std::vector<std::string> decoders = {"sox " + quoted(path) + " -r 24000 ",
                                             "ffmpeg -v error -y -i " + quoted(path) + " "};
  for (const std::string& decoder : decoders) {
    const std::string wav = folder / "back.wav";
    const auto decoded = run(decoder + quoted(wav));
    ASSERT_EQ(decoded.status, 0) << decoded.output;
    const auto back = decodeWav16(readFile(wav)).samples;
    // The threshold passes over the faint noise that the codec can spread ahead of the tone.
    const auto heard = std::find_if(back.begin(), back.end(), [](float x) { return std::abs(x) > 0.1f; });
    ASSERT_NE(heard, back.end()) << decoder;
    const double onset = static_cast<double>(heard - back.begin()) / 24000;
    // Four milliseconds are 96 samples, so a chapter that is off by the delay of 1105 samples
    // would not pass.
    EXPECT_NEAR(starts[1], onset, 0.004) << decoder << ": the tone is heard at " << onset << " s";
  }
}

TEST(Mp3Stream, TheSearchKeptToAnEmptyFolderFindsNoLame) {
  TempFolder empty;
  // The second argument keeps the search to this folder; a LAME installed on the system would
  // otherwise be found.
  EXPECT_THROW(Mp3Stream(LibraryFolder{empty.path().string(), true}, 24000), NativeLibraryError);
}

}  // namespace
}  // namespace tavro::voices

namespace tavro::voices {
namespace {

// An abandoned encoder worker drops its stream without finish; the sanitizer
// build's leak check sees any encoder or buffer left behind.
TEST(EncoderStreams, DroppedWithoutFinishTheyReleaseTheirEncoders) {
  // One second of tone is enough for both encoders to give output before finish. The checks that
  // the bodies are not empty show that the encoders were really at work when they were dropped, at
  // the end of each round.
  const auto tone = testing::sine(24000, 330, 24000);
  for (int i = 0; i < 3; ++i) {
    OpusStream opus(LibraryFolder{}, 24000);
    opus.add(tone);
    EXPECT_FALSE(opus.takeBody().empty());
    Mp3Stream mp3(LibraryFolder{}, 24000);
    mp3.add(tone);
    EXPECT_FALSE(mp3.takeBody().empty());
  }
}

}  // namespace
}  // namespace tavro::voices
