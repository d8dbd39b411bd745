/*
 * Checks the Ogg and Opus code by writing streams, taking them apart byte by byte and handing them
 * to command-line tools, which the tests need installed: opusinfo, ogginfo, ffprobe, ffmpeg,
 * opusenc and opusdec. Two small parsers split a file into pages or packets without the reader
 * under test, and a page writer builds one layout by hand. Streamed files follow a fixed order:
 * audio in, body pages out, the stream finished, then the header made and the body renumbered
 * behind it. Decoded lengths are compared to the sample, so padding and pre-skip have to be
 * trimmed exactly.
 */
#include "sound_tools.hpp"
#include "tavro_voices/audio_format_error.hpp"
#include "tavro_voices/native_libraries.hpp"
#include "tavro_voices/ogg_writer.hpp"
#include "tavro_voices/opus_stream.hpp"
#include "tavro_voices/wav_file.hpp"

#include <tavro_platform/testing/temp_folder.hpp>

#include <gtest/gtest.h>

namespace tavro::voices {
namespace {

using platform::testing::TempFolder;
using namespace testing;

const LibraryFolder systemLibraries{};

struct Page {
  // Ogg header bits: 0x01 goes on with a packet from the page before, 0x02 opens the stream, 0x04
  // ends it. They combine, as in 0x05 for a last page that continues a packet.
  std::uint8_t flags = 0;
  // The sample position reached by the last packet that ends on this page, or -1 when no packet
  // ends on it.
  std::int64_t granule = 0;
  std::uint32_t sequence = 0;
  // A packet's length is the sum of its values up to and including the first below 255, so 255
  // bytes are stored as {255, 0}.
  std::vector<std::uint8_t> lacing;
  std::size_t size = 0;
};

// Walks from header to header by the sizes each page declares, without looking at the capture
// pattern or the checksum. The input has to consist of whole pages.
std::vector<Page> pagesOf(const std::vector<std::uint8_t>& bytes) {
  std::vector<Page> pages;
  std::size_t at = 0;
  while (at + 27 <= bytes.size()) {
    Page page;
    page.flags = bytes[at + 5];
    // Ogg stores numbers with the lowest byte first, so the loop starts at the highest; eight
    // bytes of 0xFF come out as -1.
    for (int i = 7; i >= 0; --i) page.granule = (page.granule << 8) | bytes[at + 6 + static_cast<std::size_t>(i)];
    page.sequence = bytes[at + 18] | (bytes[at + 19] << 8) | (bytes[at + 20] << 16) |
                    (static_cast<std::uint32_t>(bytes[at + 21]) << 24);
    const std::size_t count = bytes[at + 26];
    page.lacing.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at + 27),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 27 + count));
    std::size_t body = 0;
    for (auto v : page.lacing) body += v;
    // A page with lacing {255, 0} takes 27 + 2 + 255 = 284 bytes, and the next header is expected
    // right behind it.
    page.size = 27 + count + body;
    at += page.size;
    pages.push_back(page);
  }
  EXPECT_EQ(at, bytes.size());
  return pages;
}

std::vector<std::uint8_t> streamFile(std::span<const float> samples, const AudioTags& tags) {
  OpusStream stream(systemLibraries, 24000);
  std::vector<std::uint8_t> body;
  // 7000 is no multiple of 60, the samples in the shortest Opus frame at 24 kHz, so the first full
  // chunk ends inside a frame and the stream has to carry the remainder into the next call.
  for (std::size_t at = 0; at < samples.size(); at += 7000) {
    stream.add(samples.subspan(at, std::min<std::size_t>(7000, samples.size() - at)));
    const auto taken = stream.takeBody();
    body.insert(body.end(), taken.begin(), taken.end());
  }
  const auto rest = stream.finish();
  body.insert(body.end(), rest.begin(), rest.end());
  auto file = stream.header(tags);
  // Body pages come out numbered from 2, which fits a header of two pages. Long tags make the
  // header longer, so the body is renumbered to start at the header's real page count.
  renumberOggPages(body, static_cast<std::uint32_t>(oggPageCount(file)));
  file.insert(file.end(), body.begin(), body.end());
  return file;
}

// The packets need 2, 1 and 255 lacing values. A page takes at most 255 of them, and 1 + 255 =
// 256, so the second packet stays on a page of its own.
TEST(OggWriter, LacesPacketsAndClosesFullPages) {
  OggWriter writer(77);
  writer.packet(std::vector<std::uint8_t>(255, 1), 10, true);
  writer.packet(std::vector<std::uint8_t>(3, 1), 20);
  // 254 more segments do not fit the page of one: it closes first, with the
  // granule of the packet before.
  writer.packet(std::vector<std::uint8_t>(254 * 255, 1), 30, false, true);
  const auto pages = pagesOf(writer.bytes());
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].lacing, (std::vector<std::uint8_t>{255, 0}));
  EXPECT_EQ(pages[0].flags, 0x02);
  EXPECT_EQ(pages[1].lacing, (std::vector<std::uint8_t>{3}));
  EXPECT_EQ(pages[1].granule, 20);
  EXPECT_EQ(pages[1].flags, 0);
  EXPECT_EQ(pages[2].lacing.size(), 255u);
  EXPECT_EQ(pages[2].granule, 30);
  EXPECT_EQ(pages[2].flags, 0x04);
  EXPECT_EQ(pages[2].sequence, 2u);
  EXPECT_TRUE(writer.bytes().empty());
}

// 130060 bytes take 510 lacing values of 255 and one of 10, 511 in all, which split into pages of
// 255, 255 and 1. The packet ends on the third page, so the first two carry granule -1.
TEST(OggWriter, SpreadsAPacketTooLongForOnePageOverContinuedPages) {
  OggWriter writer(5);
  writer.packet(std::vector<std::uint8_t>(2 * 255 * 255 + 10, 9), 0, true);
  const auto pages = pagesOf(writer.bytes());
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_EQ(pages[0].flags, 0x02);
  EXPECT_EQ(pages[0].granule, -1);
  EXPECT_EQ(pages[1].flags, 0x01);
  EXPECT_EQ(pages[1].granule, -1);
  EXPECT_EQ(pages[2].flags, 0x01);
  EXPECT_EQ(pages[2].lacing, (std::vector<std::uint8_t>{10}));
  EXPECT_EQ(pages[2].granule, 0);
}

TEST(OpusStream, HeaderAndBodyPagesAreNumberedForTheirOrder) {
  OpusStream stream(systemLibraries, 24000);
  stream.add(sine(24000, 440, 72000));
  auto body = stream.takeBody();
  const auto rest = stream.finish();
  body.insert(body.end(), rest.begin(), rest.end());
  const auto header = pagesOf(stream.header(AudioTags{}));
  ASSERT_EQ(header.size(), 2u);
  EXPECT_EQ(header[0].flags, 0x02);
  EXPECT_EQ(header[1].flags, 0);
  EXPECT_EQ(header[0].granule, 0);
  EXPECT_EQ(header[1].sequence, 1u);
  const auto pages = pagesOf(body);
  ASSERT_FALSE(pages.empty());
  EXPECT_EQ(pages.front().sequence, 2u);
  EXPECT_EQ(pages.front().flags, 0);
  EXPECT_EQ(pages.back().flags, 0x04);
  for (std::size_t i = 1; i < pages.size(); ++i) EXPECT_GE(pages[i].granule, pages[i - 1].granule);
}

TEST(OpusStream, FiveSecondsOfSpeechPassTheOggAndOpusTools) {
  TempFolder folder;
  const auto speech = speechAt24k(folder.path().string(), 5.0);
  AudioTags tags;
  tags.title = "Harbour";
  // Chapter starts are sample counts at 24 kHz: 60000 / 24000 = 2.5 s, which is also where the
  // first chapter has to end in ffprobe's output.
  tags.chapters = {{"Arrival", 0}, {"Night", 60000}};
  const std::string path = folder / "take.opus";
  writeFile(path, streamFile(speech, tags));

  for (const std::string tool : {"opusinfo", "ogginfo"}) {
    const auto checked = run(tool + " " + quoted(path));
    EXPECT_EQ(checked.status, 0) << tool << "\n" << checked.output;
    EXPECT_EQ(checked.output.find("WARNING"), std::string::npos) << tool << "\n" << checked.output;
  }
  const auto probe =
      run("ffprobe -v error -show_chapters -show_entries stream=duration:stream_tags -of default " + quoted(path));
  ASSERT_EQ(probe.status, 0) << probe.output;
  // ffprobe reads the CHAPTERnnn comments as chapters. Its duration field
  // counts the pre-skip too (5.0065 s, as for opusenc's own files), so the
  // length is checked by decoding with ffmpeg, which trims both ends.
  EXPECT_NE(probe.output.find("TAG:GENRE=Audiobook"), std::string::npos) << probe.output;
  EXPECT_NE(probe.output.find("start_time=0.000000\nend=2500\nend_time=2.500000\nTAG:title=Arrival"), std::string::npos)
      << probe.output;
  EXPECT_NE(probe.output.find("start=2500\nstart_time=2.500000"), std::string::npos) << probe.output;
  const auto ffmpeg = run("ffmpeg -v error -i " + quoted(path) + " -ar 24000 " + quoted(folder / "ffmpeg.wav"));
  ASSERT_EQ(ffmpeg.status, 0) << ffmpeg.output;
  EXPECT_EQ(decodeWav16(readFile(folder / "ffmpeg.wav")).samples.size(), 5u * 24000);

  const auto decoded = run("opusdec --quiet --rate 24000 " + quoted(path) + " " + quoted(folder / "back.wav"));
  ASSERT_EQ(decoded.status, 0) << decoded.output;
  EXPECT_EQ(decodeWav16(readFile(folder / "back.wav")).samples.size(), speech.size());

  const auto ours = decodeOggOpus(systemLibraries, readFile(path));
  // Stops here on a difference, because the loop below indexes both by the length of the speech.
  ASSERT_EQ(ours.size(), speech.size());
  // Lossy, but the same speech: the difference is well below the signal.
  double signal = 0;
  double error = 0;
  for (std::size_t i = 0; i < speech.size(); ++i) {
    signal += speech[i] * speech[i];
    error += (speech[i] - ours[i]) * (speech[i] - ours[i]);
  }
  // An error under a fifth of the signal's energy is about 7 dB or better. A decode well out of
  // step would fail as well: two unrelated signals of equal energy differ by about twice that
  // energy.
  EXPECT_LT(error, signal * 0.2);
}

TEST(OpusDecode, ReadsFilesOfTheReferenceEncoderAndEmptyTakes) {
  TempFolder folder;
  const auto tone = sine(24000, 220, 30000);
  writeFile(folder / "tone.wav", encodeWav16(tone, 24000));
  const auto made =
      run("opusenc --quiet --bitrate 32 " + quoted(folder / "tone.wav") + " " + quoted(folder / "tone.opus"));
  ASSERT_EQ(made.status, 0) << made.output;
  EXPECT_EQ(decodeOggOpus(systemLibraries, readFile(folder / "tone.opus")).size(), tone.size());

  EXPECT_TRUE(decodeOggOpus(systemLibraries, encodeOggOpus(systemLibraries, {}, 24000)).empty());
  // 480 samples are 20 ms at 24 kHz, a length an Opus frame can have. 1 and 481 leave a frame
  // partly filled, and its padding must not show in the decoded length.
  for (const std::size_t count : {std::size_t{1}, std::size_t{480}, std::size_t{481}}) {
    EXPECT_EQ(
        decodeOggOpus(systemLibraries, encodeOggOpus(systemLibraries, std::span(tone).first(count), 24000)).size(),
        count);
  }
}

TEST(OpusDecode, ATagOfThousandsOfChaptersIsLacedAcrossPages) {
  TempFolder folder;
  AudioTags tags;
  // The titles alone come to 55893 bytes, and a 4-byte length for each brings that to 67893, more
  // than the 255 * 255 = 65025 bytes a page can hold.
  for (int i = 0; i < 3000; ++i) tags.chapters.push_back({"Chapter number " + std::to_string(i + 1), i * 2400});
  const std::string path = folder / "long.opus";
  writeFile(path, streamFile(std::vector<float>(4800, 0.0f), tags));
  const auto checked = run("opusinfo " + quoted(path));
  EXPECT_EQ(checked.status, 0) << checked.output;
  EXPECT_EQ(checked.output.find("WARNING"), std::string::npos) << checked.output;
  EXPECT_EQ(decodeOggOpus(systemLibraries, readFile(path)).size(), 4800u);
}

// The packets of a file, gathered across pages.
std::vector<std::vector<std::uint8_t>> packetsOf(const std::vector<std::uint8_t>& file) {
  // The open packet outlives the page loop, so one broken off at the end of a page goes on growing
  // on the next.
  std::vector<std::vector<std::uint8_t>> packets(1);
  std::size_t at = 0;
  while (at + 27 <= file.size()) {
    const std::size_t count = file[at + 26];
    std::size_t data = at + 27 + count;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t lacing = file[at + 27 + i];
      packets.back().insert(packets.back().end(), file.begin() + static_cast<std::ptrdiff_t>(data),
                            file.begin() + static_cast<std::ptrdiff_t>(data + lacing));
      data += lacing;
      if (lacing < 255) packets.emplace_back();
    }
    at = data;
  }
  // The end of the last packet has opened an empty one, which is dropped here.
  packets.pop_back();
  return packets;
}

// A tags packet of 255 x 255 bytes fills its page's 255 lacing values with
// 255s exactly, and takes a lacing value of 0 on the next page; a byte
// fewer ends on the first page, a byte more on the next. Each reads back
// whole in the Ogg and Opus tools, which also give the title back.
TEST(OpusStream, TagsOfAWholePageAndAByteEitherSidePassTheOggAndOpusTools) {
  TempFolder folder;
  const std::vector<float> silence(4800, 0.0f);
  const auto fileWithTitle = [&](std::size_t size) {
    AudioTags tags;
    tags.title = std::string(size, 't');
    return streamFile(silence, tags);
  };
  // The title's own bytes are all that changes the packet's size.
  const std::size_t around = packetsOf(fileWithTitle(1000))[1].size() - 1000;
  // 65024 bytes are 254 values of 255 and one of 254, which fill a page; 65025 and 65026 need 256
  // values, ending in 0 and in 1.
  for (std::size_t size : {std::size_t{255 * 255 - 1}, std::size_t{255 * 255}, std::size_t{255 * 255 + 1}}) {
    // The trial title of 1000 bytes gave the size of everything else in the packet. That size
    // holds for other titles too, because a comment's length field is 4 bytes whatever it counts.
    const std::string title(size - around, 't');
    const auto file = fileWithTitle(title.size());
    const std::string path = folder / ("tags-" + std::to_string(size) + ".opus");
    writeFile(path, file);
    for (const std::string tool : {"opusinfo", "ogginfo"}) {
      const auto checked = run(tool + " " + quoted(path));
      EXPECT_EQ(checked.status, 0) << tool << " at " << size << "\n" << checked.output.substr(0, 2000);
      EXPECT_EQ(checked.output.find("WARNING"), std::string::npos) << tool << " at " << size << "\n"
                                                                   << checked.output.substr(0, 2000);
    }
    const auto probe = run("ffprobe -v error -show_entries stream_tags=title -of default=nw=1 " + quoted(path));
    // Compared inside EXPECT_TRUE so that a mismatch prints a short excerpt instead of two texts
    // of some 65000 bytes.
    EXPECT_TRUE(probe.output == "TAG:TITLE=" + title + "\n")
        << size << ": " << probe.output.size() << " bytes, " << probe.output.substr(0, 200);
    EXPECT_EQ(decodeOggOpus(systemLibraries, file).size(), silence.size()) << size;
  }
}

// One page holding the given lacing values and bytes.
void putPage(std::vector<std::uint8_t>& out, std::uint8_t flags, std::int64_t granule, std::uint32_t sequence,
             const std::vector<std::uint8_t>& lacing, std::span<const std::uint8_t> data) {
  // The fields must land on the Ogg offsets: flags at 5, granule at 6, serial at 14, sequence at
  // 18, checksum at 22, count at 26. The count is one byte, so at most 255 lacing values fit, and
  // they must add up to the size of the data.
  std::vector<std::uint8_t> page{'O', 'g', 'g', 'S', 0, flags};
  for (int i = 0; i < 8; ++i) page.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(granule) >> (8 * i)));
  for (int i = 0; i < 4; ++i) page.push_back(0x11);
  for (int i = 0; i < 4; ++i) page.push_back(static_cast<std::uint8_t>(sequence >> (8 * i)));
  // The checksum is computed with these four bytes at zero and written over them afterwards.
  for (int i = 0; i < 4; ++i) page.push_back(0);
  page.push_back(static_cast<std::uint8_t>(lacing.size()));
  page.insert(page.end(), lacing.begin(), lacing.end());
  page.insert(page.end(), data.begin(), data.end());
  const std::uint32_t crc = oggCrc(page);
  for (int i = 0; i < 4; ++i) page[22 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (8 * i));
  out.insert(out.end(), page.begin(), page.end());
}

TEST(OpusDecode, GathersAPacketSpreadOverTwoPages) {
  TempFolder folder;
  const auto tone = sine(24000, 220, 9600);
  writeFile(folder / "tone.wav", encodeWav16(tone, 24000));
  ASSERT_EQ(
      run("opusenc --quiet --bitrate 256 " + quoted(folder / "tone.wav") + " " + quoted(folder / "big.opus")).status,
      0);
  const auto original = readFile(folder / "big.opus");
  const auto packets = packetsOf(original);
  ASSERT_GT(packets.size(), 3u);
  const auto lastGranule = pagesOf(original).back().granule;
  // Every audio packet is cut after its first 255 bytes, the rest going on
  // the next page.
  std::vector<std::uint8_t> file;
  std::uint32_t sequence = 0;
  putPage(file, 0x02, 0, sequence++, {static_cast<std::uint8_t>(packets[0].size())}, packets[0]);
  std::vector<std::uint8_t> tagsLacing(packets[1].size() / 255, 255);
  tagsLacing.push_back(static_cast<std::uint8_t>(packets[1].size() % 255));
  putPage(file, 0, 0, sequence++, tagsLacing, packets[1]);
  for (std::size_t i = 2; i < packets.size(); ++i) {
    const auto& packet = packets[i];
    // The cut at 255 needs a longer packet, hence the high bitrate: 256 kbit/s gives about 640
    // bytes per 20 ms, which become {255} on one page and {255, 130} on the next.
    ASSERT_GT(packet.size(), 255u);
    putPage(file, 0, -1, sequence++, {255}, std::span(packet).first(255));
    const std::size_t rest = packet.size() - 255;
    std::vector<std::uint8_t> lacing(rest / 255, 255);
    lacing.push_back(static_cast<std::uint8_t>(rest % 255));
    const bool last = i + 1 == packets.size();
    // The last page takes the original's final granule, which tells a decoder how much padding to
    // cut off the end.
    putPage(file, last ? 0x05 : 0x01, last ? lastGranule : 0, sequence++, lacing, std::span(packet).subspan(255));
  }
  const auto gathered = decodeOggOpus(systemLibraries, file);
  EXPECT_EQ(gathered, decodeOggOpus(systemLibraries, original));
  EXPECT_EQ(gathered.size(), tone.size());
}

void expectOpusError(std::span<const std::uint8_t> bytes, const std::string& message) {
  try {
    decodeOggOpus(systemLibraries, bytes);
    ADD_FAILURE() << "no error, expected " << message;
  } catch (const AudioFormatError& error) {
    EXPECT_EQ(std::string(error.what()), message);
  }
}

TEST(OpusDecode, RefusesBrokenFilesWithoutReadingPastTheEnd) {
  auto file = encodeOggOpus(systemLibraries, sine(24000, 300, 4800), 24000);
  auto withShortTail = file;
  // 26 bytes are one short of a page header and are ignored; 27 are read as a page and fail on the
  // capture pattern.
  withShortTail.resize(file.size() + 26, 'x');
  EXPECT_EQ(decodeOggOpus(systemLibraries, withShortTail).size(), 4800u);
  auto withLongTail = file;
  withLongTail.resize(file.size() + 27, 'x');
  expectOpusError(withLongTail, "Not an Ogg page");
  expectOpusError(std::span(file).first(file.size() - 1), "An Ogg page runs past the end of the file");
  expectOpusError(std::span(file).first(30), "An Ogg page runs past the end of the file");

  OggWriter shortHead(1);
  shortHead.packet(std::vector<std::uint8_t>{'O', 'p', 'u', 's'}, 0, true);
  expectOpusError(shortHead.bytes(), "The Opus head is too short");

  OggWriter huge(1);
  huge.packet(opusHead(24000, 0), 0, true);
  huge.packet(std::vector<std::uint8_t>(8, 0), 0, true);
  // 70000 bytes need 275 lacing values (274 * 255 + 130), so the packet crosses a page and its
  // length only shows while it is gathered.
  huge.packet(std::vector<std::uint8_t>(70000, 0), 0, true);
  expectOpusError(huge.bytes(), "An Opus packet is too long");

  OggWriter noAudio(1);
  noAudio.packet(opusHead(24000, 312), 0, true);
  expectOpusError(noAudio.bytes(), "The Opus audio is shorter than its pre-skip");
}

TEST(NativeLibraries, TheSearchCanBeLimitedToOneFolder) {
  TempFolder empty;
  // With true the search stays inside the folder. With false the codecs are found although the
  // folder is empty, so the system has to have them installed.
  const LibraryFolder onlyEmpty{empty.path().string(), true};
  EXPECT_THROW(OpusStream(onlyEmpty, 24000), NativeLibraryError);
  EXPECT_FALSE(hasNativeCodecs(onlyEmpty));
  EXPECT_TRUE(hasNativeCodecs(LibraryFolder{empty.path().string(), false}));
  EXPECT_TRUE(hasNativeCodecs(systemLibraries));
}

}  // namespace
}  // namespace tavro::voices
