#pragma once

#include <tavro/audio/voices/voice_subject.hpp>
#include <tavro/bloc/voices/voice_screen_studio.hpp>
#include <tavro/ui/write/character_voice_section.hpp>
#include <tavro/ui/write/project_title_button.hpp>

#include "tavro/app/editor_port_adapters.hpp"

#include <tavro/ai/ai_fallthrough.hpp>
#include <tavro/ai/ai_root.hpp>
#include <tavro/ai/app_workflow_tasks.hpp>
#include <tavro/ai/editor_bloc_ai_port.hpp>
#include <tavro/audio/engines/basic_voice.hpp>
#include <tavro/audio/engines/desktop_voice_host.hpp>
#include <tavro/audio/engines/device_read_engine.hpp>
#include <tavro/audio/read_aloud/read_aloud_voices.hpp>
#include <tavro/bloc/ai/ai_request_cubit.hpp>
#include <tavro/bloc/ai/workflow_cubit.hpp>
#include <tavro/bloc/app_shell_cubit.hpp>
#include <tavro/bloc/audio/prerenderer_for_screens.hpp>
#include <tavro/bloc/audio/speech_rendering.hpp>
#include <tavro/bloc/audiobook/audiobook_cubit.hpp>
#include <tavro/bloc/contents/binder_bloc.hpp>
#include <tavro/bloc/dictation/app_voice_target.hpp>
#include <tavro/bloc/dictation/dictation_bloc.hpp>
#include <tavro/bloc/dictation/voice_models_cubit.hpp>
#include <tavro/bloc/library/backup_cubit.hpp>
#include <tavro/bloc/library/import_cubit.hpp>
#include <tavro/bloc/library/project_library_cubit.hpp>
#include <tavro/bloc/library/scrivener_import_cubit.hpp>
#include <tavro/bloc/plan/ai_starters.hpp>
#include <tavro/bloc/plan/mind_map_cubit.hpp>
#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/plan/steps_cubit.hpp>
#include <tavro/bloc/read_aloud/read_aloud_cubit.hpp>
#include <tavro/bloc/settings/api_keys_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/editor_bloc_document_port.hpp>
#include <tavro/bloc/shared/later_holders.hpp>
#include <tavro/bloc/shared/voice_studio.hpp>
#include <tavro/bloc/speech/ming_install_cubit.hpp>
#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/bloc/voices/voices_cubit.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/ai_commands_repository.hpp>
#include <tavro/data/ai_history.hpp>
#include <tavro/data/backup_service.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro/data/export_service.hpp>
#include <tavro/data/import_service.hpp>
#include <tavro/data/names_repository.hpp>
#include <tavro/data/plan_repository.hpp>
#include <tavro/data/scrivener_import_service.hpp>
#include <tavro/data/steps_repository.hpp>
#include <tavro/data/writing_rules_repository.hpp>
#include <tavro/editor/ai_marks_repository.hpp>
#include <tavro/editor/changeset_applier.hpp>
#include <tavro/editor/changeset_session_port.hpp>
#include <tavro/editor/session_access.hpp>
#include <tavro/services/app_services.hpp>
#include <tavro/services/command_feedback.hpp>
#include <tavro/services/gated_tts_service.hpp>
#include <tavro/services/key_store_relay_secrets.hpp>
#include <tavro/ui/sheets/audiobook_progress.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/provider.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>
#include <gtkmm/overlay.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavro::ui {
class HomeShell;
class AiHost;
}  // namespace tavro::ui
namespace tavro::ui::speech {
struct SpeechScreenLinks;
}

namespace tavro::bloc {
class VoiceTakesCubit;
}

// The composition root: every repository and state holder of the window is
// made here once, linked to the others, provided to the views by type and
// closed in a fixed order when the window goes.
namespace tavro::app {

// The window's lifecycle as the application hears it: minimising pauses
// it, closing the window detaches it.
enum class AppLifecycle { resumed, paused, detached };

class TavroAppState {
 public:
  // startLocation: the page the router opens on ("/onboarding" or a tab).
  TavroAppState(services::AppServices& services, const std::string& startLocation);
  ~TavroAppState();
  TavroAppState(const TavroAppState&) = delete;
  TavroAppState& operator=(const TavroAppState&) = delete;

  // The routed application inside the messenger's overlay.
  Gtk::Widget& widget() { return frame_; }

  // Paused or detached: the editor flushes and ends its document sessions,
  // and every change to the project asked for before is written; with a
  // backup folder set, the automatic backup follows and then the open
  // project's row is refreshed. Ends when all that is done.
  platform::Task<void> lifecycleChanged(AppLifecycle state);

  // Cancels the listeners and closes every holder, in order. Await it
  // before dropping the state.
  platform::Task<void> dispose();

  // Backs up the changed projects into a folder: the backup service's
  // automatic backup.
  std::function<platform::Task<void>(std::string folder)> autoBackup;

  // The application's own voice, made on first use: the app voice's
  // engine, else the basic voice, else the system voice, behind the speech
  // gate.
  services::TtsService& tts();
  // Every reading voice: the app's, the narrator's and the characters'.
  audio::ReadAloudVoices& readAloud();
  bloc::VoicesCubit* voices() { return voices_.get(); }
  bloc::MingInstallCubit* mingInstall() { return mingInstall_.get(); }
  audio::DeviceReadEngine* readEngine() { return readEngine_.get(); }
  bloc::VoiceTakesCubit& voiceTakes() { return *voiceTakes_; }
  audio::VoiceLibraries& speechLibraries();
  // The feedback for a spoken command's chip.
  void feedback(const services::CommandChip& chip);
  // Opens the voice engines screen, unless the voice is off or it shows.
  void openVoiceModels();

  services::AppServices& services() { return services_; }
  bloc::SettingsCubit& settings() { return *settings_; }
  bloc::AppShellCubit& shell() { return *shell_; }
  bloc::ScrivenerImportCubit& scrivenerImport() { return *scrivenerImport_; }
  bloc::EditorBloc& editor() { return *editor_; }
  bloc::BinderBloc& binder() { return *binder_; }
  bloc::PlanNotesCubit& planNotes() { return *planNotes_; }
  bloc::MindMapCubit& mindMap() { return *mindMap_; }
  bloc::StepsCubit& steps() { return *steps_; }
  bloc::BackupCubit& backup() { return *backup_; }
  bloc::ProjectLibraryCubit& library() { return *library_; }
  bloc::ApiKeysCubit& apiKeys() { return *apiKeys_; }
  ai::AiRoot& ai() { return *ai_; }
  bloc::AiRequestCubit& aiRequests() { return *aiRequests_; }
  bloc::WorkflowCubit& workflows() { return *workflows_; }
  bloc::DictationBloc& dictation() { return *dictation_; }
  bloc::AppVoiceTarget& voiceTarget() { return *voiceTarget_; }
  bloc::ReadAloudCubit& reader() { return *reader_; }
  // The binder follows changes made on disk by a change set or a workflow.
  void refreshBinder() { binder_->add(bloc::BinderStarted()); }
  platform::ui::Router& router() { return *router_; }
  platform::ui::Provider& provider() { return provider_; }
  platform::ui::Messenger& messenger() { return messenger_; }

 private:
  void buildRouter(const std::string& startLocation);
  // The AI, speech and dictation holders the screens take; null where a
  // feature is missing.
  bloc::LaterHolders laterHolders();
  Gtk::Widget* framedWithProblems(Gtk::Widget& shell);
  Gtk::Widget* buildOnboarding();
  Gtk::Widget* buildManage();
  // Restores a backup and opens its first project; true when one opened.
  platform::Task<bool> restoreAndOpen();
  Gtk::Widget* buildContents();
  // Contents is made ahead, hidden, a while after the window has drawn a
  // frame of the tabs, once the main loop has nothing else to do, so that
  // its first visit only shows it.
  void buildContentsAhead();
  void makeSpeechRendering();
  Gtk::Widget* buildAudiobook();
  Gtk::Widget* buildPlan();
  ui::write::ProjectTitleLinks titleLinks();
  Gtk::Widget* buildFind(const platform::ui::RouteState& route);
  void provideAll();
  void addSettingsRoutes(std::vector<platform::ui::Route>& routes);
  ui::speech::SpeechScreenLinks speechScreenLinks();
  // The voices on this computer as the speech views read them; none without speech services.
  std::optional<bloc::SpeechSources> speechSources();
  // The voice screen's holder is made over these, by the voice screen and
  // the write screen's character voice; only with speech services.
  bloc::VoiceScreenLinks voiceScreenLinks();
  // None without speech services.
  ui::write::CharacterVoicePorts characterVoicePorts();
  // "/voice" for the subject, and "My voices"; placeholders without speech services.
  Gtk::Widget* buildVoiceScreen(const audio::VoiceSubject& subject);
  Gtk::Widget* buildMyVoices();
  Gtk::Widget* buildChangeset(platform::ui::RouteState& route);
  void addAiHost();
  void makeDictation();
  void makeVoices();
  platform::Task<void> keepReadingEngine(std::string engineId);
  void makeVoiceTakes();
  void makeWorkflowVoices();
  void makeReader();
  void openCreditsSheet(Gtk::Window& parent);
  // Ends, or leaves waiting unseen, what runs for the open project, then
  // saves the editor: another project opens next. False when the author
  // keeps the project, whose newest text could be kept nowhere else.
  platform::Task<bool> leaveProject();
  void onShell(const bloc::AppShellState& state);
  void onSettings(const services::AppSettings& settings);
  void onEditorSaved(const bloc::EditorState& state);
  std::optional<std::string> documentToOpen(const data::ProjectSummary& summary) const;

  services::AppServices& services_;
  std::unique_ptr<bloc::SettingsCubit> settings_;
  std::unique_ptr<bloc::AppShellCubit> shell_;
  std::unique_ptr<data::BackupService> backups_;
  std::unique_ptr<bloc::BackupCubit> backup_;
  std::unique_ptr<bloc::ProjectLibraryCubit> library_;
  std::unique_ptr<data::ExportService> exports_;
  std::unique_ptr<data::ImportService> imports_;
  std::unique_ptr<bloc::ImportCubit> importing_;
  std::unique_ptr<data::ScrivenerImportService> scrivenerImports_;
  std::unique_ptr<bloc::ScrivenerImportCubit> scrivenerImport_;
  std::unique_ptr<data::BinderRepository> binderRepo_;
  std::unique_ptr<data::PlanRepository> plan_;
  std::unique_ptr<data::NamesRepository> names_;
  std::unique_ptr<editor::SessionAccess> sessionAccess_;
  std::unique_ptr<editor::AiMarksRepository> aiMarks_;
  std::unique_ptr<BinderEditorPort> binderPort_;
  std::unique_ptr<PlanEditorPort> planPort_;
  std::unique_ptr<bloc::EditorBloc> editor_;
  std::unique_ptr<bloc::EditorBlocDocumentPort> editorDocuments_;
  std::unique_ptr<bloc::BinderBloc> binder_;
  std::unique_ptr<bloc::PlanNotesCubit> planNotes_;
  std::unique_ptr<bloc::MindMapCubit> mindMap_;
  std::unique_ptr<data::StepsRepository> stepsRepo_;
  std::unique_ptr<bloc::StepsCubit> steps_;
  std::unique_ptr<services::SecureApiKeyStore> keyStore_;
  std::unique_ptr<bloc::ApiKeysCubit> apiKeys_;
  std::unique_ptr<data::WritingRulesRepository> writingRules_;
  std::unique_ptr<data::AiCommandsRepository> aiCommands_;
  // The starters send through the AI request holder.
  std::unique_ptr<bloc::AiStarters> aiStarters_;
  // The run log, the relay account and credits and the AI service.
  std::unique_ptr<ai::AiRoot> ai_;
  // The one AI request, and the AI workflows, which make voices with the
  // speech studio (one without a design pack when speech is not here).
  std::unique_ptr<data::AiHistory> aiHistory_;
  std::unique_ptr<ai::EditorBlocAiPort> editorAi_;
  std::unique_ptr<bloc::AiRequestCubit> aiRequests_;
  std::unique_ptr<audio::DesktopVoiceHost> voiceHost_;
  std::unique_ptr<bloc::VoiceModelsCubit> voiceModels_;
  std::unique_ptr<bloc::AppVoiceTarget> voiceTarget_;
  std::unique_ptr<ai::AiFallthroughHandler> fallthrough_;
  std::unique_ptr<bloc::DictationBloc> dictation_;
  std::unique_ptr<bloc::VoiceStudio> voiceStudio_;
  std::unique_ptr<bloc::VoiceLibraries> voiceLibraries_;
  std::unique_ptr<ai::AppWorkflowTasks> workflowTasks_;
  std::unique_ptr<bloc::WorkflowCubit> workflows_;
  // Reviewed change sets are applied (and undone, also after their screen
  // closed) through these.
  std::unique_ptr<editor::SessionChangesetProject> changesetProject_;
  std::unique_ptr<editor::ChangesetApplier> changesetApplier_;
  platform::ui::Messenger messenger_;
  platform::ui::Provider provider_;
  Gtk::Box frame_;  // draws the page colour behind everything
  Gtk::Overlay overlay_;
  std::unique_ptr<platform::ui::Router> router_;
  std::unique_ptr<services::GatedTtsService> tts_;  // without speech services: the system voice
  std::unique_ptr<audio::VoiceLibraries> speechLibraries_;
  std::unique_ptr<audio::ReadAloudVoices> readAloud_;
  std::unique_ptr<bloc::SpeechRendering> speechRendering_;
  std::unique_ptr<bloc::PrerendererForScreens> prerendererForScreens_;
  std::unique_ptr<bloc::AudiobookCubit> audiobook_;
  std::unique_ptr<ui::sheets::AudiobookBarProgress> audiobookBar_;
  // The voices on this computer, the Ming pack's install and the reading
  // engine's choice; none without speech services.
  std::unique_ptr<bloc::VoicesCubit> voices_;
  std::unique_ptr<bloc::MingInstallCubit> mingInstall_;
  std::unique_ptr<audio::DeviceReadEngine> readEngine_;
  // Takes of new voices, kept across the voice screens of the whole run.
  std::unique_ptr<bloc::VoiceTakesCubit> voiceTakes_;
  // The one reader, over the background renderer's stored audio.
  std::unique_ptr<data::PronunciationRepository> pronunciations_;
  std::unique_ptr<bloc::RendererPlayback> readerPlayback_;
  std::unique_ptr<bloc::ReadAloudCubit> reader_;
  double readerRate_ = 1.0;
  std::unique_ptr<audio::BasicVoiceWarmStart> basicVoiceWarmStart_;
  // The studio as the voice screens see it, made with the first of them.
  std::unique_ptr<bloc::StudioForVoiceScreen> voiceScreenStudio_;
  ui::HomeShell* homeShell_ = nullptr;  // owned by the router
  ui::AiHost* aiHost_ = nullptr;        // owned by the overlay
  std::vector<platform::Subscription> subscriptions_;
  std::optional<data::ProjectSummary> lastShellSummary_;
  // The preferred input mode last applied to dictation.
  data::InputMode inputMode_ = data::InputMode::typed;
  bloc::SaveStatus lastSaveStatus_ = bloc::SaveStatus::saved;
  ui::TavroThemeKind appliedTheme_;
  bool disposed_ = false;
  static constexpr std::chrono::milliseconds kContentsAheadAfter{1000};
  enum class ContentsAhead { waiting, scheduled, built };
  ContentsAhead contentsAhead_ = ContentsAhead::waiting;
  sigc::connection contentsAheadIdle_;
  sigc::connection contentsAheadLocations_;
};

}  // namespace tavro::app
