#pragma once

#include "tavro/runtime/tavro_plugin_services.h"
#include "tavro/services/app_folders.hpp"
#include "tavro/services/app_settings.hpp"
#include "tavro/services/desktop_dictation_host.hpp"
#include "tavro/services/dictation_engine.hpp"
#include "tavro/services/file_service.hpp"
#include "tavro/services/preferences_store.hpp"
#include "tavro/services/speech_gate.hpp"
#include "tavro/services/tts_service.hpp"
#include "tavro/services/voice_models_repository.hpp"

#include <tavro/audio/speech_services.hpp>
#include <tavro/data/app_database.hpp>
#include <tavro/data/document_repository.hpp>
#include <tavro/data/project_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_dictation/mic_capture.hpp>

#include <memory>
#include <optional>
#include <string>

// The process-wide services, made once at start-up in a fixed order and
// kept until the process ends.
namespace tavro::services {

// The desktop-bound services. The AI, key store, voice studio and
// microphone services join as their parts of the application arrive.
struct PlatformServices {
  // The engines refer to the host, the models, the gate and the microphone
  // below, which are made before them.
  std::unique_ptr<dictation::DictationHost> dictationHost;
  // The capture library, opened at its first use.
  std::function<dictation::MicCapture&()> microphone;
  // The microphones the settings list and test.
  std::unique_ptr<dictation::AudioInput> audioInput;
  std::shared_ptr<DictationEngineRegistry> dictationEngines;
  std::unique_ptr<TtsService> systemTts;
  std::unique_ptr<FileService> files;
  // Actions a dictation notification sends; the desktop has none.
  platform::StreamController<std::string> notificationActionsController;
  platform::Stream<std::string> notificationActions() const { return notificationActionsController.stream(); }
  std::unique_ptr<VoiceModelsRepository> voiceModels;
  std::unique_ptr<SpeechGate> speechGate;
  // The secret store of the window's plugins; none without one.
  const TavroSecretStore* secretStore = nullptr;
  // The audio output, the voice studio and what it joins.
  std::unique_ptr<audio::SpeechServices> speech;
};

struct AppServices {
  std::string supportFolder;
  // The program's read-only data ("data" beside the program) and, when it
  // is there, its optional libraries ("lib").
  std::string dataFolder;
  std::optional<std::string> programLibrary;
  std::unique_ptr<data::AppDatabase> database;
  std::unique_ptr<PreferencesStore> preferences;
  std::unique_ptr<SettingsRepository> settings;
  std::unique_ptr<data::ProjectRepository> projects;
  std::unique_ptr<data::ProjectSession> session;
  // Where unsaved text goes when the database's disk is full; before the
  // documents, which write through it.
  std::unique_ptr<data::JournalRescue> journalRescue;
  std::unique_ptr<data::DocumentRepository> documents;
  PlatformServices platform;
  // What the start had to mend, said to the author once the window shows:
  // preferences set aside, a library found again after its database was
  // lost.
  std::optional<std::string> startNotice;
};

// A start-up failure the author is told about: no support folder, a
// database that cannot be opened, a projects root that cannot be made.
class StartupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ServiceOptions {
  std::string applicationId = services::applicationId();
  Environment environment = processEnvironment();
  // The desktop's file dialogs, made by the views.
  std::unique_ptr<FileService> files;
  platform::Clock* clock = &platform::systemClock();
  // The program's library folder, when there is one: the speech services
  // and the microphone load their native libraries from it.
  std::optional<std::string> programLibrary;
  // Stand-ins for the speech services' outside sources, which tests set and
  // the runner never does, so nothing from outside the program chooses
  // them: a data folder holding the basic voice's assets in place of the
  // program's own, and the ElevenLabs service's address (a server on this
  // machine).
  std::optional<std::string> speechData;
  std::optional<std::string> elevenLabsService;
};

// The projects root: the preference "projectsRoot" when set (even when the
// folder is gone: it is made again), else fallback, which is stored so the
// first start fixes the root for every later one.
platform::Task<std::string> pinnedProjectsRoot(PreferencesStore& preferences, std::string fallback);

// The sentence for a library made anew: place is where the database is
// kept (and what stands in its usual place, when it is kept beside that),
// setAsideAs where the database that could not be read went (none when the
// file was new or emptied). None when nothing was lost, nothing is in the
// way and nothing was found, as on a first day.
std::optional<std::string> libraryFoundAgainNotice(const data::DatabasePlace& place,
                                                   const std::optional<std::string>& setAsideAs,
                                                   const data::ProjectRepository::FoundAgain& found,
                                                   const std::string& projectsRoot);

// Builds every service; throws StartupError for a failure the application
// cannot start without.
platform::Task<std::unique_ptr<AppServices>> createServices(ServiceOptions options);

// The capture library beside the program (in library, "lib" beside it, when
// there is one), else found by the system's search.
dictation::MicCapture& programMicCapture(const std::optional<std::string>& library);

// The desktop-bound services. The registry holds the placeholder "system"
// and one on-device engine per catalogue model, ordered by the installed
// models and the author's choice.
PlatformServices systemPlatform(PreferencesStore& preferences, std::unique_ptr<VoiceModelsRepository> voiceModels,
                                std::unique_ptr<FileService> files, platform::Clock& clock,
                                std::function<dictation::MicCapture&()> microphone);

}  // namespace tavro::services
