#pragma once

#include <tavro/audio/read_aloud/pronunciations.hpp>
#include <tavro/audio/voices/narration.hpp>
#include <tavro/bloc/read_aloud/read_aloud_playback.hpp>
#include <tavro/bloc/shared/read_aloud_holder.hpp>
#include <tavro/services/tts_service.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The one reader of the application: it cuts a document into sentences and
// voiced pieces, gives every speaker their own voice, plays the audio the
// background renderer stored or speaks live, and moves the "reading" mark
// through the document as it goes. Every read takes a number; a newer read
// or a stop ends the older one at its next check, silently.
namespace tavro::bloc {

struct ReadAloudLinks {
  // The narrator's voice, for text without a speaker of its own and for
  // auditions.
  services::TtsService& narrator;
  // Who reads a document of the open project; none without a project.
  std::function<platform::Task<std::optional<audio::Narration>>(std::optional<std::string> docId)> narration;
  // The open project's pronunciations (empty without a project).
  std::function<platform::Task<audio::Pronunciations>()> pronunciations;
  ReadAloudPlayback& playback;
  // The voice of a character, made on first request and kept.
  std::function<services::TtsService&(const std::string& characterId)> voiceFor;
  double rate = 1.0;
  platform::Clock& clock;
  // Where the failure of a read started through the holder's interface
  // goes (the caller of the awaitable forms gets it instead).
  std::function<void(std::exception_ptr)> failed;
};

class ReadAloudCubit final : public platform::Cubit<ReadAloudState>, public ReadAloudHolder {
 public:
  explicit ReadAloudCubit(ReadAloudLinks links);
  ~ReadAloudCubit() override;

  // Ends when this read ends: finished, superseded or stopped. A failing
  // voice or playback ends it with the highlight cleared and passes on.
  platform::Task<void> read(std::shared_ptr<editor::EditorOps> ops, std::optional<std::string> docId,
                            std::optional<std::string> title, bool fromCaret = true);
  // The pages in order, the bar playing from the first to the end of the last.
  platform::Task<void> readPages(std::vector<PageLoader> pages, std::optional<std::string> title);
  // Ends every read and page sequence, clears the highlight of ops (when
  // given) and stops the voices and the playback.
  platform::Task<void> halt(std::shared_ptr<editor::EditorOps> ops);
  // The text with the narrator's voice at normal speed; blank says nothing.
  platform::Task<void> audition(std::string text);

  // ReadAloudHolder: the same, started without waiting.
  const ReadAloudState& readAloudState() const override { return state(); }
  platform::Stream<ReadAloudState> readAloudStates() const override { return stream(); }
  void playDocument(std::shared_ptr<editor::EditorOps> ops, std::string docId, std::string title,
                    bool fromCaret = true) override;
  void playPages(std::vector<PageLoader> pages, std::string title) override;
  void say(std::string text) override;
  void setRate(double rate) override;
  void stop(std::shared_ptr<editor::EditorOps> ops) override;

  // Stops reading and waits until every read has ended.
  platform::Task<> close() override;

 private:
  struct Who;
  struct Reading;
  struct Running;

  platform::Task<void> readGroups(std::shared_ptr<Reading> reading);
  platform::Task<void> playStored(std::shared_ptr<Reading> reading, std::size_t group, voices::VoiceAudio audio);
  platform::Task<void> speakLive(std::shared_ptr<Reading> reading, std::size_t group);
  platform::Task<void> pause(double seconds);
  void show(Reading& reading, std::size_t sentence);
  void showSpeaking(const std::optional<std::string>& name);
  bool current(const Reading& reading) const;
  void endPlaying(std::optional<int> index);
  // Runs a task started through the interface, handing its failure on.
  void started(platform::Task<void> task);
  void leave();

  ReadAloudLinks links_;
  int request_ = 0;
  int pagesRequest_ = 0;
  int finishedRequest_ = -1;
  bool morePages_ = false;
  services::TtsService* speakingTts_ = nullptr;
  // Reads, page sequences and auditions still running; close waits for them.
  int running_ = 0;
  std::vector<platform::Completer<void>> idleWaiters_;
};

}  // namespace tavro::bloc
