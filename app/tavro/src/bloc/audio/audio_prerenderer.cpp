/*
 * Renders a project's pages to stored audio in the background, one segment at a time. The timer
 * and the controls call tick, which keeps at most one pass running; pass counts what the store
 * already has, then lets chooseNext pick a page again and again and speaks its missing segments.
 * Controls steer a running pass through flags and lists it reads again between awaits, and by
 * cancelling job_, the line being spoken. The last methods cut an open document into segments
 * under keys made by the same function, to find, play and perform single ones.
 */
#include "tavro/bloc/audio/audio_prerenderer.hpp"

#include "tavro/audio/engines/voice_studio.hpp"
#include "tavro/audio/read_aloud/pronunciations.hpp"
#include "tavro/audio/shared/audio_files.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_format/sha256.hpp>
#include <tavro_platform/text/utf16.hpp>
#include <tavro_voices/native_libraries.hpp>
#include <tavro_voices/routing_voice_engine.hpp>
#include <tavro_voices/speech_markup.hpp>

#include <sys/stat.h>
#include <algorithm>

namespace tavro::bloc {

namespace {

using namespace std::chrono_literals;

constexpr auto kTickEvery = 30s;
// How long background speaking still holds back after a live reading or the last hold has ended.
constexpr auto kQuietFor = 30s;
// A page changed more recently than this is put off unless something asks for it, so that text
// still being edited is not spoken over and over.
constexpr auto kFreshFor = 180s;
// The longest single sleep of a waiting loop; a state change wakes it sooner.
constexpr auto kWaitStep = 1s;
constexpr auto kMadeWithin = 180s;
// 64 MiB, the size limit digestOf gives the file reader.
constexpr std::uint64_t kStampedFileLimit = 64u << 20;

// Microseconds since the epoch of the last change, none for a missing file.
std::optional<std::int64_t> modifiedMicros(const std::filesystem::path& path) {
  struct stat info {};
  // lstat looks at a link itself and not at its target. A time of 2 s and 5,000 ns gives
  // 2,000,005.
  if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
  return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000 + info.st_mtim.tv_nsec / 1000;
}

// A file that yields no bytes or cannot be read counts as "-", which no hex digest equals, so a
// file that appears or vanishes changes every stamp built from this.
std::string digestOf(const std::filesystem::path& path) {
  try {
    const auto bytes = audio::readFileNoFollow(path, kStampedFileLimit);
    return bytes ? format::sha1Hex(*bytes) : "-";
  } catch (const std::system_error&) {
    return "-";
  }
}

// The voice id of a located segment; none for the narrator's.
std::optional<std::string> voiceOf(const SegmentAt& segment) {
  return segment.voice.empty() ? std::nullopt : std::optional(segment.voice);
}

template <typename List, typename Value>
bool holds(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

// The functions hold the studio by reference and ask it anew at each call, so they follow later
// changes in it, and it must outlive them.
PrerenderStudio PrerenderStudio::of(audio::VoiceStudio& studio) {
  PrerenderStudio parts;
  parts.libDir = [&studio] { return studio.libDir(); };
  parts.canSpeak = [&studio] { return studio.canSpeak(); };
  parts.systemVoiceChosen = [&studio] { return studio.liveSpeed().systemHere(); };
  parts.codecsPresent = [&studio] {
    return studio.libDir() && voices::hasNativeCodecs(voices::LibraryFolder{*studio.libDir(), false});
  };
  parts.engine = [&studio]() -> std::shared_ptr<voices::VoiceEngine> { return studio.engine(); };
  parts.isLoaded = [&studio](const std::optional<std::string>& id) {
    const auto routing = studio.engine();
    // Only a named engine can count as not loaded: with no routing engine, or no engine named in
    // the text, the answer is true.
    return !routing || !id || routing->isLoaded(*id);
  };
  parts.audioOut = [&studio] { return &studio.audioOut(); };
  return parts;
}

AudioPrerenderer::AudioPrerenderer(audio::VoiceLibraries& libraries, data::ProjectSession& session, Settings settings,
                                   PrerenderStudio studio, platform::Clock& clock, audio::LineEngine lineEngine)
    : Cubit(PrerenderState{}),
      libraries_(libraries),
      session_(session),
      settings_(std::move(settings)),
      studio_(std::move(studio)),
      clock_(clock),
      lineEngine_(std::move(lineEngine)) {}

AudioPrerenderer::~AudioPrerenderer() = default;

// Besides emitting, this wakes whoever sleeps in nextStateOr. The list is swapped out first, so a
// waiter added by resumed code waits for the next change. After closing it does nothing, which is
// why close wakes the waiters itself.
void AudioPrerenderer::update(const std::function<void(PrerenderState&)>& change) {
  if (isClosed()) return;
  PrerenderState next = state();
  change(next);
  emit(std::move(next));
  for (auto& waiter : std::exchange(stateWaiters_, {})) waiter.complete();
}

// ---------------------------------------------------------------- controls

void AudioPrerenderer::start() {
  // Each firing arms the next timer before it starts a tick, so the ticks go on until close drops
  // timer_.
  timer_ = clock_.startTimer(kTickEvery, [this] {
    start();
    platform::detach(tick());
  });
}

// Starts a pass or joins the one running; either way the task ends when runPass has left its loop.
platform::Task<void> AudioPrerenderer::tick() {
  if (!passRunning_) {
    passRunning_ = true;
    platform::detach(runPass());
  }
  // The pass may already be over when detach returns, and then a waiter added now would hang until
  // some later pass ended.
  if (!passRunning_) co_return;
  platform::Completer<void> ended;
  passWaiters_.push_back(ended);
  platform::Task<void> waiting = ended.task();
  co_await waiting;
}

platform::Task<void> AudioPrerenderer::runPass() {
  // An exception from pass ends up in the state as the problem, and the loop condition is still
  // evaluated afterwards, so a rescan asked for meanwhile is not lost.
  bool again = false;
  do {
    try {
      platform::Task<void> running = pass();
      co_await running;
    } catch (const std::exception& error) {
      const std::string text = error.what();
      update([&](PrerenderState& s) { s.problem = text; });
    }
    // A rescan asked for while the pass ran starts the next one now.
    again = rescanFlag_ && !isClosed() && on();
  } while (again);
  // Cleared before the waiters wake, so one that calls tick at once starts a new pass instead of
  // joining the finished one.
  passRunning_ = false;
  for (auto& waiter : std::exchange(passWaiters_, {})) waiter.complete();
}

// A running pass sees the flag between segments and leaves, and runPass then starts over. Dropping
// the stamp keeps the next pass from returning early as having nothing new to do.
void AudioPrerenderer::rescan() {
  rescanFlag_ = true;
  lastCompleteStamp_.reset();
  if (!passRunning_) {
    platform::detach(tick());
  }
}

// Only signals the engine. The pass still ends the job itself, when speak comes back.
void AudioPrerenderer::cancelJob() {
  if (job_) job_->cancel.cancel();
}

// Wakes the waiters whether the line was stored, cancelled or failed, so they must look in the
// store for the result. job_ is emptied first, so they no longer find the old job.
void AudioPrerenderer::endJob() {
  const auto job = std::exchange(job_, nullptr);
  if (job) {
    for (auto& waiter : job->waiters) waiter.complete();
  }
}

void AudioPrerenderer::hold() {
  // Holds are counted: after two holds and one release the count is 1 and the pass still yields.
  // Each hold therefore needs its own release, and the quiet time starts at the last one.
  ++holds_;
  cancelJob();
}

void AudioPrerenderer::release() {
  holds_ = std::max(0, holds_ - 1);
  if (holds_ == 0) quietSince_ = clock_.now();
}

void AudioPrerenderer::liveStarting() {
  // Set before the cancel, so that the pass, once it catches the cancelled line, finds yielding()
  // true and waits instead of speaking the next one.
  liveFlag_ = true;
  cancelJob();
  if (!state().live) update([](PrerenderState& s) { s.live = true; });
}

void AudioPrerenderer::liveEnded() {
  liveFlag_ = false;
  quietSince_ = clock_.now();
  if (state().live) update([](PrerenderState& s) { s.live = false; });
}

// A new position starts a pass if none runs. A running pass compares the document before each line
// and chooses again when it has changed.
void AudioPrerenderer::readingAt(std::optional<std::string> documentId, std::optional<std::string> paragraphId) {
  const bool changed = documentId != readingDocument_ || paragraphId != readingParagraph_;
  readingDocument_ = std::move(documentId);
  readingParagraph_ = std::move(paragraphId);
  if (changed) {
    platform::detach(tick());
  }
}

void AudioPrerenderer::readingStopped() {
  readingDocument_.reset();
  readingParagraph_.reset();
}

void AudioPrerenderer::pause() {
  update([](PrerenderState& s) { s.paused = true; });
}

void AudioPrerenderer::resume() {
  update([](PrerenderState& s) { s.paused = false; });
  platform::detach(tick());
}

// Lifts all that delays a pass: the quiet time, the wait for fresh pages, the stamp of the last
// complete pass and a pause. A live reading or a hold still goes first.
void AudioPrerenderer::startNow() {
  quietSince_.reset();
  startNowFlag_ = true;
  lastCompleteStamp_.reset();
  if (state().paused) update([](PrerenderState& s) { s.paused = false; });
  platform::detach(tick());
}

// True while a pass is waiting its turn, or when none is speaking and some scene is unfinished. A
// scene at 3 of 5 counts; one with no segments, 0 of 0, does not.
bool AudioPrerenderer::canStartNow() const {
  const PrerenderState& s = state();
  if (s.live || s.paused) return false;
  if (s.waiting) return true;
  return !s.scene && std::any_of(s.scenes.begin(), s.scenes.end(), [](const auto& entry) {
    return entry.second.total >= 1 && entry.second.done != entry.second.total;
  });
}

// Puts scenes in front in the order asked, each once, however often it is requested. A given
// paragraph replaces the earlier starting point of every listed scene. The result counts the ids
// passed in, repeated ones included.
int AudioPrerenderer::renderNow(const std::vector<std::string>& sceneIds, std::optional<std::string> from) {
  for (const auto& id : sceneIds) {
    if (!holds(wanted_, id)) wanted_.push_back(id);
    if (from) startParagraph_[id] = *from;
  }
  update([&](PrerenderState& s) { s.queued.insert(wanted_.begin(), wanted_.end()); });
  // A line of a scene nobody asked for is given up at once; one of a wanted scene may finish.
  if (job_ && !holds(wanted_, job_->sceneId)) cancelJob();
  // A running pass must choose again with the new list, so it is told to start over; if none runs,
  // the tick below starts one.
  rescanFlag_ = rescanFlag_ || passRunning_;
  platform::detach(tick());
  return static_cast<int>(sceneIds.size());
}

bool AudioPrerenderer::isMaking(const std::string& sceneId) const {
  return holds(wanted_, sceneId) || state().sceneId == sceneId;
}

// While on, this stands in for the setting and overrides a pause, the quiet time and the wait for
// fresh pages. It does not override a live reading or a hold.
void AudioPrerenderer::forExport(bool on) {
  forExport_ = on;
  if (!on) return;
  lastCompleteStamp_.reset();
  quietSince_.reset();
  platform::detach(tick());
}

platform::Task<void> AudioPrerenderer::clearAll() {
  const auto current = store();
  if (!current) co_return;
  rescanFlag_ = true;
  cancelJob();
  // Applied before the wait and again after the clearing, since a pass may put scene counts back
  // in between. The raised revision makes the state differ even if no counts were there.
  const auto cleared = [](PrerenderState& s) {
    s.scenes.clear();
    ++s.revision;
    s.problem.reset();
  };
  update(cleared);
  if (passRunning_) {
    platform::Completer<void> ended;
    passWaiters_.push_back(ended);
    platform::Task<void> waiting = ended.task();
    co_await waiting;
  }
  platform::Task<int> clearing = current->clear();
  co_await clearing;
  segmentCache_.clear();
  update(cleared);
  rescan();
}

// Keeps one store for each project folder and replaces it when another project is open. Callers
// hold the shared pointer over their awaits, so a switch does not destroy a store still in use.
// Null without a project or a library folder.
std::shared_ptr<audio::AudioStore> AudioPrerenderer::store() {
  const auto dir = studio_.libDir ? studio_.libDir() : std::nullopt;
  if (!session_.current() || !dir) return nullptr;
  const std::filesystem::path folder = session_.current()->summary.path;
  if (!store_ || store_->projectFolder() != folder) {
    store_ = std::make_shared<audio::AudioStore>(folder, voices::LibraryFolder{*dir, false}, clock_);
  }
  return store_;
}

// Gives the first reason that applies, or nullopt. The library folder comes first, so the later
// questions are asked only when there is one.
std::optional<std::string> AudioPrerenderer::unavailable() {
  if (!studio_.libDir || !studio_.libDir()) {
    return "This version of Tavro has no engine that reads in a voice of your own.";
  }
  if (!studio_.canSpeak()) return "Download a voice engine first, in Settings \u25B8 Speech \u25B8 Voice engines.";
  if (studio_.systemVoiceChosen()) {
    return "You chose the system voice on this device, in Settings \u25B8 Speech \u25B8 Read aloud.";
  }
  if (!studio_.codecsPresent()) return "This version can\u2019t store audio (no Opus encoder).";
  if (!audio::VoiceLibraries::narratorVoiceIn(session_)) return "Choose the narrator\u2019s voice first.";
  return std::nullopt;
}

// The timer goes first so no new tick starts, then the current line is cancelled. The cubit closes
// before the waiters are woken, so a pass asleep in nextStateOr resumes to find isClosed() true
// and leaves.
platform::Task<> AudioPrerenderer::close() {
  timer_.reset();
  cancelJob();
  platform::Task<> closing = Cubit::close();
  co_await closing;
  for (auto& waiter : std::exchange(stateWaiters_, {})) waiter.complete();
  // The pass sees the holder closed at its next step; nothing of it may
  // outlive the holder.
  if (passRunning_) {
    platform::Completer<void> ended;
    passWaiters_.push_back(ended);
    platform::Task<void> waiting = ended.task();
    co_await waiting;
  }
}

// ---------------------------------------------------------------- the pass

bool AudioPrerenderer::usable() {
  // An export replaces the setting, but a project and a working voice are still needed.
  return (settings_().prerenderAudio || forExport_) && session_.current() && !unavailable();
}

bool AudioPrerenderer::on() { return usable() && (!state().paused || forExport_); }

// A live reading or a hold wins over everything, exports included. Otherwise only the quiet time
// counts: if it began at 100 s, the pass yields until 130 s.
bool AudioPrerenderer::yielding() const {
  if (liveFlag_ || holds_ > 0) return true;
  if (forExport_ || !quietSince_) return false;
  return clock_.now() - *quietSince_ < kQuietFor;
}

// Returns at the next update, at close or when the time is up, whichever comes first. The timer
// handle lives in this coroutine, so it is dropped on return.
platform::Task<void> AudioPrerenderer::nextStateOr(platform::Duration duration) {
  platform::Completer<void> woken;
  stateWaiters_.push_back(woken);
  const auto timer = clock_.startTimer(duration, [woken]() mutable { woken.complete(); });
  platform::Task<void> waiting = woken.task();
  co_await waiting;
}

// Sums up what decides whether a pass has new work: the latest change time among the files, the
// narrator's voice and the setting. Only direct entries of the four folders are looked at.
std::string AudioPrerenderer::projectStamp() {
  const std::filesystem::path folder = session_.current()->summary.path;
  std::int64_t latest = 0;
  for (const char* sub : {"text", "meta", "codex", "voices"}) {
    std::error_code error;
    // The error_code forms do not throw, so a folder that is missing is passed over.
    for (std::filesystem::directory_iterator it(folder / sub, error), end; !error && it != end; it.increment(error)) {
      latest = std::max(latest, modifiedMicros(it->path()).value_or(0));
    }
  }
  for (const char* file : {"project.json", "structure.json"}) {
    latest = std::max(latest, modifiedMicros(folder / file).value_or(0));
  }
  return std::to_string(latest) + "|" + audio::VoiceLibraries::narratorVoiceIn(session_).value_or("null") + "|" +
         (settings_().prerenderAudio ? "true" : "false");
}

// Front matter, draft and back matter in that order, taking the first root of each kind and only
// text nodes that have a file. The nodes are copied, so the list stays valid when the structure
// changes during an await.
std::vector<format::BinderNode> AudioPrerenderer::pages() const {
  std::vector<format::BinderNode> list;
  if (!session_.current()) return list;
  const format::Structure& structure = session_.current()->structure;
  for (const auto kind :
       {format::NodeKind::frontMatterRoot, format::NodeKind::draftRoot, format::NodeKind::backMatterRoot}) {
    for (const auto& root : structure.roots()) {
      if (root.kind != kind) continue;
      for (const auto& flat : structure.flatten(&root)) {
        if (flat.node->kind == format::NodeKind::text && flat.node->file) list.push_back(*flat.node);
      }
      break;
    }
  }
  return list;
}

platform::Task<std::optional<AudioPrerenderer::ResolvedVoice>> AudioPrerenderer::resolve(
    std::optional<std::string> voiceId) {
  // No id means the narrator, whose id is looked up first, so both ways share one cache entry.
  if (!voiceId) {
    platform::Task<std::optional<std::string>> asking = libraries_.narrator();
    voiceId = co_await asking;
    if (!voiceId) co_return std::nullopt;
  }
  if (const auto cached = voiceCache_.find(*voiceId); cached != voiceCache_.end()) co_return cached->second;
  platform::Task<std::optional<voices::VoiceReference>> reading = libraries_.reference(*voiceId);
  const auto reference = co_await reading;
  std::optional<ResolvedVoice> resolved;
  if (reference) resolved = ResolvedVoice{audio::voiceKeyOf(*voiceId, reference->samples), *reference};
  // A voice without a reference is remembered too, as nullopt, and is not read again until the
  // next working pass clears the cache.
  voiceCache_[*voiceId] = resolved;
  co_return resolved;
}

// Cuts a page into segments and gives each its store key, made from its text and its voice. page
// is held by reference over several awaits, so the caller must keep it alive.
platform::Task<std::vector<AudioPrerenderer::Keyed>> AudioPrerenderer::keyedSegments(
    const format::BinderNode& page, const audio::Cast& cast, const audio::Pronunciations& pronunciations) {
  const audio::Narration narration = cast.at(page.id);
  // The voices are resolved first, so the stamp covers their clips.
  std::vector<std::optional<std::string>> voiceIds{narration.narratorVoice};
  for (const auto& [id, voice] : narration.voices) voiceIds.push_back(voice);
  std::map<std::string, std::string> voiceKeys;
  for (const auto& id : voiceIds) {
    platform::Task<std::optional<ResolvedVoice>> resolving = resolve(id);
    if (const auto voice = co_await resolving) voiceKeys[id.value_or("")] = voice->voiceKey;
  }
  const std::filesystem::path folder = session_.current()->summary.path;
  // The stamp covers the narration, the page's text, the three meta files and the voice keys. If
  // one of them differs, the page is cut again; otherwise the cached segments are returned.
  std::string stamp = narration.stamp() + "|" + digestOf(folder / *page.file);
  for (const char* meta : {"meta/speakers.json", "meta/spoken.json", "meta/pronunciations.json"}) {
    stamp += "|" + digestOf(folder / meta);
  }
  for (const auto& [id, key] : voiceKeys) stamp += "|" + id + "=" + key;
  if (const auto cached = segmentCache_.find(page.id); cached != segmentCache_.end() && cached->second.first == stamp) {
    co_return cached->second.second;
  }
  platform::Task<std::vector<audio::AudioSegment>> cutting =
      audio::documentSegments(session_, page, narration, pronunciations);
  const auto segments = co_await cutting;
  std::vector<Keyed> keyed;
  for (const auto& segment : segments) {
    // A segment whose voice has no reference is left out, so it counts neither as done nor in the
    // total.
    platform::Task<std::optional<ResolvedVoice>> resolving = resolve(segment.voice);
    if (const auto voice = co_await resolving)
      keyed.push_back(Keyed{segment, audio::keyOf(segment.text, voice->voiceKey)});
  }
  segmentCache_[page.id] = {stamp, keyed};
  co_return keyed;
}

void AudioPrerenderer::setSceneAudio(const std::string& id, SceneAudio audio) {
  const auto found = state().scenes.find(id);
  // An unchanged count emits nothing, since each update would also wake the sleepers of
  // nextStateOr.
  if (found != state().scenes.end() && found->second == audio) return;
  update([&](PrerenderState& s) { s.scenes[id] = audio; });
}

// Goes through the pages by priority, refreshing each one's counts on the way, and returns the
// first with something to speak, or else the titles. needed grows with every page visited; failed
// holds the keys to leave alone for the rest of this pass. The caller first asks with
// oneEngineOnly false, then true.
platform::Task<std::optional<AudioPrerenderer::Choice>> AudioPrerenderer::chooseNext(
    const audio::Cast& cast, const audio::Pronunciations& pronunciations, std::set<std::string>& needed,
    const std::set<std::string>& failed, bool oneEngineOnly) {
  const auto store = this->store();
  const std::vector<format::BinderNode> all = pages();
  std::vector<format::BinderNode> front;
  const auto inFront = [&](const std::string& id) {
    return std::any_of(front.begin(), front.end(), [&](const auto& page) { return page.id == id; });
  };
  for (const auto& id : wanted_) {
    for (const auto& page : all) {
      if (page.id == id && !inFront(id)) front.push_back(page);
    }
  }
  if (readingDocument_) {
    const auto reading =
        std::find_if(all.begin(), all.end(), [&](const auto& page) { return page.id == *readingDocument_; });
    // Takes the page being read and the two after it: for index 4 these are 4, 5 and 6. If the
    // page is not in the list, reading equals the end and nothing is added.
    for (auto it = reading; it != all.end() && it - reading < 3; ++it) {
      if (!inFront(it->id)) front.push_back(*it);
    }
  }
  // Wanted pages, then the reading ones, then the whole project. Front pages occur twice in this
  // list, and seen skips the second visit.
  std::vector<format::BinderNode> candidates = front;
  candidates.insert(candidates.end(), all.begin(), all.end());
  std::set<std::string> seen;
  const auto wallNow =
      std::chrono::duration_cast<std::chrono::microseconds>(clock_.wallNow().time_since_epoch()).count();
  const std::filesystem::path folder = session_.current()->summary.path;

  for (const auto& page : candidates) {
    if (!seen.insert(page.id).second) continue;
    const bool front = inFront(page.id);
    const auto modified = modifiedMicros(folder / *page.file);
    // Without a request, an unchanged spell of 180 s is needed: a page saved 100 s ago waits, one
    // saved 200 s ago may be rendered. A page whose file is missing has no change time and is not
    // eligible.
    const bool eligible = front || startNowFlag_ || forExport_ ||
                          (modified && wallNow - *modified >= std::chrono::microseconds(kFreshFor).count());
    platform::Task<std::vector<Keyed>> keying = keyedSegments(page, cast, pronunciations);
    std::vector<Keyed> keyed = co_await keying;
    std::vector<std::string> keys;
    for (const auto& entry : keyed) keys.push_back(entry.key);
    // Collected before the page can be skipped, so pages put off still have their keys handed to
    // the store at the end of the pass.
    needed.insert(keys.begin(), keys.end());
    platform::Task<std::set<std::string>> asking = store->rendered(keys);
    const std::set<std::string> rendered = co_await asking;
    const auto done =
        std::count_if(keyed.begin(), keyed.end(), [&](const Keyed& k) { return rendered.contains(k.key); });
    setSceneAudio(page.id, SceneAudio{static_cast<int>(done), static_cast<int>(keyed.size())});
    if (!eligible) {
      // Keeps the pass from counting as complete, so a later tick comes back for this page once it
      // has settled.
      if (static_cast<std::size_t>(done) < keyed.size()) freshWork_ = true;
      continue;
    }
    std::optional<std::string> start;
    if (const auto wantedStart = startParagraph_.find(page.id); wantedStart != startParagraph_.end()) {
      start = wantedStart->second;
    } else if (readingDocument_ == page.id) {
      start = readingParagraph_;
    }
    if (start) {
      const auto first =
          std::find_if(keyed.begin(), keyed.end(), [&](const Keyed& k) { return k.segment.nodeId == *start; });
      // Starts at the asked paragraph and wraps round: with paragraphs 1 2 3 4 and a start at 3
      // the order is 3 4 1 2, so nothing is lost. An unknown paragraph leaves the order alone.
      if (first != keyed.end()) std::rotate(keyed.begin(), first, keyed.end());
    }
    std::vector<Keyed> toRender;
    std::set<std::string> taken;
    for (const auto& entry : keyed) {
      // Lines with the same text and voice share a key, so a repeated line is spoken once.
      if (!rendered.contains(entry.key) && taken.insert(entry.key).second) toRender.push_back(entry);
    }
    // Nothing is missing, so the request for this page has been met and its entries are removed.
    if (toRender.empty()) {
      if (const auto at = std::find(wanted_.begin(), wanted_.end(), page.id); at != wanted_.end()) wanted_.erase(at);
      startParagraph_.erase(page.id);
      if (state().queued.contains(page.id)) update([&](PrerenderState& s) { s.queued.erase(page.id); });
      continue;
    }
    // Done after the test for a finished page, so a wanted page with failed lines is not taken for
    // finished.
    std::erase_if(toRender, [&](const Keyed& k) { return failed.contains(k.key); });
    if (toRender.empty()) continue;
    if (front) co_return Choice{page, std::move(toRender), static_cast<int>(keyed.size())};
    const auto engineOf = [](const Keyed& k) { return voices::SpeechMarkup::styleOf(k.segment.text).engine; };
    if (!oneEngineOnly) {
      // The first round keeps lines whose engine is already loaded. The second keeps those that
      // share the first line's engine, so one choice does not go back and forth between engines.
      // Front pages were returned above with all their lines.
      std::erase_if(toRender, [&](const Keyed& k) { return !studio_.isLoaded || !studio_.isLoaded(engineOf(k)); });
    } else if (toRender.size() > 1) {
      const auto engine = engineOf(toRender.front());
      std::erase_if(toRender, [&](const Keyed& k) { return engineOf(k) != engine; });
    }
    if (!toRender.empty()) co_return Choice{page, std::move(toRender), static_cast<int>(keyed.size())};
  }

  // Reached only when no page offered a line. The titles travel as a page of their own with a
  // fixed id and segments without a node id.
  if (!titles_) co_return std::nullopt;
  platform::Task<std::vector<std::pair<std::string, std::optional<std::string>>>> listing = titles_(cast);
  const auto titles = co_await listing;
  std::vector<Keyed> toRender;
  for (const auto& [text, voice] : titles) {
    platform::Task<std::optional<ResolvedVoice>> resolving = resolve(voice);
    const auto resolved = co_await resolving;
    if (!resolved) continue;
    Keyed keyed{audio::AudioSegment{"", text, voice, 0}, audio::keyOf(text, resolved->voiceKey)};
    needed.insert(keyed.key);
    platform::Task<bool> asking = store->has(keyed.key);
    if (!co_await asking && !failed.contains(keyed.key)) toRender.push_back(std::move(keyed));
  }
  if (toRender.empty()) co_return std::nullopt;
  co_return Choice{format::BinderNode::make(kTitlesId, format::NodeKind::text, kTitlesTitle), std::move(toRender),
                   static_cast<int>(titles.size())};
}

platform::Task<void> AudioPrerenderer::pass() {
  if (isClosed() || !on()) co_return;
  const std::string stamp = projectStamp();
  // Nothing was asked for and nothing has changed since the last complete pass, so the regular
  // tick costs only the stamp.
  if (wanted_.empty() && !readingDocument_ && !rescanFlag_ && lastCompleteStamp_ == stamp) co_return;
  voiceCache_.clear();
  // Cleared before the work starts, so a request that comes in during the pass is noticed by it.
  rescanFlag_ = false;
  freshWork_ = false;
  bool complete = false;
  try {
    const auto store = this->store();
    const auto engine = studio_.engine ? studio_.engine() : nullptr;
    if (!store) throw std::runtime_error("This project has no place to keep its audio.");
    if (!engine) throw std::runtime_error("There is no voice engine to render the audio with.");
    platform::Task<audio::Cast> gathering = audio::Cast::of(session_, libraries_, lineEngine_);
    const audio::Cast cast = co_await gathering;
    data::PronunciationRepository repository(session_);
    platform::Task<audio::Pronunciations> loading = audio::loadPronunciations(repository);
    const audio::Pronunciations pronunciations = co_await loading;

    // Wanted ids that name no page would hold every other scene back.
    const auto all = pages();
    std::set<std::string> dropped;
    std::erase_if(wanted_, [&](const std::string& id) {
      const bool page = std::any_of(all.begin(), all.end(), [&](const auto& p) { return p.id == id; });
      if (!page) dropped.insert(id);
      return !page;
    });
    for (const auto& id : dropped) startParagraph_.erase(id);
    update([&](PrerenderState& s) { std::erase_if(s.queued, [&](const auto& id) { return dropped.contains(id); }); });
    // Counts every page first, so the state shows what is done before any line, which may take
    // long, is spoken.
    for (const auto& page : all) {
      platform::Task<std::vector<Keyed>> keying = keyedSegments(page, cast, pronunciations);
      const auto keyed = co_await keying;
      std::vector<std::string> keys;
      for (const auto& entry : keyed) keys.push_back(entry.key);
      platform::Task<std::set<std::string>> asking = store->rendered(keys);
      const auto rendered = co_await asking;
      setSceneAudio(page.id,
                    SceneAudio{static_cast<int>(std::count_if(keys.begin(), keys.end(),
                                                              [&](const auto& k) { return rendered.contains(k); })),
                               static_cast<int>(keys.size())});
    }

    std::set<std::string> needed;
    std::set<std::string> failed;
    while (on() && !isClosed() && !rescanFlag_) {
      platform::Task<std::optional<Choice>> choosing = chooseNext(cast, pronunciations, needed, failed, false);
      std::optional<Choice> choice = co_await choosing;
      // Lines for loaded engines go first; only when none is left may a choice bring in another
      // engine.
      if (!choice) {
        platform::Task<std::optional<Choice>> again = chooseNext(cast, pronunciations, needed, failed, true);
        choice = co_await again;
      }
      if (!choice) break;
      const std::string sceneId = choice->scene.id;
      // Segments outside the choice count as done: 10 in all with 4 to render starts at 6 of 10.
      int done = choice->total - static_cast<int>(choice->toRender.size());
      update([&](PrerenderState& s) {
        s.scene = choice->scene.title;
        s.sceneId = sceneId;
        s.done = done;
        s.total = choice->total;
        s.waiting = false;
        s.queued.erase(sceneId);
      });
      const auto startOf = [&]() -> std::optional<std::string> {
        const auto found = startParagraph_.find(sceneId);
        return found == startParagraph_.end() ? std::nullopt : std::optional(found->second);
      };
      // Kept to compare before each line. If the asked paragraph or the document being read
      // changes, this choice is dropped and chooseNext sorts the work anew.
      const std::optional<std::string> start = startOf();
      const std::optional<std::string> reading = readingDocument_;
      bool tried = false;
      for (const Keyed& item : choice->toRender) {
        if ((!wanted_.empty() && !holds(wanted_, sceneId)) || rescanFlag_ || startOf() != start) break;
        while (yielding()) {
          if (!usable() || (state().paused && !forExport_) || isClosed() || rescanFlag_) break;
          if (!state().waiting) update([](PrerenderState& s) { s.waiting = true; });
          // Controls that end the wait emit, or close, and so wake it early.
          platform::Task<void> waiting = nextStateOr(kWaitStep);
          co_await waiting;
        }
        // The same test as inside the wait, because the break there leaves only the inner loop.
        if (!usable() || (state().paused && !forExport_) || isClosed() || rescanFlag_) break;
        if (readingDocument_ && readingDocument_ != reading) break;
        platform::Task<bool> checking = store->has(item.key);
        // The line may have been stored since the choice was made, for instance by perform during
        // a wait.
        if (co_await checking) continue;
        platform::Task<std::optional<ResolvedVoice>> resolving = resolve(item.segment.voice);
        const auto voice = co_await resolving;
        if (!voice) continue;
        // From 0 to 1,073,741,823, the largest number below 2 to the power of 30.
        const int seed = std::uniform_int_distribution<int>(0, (1 << 30) - 1)(random_);
        job_ = std::make_shared<Job>(Job{voices::VoiceCancel(), item.key, sceneId, {}});
        // Set before speaking, so a cancelled or failed line counts as a try as well and the outer
        // loop goes on choosing.
        tried = true;
        try {
          platform::Task<voices::VoiceAudio> speaking =
              engine->speak(item.segment.text, voice->reference, seed, "", job_->cancel);
          voices::VoiceAudio spoken = co_await speaking;
          platform::Task<int> adding = store->add(item.key, std::move(spoken), seed);
          co_await adding;
        } catch (const voices::VoiceEngineCancelled&) {
          // A cancelled line is not marked as failed, so a later choice can pick it again.
          endJob();
          continue;
        } catch (const voices::VoiceEngineException& error) {
          endJob();
          // Keeps chooseNext from offering the same line again and again within this pass.
          failed.insert(item.key);
          const std::string message = error.message();
          update([&](PrerenderState& s) { s.problem = message; });
          continue;
        } catch (...) {
          // Ended before the exception goes on, or callers in renderingNow would wait for a line
          // that never finishes.
          endJob();
          throw;
        }
        // Ended only after the audio is in the store, because renderingNow reads it from there as
        // soon as it wakes.
        endJob();
        ++done;
        const int total = choice->total;
        update([&](PrerenderState& s) {
          s.done = done;
          s.waiting = false;
          ++s.revision;
          s.scenes[sceneId] = SceneAudio{done, total};
        });
      }
      // A scene left before anything reached the engine would be chosen again at once.
      if (!tried) break;
    }
    std::vector<std::string> touched(needed.begin(), needed.end());
    platform::Task<void> touching = store->touch(std::move(touched));
    co_await touching;
    if (failed.empty() && state().problem) update([](PrerenderState& s) { s.problem.reset(); });
    // Only a pass with nothing wanted, no page put off and no rescan pending lets later ticks with
    // the same stamp return at once.
    complete = on() && wanted_.empty() && !freshWork_ && !rescanFlag_;
  } catch (...) {
    // Without a stamp the next tick tries again. The progress fields are cleared as on a normal
    // end, and runPass turns the exception into the problem shown.
    lastCompleteStamp_.reset();
    startNowFlag_ = false;
    update([](PrerenderState& s) {
      s.scene.reset();
      s.sceneId.reset();
      s.waiting = false;
    });
    throw;
  }
  // Keeps the stamp taken at the start, so a change made while the pass ran gives the next tick a
  // different one and is not missed.
  lastCompleteStamp_ = complete ? std::optional(stamp) : std::nullopt;
  startNowFlag_ = false;
  update([](PrerenderState& s) {
    s.scene.reset();
    s.sceneId.reset();
    s.waiting = false;
  });
}

// ---------------------------------------------------------------- single segments

platform::Task<std::vector<SegmentAt>> AudioPrerenderer::documentSegmentsAt(editor::EditorOps& ops,
                                                                            std::optional<std::string> documentId) {
  platform::Task<audio::Cast> gathering = audio::Cast::of(session_, libraries_, lineEngine_);
  const audio::Cast cast = co_await gathering;
  const audio::Narration narration = cast.at(documentId);
  data::PronunciationRepository repository(session_);
  platform::Task<audio::Pronunciations> loading = audio::loadPronunciations(repository);
  const audio::Pronunciations pronunciations = co_await loading;
  // Works on the document held by ops, not on the page's file as keyedSegments does, so the
  // positions fit what the editor holds now.
  const auto sentences = audio::keepMarksWhole(ops, audio::sentencesOf(ops));
  std::vector<audio::PieceRange> ranges;
  // ranges is filled alongside pieces, and the same index is used for both below.
  const auto pieces = audio::voicedPieces<std::string>(
      ops, sentences, narration.narratorVoice.value_or(""), narration.engines, pronunciations,
      [&](const std::string& speaker) -> std::optional<std::string> {
        const auto found = narration.voices.find(speaker);
        return found == narration.voices.end() ? std::nullopt : found->second;
      },
      &ranges);
  std::vector<SegmentAt> segments;
  for (const auto& group : audio::groupPieces(pieces, sentences)) {
    // The last piece decides the voice of the whole group, while the node id and the start come
    // from the first piece.
    const auto& last = pieces[group.pieces.back()];
    const std::optional<std::string> voice = last.voice.empty() ? std::nullopt : std::optional(last.voice);
    platform::Task<std::optional<ResolvedVoice>> resolving = resolve(voice);
    const auto resolved = co_await resolving;
    if (!resolved) continue;
    const auto& first = ranges[group.pieces.front()];
    const std::string text = audio::segmentText(pieces, group);
    segments.push_back(SegmentAt{first.nodeId, static_cast<std::size_t>(first.start),
                                 static_cast<std::size_t>(ranges[group.pieces.back()].end), std::nullopt, last.voice,
                                 audio::keyOf(text, resolved->voiceKey), 0, platform::toUtf16(text)});
  }
  co_return segments;
}

platform::Task<std::optional<SegmentAt>> AudioPrerenderer::segmentAt(editor::EditorOps& ops, std::string nodeId,
                                                                     int offset,
                                                                     std::optional<std::string> documentId) {
  const auto current = store();
  if (!usable() || !current) co_return std::nullopt;
  platform::Task<std::vector<SegmentAt>> cutting = documentSegmentsAt(ops, documentId);
  for (SegmentAt& segment : co_await cutting) {
    const auto at = static_cast<std::size_t>(std::max(offset, 0));
    // A negative offset counts as 0, and the end belongs to the segment. With segments 0 to 40 and
    // 40 to 80, offset 40 finds the first.
    if (segment.nodeId != nodeId || at < segment.start || at > segment.end) continue;
    platform::Task<std::pair<int, int>> counting = current->takesOf(segment.storeKey);
    segment.takes = (co_await counting).first;
    co_return segment;
  }
  co_return std::nullopt;
}

platform::Task<std::optional<SegmentAt>> AudioPrerenderer::whenMade(editor::EditorOps& ops, std::string nodeId,
                                                                    int offset, std::optional<std::string> documentId) {
  const platform::TimePoint deadline = clock_.now() + kMadeWithin;
  // Looks up the segment anew each round, so edits made while waiting are followed. Ends with the
  // first take, with nullopt as soon as no segment is there, or after 180 s.
  while (!isClosed() && clock_.now() < deadline) {
    platform::Task<std::optional<SegmentAt>> finding = segmentAt(ops, nodeId, offset, documentId);
    const auto found = co_await finding;
    if (!found) co_return std::nullopt;
    if (found->takes > 0) co_return found;
    platform::Task<void> waiting = nextStateOr(kWaitStep);
    co_await waiting;
  }
  co_return std::nullopt;
}

platform::Task<std::vector<RenderedSpan>> AudioPrerenderer::renderedSpans(editor::EditorOps& ops,
                                                                          std::optional<std::string> documentId) {
  std::vector<RenderedSpan> spans;
  const auto current = store();
  if (!usable() || !current) co_return spans;
  platform::Task<std::vector<SegmentAt>> cutting = documentSegmentsAt(ops, documentId);
  const auto segments = co_await cutting;
  std::vector<std::string> keys;
  for (const auto& segment : segments) keys.push_back(segment.storeKey);
  platform::Task<std::set<std::string>> asking = current->rendered(keys);
  const auto rendered = co_await asking;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const SegmentAt& segment = segments[i];
    if (rendered.contains(segment.storeKey)) {
      // The parity counts all segments, not only the rendered ones, so two neighbours differ:
      // segments 3 and 4 get 1 and 0.
      spans.push_back(RenderedSpan{segment.nodeId, segment.start, segment.end, static_cast<int>(i % 2)});
    }
  }
  co_return spans;
}

platform::Task<std::optional<std::pair<int, voices::VoiceAudio>>> AudioPrerenderer::perform(
    SegmentAt segment, voices::VoiceCancel cancel) {
  platform::Task<std::optional<ResolvedVoice>> resolving = resolve(voiceOf(segment));
  const auto voice = co_await resolving;
  const auto engine = studio_.engine ? studio_.engine() : nullptr;
  const auto current = store();
  if (!voice || !engine || !current) co_return std::nullopt;
  const int seed = std::uniform_int_distribution<int>(0, (1 << 30) - 1)(random_);
  std::optional<voices::VoiceAudio> spoken;
  try {
    platform::Task<voices::VoiceAudio> speaking =
        engine->speak(platform::toUtf8(segment.text), voice->reference, seed, "", cancel);
    spoken = co_await speaking;
  } catch (const voices::VoiceEngineCancelled&) {
    // A cancel is an ordinary outcome and stores nothing; other failures of the engine go on to
    // the caller.
    co_return std::nullopt;
  }
  // Not moved, because the same audio is returned to the caller afterwards together with its
  // index.
  platform::Task<int> adding = current->add(segment.storeKey, *spoken, seed, false);
  const int index = co_await adding;
  co_return std::pair{index, std::move(*spoken)};
}

platform::Task<std::pair<std::vector<std::optional<voices::VoiceAudio>>, int>> AudioPrerenderer::performances(
    SegmentAt segment) {
  std::vector<std::optional<voices::VoiceAudio>> takes;
  const auto current = store();
  if (!current) co_return std::pair{std::move(takes), 0};
  platform::Task<std::pair<int, int>> counting = current->takesOf(segment.storeKey);
  const auto [count, chosen] = co_await counting;
  for (int i = 0; i < count; ++i) {
    platform::Task<std::optional<voices::VoiceAudio>> reading = current->takeAudio(segment.storeKey, i);
    // A take that cannot be read stays in the list as an empty entry, so positions keep matching
    // take numbers and the chosen index remains right.
    takes.push_back(co_await reading);
  }
  co_return std::pair{std::move(takes), chosen};
}

platform::Task<void> AudioPrerenderer::use(SegmentAt segment, int take) {
  if (const auto current = store()) {
    platform::Task<void> choosing = current->choose(segment.storeKey, take);
    co_await choosing;
  }
  // The choice itself is not part of the state, so the revision is raised to tell listeners about
  // it.
  update([](PrerenderState& s) { ++s.revision; });
}

platform::Task<void> AudioPrerenderer::play(SegmentAt segment) {
  const auto current = store();
  if (!current) co_return;
  platform::Task<std::optional<voices::VoiceAudio>> reading = current->audio(segment.storeKey);
  auto chosen = co_await reading;
  if (!chosen || !audioOut()) co_return;
  platform::Task<void> playing = audioOut()->playAudio(std::move(*chosen), audio::Micros(0), {}, playbackSpeed());
  co_await playing;
}

platform::Task<void> AudioPrerenderer::listen(voices::VoiceAudio audio, audio::Micros from,
                                              audio::PlayProgress progress) {
  if (!audioOut()) co_return;
  platform::Task<void> playing = audioOut()->playAudio(std::move(audio), from, std::move(progress), playbackSpeed());
  co_await playing;
}

platform::Task<void> AudioPrerenderer::stopListening() {
  if (!audioOut()) co_return;
  platform::Task<void> stopping = audioOut()->stop();
  co_await stopping;
}

// Waits only if this very key is being spoken now; otherwise the answer is nullopt at once. The
// key is a copy, so it outlives the wait.
platform::Task<std::optional<voices::VoiceAudio>> AudioPrerenderer::renderingNow(std::string key) {
  if (!job_ || job_->key != key) co_return std::nullopt;
  platform::Completer<void> ended;
  job_->waiters.push_back(ended);
  platform::Task<void> waiting = ended.task();
  co_await waiting;
  const auto current = store();
  if (!current) co_return std::nullopt;
  // The job may have been cancelled or have failed, so what the store holds decides the result.
  platform::Task<std::optional<voices::VoiceAudio>> reading = current->audio(key);
  co_return co_await reading;
}

}  // namespace tavro::bloc
