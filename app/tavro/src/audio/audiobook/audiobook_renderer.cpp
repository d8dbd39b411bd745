/*
 * Turns a book request into audio files by walking its sections and lines in order, getting speech
 * for each line, optionally speeding it up, and feeding it with its trailing silence to an
 * encoder. A single-file book uses one encoder throughout, while the per-chapter layout opens and
 * finishes one per section. Speech comes from stored takes when there are any, otherwise from the
 * voice engine, whose result is then stored. The voice cache lives for one render and is passed
 * down by reference. Cancellation travels as an exception, so it takes the same cleanup path as a
 * failure.
 */
#include "tavro/audio/audiobook/audiobook_renderer.hpp"

#include "tavro/audio/audiobook/audiobook_encoder.hpp"

#include <tavro_platform/async/worker.hpp>
#include <tavro_voices/time_stretch.hpp>

#include <cmath>
#include <filesystem>
#include <random>

namespace tavro::audio {

namespace {

constexpr int kAudiobookRate = 24000;
constexpr double kStretchAbove = 1.001;

void throwIfRenderCancelled(const ai::CancelToken& cancel) {
  if (cancel.isCancelled()) throw AudiobookCancelled();
}

// Runs before the folder is made, so a refused book leaves nothing on disk. Only a single MP3 has
// this limit; per-chapter MP3 files carry one section each.
void refuseUnwritable(const AudiobookRequest& request) {
  if (request.format == AudiobookFormat::mp3 && request.layout == AudiobookLayout::single &&
      request.sections.size() > kMaxMp3Chapters) {
    throw AudiobookException("An MP3 file can hold at most " + std::to_string(kMaxMp3Chapters) +
                             " chapters, and this book has " + std::to_string(request.sections.size()) + ". Choose “" +
                             audiobookLayoutLabel(AudiobookLayout::perChapter) + "” or another format.");
  }
}

void makeAudiobookFolder(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // The path is checked even when creation reports no error, so something other than a folder
  // there ends in the same exception.
  if (!error && !std::filesystem::is_directory(folder, error)) {
    error = std::make_error_code(std::errc::not_a_directory);
  }
  if (error) {
    throw AudiobookException("The audiobook folder “" + folder + "” could not be created (" + error.message() + ").");
  }
}

// A book that failed or was stopped before any file of it was kept leaves
// no folder of its own behind; remove takes a folder only while empty.
void removeIfEmpty(const std::string& folder) {
  // The error is dropped on purpose: a folder that still holds files stays, and the caller goes on
  // to rethrow the real failure.
  std::error_code error;
  std::filesystem::remove(folder, error);
}

// Each thread seeds its own generator once, so no lock is needed. Seeds run from 0 to 1073741823,
// which fits an int.
int drawSeed() {
  static thread_local std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, (1 << 30) - 1)(random);
}

// Title and album both start as the book's title; per-chapter files replace the title and add
// track numbers.
voices::AudioTags bookTags(const AudiobookRequest& request, int rate) {
  voices::AudioTags tags;
  tags.title = request.title;
  tags.album = request.title;
  tags.artist = request.author;
  tags.sampleRate = rate;
  return tags;
}

}  // namespace

AudiobookRenderer::AudiobookRenderer(std::shared_ptr<voices::VoiceEngine> engine,
                                     std::shared_ptr<AudiobookTakes> prerendered, AudiobookVoiceLookup referenceOf,
                                     std::optional<voices::LibraryFolder> libDir)
    : engine_(std::move(engine)),
      prerendered_(std::move(prerendered)),
      referenceOf_(std::move(referenceOf)),
      libDir_(std::move(libDir)) {}

// The pause is in seconds and shrinks with speed: 0.5 at 24000 Hz and speed 1.25 gives 9600
// samples. Zero or negative pauses give none.
std::size_t AudiobookRenderer::silenceSamples(double pause, int rate, double speed) {
  const auto samples = std::llround(pause * rate / speed);
  return samples > 0 ? static_cast<std::size_t>(samples) : 0;
}

platform::Task<AudiobookResult> AudiobookRenderer::render(AudiobookRequest request, ai::CancelToken cancel,
                                                          AudiobookProgress onProgress) {
  refuseUnwritable(request);
  int total = 0;
  for (const auto& section : request.sections) total += static_cast<int>(section.lines.size());
  std::error_code absent;
  // Must be asked before the folder is created, as it decides whether cleanup may remove it.
  const bool folderMadeHere = !std::filesystem::exists(request.folder, absent);
  makeAudiobookFolder(request.folder);

  const int count = static_cast<int>(request.sections.size());
  AudiobookResult result{request.folder, {}, {}};
  std::unique_ptr<AudiobookEncoder> book;
  std::unique_ptr<AudiobookEncoder> chapter;
  // Stretching runs off the loop, on a thread that lives for this render.
  std::unique_ptr<platform::Worker> stretcher;
  VoiceCache voices;
  // A catch block cannot contain co_await, so the exception is held here and rethrown once the
  // encoders have been abandoned.
  std::exception_ptr failure;
  try {
    if (request.layout == AudiobookLayout::single) {
      auto starting = AudiobookEncoder::start(request.format, libDir_, kAudiobookRate,
                                              singleAudiobookFile(request.folder, request.title, request.format));
      book = co_await starting;
    }
    int done = 0;
    // Follows the rate of the latest line's audio. A book without lines keeps the starting value,
    // so the duration below never divides by zero in that case.
    int rate = kAudiobookRate;
    std::int64_t samples = 0;
    std::vector<voices::AudioChapter> chapters;
    for (int index = 0; index < count; ++index) {
      const auto& section = request.sections[static_cast<std::size_t>(index)];
      throwIfRenderCancelled(cancel);
      if (request.layout == AudiobookLayout::perChapter) {
        auto starting =
            AudiobookEncoder::start(request.format, libDir_, rate,
                                    chapterAudiobookFile(request.folder, index, count, section.title, request.format));
        chapter = co_await starting;
      }
      // The layout decides which of the two exists; book is set only for the single layout.
      AudiobookEncoder& encoder = book ? *book : *chapter;
      // Read before any line of the section is sent, so it marks where the chapter begins.
      chapters.push_back({section.title, encoder.samples()});
      for (const auto& line : section.lines) {
        // Checked between lines, so a cancelled render still waits for the line in progress.
        throwIfRenderCancelled(cancel);
        onProgress(done, total, section.title);
        auto making = lineAudio(line, voices);
        const voices::VoiceAudio audio = co_await making;
        rate = audio.sampleRate();
        // Silence is already scaled here because it does not pass through the stretcher.
        std::vector<float> silence(silenceSamples(line.pause, rate, request.speed), 0.0F);
        std::vector<float> speech = audio.samples();
        // Speeds up to 1.001 leave the speech as it came, and the worker thread is not created
        // until a line needs it.
        if (request.speed > kStretchAbove && !speech.empty()) {
          if (!stretcher) stretcher = std::make_unique<platform::Worker>("audiobook stretch");
          auto stretching = stretcher->run(
              [speech = std::move(speech), rate, speed = request.speed](const platform::CancellationToken&) {
                return voices::timeStretch(speech, rate, speed);
              });
          speech = co_await stretching;
        }
        // Counted before the sends, because the vectors are moved from there.
        samples += static_cast<std::int64_t>(speech.size() + silence.size());
        encoder.send(std::move(speech));
        encoder.send(std::move(silence));
        ++done;
      }
      if (chapter) {
        auto tags = bookTags(request, rate);
        tags.title = section.title;
        tags.track = index + 1;
        tags.trackTotal = count;
        auto finishing = chapter->finish(std::move(tags));
        co_await finishing;
        result.files.push_back(chapter->outputPath());
        // An empty pointer marks the chapter as finished; otherwise the cleanup below would
        // abandon a completed file.
        chapter.reset();
      }
    }
    if (book) {
      auto tags = bookTags(request, rate);
      tags.chapters = std::move(chapters);
      auto finishing = book->finish(std::move(tags));
      co_await finishing;
      result.files.push_back(book->outputPath());
    }
    onProgress(done, total, "");
    // Multiplying first keeps fractions of a second: 36000 samples at 24000 Hz give 1500000
    // microseconds.
    result.duration = std::chrono::microseconds(samples * 1'000'000 / rate);
  } catch (...) {
    failure = std::current_exception();
  }
  // Still set only when something threw between starting this chapter and finishing it.
  if (chapter) {
    auto abandoning = chapter->abandon();
    co_await abandoning;
  }
  if (failure) {
    if (book) {
      auto abandoning = book->abandon();
      co_await abandoning;
    }
    // Comes after the abandons, since anything left inside makes the removal fail. Chapters
    // already finished therefore keep the folder.
    if (folderMadeHere) removeIfEmpty(request.folder);
    std::rethrow_exception(failure);
  }
  co_return result;
}

// Looks for a stored take by text and voice, and speaks the line live when there is no store or no
// match.
platform::Task<voices::VoiceAudio> AudiobookRenderer::lineAudio(const AudiobookLine& line, VoiceCache& voices) {
  if (prerendered_) {
    auto finding = prerendered_->find(line.text, line.voice);
    auto stored = co_await finding;
    if (stored) co_return std::move(*stored);
  }
  auto speaking = speakLive(line, voices);
  co_return co_await speaking;
}

platform::Task<voices::VoiceAudio> AudiobookRenderer::speakLive(const AudiobookLine& line, VoiceCache& voices) {
  const int seed = drawSeed();
  auto looking = referenceFor(line.voice, voices);
  auto reference = co_await looking;
  // A named voice without a reference falls back to the narrator, which is looked up under the
  // empty key.
  if (!reference && line.voice) {
    auto narrator = referenceFor(std::nullopt, voices);
    reference = co_await narrator;
  }
  if (!reference) throw AudiobookException("Choose the narrator’s voice first.");
  auto speaking = engine_->speak(line.text, *reference, seed, "English", std::nullopt);
  auto audio = co_await speaking;
  if (prerendered_) {
    // Stored under the line's own voice even if the narrator spoke it, so that lineAudio finds it
    // with the same key next time.
    auto keeping = prerendered_->keep(line.text, line.voice, audio, seed);
    co_await keeping;
  }
  co_return audio;
}

platform::Task<std::optional<voices::VoiceReference>> AudiobookRenderer::referenceFor(std::optional<std::string> voice,
                                                                                      VoiceCache& voices) {
  if (const auto known = voices.find(voice); known != voices.end()) co_return known->second;
  auto looking = referenceOf_(voice);
  auto reference = co_await looking;
  // A missing reference is cached too, so a voice that has none is looked up once per render
  // rather than for every line.
  voices.emplace(voice, reference);
  co_return reference;
}

}  // namespace tavro::audio
