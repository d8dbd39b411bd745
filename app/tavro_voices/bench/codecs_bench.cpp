// Our encoders, decoder and time stretch beside the reference tools, on the
// same ten minutes of 24 kHz speech. Each pair reports its time and, for the
// encoders, the file size in the "bytes" counter.
#include "../test/sound_tools.hpp"
#include "tavro_voices/flac_stream.hpp"
#include "tavro_voices/mp3_stream.hpp"
#include "tavro_voices/opus_stream.hpp"
#include "tavro_voices/time_stretch.hpp"
#include "tavro_voices/wav_file.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace tavro::voices {
namespace {

using namespace testing;

// The same audio in two forms: samples for our code and a 16-bit WAV file for the command-line
// tools.
struct Speech {
  std::string folder;
  std::vector<float> samples;
  std::string wav;
};

// Made once: espeak-ng's speech, repeated to ten minutes, and its WAV file.
const Speech& speech() {
  // A function-local static is built by the first call, which pays for the synthesis and the file.
  // Benchmarks therefore reach speech() before their timed loop.
  static const Speech made = [] {
    Speech s;
    s.folder = (std::filesystem::temp_directory_path() / "tavro-codecs-bench").string();
    std::filesystem::create_directories(s.folder);
    // The clip must hold samples, since the loop below ends only when enough copies have been
    // appended.
    const auto clip = speechAt24k(s.folder, 20.0);
    while (s.samples.size() < 600u * 24000) s.samples.insert(s.samples.end(), clip.begin(), clip.end());
    // The last copy usually runs over, so the excess is cut to leave exactly 14,400,000 samples.
    s.samples.resize(600u * 24000);
    s.wav = s.folder + "/speech.wav";
    writeFile(s.wav, encodeWav16(s.samples, 24000));
    return s;
  }();
  return made;
}

// Throws if the file does not exist, so a missing output cannot pass for an empty one.
std::size_t fileSize(const std::string& path) { return std::filesystem::file_size(path); }

// Times a whole run of the command, including process start and file access, whereas our side
// works in memory. Keep that in mind when comparing a pair.
void runTool(benchmark::State& state, const std::string& command, const std::string& output) {
  speech();
  for (auto _ : state) {
    const auto result = run(command);
    if (result.status != 0) state.SkipWithError(result.output.c_str());
  }
  // The decoder and the time stretch pass an empty output name, as their file size says nothing
  // about compression.
  if (!output.empty()) state.counters["bytes"] = static_cast<double>(fileSize(output));
}

// Feeds the speech in pieces of one second and collects the finished bytes after each, as a
// streaming caller would. Stream needs add, takeBody and finish.
template <typename Stream>
std::vector<std::uint8_t> encodeWhole(Stream& stream) {
  const auto& samples = speech().samples;
  std::vector<std::uint8_t> body;
  for (std::size_t at = 0; at < samples.size(); at += 24000) {
    // The minimum shortens the last piece when the length is not a multiple of 24000; subspan must
    // not reach past the end.
    stream.add(std::span(samples).subspan(at, std::min<std::size_t>(24000, samples.size() - at)));
    const auto taken = stream.takeBody();
    body.insert(body.end(), taken.begin(), taken.end());
  }
  // Hands over what the encoder still held back; without it the end of the audio would be missing
  // from the size.
  const auto rest = stream.finish();
  body.insert(body.end(), rest.begin(), rest.end());
  return body;
}

void OpusEncodeOurs(benchmark::State& state) {
  speech();  // made before the timing starts
  std::size_t bytes = 0;
  for (auto _ : state) {
    // Each iteration needs a new stream, because encodeWhole finishes the one it is given.
    OpusStream stream(LibraryFolder{}, 24000);
    // Body and header together make up the size to set beside the tool's output file.
    bytes = encodeWhole(stream).size() + stream.header(AudioTags{}).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
void OpusEncodeOpusenc(benchmark::State& state) {
  const std::string out = speech().folder + "/opusenc.opus";
  runTool(state, "opusenc --quiet --bitrate 32 " + quoted(speech().wav) + " " + quoted(out), out);
}
void OpusDecodeOurs(benchmark::State& state) {
  // Encoded before the loop, so that only decoding is timed.
  const auto file = encodeOggOpus(LibraryFolder{}, speech().samples, 24000);
  // DoNotOptimize keeps the compiler from dropping a result that nobody reads.
  for (auto _ : state) benchmark::DoNotOptimize(decodeOggOpus(LibraryFolder{}, file));
}
void OpusDecodeOpusdec(benchmark::State& state) {
  const std::string in = speech().folder + "/ours.opus";
  // Both decoders get the output of our encoder, so they work on the same stream.
  writeFile(in, encodeOggOpus(LibraryFolder{}, speech().samples, 24000));
  runTool(state, "opusdec --quiet --rate 24000 " + quoted(in) + " " + quoted(speech().folder + "/opusdec.wav"), "");
}
void FlacEncodeOurs(benchmark::State& state) {
  speech();  // made before the timing starts
  std::size_t bytes = 0;
  for (auto _ : state) {
    FlacStream stream(24000);
    bytes = encodeWhole(stream).size() + stream.header(AudioTags{}).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
void FlacEncodeFlac5(benchmark::State& state) {
  const std::string out = speech().folder + "/flac5.flac";
  // The -f option lets later iterations overwrite the file left by the first; flac refuses an
  // existing output otherwise.
  runTool(state, "flac -s -f -5 -o " + quoted(out) + " " + quoted(speech().wav), out);
}
void Mp3EncodeOurs(benchmark::State& state) {
  speech();  // made before the timing starts
  std::size_t bytes = 0;
  for (auto _ : state) {
    Mp3Stream stream(LibraryFolder{}, 24000);
    bytes = encodeWhole(stream).size() + stream.header(AudioTags{}).size();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
void Mp3EncodeLame(benchmark::State& state) {
  const std::string out = speech().folder + "/lame.mp3";
  // Encodes as mono at a constant 64 kbit/s.
  runTool(state, "lame --silent -m m -b 64 -q 2 " + quoted(speech().wav) + " " + quoted(out), out);
}
void TimeStretchOurs(benchmark::State& state) {
  speech();
  for (auto _ : state) benchmark::DoNotOptimize(timeStretch(speech().samples, 24000, 1.5));
}
void TimeStretchSoxTempo(benchmark::State& state) {
  // Uses the same factor of 1.5 as our side; -s selects the tempo settings that sox has for
  // speech.
  runTool(state, "sox " + quoted(speech().wav) + " " + quoted(speech().folder + "/tempo.wav") + " tempo -s 1.5", "");
}

// Wall-clock time is used because the tools work in child processes, whose CPU time would not show
// up here. Three fixed iterations keep a run over ten minutes of audio bounded.
BENCHMARK(OpusEncodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(OpusEncodeOpusenc)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(OpusDecodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(OpusDecodeOpusdec)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(FlacEncodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(FlacEncodeFlac5)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Mp3EncodeOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Mp3EncodeLame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(TimeStretchOurs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(TimeStretchSoxTempo)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace tavro::voices
