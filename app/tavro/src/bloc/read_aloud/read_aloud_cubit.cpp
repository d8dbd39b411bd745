/*
 * Reads documents aloud and keeps the highlight and the published state in step with the voice.
 * read() cuts a document into sentences, voiced pieces and groups; readGroups() then plays each
 * group from stored audio or, if there is none, has a speech service speak it live. Nothing is
 * killed from outside: each read holds a number, halt() or a newer read raises request_, and the
 * older one leaves when it next asks current(). readPages() strings several reads together under a
 * number of its own. The plain void methods start these tasks detached, and close() waits until
 * the running ones have left.
 */
#include "tavro/bloc/read_aloud/read_aloud_cubit.hpp"

#include <tavro/audio/read_aloud/read_aloud_text.hpp>
#include <tavro/audio/rendered/audio_segments.hpp>
#include <tavro/editor/speaker_marks.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_text/offsets.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tavro::bloc {

namespace {

ReadAloudState readAloudStateAt(double rate) {
  ReadAloudState state;
  state.rate = rate;
  return state;
}

constexpr double kSlowestRate = 1.0;
constexpr double kFastestRate = 3.0;

// A rate of 0.5 becomes 1.0 and 5.0 becomes 3.0. The constructor and setRate() both go through
// here, so the divisions by the rate further down never meet a zero.
double readingRateOf(double rate) { return std::clamp(rate, kSlowestRate, kFastestRate); }

platform::Duration wholeMillis(double millis) { return std::chrono::milliseconds(std::lround(millis)); }

// With the caret at the very end there is nothing after it to read.
bool caretAtDocumentEnd(const editor::EditorOps& ops) {
  if (ops.document().empty()) return true;
  const editor_kit::Node& last = *ops.document().nodes().back();
  const editor_kit::DocumentPosition caret = ops.caret();
  // A last node that holds no text has its end at offset 0.
  return caret.nodeId == last.id && caret.offset == (last.isText ? last.text.length() : 0);
}

// From the caret's paragraph, else (nothing to read from there) the whole.
std::vector<audio::Sentence> readStartSentences(editor::EditorOps& ops, bool fromCaret) {
  if (fromCaret && !caretAtDocumentEnd(ops)) {
    auto fromCaretOn = audio::sentencesOf(ops, ops.caret().nodeId);
    if (!fromCaretOn.empty()) return fromCaretOn;
  }
  return audio::sentencesOf(ops);
}

void clearReadingMark(editor::EditorOps& ops) {
  ops.editor().execute(std::make_shared<editor::SetReadingRequest>(std::string(), 0, 0));
}

// The task is taken by value so that it lives in this coroutine's frame until it ends. Without a
// handler the failure is dropped here, since nobody awaits a detached task.
platform::Task<void> handFailureOn(platform::Task<void> task, std::function<void(std::exception_ptr)> failed) {
  try {
    co_await task;
  } catch (...) {
    if (failed) failed(std::current_exception());
  }
}

}  // namespace

// One reading voice. Two characters who share a voice are one voice when
// pieces are grouped: the key is the voice id, else the service.
struct ReadAloudCubit::Who {
  std::optional<std::string> name;  // the character id
  services::TtsService* service = nullptr;
  // Unset when there is no narration, and then the service decides the key. With a narration that
  // names no narrator voice it is set but empty.
  std::optional<std::string> voiceId;

  std::string key() const {
    if (voiceId) return "voice:" + *voiceId;
    return "service:" + std::to_string(reinterpret_cast<std::uintptr_t>(service));
  }
  bool operator==(const Who& other) const { return key() == other.key(); }
};

// What one read works on. It is shared because timers and progress listeners hold it as well as
// the coroutines. The entries of pieces and keyed match one to one, so an index from a group is
// good for both.
struct ReadAloudCubit::Reading {
  int number = 0;
  std::shared_ptr<editor::EditorOps> ops;
  std::optional<std::string> docId;
  std::vector<audio::Sentence> sentences;
  std::vector<audio::VoicedPiece<Who>> pieces;
  // The pieces with their voices' keys, as groups and stored audio take them.
  std::vector<audio::VoicedPiece<std::string>> keyed;
  std::vector<audio::PieceGroup> groups;
  int shown = -1;  // the sentence the highlight is on
};

// Counts a running read, page sequence or audition for close.
struct ReadAloudCubit::Running {
  // Tied to the scope of the coroutine, so the count goes down on every way out, be it an early
  // co_return or an exception.
  explicit Running(ReadAloudCubit& holder) : holder(holder) { ++holder.running_; }
  ~Running() { holder.leave(); }
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  ReadAloudCubit& holder;
};

// The rate is read from links before links is moved away, because a base class is initialised
// before the members.
ReadAloudCubit::ReadAloudCubit(ReadAloudLinks links)
    : platform::Cubit<ReadAloudState>(readAloudStateAt(readingRateOf(links.rate))), links_(std::move(links)) {}

ReadAloudCubit::~ReadAloudCubit() = default;

// Anything that resumes after an await has to ask this before it touches the state or the editor:
// by then another read may own both.
bool ReadAloudCubit::current(const Reading& reading) const { return reading.number == request_ && !isClosed(); }

// Without an index the position stays where the reading broke off; read() passes the total to show
// that it came to its end.
void ReadAloudCubit::endPlaying(std::optional<int> index) {
  ReadAloudState next = state();
  next.playing = false;
  next.speaking.reset();
  next.waiting = false;
  if (index) next.index = *index;
  emit(next);
}

void ReadAloudCubit::showSpeaking(const std::optional<std::string>& name) {
  if (state().speaking == name) return;
  ReadAloudState next = state();
  next.speaking = name;
  emit(next);
}

void ReadAloudCubit::show(Reading& reading, std::size_t sentence) {
  // Several pieces may belong to one sentence, so a repeat is ignored. The second test keeps a
  // late timer from moving the highlight of a newer read.
  if (static_cast<int>(sentence) == reading.shown || !current(reading)) return;
  reading.shown = static_cast<int>(sentence);
  const audio::Sentence& at = reading.sentences[sentence];
  reading.ops->editor().execute(std::make_shared<editor::SetReadingRequest>(at.nodeId, at.start, at.end));
  ReadAloudState next = state();
  next.index = static_cast<int>(sentence);
  emit(next);
}

platform::Task<void> ReadAloudCubit::read(std::shared_ptr<editor::EditorOps> ops, std::optional<std::string> docId,
                                          std::optional<std::string> title, bool fromCaret) {
  Running running(*this);
  auto reading = std::make_shared<Reading>();
  // Taken before the loading below, so that a stop or a newer read that
  // comes meanwhile ends this one before it makes a sound.
  reading->number = ++request_;
  reading->ops = ops;
  reading->docId = docId;
  reading->sentences = audio::keepMarksWhole(*ops, readStartSentences(*ops, fromCaret));

  platform::Task<audio::Pronunciations> loadingPronunciations = links_.pronunciations();
  const audio::Pronunciations pronunciations = co_await loadingPronunciations;
  platform::Task<std::optional<audio::Narration>> loadingNarration = links_.narration(docId);
  const std::optional<audio::Narration> narration = co_await loadingNarration;
  // No await follows until the started state is emitted, so that state cannot overwrite the one of
  // a newer read.
  if (!current(*reading)) co_return;

  Who narrator;
  if (narration) {
    narrator.name = narration->narrator;
    narrator.voiceId = narration->narratorVoice.value_or("");
  }
  narrator.service = narrator.name ? &links_.voiceFor(*narrator.name) : &links_.narrator;
  const std::function<std::optional<Who>(const std::string&)> speakerVoice =
      [this, &narration](const std::string& characterId) -> std::optional<Who> {
    // Without a narration each character speaks through its own service and no voice id is set.
    // With one, a character that has no voice there returns nothing, which leaves the choice to
    // voicedPieces().
    if (!narration) return Who{characterId, &links_.voiceFor(characterId), std::nullopt};
    const auto own = narration->voices.find(characterId);
    if (own == narration->voices.end() || !own->second) return std::nullopt;
    return Who{characterId, &links_.voiceFor(characterId), own->second};
  };
  reading->pieces =
      audio::voicedPieces<Who>(*ops, reading->sentences, narrator,
                               narration ? narration->engines : audio::ReadingEngines{}, pronunciations, speakerVoice);
  for (const auto& piece : reading->pieces) {
    reading->keyed.push_back(audio::VoicedPiece<std::string>{piece.sentence, piece.text, piece.voice.key()});
  }
  reading->groups = audio::groupPieces(reading->keyed, reading->sentences);

  // While reading, the index runs from 0 to total - 1; at the end it becomes the total. Twelve
  // sentences give 0 to 11 and then 12.
  const int total = static_cast<int>(reading->sentences.size());
  ReadAloudState started = state();
  started.playing = true;
  started.index = 0;
  started.total = total;
  if (title) started.title = *title;
  emit(started);

  std::exception_ptr failure;
  try {
    platform::Task<void> reading_ = readGroups(reading);
    co_await reading_;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    // A failed voice or playback leaves no bar playing and no mark behind.
    if (current(*reading)) {
      clearReadingMark(*ops);
      endPlaying(std::nullopt);
    }
    std::rethrow_exception(failure);
  }
  // A read that was stopped or replaced leaves without a trace, since the mark and the state now
  // belong to whoever raised request_.
  if (!current(*reading)) co_return;
  links_.playback.readingStopped();
  clearReadingMark(*ops);
  // Tells readPages() that this read ran to its end and was not cut off. With more pages to come
  // the state stays playing, so the bar does not go away between two pages.
  finishedRequest_ = reading->number;
  if (!morePages_) endPlaying(total);
}

platform::Task<void> ReadAloudCubit::readGroups(std::shared_ptr<Reading> reading) {
  for (std::size_t g = 0; g < reading->groups.size(); ++g) {
    if (!current(*reading)) co_return;
    const audio::PieceGroup& group = reading->groups[g];
    // Pieces are grouped by voice key, so the last one speaks for the whole group. Characters who
    // share a voice may differ in name, and playStored() shows the name of this same piece.
    const Who& who = reading->pieces[group.pieces.back()].voice;
    const std::string text = audio::segmentText(reading->keyed, group);
    if (reading->docId) {
      const auto& first = reading->pieces[group.pieces.front()];
      links_.playback.readingAt(*reading->docId, reading->sentences[first.sentence].nodeId);
    }
    // An empty voice id is the project's narrator voice.
    const std::optional<std::string> voice = who.voiceId && !who.voiceId->empty() ? who.voiceId : std::nullopt;
    platform::Task<std::optional<voices::VoiceAudio>> finding = links_.playback.find(text, voice);
    std::optional<voices::VoiceAudio> audio = co_await finding;
    // Nothing is stored yet, so the state shows waiting while the audio is made. If rendering
    // gives nothing either, the group is spoken live.
    if (!audio) {
      ReadAloudState waiting = state();
      waiting.waiting = true;
      emit(waiting);
      platform::Task<std::optional<voices::VoiceAudio>> rendering = links_.playback.rendering(text, voice);
      audio = co_await rendering;
      ReadAloudState ready = state();
      ready.waiting = false;
      emit(ready);
    }
    if (!current(*reading)) co_return;
    if (audio) {
      platform::Task<void> playing = playStored(reading, g, std::move(*audio));
      co_await playing;
    } else {
      platform::Task<void> speaking = speakLive(reading, g);
      co_await speaking;
    }
  }
}

platform::Task<void> ReadAloudCubit::playStored(std::shared_ptr<Reading> reading, std::size_t g,
                                                voices::VoiceAudio audio) {
  const audio::PieceGroup& group = reading->groups[g];
  showSpeaking(reading->pieces[group.pieces.back()].voice.name);
  // The highlight follows the audio: each piece when its share of the text
  // would have been spoken.
  const double millis = 1000.0 * static_cast<double>(audio.samples().size()) / audio.sampleRate() / state().rate;
  std::vector<std::size_t> lengths;
  std::size_t joined = 0;
  for (const std::size_t index : group.pieces) {
    lengths.push_back(text::utf16Length(reading->pieces[index].text));
    // One unit is added between pieces for the gap in the joined text. Pieces of 10 and 29 units
    // make 40, so in audio of 2000 ms the second starts at 11/40, which is 550 ms.
    joined += lengths.back() + (lengths.size() > 1 ? 1 : 0);
  }
  std::vector<std::unique_ptr<platform::Timer>> timers;
  std::size_t lead = 0;
  for (std::size_t k = 0; k < group.pieces.size(); ++k) {
    const double at = joined == 0 ? 0.0 : millis * static_cast<double>(lead) / static_cast<double>(joined);
    const std::size_t sentence = reading->pieces[group.pieces[k]].sentence;
    timers.push_back(links_.clock.startTimer(wholeMillis(at), [this, reading, sentence] { show(*reading, sentence); }));
    lead += lengths[k] + 1;
  }
  std::exception_ptr failure;
  try {
    platform::Task<void> playing = links_.playback.play(std::move(audio), state().rate);
    co_await playing;
  } catch (...) {
    failure = std::current_exception();
  }
  // Dropped on failure too, before anything else happens, as the highlight has no business moving
  // once the audio is over.
  timers.clear();
  if (failure) std::rethrow_exception(failure);
  if (!current(*reading)) co_return;
  platform::Task<void> pausing = pause(group.pauseAfter);
  co_await pausing;
}

platform::Task<void> ReadAloudCubit::speakLive(std::shared_ptr<Reading> reading, std::size_t g) {
  links_.playback.liveStarting();
  std::exception_ptr failure;
  // The loop is left with break, never with co_return, so that liveEnded() follows liveStarting()
  // after a stop and after a failed voice as well.
  for (const std::size_t index : reading->groups[g].pieces) {
    if (!current(*reading)) break;
    const auto& piece = reading->pieces[index];
    show(*reading, piece.sentence);
    showSpeaking(piece.voice.name);
    // Remembered for halt(), which has to stop the service that is speaking and otherwise knows
    // only the narrator.
    speakingTts_ = piece.voice.service;
    platform::Subscription progress =
        piece.voice.service->progress().listen([this, reading](const services::TtsProgress& heard) {
          if (!current(*reading) || heard.waiting == state().waiting) return;
          ReadAloudState next = state();
          next.waiting = heard.waiting;
          emit(next);
        });
    try {
      platform::Task<void> speaking = piece.voice.service->speak(piece.text, state().rate);
      // The next piece's audio is made while this one plays; asked for after
      // this one, as an engine that makes one take at a time makes them in
      // the order asked.
      if (index + 1 < reading->pieces.size()) {
        const auto& next = reading->pieces[index + 1];
        next.voice.service->prepare(next.text);
      }
      co_await speaking;
    } catch (...) {
      failure = std::current_exception();
    }
    progress.cancel();
    // A service may end without reporting that its wait is over; the flag would then stay on into
    // the next piece.
    if (current(*reading) && state().waiting) {
      ReadAloudState next = state();
      next.waiting = false;
      emit(next);
    }
    if (failure) break;
  }
  links_.playback.liveEnded();
  if (failure) std::rethrow_exception(failure);
}

// Pauses shrink with the rate: 0.6 seconds at rate 2.0 last 300 ms. The timer stays in a local
// until the wait is over. A stop does not shorten the pause; readGroups() notices it afterwards.
platform::Task<void> ReadAloudCubit::pause(double seconds) {
  platform::Completer<void> over;
  platform::Task<void> waiting = over.task();
  const auto timer =
      links_.clock.startTimer(wholeMillis(seconds * 1000.0 / state().rate), [over]() mutable { over.complete(); });
  co_await waiting;
}

platform::Task<void> ReadAloudCubit::readPages(std::vector<PageLoader> pages, std::optional<std::string> title) {
  Running running(*this);
  const int number = ++pagesRequest_;
  try {
    for (std::size_t i = 0; i < pages.size(); ++i) {
      // Each page is loaded only when its turn comes, so a stop in the meantime must be looked for
      // before reading starts.
      platform::Task<std::optional<ReadAloudPage>> loading = pages[i]();
      std::optional<ReadAloudPage> page = co_await loading;
      if (pagesRequest_ != number || isClosed()) {
        // Reset on leaving, as a later single read would otherwise take itself for one page of
        // many and leave its state playing.
        morePages_ = false;
        co_return;
      }
      if (!page || !page->ops) continue;
      // Must be set before read(), which looks at it when it ends.
      morePages_ = i + 1 < pages.size();
      platform::Task<void> reading = read(page->ops, page->docId, title, false);
      co_await reading;
      // If read 7 ran through, both numbers are 7. A stop meanwhile makes request_ 8, and the
      // remaining pages are not read.
      if (finishedRequest_ != request_ || isClosed()) {
        morePages_ = false;
        co_return;
      }
    }
  } catch (...) {
    morePages_ = false;
    throw;
  }
  morePages_ = false;
  // Needed when the last pages were skipped: the read before them expected more to come and left
  // the state playing.
  if (pagesRequest_ == number && !isClosed() && state().playing) endPlaying(std::nullopt);
}

platform::Task<void> ReadAloudCubit::halt(std::shared_ptr<editor::EditorOps> ops) {
  // Both numbers rise before the first await, so reads and page sequences that wake up while the
  // voices are stopping already find themselves outdated.
  ++request_;
  ++pagesRequest_;
  services::TtsService* taken = std::exchange(speakingTts_, nullptr);
  if (ops) clearReadingMark(*ops);
  endPlaying(std::nullopt);
  std::exception_ptr failure;
  try {
    platform::Task<void> stoppingNarrator = links_.narrator.stop();
    co_await stoppingNarrator;
    // The narrator is stopped in any case, since auditions use it too; the service that was
    // speaking is stopped only if it is another one.
    if (taken != nullptr && taken != &links_.narrator) {
      platform::Task<void> stoppingVoice = taken->stop();
      co_await stoppingVoice;
    }
    platform::Task<void> stoppingPlayback = links_.playback.stop();
    co_await stoppingPlayback;
  } catch (...) {
    // Held back so that readingStopped() is still called when a voice fails to stop.
    failure = std::current_exception();
  }
  links_.playback.readingStopped();
  if (failure) std::rethrow_exception(failure);
}

platform::Task<void> ReadAloudCubit::audition(std::string text) {
  if (audio::trimmedSpoken(platform::toUtf16(text)).empty()) co_return;
  Running running(*this);
  // Ends whatever the narrator is saying first. An audition takes no request number; halt()
  // reaches it by stopping the narrator.
  platform::Task<void> stopping = links_.narrator.stop();
  co_await stopping;
  // Auditions are always at normal speed.
  platform::Task<void> speaking = links_.narrator.speak(text, std::nullopt);
  co_await speaking;
}

// Speech under way keeps its rate, because the rate is read when a piece, a stored group or a
// pause begins.
void ReadAloudCubit::setRate(double rate) {
  ReadAloudState next = state();
  next.rate = readingRateOf(rate);
  emit(next);
}

void ReadAloudCubit::started(platform::Task<void> task) {
  platform::detach(handFailureOn(std::move(task), links_.failed));
}

void ReadAloudCubit::playDocument(std::shared_ptr<editor::EditorOps> ops, std::string docId, std::string title,
                                  bool fromCaret) {
  started(read(std::move(ops), docId.empty() ? std::nullopt : std::optional(docId),
               title.empty() ? std::nullopt : std::optional(title), fromCaret));
}

void ReadAloudCubit::playPages(std::vector<PageLoader> pages, std::string title) {
  started(readPages(std::move(pages), title.empty() ? std::nullopt : std::optional(title)));
}

void ReadAloudCubit::say(std::string text) { started(audition(std::move(text))); }

void ReadAloudCubit::stop(std::shared_ptr<editor::EditorOps> ops) { started(halt(std::move(ops))); }

void ReadAloudCubit::leave() {
  if (--running_ > 0) return;
  // The list is emptied before the waiters are woken, so one that resumes at once can add itself
  // again without disturbing this loop.
  for (auto& waiter : std::exchange(idleWaiters_, {})) waiter.complete();
}

platform::Task<> ReadAloudCubit::close() {
  if (isClosed()) co_return;
  try {
    platform::Task<void> halting = halt(nullptr);
    co_await halting;
  } catch (...) {
    // Closing goes on: a voice that fails to stop has nothing more to say.
  }
  platform::Task<> closing = platform::Cubit<ReadAloudState>::close();
  co_await closing;
  // The coroutines counted here still use this object, so close() must not end before them. The
  // count is tested again after each wake-up, as another task may have started by then.
  while (running_ > 0) {
    platform::Completer<void> idle;
    idleWaiters_.push_back(idle);
    platform::Task<void> waiting = idle.task();
    co_await waiting;
  }
}

}  // namespace tavro::bloc
