/*
 * Speaks text sentence by sentence through a voice engine and turns to a fallback speaker when the
 * engine is absent, fails or is late. speak drives speakWithEngine, which gets each sentence's
 * take from those prepared ahead or makes a new one, and asks for the next take before it plays
 * the current one. generation_ ties the calls together: speak and stop raise it, and a running
 * read compares it with its own number to learn that it was replaced. The resume offset travels
 * back by reference, so that the fallback can begin at the sentence in progress.
 */
#include "tavro/audio/read_aloud/voice_tts_service.hpp"

#include "tavro/audio/read_aloud/sentences.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <algorithm>
#include <cmath>

namespace tavro::audio {

namespace {

// The engine did not keep up: a sentence's audio was not ready in time.
struct FellBehind {};

std::string trimmedUtf8(std::u16string_view text) { return platform::toUtf8(trimmedForSpeech(text)); }

platform::Task<std::shared_ptr<VoiceTake>> readyTake(std::shared_ptr<VoiceTake> take) { co_return take; }

}  // namespace

void VoiceTtsService::Active::cancelAll() {
  for (auto& [id, flag] : flags) flag.cancel();
  flags.clear();
}

VoiceTtsService::VoiceTtsService(Voice voice, platform::Clock& clock) : voice_(std::move(voice)), clock_(clock) {
  // Filled in here because speakWithEngine calls both without a null check; engine, reference,
  // onTooSlow and onError may stay unset and are tested where they are used.
  if (!voice_.firstWait) voice_.firstWait = defaultFirstWait;
  if (!voice_.prebuffer) voice_.prebuffer = [](const std::string&) { return kDefaultPrebuffer; };
}

platform::Duration VoiceTtsService::defaultFirstWait(const std::string& text) {
  const double words = static_cast<double>(spokenWordCount(platform::toUtf16(text)));
  // Ten words give 10 / 2.5 * 1500 = 6000 ms; five words give 3000 ms, which the next line raises
  // to 5000.
  const auto millis = std::llround(words / 2.5 * 1500.0);
  return std::chrono::milliseconds(std::max<long long>(millis, 5000));
}

std::vector<std::string> VoiceTtsService::preparedTexts() const {
  std::vector<std::string> texts;
  for (const auto& entry : prepared_) texts.push_back(entry.first);
  return texts;
}

// A failure to start becomes a failed take instead of an exception, so it surfaces in
// speakWithEngine when that sentence's turn comes, not while the sentence before it is playing.
std::shared_ptr<VoiceTake> VoiceTtsService::make(const std::shared_ptr<voices::VoiceEngine>& engine,
                                                 const std::string& text, const voices::VoiceReference& reference) {
  voices::VoiceCancel cancel;
  const std::uint64_t id = active_->next++;
  // Registered before the engine is asked, so that cancelAll can reach the work from its very
  // start.
  active_->flags.emplace(id, cancel);
  // Held weakly: a take that outlives the service finds nothing to lock and leaves the flags
  // alone.
  std::weak_ptr<Active> active = active_;
  try {
    return VoiceTake::listen(voices::speakInParts(engine, text, reference, cancel), clock_, [active, id] {
      if (auto flags = active.lock()) flags->flags.erase(id);
    });
  } catch (...) {
    active_->flags.erase(id);
    return VoiceTake::failed(std::current_exception(), clock_);
  }
}

// Entries are keyed by the trimmed UTF-8 text, the form speakWithEngine looks them up by. Empty
// text, a missing engine and a text already prepared all return without a new entry.
void VoiceTtsService::prepare(const std::string& text) {
  const std::string trimmed = trimmedUtf8(platform::toUtf16(text));
  std::shared_ptr<voices::VoiceEngine> engine = voice_.engine ? voice_.engine() : nullptr;
  if (trimmed.empty() || !engine) return;
  for (const auto& entry : prepared_) {
    if (entry.first == trimmed) return;
  }
  // The reference may fail or be none; then nobody hears of it and the
  // prepared entry simply gives no take.
  auto pending = [](VoiceTtsService* self, std::shared_ptr<voices::VoiceEngine> engine, ReferenceGetter reference,
                    std::string text) -> TakeTask {
    std::optional<voices::VoiceReference> found;
    try {
      platform::Task<std::optional<voices::VoiceReference>> asking = reference();
      found = co_await asking;
    } catch (...) {
      co_return nullptr;
    }
    if (!found) co_return nullptr;
    co_return self->make(engine, text, *found);
  };
  prepared_.emplace_back(trimmed, pending(this, engine, voice_.reference, trimmed));
  // An entry dropped here is not cancelled: it is made to its end, unplayed.
  while (prepared_.size() > kMaxPrepared) prepared_.erase(prepared_.begin());
}

bool VoiceTtsService::isPrepared(const std::string& text) const {
  return std::any_of(prepared_.begin(), prepared_.end(), [&](const auto& entry) { return entry.first == text; });
}

// Moves the task out and erases its entry, so a prepared take is used at most once. Erasing ends
// the use of the iterator, hence the return at once.
std::optional<VoiceTtsService::TakeTask> VoiceTtsService::removePrepared(const std::string& text) {
  for (auto it = prepared_.begin(); it != prepared_.end(); ++it) {
    if (it->first == text) {
      TakeTask found = std::move(it->second);
      prepared_.erase(it);
      return found;
    }
  }
  return std::nullopt;
}

VoiceTtsService::TakeTask VoiceTtsService::takeOf(const std::string& sentence, bool onlySentence,
                                                  const std::string& whole, std::shared_ptr<voices::VoiceEngine> engine,
                                                  voices::VoiceReference reference) {
  // The sentence itself is looked up first; the whole text counts only when it is a single
  // sentence, as its audio would otherwise say too much.
  std::optional<TakeTask> found = removePrepared(sentence);
  if (!found && onlySentence) found = removePrepared(whole);
  if (!found) return readyTake(make(engine, sentence, reference));
  auto usePrepared = [](VoiceTtsService* self, TakeTask prepared, std::string sentence,
                        std::shared_ptr<voices::VoiceEngine> engine, voices::VoiceReference reference) -> TakeTask {
    std::shared_ptr<VoiceTake> take = co_await prepared;
    // Null means that prepare found no reference; the take is then made with the one at hand. A
    // failed take is not null and is passed on with its error.
    if (take) co_return take;
    co_return self->make(engine, sentence, reference);
  };
  return usePrepared(this, std::move(*found), sentence, std::move(engine), std::move(reference));
}

// False means that the engine could not begin and nothing was played; true means that the read
// ended or was replaced; an exception means that it broke off at resume.
platform::Task<bool> VoiceTtsService::speakWithEngine(std::u16string text, std::uint64_t generation,
                                                      std::size_t& resume) {
  std::shared_ptr<voices::VoiceEngine> engine = voice_.engine ? voice_.engine() : nullptr;
  if (!engine || !voice_.reference) co_return false;
  platform::Task<std::optional<voices::VoiceReference>> asking = voice_.reference();
  std::optional<voices::VoiceReference> reference = co_await asking;
  if (!reference) co_return false;

  std::vector<SpokenSentence> sentences = splitSentences(text);
  if (sentences.empty()) co_return true;
  const std::string whole = trimmedUtf8(text);
  // Counted before the clause cut below, which can turn one sentence into two entries.
  const bool onlyOne = sentences.size() == 1;
  // A long first sentence that nothing made ahead is spoken as its first
  // clause and then the rest, so that less text comes before the first audio.
  if (!isPrepared(platform::toUtf8(sentences[0].text)) && !(onlyOne && isPrepared(whole))) {
    if (const std::optional<ClauseCut> cut = firstClauseCut(sentences[0].text)) {
      // A copy, because the next line overwrites the element and the insert may move the vector's
      // storage.
      const SpokenSentence first = sentences[0];
      // Offsets stay relative to the full text: with start 40, firstEnd 30 and restStart 31 the
      // pieces cover 40 to 70 and 71 to the old end, so resume is right for both.
      sentences[0] = {first.start, first.start + cut->firstEnd, first.text.substr(0, cut->firstEnd)};
      sentences.insert(sentences.begin() + 1,
                       {first.start + cut->restStart, first.end, first.text.substr(cut->restStart)});
    }
  }
  TakeTask next = takeOf(platform::toUtf8(sentences[0].text), onlyOne, whole, engine, *reference);
  for (std::size_t i = 0; i < sentences.size(); ++i) {
    // Set before anything can fail for this sentence, since speak cuts the fallback's text here.
    resume = sentences[i].start;
    const std::string sentence = platform::toUtf8(sentences[i].text);
    std::shared_ptr<VoiceTake> take = co_await next;
    const platform::Duration amount = voice_.prebuffer(sentence);
    const auto wanted = std::chrono::duration_cast<std::chrono::microseconds>(amount).count();
    // A finished take may hold less than the wanted prebuffer, so being done is enough to skip the
    // wait.
    if (!take->done() && take->buffered() < wanted) {
      progress_.add(services::TtsProgress{.waiting = true});
      const platform::Duration limit = i == 0 ? voice_.firstWait(sentence) : kLaterWait;
      waitingOn_ = take;
      platform::Task<bool> waiting =
          take->ready(amount, limit, [this, generation] { return generation_ != generation; });
      const bool inTime = co_await waiting;
      waitingOn_.reset();
      // Tested before inTime, so that a read ended by stop is not taken for a slow engine.
      if (generation_ != generation) co_return true;
      if (!inTime) throw FellBehind{};
    }
    if (take->error()) std::rethrow_exception(take->error());
    if (generation_ != generation) co_return true;
    if (i + 1 < sentences.size()) {
      // Asked for before playback, so that the engine can work on it while this sentence is heard.
      next = takeOf(platform::toUtf8(sentences[i + 1].text), false, whole, engine, *reference);
    }
    progress_.add(services::TtsProgress{.waiting = false});
    if (!take->done()) {
      platform::Task<void> playing = voice_.out->playParts(take->replay(), playbackRate_);
      co_await playing;
      // Parts are played while the take is still being made, so an error can arrive after the
      // check above.
      if (take->error()) std::rethrow_exception(take->error());
    } else {
      platform::Task<voices::VoiceAudio> joining = take->whole();
      voices::VoiceAudio audio = co_await joining;
      platform::Task<void> playing = voice_.out->playAudio(std::move(audio), Micros(0), nullptr, playbackRate_);
      co_await playing;
    }
    if (generation_ != generation) co_return true;
  }
  co_return true;
}

void VoiceTtsService::dropAll() {
  active_->cancelAll();
  prepared_.clear();
}

platform::Task<void> VoiceTtsService::speak(std::string text, std::optional<double> rate) {
  const std::uint64_t generation = ++generation_;
  // The engine path keeps to 1.0 to 3.0, so 0.5 plays at 1.0; the fallback gets the rate as it was
  // passed.
  playbackRate_ = std::clamp(rate.value_or(1.0), 1.0, 3.0);
  const std::u16string text16 = platform::toUtf16(text);
  std::size_t resume = 0;
  std::optional<std::string> failure;
  bool tooSlow = false;
  bool spoken = false;
  try {
    platform::Task<bool> speaking = speakWithEngine(text16, generation, resume);
    spoken = co_await speaking;
  } catch (const FellBehind&) {
    tooSlow = true;
  } catch (const voices::VoiceEngineException& error) {
    failure = error.message();
  } catch (const std::exception& error) {
    failure = error.what();
  } catch (...) {
    failure = "The voice failed.";
  }
  if (!spoken && !tooSlow && !failure) {
    // Nothing could speak with the engine: the fallback reads it all.
    platform::Task<void> falling = voice_.fallback->speak(std::move(text), rate);
    co_await falling;
    co_return;
  }
  if (!tooSlow && !failure) co_return;
  // A replaced read must leave before dropAll, which would cancel the takes of the read that
  // replaced it, and must not start the fallback over it.
  if (generation_ != generation) co_return;
  dropAll();
  if (tooSlow) {
    if (voice_.onTooSlow) voice_.onTooSlow();
  } else if (voice_.onError) {
    voice_.onError(*failure);
  }
  // The sentence in progress is read again in full by the fallback.
  const std::string rest = trimmedUtf8(std::u16string_view(text16).substr(std::min(resume, text16.size())));
  if (rest.empty()) co_return;
  platform::Task<void> falling = voice_.fallback->speak(rest, rate);
  co_await falling;
}

platform::Task<void> VoiceTtsService::stop() {
  // Raised first, so that a wait woken below already sees the new number and ends its read.
  ++generation_;
  dropAll();
  if (waitingOn_) waitingOn_->wake();
  platform::Task<void> stopping = voice_.out->stop();
  co_await stopping;
  platform::Task<void> stoppingFallback = voice_.fallback->stop();
  co_await stoppingFallback;
}

}  // namespace tavro::audio
