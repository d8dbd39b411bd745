#include "tavro/app/tavro_app_state.hpp"

#include <tavro/bloc/voices/voice_takes_cubit.hpp>
#include <tavro/bloc/voices/workflow_voices.hpp>

#include <cstdlib>
#include <filesystem>

#include "tavro/app/app_version.hpp"
#include "tavro/app/grammar_config.hpp"
#include "tavro/bloc/dictation/dictation_engine_sync.hpp"
#include "tavro/bloc/library/library_texts.hpp"
#include "tavro/bloc/performances/performance_takes.hpp"
#include "tavro/services/pdf_fonts.hpp"
#include "tavro/ui/library/export_sheet.hpp"

#include <tavro_ai/llm/http_transport.hpp>

#include <glibmm/main.h>
#include <gtkmm/button.h>

#include <tavro/audio/voices/cast.hpp>
#include <tavro/bloc/audio/prerendered_audio.hpp>
#include <tavro/bloc/read_aloud/reading_pages.hpp>
#include <tavro/bloc/shared/failure_sentence.hpp>
#include <tavro/editor/smart_punctuation.hpp>
#include <tavro/ui/ai/ai_host.hpp>
#include <tavro/ui/ai/changeset_page.hpp>
#include <tavro/ui/ai/credits_sheet.hpp>
#include <tavro/ui/contents/contents_screen.hpp>
#include <tavro/ui/find_replace/find_screen.hpp>
#include <tavro/ui/home_shell.hpp>
#include <tavro/ui/inspector/inspector_sheet.hpp>
#include <tavro/ui/library/history_screen.hpp>
#include <tavro/ui/library/manage_screen.hpp>
#include <tavro/ui/library/new_project_sheet_over.hpp>
#include <tavro/ui/library/projects_screen.hpp>
#include <tavro/ui/library/scrivener_import.hpp>
#include <tavro/ui/onboarding_screen.hpp>
#include <tavro/ui/plan/plan_screen.hpp>
#include <tavro/ui/plan/steps_screen.hpp>
#include <tavro/ui/plan/workflows_screen.hpp>
#include <tavro/ui/settings/about_screen.hpp>
#include <tavro/ui/settings/ai_commands_screens.hpp>
#include <tavro/ui/settings/api_keys_screen.hpp>
#include <tavro/ui/settings/command_words_screen.hpp>
#include <tavro/ui/settings/settings_rows.hpp>
#include <tavro/ui/settings/settings_screen.hpp>
#include <tavro/ui/settings/writing_rules_screen.hpp>
#include <tavro/ui/shared/placeholder_screen.hpp>
#include <tavro/ui/shared/project_problem_bar.hpp>
#include <tavro/ui/sheets/audiobook_screen.hpp>
#include <tavro/ui/speech/my_voices_screen.hpp>
#include <tavro/ui/speech/speech_screen.hpp>
#include <tavro/ui/speech/voice_engines_screen.hpp>
#include <tavro/ui/speech/voice_screen.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro/ui/write/cheat_sheet.hpp>
#include <tavro/ui/write/write_screen.hpp>
#include <tavro_platform/ui/motion.hpp>

namespace tavro::app {

using platform::ui::Route;
using platform::ui::RouteState;

namespace {

// The screens above the shell, in the router's order, with the titles their
// placeholders show until their parts of the application arrive.
struct FurtherRoute {
  const char* path;
  const char* title;
};
constexpr FurtherRoute kFurtherRoutes[] = {
    {"/settings", "Settings"},
    {"/settings/speech", "Speech"},
    {"/settings/speech/engines", "Voice engines"},
    {"/settings/api-keys", "API keys"},
    {"/settings/writing-rules", "Writing rules"},
    {"/settings/ai-commands", "AI commands"},
    {"/settings/ai-commands/edit", "Edit AI command"},
    {"/voice", "Voice"},
    {"/settings/speech/voices", "My voices"},
    {"/settings/commands", "Command words"},
    {"/workflows", "Workflows"},
    {"/audiobook", "Audiobook"},
    {"/changeset", "Change set"},
};

struct TabRoute {
  const char* path;
  const char* title;
};
constexpr TabRoute kTabs[] = {
    {"/manage", "Manage"},
    {"/plan", "Plan"},
    {"/contents", "Contents"},
    {"/write", "Write"},
};

Route placeholderRoute(const char* path, const char* title) {
  return Route{path, [title = std::string(title)](const RouteState&) { return ui::makePlaceholderScreen(title); }};
}

// The first text document under the draft, depth first.
const format::BinderNode* firstText(const format::BinderNode& node) {
  if (node.kind == format::NodeKind::text) return &node;
  for (const auto& child : node.children) {
    if (const auto* found = firstText(child)) return found;
  }
  return nullptr;
}

platform::Task<void> backUpChanged(data::BackupService& backups, std::string folder) {
  platform::Task<std::vector<std::string>> running = backups.autoBackup(std::move(folder));
  co_await running;
}

}  // namespace

TavroAppState::TavroAppState(services::AppServices& services, const std::string& startLocation)
    : services_(services), messenger_(platform::systemClock()) {
  auto& session = *services.session;
  settings_ = std::make_unique<bloc::SettingsCubit>(*services.settings);
  shell_ = std::make_unique<bloc::AppShellCubit>(*services.projects, session);
  backups_ = std::make_unique<data::BackupService>(*services.projects);
  scrivenerImports_ = std::make_unique<data::ScrivenerImportService>(*services.projects);
  scrivenerImport_ = std::make_unique<bloc::ScrivenerImportCubit>(*scrivenerImports_, *services.platform.files);
  autoBackup = [backups = backups_.get()](std::string folder) { return backUpChanged(*backups, std::move(folder)); };
  binderRepo_ = std::make_unique<data::BinderRepository>(session);
  plan_ = std::make_unique<data::PlanRepository>(session);
  names_ = std::make_unique<data::NamesRepository>(*services.database, session, *plan_);
  sessionAccess_ = std::make_unique<editor::SessionAccess>(session);
  aiMarks_ = std::make_unique<editor::AiMarksRepository>(*sessionAccess_);
  binderPort_ = std::make_unique<BinderEditorPort>(*binderRepo_);
  planPort_ = std::make_unique<PlanEditorPort>(*plan_);
  editor_ = std::make_unique<bloc::EditorBloc>(*aiMarks_, *binderPort_, *services.documents, *planPort_, session);
  editorDocuments_ = std::make_unique<bloc::EditorBlocDocumentPort>(*editor_);
  binder_ = std::make_unique<bloc::BinderBloc>(*editorDocuments_, *binderRepo_, session);
  binder_->add(bloc::BinderStarted());
  planNotes_ = std::make_unique<bloc::PlanNotesCubit>(*plan_, session);
  mindMap_ = std::make_unique<bloc::MindMapCubit>(*plan_, session);
  stepsRepo_ = std::make_unique<data::StepsRepository>(session, *plan_);
  steps_ = std::make_unique<bloc::StepsCubit>(*stepsRepo_, *plan_, session);
  aiStarters_ = std::make_unique<bloc::AiStarters>(bloc::AiStarters{*steps_, *settings_, session, nullptr});
  voiceHost_ = std::make_unique<audio::DesktopVoiceHost>();
  voiceModels_ = std::make_unique<bloc::VoiceModelsCubit>(
      *services.platform.voiceModels,
      [host = voiceHost_.get()](std::string folder) { return host->freeBytes(std::move(folder)); });
  platform::detach(voiceModels_->load());
  keyStore_ = std::make_unique<services::SecureApiKeyStore>(services.platform.secretStore);
  if (services.platform.speech) services.platform.speech->studio->useKeyStore(keyStore_.get());
  const ai::AiTimeLimits aiLimits = ai::aiTimeLimits(std::getenv(ai::kAiTimeScaleVariable));
  apiKeys_ = std::make_unique<bloc::ApiKeysCubit>(
      *keyStore_, *services.preferences, [settings = settings_.get()] { return settings->state().aiReasoning; },
      // A model on the author's own machine may take long to write a whole reply before sending any of it.
      [aiLimits] {
        return std::make_shared<ai::HttpPackageTransport>(aiLimits.ownKey, nullptr, ai::ServerSilence{aiLimits.quiet});
      });
  // The AI's start waits for these keys to know which model is in use.
  platform::Task<void> ownKeysRead = apiKeys_->load();
  writingRules_ =
      std::make_unique<data::WritingRulesRepository>(*services.preferences, data::builtInWritingRulesLoader());
  aiCommands_ = std::make_unique<data::AiCommandsRepository>(*services.preferences);
  ai_ = std::make_unique<ai::AiRoot>(ai::AiRoot::Inputs{
      .session = session,
      .settings = [settings = settings_.get()] { return settings->state(); },
      .secrets = std::make_shared<services::KeyStoreRelaySecrets>(*keyStore_),
      .writingRules = *writingRules_,
      .commands = *aiCommands_,
      .logFile = (std::filesystem::path(services.supportFolder) / services::AiRunLog::kFileName).string(),
      // The editor's unsaved text of the document it holds.
      .editorText = [editor = editor_.get()](const std::string& docId) { return editor->current(docId); },
      .ownKeys = [apiKeys = apiKeys_.get()](const std::string& id) { return apiKeys->clientFor(id); },
      .ownKeyModels = [apiKeys = apiKeys_.get()] { return apiKeys->state().models(); },
      .relay = ai::relayAddresses(*services.preferences),
      .limits = aiLimits});
  aiHistory_ = std::make_unique<data::AiHistory>(*services.preferences);
  editorAi_ = std::make_unique<ai::EditorBlocAiPort>(*editor_);
  aiRequests_ =
      std::make_unique<bloc::AiRequestCubit>(ai_->service(), ai_->credits(), *editorAi_, *aiHistory_, ai_->log(),
                                             [settings = settings_.get()] { return settings->state(); });
  aiStarters_->requests = aiRequests_.get();
  makeDictation();
  // Before the router, whose first page takes the voices.
  if (services.platform.speech) makeVoices();
  makeVoiceTakes();
  makeWorkflowVoices();
  workflowTasks_ = std::make_unique<ai::AppWorkflowTasks>(
      ai::AppWorkflowTasks::Links{.log = ai_->log(),
                                  .ai = ai_->service(),
                                  .session = session,
                                  .db = *services.database,
                                  .plan = *plan_,
                                  .steps = *steps_,
                                  .credits = ai_->credits(),
                                  .settings = [settings = settings_.get()] { return settings->state(); },
                                  .editor = *editorDocuments_,
                                  .aiMarks = *aiMarks_,
                                  .studio = *voiceStudio_,
                                  .voiceLibraries = *voiceLibraries_,
                                  .onProjectChanged =
                                      [this] {
                                        binder_->add(bloc::BinderStarted());
                                        editor_->add(bloc::EditorAiMarksReloaded());
                                      },
                                  .onVoicesChanged =
                                      [this] {
                                        if (voices_) platform::detach(voices_->load());
                                        platform::detach(planNotes_->load());
                                      }});
  workflows_ = std::make_unique<bloc::WorkflowCubit>(*workflowTasks_);
  changesetProject_ = std::make_unique<editor::SessionChangesetProject>(session);
  changesetApplier_ = std::make_unique<editor::ChangesetApplier>(*services.database, *changesetProject_);
  // Another project replaces the open one only once nothing of this one
  // runs on into it and the editor saved.
  shell_->beforeSwitch = [this] { return leaveProject(); };
  // Backups and library operations on the open project hold its latest text.
  auto flushEditor = [editor = editor_.get()] { return editor->flushNow(); };
  backup_ = std::make_unique<bloc::BackupCubit>(*backups_, *services.platform.files, flushEditor);
  library_ = std::make_unique<bloc::ProjectLibraryCubit>(*services.projects, session, *shell_, flushEditor);
  exports_ = std::make_unique<data::ExportService>(session, services::programPdfFonts(services.dataFolder));
  imports_ = std::make_unique<data::ImportService>(session, *services.projects);
  importing_ = std::make_unique<bloc::ImportCubit>(*imports_, *services.platform.files);
  editor::smartPunctuationEnabled() = [settings = settings_.get()] { return settings->state().smartPunctuation; };

  makeSpeechRendering();

  appliedTheme_ = settings_->state().theme;
  ui::applyTheme(ui::buildTheme(appliedTheme_));
  makeReader();
  buildRouter(startLocation);
  overlay_.add(router_->widget());
  contentsAheadLocations_ = router_->signalLocationChanged().connect([this] { buildContentsAhead(); });
  buildContentsAhead();
  addAiHost();
  // The page colour also under the room the snack bars take below the pages.
  frame_.get_style_context()->add_class("tavro-page");
  frame_.pack_start(overlay_, Gtk::PACK_EXPAND_WIDGET);
  messenger_.attach(overlay_);
  frame_.show_all();
  provideAll();

  subscriptions_.push_back(shell_->stream().listen([this](const bloc::AppShellState& state) { onShell(state); }));
  subscriptions_.push_back(
      settings_->stream().listen([this](const services::AppSettings& settings) { onSettings(settings); }));
  subscriptions_.push_back(editor_->stream().listen([this](const bloc::EditorState& state) { onEditorSaved(state); }));
  // Only a later choice sets the mode from the settings; the project opened
  // sets it from how the author left it.
  inputMode_ = settings_->state().preferredInputMode;
  platform::detach(shell_->start(settings_->state().onboardingDone));
  ai_->start(std::move(ownKeysRead));
  if (services.startNotice) {
    // Long enough to read a path in: it says where what was lost went.
    platform::ui::SnackBar bar(*services.startNotice, std::chrono::seconds(30));
    bar.key = "start.notice";
    messenger_.show(std::move(bar));
  }
}

// The workflows design voices as the voice screen does, with the speech
// studio's design pack, and keep them in the open project's library.
void TavroAppState::makeWorkflowVoices() {
  if (services_.platform.speech) {
    voiceStudio_ = std::make_unique<bloc::StudioForWorkflows>(*services_.platform.speech->studio);
    voiceLibraries_ = std::make_unique<bloc::LibrariesForWorkflows>(speechLibraries());
  } else {
    voiceStudio_ = std::make_unique<bloc::NoVoiceStudio>();
    voiceLibraries_ = std::make_unique<bloc::NoVoiceLibraries>();
  }
}

void TavroAppState::makeVoiceTakes() {
  audio::SpeechServices* speech = services_.platform.speech.get();
  voiceTakes_ = std::make_unique<bloc::VoiceTakesCubit>(
      bloc::VoiceTakesParts{.engineGraph = [speech]() -> std::shared_ptr<voices::VoiceEngine> {
                              return speech ? speech->studio->engine() : nullptr;
                            },
                            // The background prerenderer yields while takes are made.
                            .hold =
                                [this] {
                                  if (speechRendering_) speechRendering_->prerenderer().hold();
                                },
                            .release =
                                [this] {
                                  if (speechRendering_) speechRendering_->prerenderer().release();
                                },
                            .ready =
                                [this](int count) {
                                  platform::ui::SnackBar bar(bloc::VoiceTakesCubit::readyMessage(count));
                                  bar.key = "voice.takesReady";
                                  messenger_.show(std::move(bar));
                                },
                            .preferences = services_.preferences.get(),
                            .clock = &platform::systemClock(),
                            .random = nullptr});
}

TavroAppState::~TavroAppState() {
  contentsAheadIdle_.disconnect();
  contentsAheadLocations_.disconnect();
  messenger_.detach();
}

void TavroAppState::buildContentsAhead() {
  if (contentsAhead_ != ContentsAhead::waiting || disposed_) return;
  contentsAhead_ = ContentsAhead::scheduled;
  // A tick comes with the window's next frame; a while after it, once the
  // loop has nothing else waiting: not while the document the program
  // starts on is read and shown, which the loop waits for idle.
  overlay_.add_tick_callback([this](const Glib::RefPtr<Gdk::FrameClock>&) {
    contentsAheadIdle_ = Glib::signal_timeout().connect(
        [this] {
          contentsAheadIdle_ = Glib::signal_idle().connect(
              [this] {
                const bool built = !disposed_ && router_->buildAhead("/contents");
                contentsAhead_ = built ? ContentsAhead::built : ContentsAhead::waiting;
                if (built) contentsAheadLocations_.disconnect();
                return false;
              },
              Glib::PRIORITY_LOW);
          return false;
        },
        kContentsAheadAfter.count(), Glib::PRIORITY_LOW);
    return false;
  });
}

// The speaker voices, the background renderer and the audiobook, made before
// the first screen so that every screen finds them.
void TavroAppState::makeSpeechRendering() {
  if (!services_.platform.speech) return;
  auto& session = *services_.session;
  speechRendering_ = std::make_unique<bloc::SpeechRendering>(
      speechLibraries(), session, *plan_, *settings_, bloc::PrerenderStudio::of(*services_.platform.speech->studio));
  prerendererForScreens_ = std::make_unique<bloc::PrerendererForScreens>(speechRendering_->prerenderer());
  audio::VoiceStudio* studio = services_.platform.speech->studio.get();
  basicVoiceWarmStart_ = std::make_unique<audio::BasicVoiceWarmStart>(
      audio::BasicVoiceWarmStart::Links{
          .basicVoice = &studio->basicVoice(),
          .descriptionOf = [libraries = &speechLibraries()](
                               std::optional<std::string> id) { return libraries->descriptionOf(std::move(id)); },
          .shouldStart = [studio] { return !studio->readsAloud() && studio->basicReads(); }},
      services_.projects->clock());
  audiobook_ = std::make_unique<bloc::AudiobookCubit>(
      speechLibraries(),
      [rendering = speechRendering_.get()]() -> std::shared_ptr<bloc::AudiobookPrerendered> {
        auto& prerenderer = rendering->prerenderer();
        if (prerenderer.unavailable()) return nullptr;
        return std::make_shared<bloc::PrerenderedForAudiobook>(prerenderer);
      },
      session, [settings = settings_.get()] { return settings->state(); },
      bloc::PrerenderStudio::of(*services_.platform.speech->studio));
  audiobookBar_ = std::make_unique<ui::sheets::AudiobookBarProgress>(*audiobook_);
}

namespace {

// The voice named on a character's codex entry, if any.
platform::Task<std::optional<std::string>> codexVoiceOf(data::PlanRepository& plan, std::string characterId) {
  platform::Task<std::vector<format::CodexEntry>> reading = plan.codex();
  const std::vector<format::CodexEntry> codex = co_await reading;
  for (const auto& entry : codex) {
    if (entry.id == characterId) co_return entry.voice;
  }
  co_return std::nullopt;
}

// The commands of the AI request that dictation speaks.
std::optional<bloc::AiVoiceCommand> aiVoiceCommandOf(const voice::Command& command) {
  if (std::holds_alternative<voice::Accept>(command)) return bloc::AiVoiceCommand::accept;
  if (std::holds_alternative<voice::Reject>(command)) return bloc::AiVoiceCommand::reject;
  if (std::holds_alternative<voice::TryAgain>(command)) return bloc::AiVoiceCommand::tryAgain;
  if (std::holds_alternative<voice::Send>(command)) return bloc::AiVoiceCommand::send;
  if (std::holds_alternative<voice::Cancel>(command)) return bloc::AiVoiceCommand::cancel;
  return std::nullopt;
}

}  // namespace

// One voices holder and one Ming install for the whole application; every
// install or removal of the Ming pack reloads the voices.
void TavroAppState::makeVoices() {
  audio::VoiceStudio& studio = *services_.platform.speech->studio;
  voices_ = std::make_unique<bloc::VoicesCubit>(studio, speechLibraries());
  mingInstall_ = std::make_unique<bloc::MingInstallCubit>(studio, [voices = voices_.get()] { return voices->load(); });
  readEngine_ = std::make_unique<audio::DeviceReadEngine>(*services_.preferences, studio);
}

// Dictation acts on the editor and the project through the voice target;
// requests that are no command go to the AI request holder.
void TavroAppState::makeDictation() {
  auto* settings = settings_.get();
  auto* requests = aiRequests_.get();
  voiceTarget_ = std::make_unique<bloc::AppVoiceTarget>(bloc::AppVoiceTargetLinks{
      .editor = *editor_,
      .project = *services_.session,
      .binder = *binderRepo_,
      .plan = *plan_,
      .names = *names_,
      .tts = [this]() -> services::TtsService& { return tts(); },
      .readAloudRate = [settings] { return settings->state().playbackSpeed; },
      .openCheatSheet =
          [this] { platform::detach(ui::write::showCheatSheet(overlay_, *settings_, editor_->state().isScript)); }});
  fallthrough_ = std::make_unique<ai::AiFallthroughHandler>([requests](const std::string& phrase) {
    bloc::AiStart request;
    request.text = phrase;
    request.voice = true;
    requests->start(request);
  });
  dictation_ = std::make_unique<bloc::DictationBloc>(bloc::DictationLinks{
      .registry = *services_.platform.dictationEngines,
      .target = *voiceTarget_,
      .grammarConfig = [settings] { return grammarConfigFrom(settings->state()); },
      .aiEnabled = [settings] { return settings->state().aiMode != services::AiMode::off; },
      .aiTakesVoice = [requests] { return requests->takesVoice(); },
      .appendToAi = [requests](const std::string& text) { return requests->appendVoiceText(text); },
      .aiCommand = [requests](const voice::Command& command) -> std::optional<std::string> {
        const std::optional<bloc::AiVoiceCommand> spoken = aiVoiceCommandOf(command);
        return spoken ? requests->voiceCommand(*spoken) : std::nullopt;
      },
      .fallthrough = *fallthrough_,
      .gateClosed = [gate = services_.platform.speechGate.get()] { return gate && gate->closed(); },
      .names = [names = names_.get()] { return names->all(); },
      .feedback =
          [this](const bloc::CommandChip& chip) {
            using Kind = services::CommandChip::Kind;
            const bool done = chip.kind == bloc::ChipKind::executed || chip.kind == bloc::ChipKind::destructive;
            const Kind kind = chip.kind == bloc::ChipKind::offer ? Kind::offer : done ? Kind::executed : Kind::failed;
            feedback(services::CommandChip{kind, chip.text});
          },
      .openVoiceModels = [this] { openVoiceModels(); }});
  // The engines follow every change of the installed models and the choice,
  // and dictation shows the engine it would now use.
  subscriptions_.push_back(
      voiceModels_->stream().listen([registry = services_.platform.dictationEngines,
                                     dictation = dictation_.get()](const bloc::VoiceModelsState& models) {
        bloc::syncDictationEngines(*registry, models);
        dictation->add(bloc::DictationEnginesChanged());
      }));
  subscriptions_.push_back(
      services_.platform.notificationActions().listen([dictation = dictation_.get()](const std::string& action) {
        dictation->add(bloc::DictationNotificationAction(action));
      }));
}

// The reader speaks with the narrator's voice and the characters' own, plays
// what the background renderer stored, and reads at the listening speed.
void TavroAppState::makeReader() {
  pronunciations_ = std::make_unique<data::PronunciationRepository>(*services_.session);
  readerPlayback_ = std::make_unique<bloc::RendererPlayback>(
      [this]() -> bloc::AudioPrerenderer* { return speechRendering_ ? &speechRendering_->prerenderer() : nullptr; });
  readerRate_ = settings_->state().playbackSpeed;
  services::TtsService& narrator = services_.platform.speech ? readAloud().narrator() : tts();
  reader_ = std::make_unique<bloc::ReadAloudCubit>(bloc::ReadAloudLinks{
      .narrator = narrator,
      .narration = [this](std::optional<std::string> docId) -> platform::Task<std::optional<audio::Narration>> {
        if (!services_.session->current()) co_return std::nullopt;
        platform::Task<audio::Narration> gathering = audio::narrationOf(*services_.session, speechLibraries(), docId);
        co_return co_await gathering;
      },
      .pronunciations = [repository = pronunciations_.get()] { return audio::loadPronunciations(*repository); },
      .playback = *readerPlayback_,
      .voiceFor = [this](const std::string& characterId) -> services::TtsService& {
        if (!services_.platform.speech) return tts();
        return readAloud().voiceFor(characterId,
                                    [plan = plan_.get(), characterId]() { return codexVoiceOf(*plan, characterId); });
      },
      .rate = readerRate_,
      .clock = platform::systemClock(),
      .failed =
          [this](std::exception_ptr failure) {
            messenger_.show(platform::ui::SnackBar("Reading aloud stopped: " + bloc::failureReason(failure) + "."));
          }});
}

bloc::LaterHolders TavroAppState::laterHolders() {
  return bloc::LaterHolders{.ai = aiRequests_.get(),
                            .readAloud = reader_.get(),
                            .prerenderer = prerendererForScreens_.get(),
                            .voices = voices_.get(),
                            .dictation = dictation_.get(),
                            .voiceTarget = voiceTarget_.get(),
                            .performances = speechRendering_
                                                ? bloc::performancesFactory(speechRendering_->prerenderer())
                                                : bloc::PerformancesFactory{}};
}

void TavroAppState::buildRouter(const std::string& startLocation) {
  std::vector<Route> branches;
  for (const auto& tab : kTabs) {
    if (std::string_view(tab.path) == "/write") {
      branches.push_back(Route{
          tab.path, [this](const RouteState&) {
            return Gtk::make_managed<ui::write::WriteScreen>(ui::write::WriteScreenLinks{
                *editor_, *services_.session, *settings_, *planNotes_, messenger_, [this] { router_->go("/contents"); },
                ui::write::ProjectTitleLinks{*shell_, editorDocuments_.get(), binder_.get(),
                                             [this](const std::string& to) { router_->go(to); }},
                *binderRepo_, *aiStarters_, laterHolders(), speechSources(), characterVoicePorts(),
                [this](const std::string& docId) { platform::detach(router_->push("/history?doc=" + docId)); },
                [this](const std::string& location) { platform::detach(router_->push(location)); }});
          }});
    } else if (std::string_view(tab.path) == "/manage") {
      branches.push_back(Route{tab.path, [this](const RouteState&) { return buildManage(); }});
    } else if (std::string_view(tab.path) == "/contents") {
      branches.push_back(Route{tab.path, [this](const RouteState&) { return buildContents(); }});
    } else if (std::string_view(tab.path) == "/plan") {
      branches.push_back(Route{tab.path, [this](const RouteState&) { return buildPlan(); }});
    } else {
      branches.push_back(placeholderRoute(tab.path, tab.title));
    }
  }
  platform::ui::ShellRoute shellRoute{std::move(branches), [this](platform::ui::NavigationShell& navigation) {
                                        homeShell_ = Gtk::make_managed<ui::HomeShell>(navigation, *shell_, &messenger_);
                                        homeShell_->setPlanTabVisible(settings_->state().planTabVisible);
                                        return framedWithProblems(*homeShell_);
                                      }};
  std::vector<Route> routes;
  routes.push_back(Route{"/onboarding", [this](const RouteState&) { return buildOnboarding(); }});
  addSettingsRoutes(routes);
  routes.push_back(Route{"/find", [this](const RouteState& route) { return buildFind(route); }});
  routes.push_back(Route{"/steps", [this](const RouteState&) {
                           return Gtk::make_managed<ui::plan::StepsScreen>(
                               ui::plan::StepsScreenLinks{*steps_, *settings_, *editor_, *aiStarters_,
                                                          [this] { router_->go("/write"); }, router_.get()});
                         }});
  routes.push_back(Route{"/changeset", [this](RouteState& route) { return buildChangeset(route); }});
  if (audiobook_) routes.push_back(Route{"/audiobook", [this](const RouteState&) { return buildAudiobook(); }});
  routes.push_back(Route{"/workflows", [this](const RouteState&) {
                           return Gtk::make_managed<ui::plan::WorkflowsScreen>(*workflows_, router_.get());
                         }});
  for (const auto& route : kFurtherRoutes) {
    const bool built =
        std::any_of(routes.begin(), routes.end(), [&](const Route& made) { return made.path == route.path; });
    if (!built) routes.push_back(placeholderRoute(route.path, route.title));
    // The About screen takes its place after the command words.
    if (std::string_view(route.path) == "/settings/commands") {
      routes.push_back(Route{
          "/about", [this](const RouteState&) { return Gtk::make_managed<ui::settings::AboutScreen>(*router_); }});
    }
  }
  routes.push_back(Route{"/projects", [this](const RouteState&) {
                           return Gtk::make_managed<ui::library::ProjectsScreen>(ui::library::ProjectsLinks{
                               *shell_, *library_, *backup_, *router_, messenger_, services_.projects->clock()});
                         }});
  routes.push_back(Route{"/history", [this](const RouteState& state) {
                           return Gtk::make_managed<ui::library::HistoryScreen>(
                               ui::library::HistoryLinks{*services_.session, *editorDocuments_, *router_, messenger_},
                               state.queryParameter("doc"));
                         }});
  // The onboarding screen needs the router, which builds the page of its
  // first location while it is made: so it starts at "/write" and goes on.
  // No redirect: a later change of the setting does not move the router.
  router_ = std::make_unique<platform::ui::Router>(std::move(shellRoute), std::move(routes), "/write");
  if (startLocation != "/write") router_->go(startLocation);
}

ui::speech::SpeechScreenLinks TavroAppState::speechScreenLinks() {
  ui::speech::SpeechScreenLinks links{.settings = *settings_,
                                      .router = *router_,
                                      .input = services_.platform.audioInput.get(),
                                      .dictation = dictation_.get()};
  if (speechRendering_) {
    bloc::AudioPrerenderer& renderer = speechRendering_->prerenderer();
    links.prerender.emplace(
        ui::speech::PrerenderTileLinks{*settings_, renderer, [&renderer] { return renderer.unavailable(); }});
  }
  if (auto sources = speechSources()) links.speech.emplace(*sources);
  return links;
}

std::optional<bloc::SpeechSources> TavroAppState::speechSources() {
  if (!voices_) return std::nullopt;
  return bloc::SpeechSources{*services_.platform.speech->studio, *voices_, voiceModels_.get(), mingInstall_.get(),
                             readEngine_.get()};
}

bloc::VoiceScreenLinks TavroAppState::voiceScreenLinks() {
  audio::VoiceStudio& studio = *services_.platform.speech->studio;
  if (!voiceScreenStudio_) {
    voiceScreenStudio_ = std::make_unique<bloc::StudioForVoiceScreen>(
        studio, studio.zezuzSpeed() ? *studio.zezuzSpeed() : studio.liveSpeed(), readEngine_.get());
  }
  bloc::AudioPrerenderer& renderer = speechRendering_->prerenderer();
  return bloc::VoiceScreenLinks{.hold = [&renderer] { renderer.hold(); },
                                .release = [&renderer] { renderer.release(); },
                                .project = services_.session.get(),
                                .voices = &speechRendering_->speakerVoices(),
                                .libraries = &speechLibraries(),
                                .studio = voiceScreenStudio_.get(),
                                .onChanged = [voices = voices_.get()] { return voices->load(); }};
}

ui::write::CharacterVoicePorts TavroAppState::characterVoicePorts() {
  if (!speechRendering_ || !voices_) return {};
  return ui::write::CharacterVoicePorts{
      .voiceScreen =
          [this](audio::VoiceSubject subject) {
            return std::make_unique<bloc::VoiceScreenCubit>(voiceScreenLinks(), std::move(subject));
          },
      .openVoice = [this](audio::VoiceSubject subject) { platform::detach(router_->push("/voice", subject)); }};
}

Gtk::Widget* TavroAppState::buildVoiceScreen(const audio::VoiceSubject& subject) {
  if (!speechRendering_ || !voices_) return ui::speech::voicesUnavailableScreen(router_.get());
  ui::speech::VoiceScreenViewLinks links{
      .screen = voiceScreenLinks(),
      .takes = *voiceTakes_,
      .voices = voices_.get(),
      .router = router_.get(),
      .messenger = &messenger_,
      .aiOn = [settings = settings_.get()] { return settings->state().aiMode != services::AiMode::off; },
      .voiceForCharacter =
          [service = &ai_->service()](std::string name, std::string notes) {
            return service->voiceForCharacter(std::move(name), std::move(notes));
          },
      .creditsSpent = [credits = &ai_->credits()](long long) { platform::detach(credits->spent()); },
      .plan = plan_.get(),
      .audioInput = services_.platform.audioInput.get(),
      .settings = settings_.get(),
      .dictation = dictation_.get(),
      .files = services_.platform.files.get()};
  return Gtk::make_managed<ui::speech::VoiceScreen>(std::move(links), subject);
}

Gtk::Widget* TavroAppState::buildMyVoices() {
  if (!voices_) return ui::makePlaceholderScreen("My voices");
  return Gtk::make_managed<ui::speech::MyVoicesScreen>(ui::speech::MyVoicesLinks{*voices_, router_.get()});
}

// The settings screens that have arrived.
void TavroAppState::addSettingsRoutes(std::vector<Route>& routes) {
  routes.push_back(Route{"/settings", [this](const RouteState&) {
                           return Gtk::make_managed<ui::settings::SettingsScreen>(ui::settings::SettingsScreenLinks{
                               *settings_, *apiKeys_, *services_.session, *router_, ai_->credits(), messenger_});
                         }});
  routes.push_back(Route{"/settings/speech", [this](const RouteState& state) {
                           const std::optional<std::string> at = state.queryParameter("at");
                           // The engines as they are now, the ElevenLabs key among them.
                           if (voices_) platform::detach(voices_->load());
                           return Gtk::make_managed<ui::speech::SpeechScreen>(
                               speechScreenLinks(), at ? ui::speech::speechSectionNamed(*at) : std::nullopt);
                         }});
  routes.push_back(Route{"/settings/speech/engines", [this](const RouteState&) -> Gtk::Widget* {
                           if (!voices_) return ui::makePlaceholderScreen("Voice engines");
                           // Opening the screen reads the voices afresh, the ElevenLabs key among them.
                           platform::detach(voices_->load());
                           return Gtk::make_managed<ui::speech::VoiceEnginesScreen>(
                               ui::speech::VoiceEnginesLinks{*speechSources(), router_.get(), &messenger_});
                         }});
  routes.push_back(Route{"/voice", [this](const RouteState& state) {
                           return buildVoiceScreen(state.requireExtra<audio::VoiceSubject>());
                         }});
  routes.push_back(Route{"/settings/speech/voices", [this](const RouteState&) { return buildMyVoices(); }});
  routes.push_back(Route{"/settings/api-keys", [this](const RouteState&) {
                           return Gtk::make_managed<ui::settings::ApiKeysScreen>(*apiKeys_, *router_);
                         }});
  routes.push_back(Route{"/settings/writing-rules", [this](const RouteState&) {
                           return Gtk::make_managed<ui::settings::WritingRulesScreen>(*writingRules_, *router_,
                                                                                      messenger_);
                         }});
  routes.push_back(Route{"/settings/ai-commands", [this](const RouteState&) {
                           return Gtk::make_managed<ui::settings::AiCommandsScreen>(*aiCommands_, *router_);
                         }});
  routes.push_back(Route{"/settings/ai-commands/edit", [this](const RouteState& state) {
                           return Gtk::make_managed<ui::settings::AiCommandEditScreen>(
                               state.requireExtra<ai::AiCommand>(), *aiCommands_, *router_, messenger_);
                         }});
  routes.push_back(Route{"/settings/commands", [this](const RouteState&) {
                           return Gtk::make_managed<ui::settings::CommandWordsScreen>(*settings_, *router_);
                         }});
}

// One host over every page: the AI's bars, its sheets and its notices.
void TavroAppState::openCreditsSheet(Gtk::Window& parent) {
  platform::detach(ui::showCreditsSheet(
      parent, ai_->credits(), [this](const std::string& text) { messenger_.show(platform::ui::SnackBar(text)); }));
}

void TavroAppState::addAiHost() {
  auto openCredits = [this](Gtk::Window& parent) { openCreditsSheet(parent); };
  aiHost_ = Gtk::make_managed<ui::AiHost>(ui::AiHostLinks{
      .requests = *aiRequests_,
      .workflows = *workflows_,
      .editor = *editor_,
      .router = *router_,
      .messenger = messenger_,
      .log = ai_->log(),
      .sheet = ui::AiRequestSheetLinks{.requests = *aiRequests_,
                                       .credits = ai_->credits(),
                                       .settings = *settings_,
                                       .history = *aiHistory_,
                                       .dictation = dictation_.get(),
                                       .openCredits = openCredits,
                                       .openSettings = [this] { platform::detach(router_->push("/settings")); }},
      .audiobook = audiobookBar_.get()});
  overlay_.add_overlay(*aiHost_);
  // Only the bars take clicks; the page gets the rest.
  overlay_.set_overlay_pass_through(*aiHost_, true);
}

Gtk::Widget* TavroAppState::buildChangeset(RouteState& route) {
  auto openCredits = [this](Gtk::Window& parent) { openCreditsSheet(parent); };
  return ui::buildChangesetPage(
      route, ui::ChangesetPageLinks{.applier = *changesetApplier_,
                                    .editor = *editorDocuments_,
                                    .marks = *aiMarks_,
                                    .session = *services_.session,
                                    .onReload = [this] { refreshBinder(); },
                                    .messenger = &messenger_,
                                    .requests = *aiRequests_,
                                    .review = ui::AiReviewLinks{.requests = *aiRequests_,
                                                                .reporter = [this] { return ai_->relay().reporter(); },
                                                                .messenger = &messenger_,
                                                                .openCredits = openCredits}});
}

// The writing rules first: the AI commands take over the fuzzing text of
// the author's older rules once.
// The shell under the bar that tells why a project or document could not
// be opened, or that the project is read-only here.
Gtk::Widget* TavroAppState::framedWithProblems(Gtk::Widget& shell) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* problems = Gtk::make_managed<ui::ProjectProblemBar>(*shell_, [this] { router_->go("/manage"); });
  column->pack_start(*problems, Gtk::PACK_SHRINK);
  column->pack_start(shell, Gtk::PACK_EXPAND_WIDGET);
  column->show();
  shell.show();
  return column;
}

// The project title button of the contents and plan screens, which leads to Manage.
ui::write::ProjectTitleLinks TavroAppState::titleLinks() {
  return ui::write::ProjectTitleLinks{*shell_, nullptr, nullptr, [this](const std::string& to) { router_->go(to); }};
}

Gtk::Widget* TavroAppState::buildContents() {
  return Gtk::make_managed<ui::contents::ContentsScreen>(ui::contents::ContentsScreenLinks{
      *binder_, *editor_, *settings_, *binderRepo_, messenger_, [this] { router_->go("/write"); },
      [this] { platform::detach(router_->push("/find")); }, titleLinks(),
      [this](Gtk::Widget& caller, const std::string& id) {
        platform::detach(ui::inspector::showInspectorSheet(
            caller,
            ui::inspector::InspectorSheetLinks{*services_.session, *binderRepo_, *settings_, aiRequests_.get(),
                                               platform::systemClock(), messenger_},
            id));
      },
      prerendererForScreens_.get(), laterHolders(),
      [this](const std::string& id) { return bloc::readingPagesOf(*services_.session, id); }, aiStarters_.get(),
      planNotes_.get()});
}

Gtk::Widget* TavroAppState::buildAudiobook() {
  return Gtk::make_managed<ui::sheets::AudiobookScreen>(ui::sheets::AudiobookScreenLinks{
      *audiobook_, *settings_, *services_.platform.files, *router_, platform::systemClock()});
}

Gtk::Widget* TavroAppState::buildPlan() {
  return Gtk::make_managed<ui::plan::PlanScreen>(ui::plan::PlanScreenLinks{
      *planNotes_, *mindMap_, *settings_, *editor_, *services_.session, messenger_, [this] { router_->go("/write"); },
      [this] { platform::detach(router_->push("/history")); }, titleLinks(), *steps_,
      [this] { platform::detach(router_->push("/steps")); }, workflows_.get(),
      [this] { platform::detach(router_->push("/workflows")); }, laterHolders(), services_.database.get(),
      [this](std::string entryId) -> platform::Task<void> {
        platform::Task<std::any> showing = router_->push("/voice", audio::VoiceSubject{audio::CharacterVoice{entryId}});
        co_await showing;
      },
      aiStarters_.get(), binderRepo_.get(),
      [this] { platform::detach(router_->push("/voice", audio::VoiceSubject{audio::NarratorVoice{}})); }});
}

Gtk::Widget* TavroAppState::buildFind(const RouteState& route) {
  return ui::buildFindScreen(route, ui::FindScreenServices{.session = *services_.session,
                                                           .flush = [this] { return editor_->flushNow(); },
                                                           .currentDocId = editor_->openDocId(),
                                                           .openDocument =
                                                               [this](const std::string& docId) {
                                                                 editor_->add(bloc::EditorOpenRequested(docId));
                                                                 router_->go("/write");
                                                               }});
}

Gtk::Widget* TavroAppState::buildOnboarding() {
  ui::OnboardingActions actions;
  actions.newProjectSheet = [this](const std::string& title) {
    return ui::library::showNewProjectSheet(overlay_, title);
  };
  actions.onRestore = [this] { return restoreAndOpen(); };
  // The onboarding stays where it is; the new project opens behind it.
  actions.onImportScrivener = [this] {
    platform::detach(ui::library::importScrivenerProject({overlay_, *scrivenerImport_, *shell_, *router_}, false));
  };
  return Gtk::make_managed<ui::OnboardingScreen>(*settings_, *shell_, *router_, messenger_, std::move(actions),
                                                 voiceModels_.get());
}

Gtk::Widget* TavroAppState::buildManage() {
  return Gtk::make_managed<ui::library::ManageScreen>(ui::library::ManageLinks{
      *shell_, *settings_, *backup_, *services_.session, *names_, *services_.platform.files, *router_, messenger_,
      AppVersion::current,
      [this] {
        platform::detach(ui::library::importScrivenerProject({overlay_, *scrivenerImport_, *shell_, *router_}));
      },
      *importing_,
      [this](Gtk::Window& parent) {
        return ui::library::showExportSheet(
            parent, {*services_.session, *exports_, *services_.platform.files,
                     [editor = editor_.get()] { return editor->flushNow(); }, services_.programLibrary,
                     [this] { platform::detach(router_->push("/audiobook")); }});
      },
      [this](const std::string& documentId) { editor_->add(bloc::EditorOpenRequested(documentId)); }, ai_->credits(),
      reader_.get(), plan_.get(), editor_.get()});
}

platform::Task<bool> TavroAppState::restoreAndOpen() {
  platform::Task<std::vector<data::ProjectSummary>> restoring = backup_->restore();
  std::vector<data::ProjectSummary> restored = co_await restoring;
  if (restored.empty()) {
    // The Manage tab is not there to tell: a failure is said here.
    if (backup_->state().status == bloc::BackupStatus::failed && backup_->state().message) {
      messenger_.show(platform::ui::SnackBar(*backup_->state().message));
    }
    co_return false;
  }
  platform::Task<void> opening = shell_->switchTo(restored.front().id);
  co_await opening;
  co_return shell_->state().status == bloc::ShellStatus::ready;
}

void TavroAppState::provideAll() {
  provider_.provide(services_);
  provider_.provide(*services_.projects);
  provider_.provide(*services_.session);
  provider_.provide(*services_.documents);
  provider_.provide(*binderRepo_);
  provider_.provide(*plan_);
  provider_.provide(*names_);
  provider_.provide(*services_.platform.files);
  provider_.provide(*aiMarks_);
  provider_.provide(*settings_);
  provider_.provide(*voiceModels_);
  provider_.provide(*dictation_);
  provider_.provide<bloc::DictationHolder>(*dictation_);
  provider_.provide(*voiceTarget_);
  provider_.provide(*shell_);
  provider_.provide(*backup_);
  provider_.provide(*library_);
  provider_.provide(*exports_);
  provider_.provide(*importing_);
  provider_.provide(*scrivenerImport_);
  provider_.provide(*editor_);
  provider_.provide(*editorDocuments_);
  provider_.provide(*binder_);
  provider_.provide(*planNotes_);
  provider_.provide(*mindMap_);
  provider_.provide(*stepsRepo_);
  provider_.provide(*steps_);
  provider_.provide(*aiStarters_);
  provider_.provide(*apiKeys_);
  provider_.provide(*writingRules_);
  provider_.provide(*aiCommands_);
  provider_.provide(*ai_);
  provider_.provide(ai_->service());
  provider_.provide(ai_->credits());
  provider_.provide(ai_->log());
  provider_.provide(*aiHistory_);
  provider_.provide(*aiRequests_);
  provider_.provide<bloc::AiRequestHolder>(*aiRequests_);
  provider_.provide(*workflows_);
  provider_.provide(*voiceTakes_);
  provider_.provide(messenger_);
  provider_.provide(*router_);
  provider_.provideLazy<services::TtsService>([this]() -> services::TtsService& { return tts(); });
}

services::TtsService& TavroAppState::tts() {
  if (services_.platform.speech) return readAloud().appVoice();
  if (!tts_) {
    tts_ = std::make_unique<services::GatedTtsService>(*services_.platform.systemTts, *services_.platform.speechGate);
  }
  return *tts_;
}

audio::VoiceLibraries& TavroAppState::speechLibraries() {
  if (!speechLibraries_) {
    speechLibraries_ = std::make_unique<audio::VoiceLibraries>(
        services_.supportFolder, *services_.session, platform::systemClock(),
        [this](const std::string& notice) { messenger_.show(platform::ui::SnackBar(notice)); });
  }
  return *speechLibraries_;
}

// "Always here": the engine reading since the own voice fell behind becomes
// this machine's choice, and the voices show it.
platform::Task<void> TavroAppState::keepReadingEngine(std::string engineId) {
  if (!readEngine_) co_return;
  platform::Task<void> choosing = readEngine_->choose(std::move(engineId));
  co_await choosing;
  if (!voices_) co_return;
  platform::Task<void> loading = voices_->load();
  co_await loading;
}

audio::ReadAloudVoices& TavroAppState::readAloud() {
  if (!readAloud_) {
    speechLibraries();
    audio::ReadAloudNotices notices;
    notices.voiceFellBack = [this](const std::string& text) { messenger_.show(platform::ui::SnackBar(text)); };
    notices.basicFellBack = notices.voiceFellBack;
    notices.tooSlowForSession = [this](const std::string& text, const std::string& readingNow) {
      platform::ui::SnackBar bar(
          text, "Always here", [this, readingNow] { platform::detach(keepReadingEngine(readingNow)); },
          std::chrono::seconds(10));
      bar.key = "voices.tooSlow";
      bar.actionKey = "voices.tooSlow.keep";
      messenger_.show(std::move(bar));
    };
    notices.slowOnce = [this](const std::string& text) {
      platform::ui::SnackBar bar(text);
      bar.key = "voices.slowOnce";
      messenger_.show(std::move(bar));
    };
    notices.log = [this](const std::string& event, const nlohmann::ordered_json& fields) {
      if (ai_) ai_->log().add(event, fields);
    };
    readAloud_ = std::make_unique<audio::ReadAloudVoices>(
        *services_.platform.speech->studio, *speechLibraries_, *services_.platform.systemTts,
        *services_.platform.speechGate,
        [this] {
          const auto& state = settings_->state();
          const bool prerendering = speechRendering_ && speechRendering_->prerenderer().passRunning();
          return audio::ReadAloudVoices::Settings{state.appVoiceId, state.appVoiceEngine, prerendering};
        },
        platform::systemClock(), std::move(notices));
  }
  return *readAloud_;
}

void TavroAppState::feedback(const services::CommandChip& chip) {
  services::giveFeedback(chip, settings_->state(), tts());
}

void TavroAppState::openVoiceModels() {
  constexpr const char* kEngines = "/settings/speech/engines";
  if (!settings_->state().voiceOn) return;
  if (platform::ui::Location::parse(router_->location()).path == kEngines) return;
  platform::detach(router_->push(kEngines));
}

platform::Task<bool> TavroAppState::leaveProject() {
  // Asked first, so that the author who stays finds the project's work as
  // it was.
  {
    platform::Task<void> saving = editor_->flushNow();
    co_await saving;
    platform::Task<bool> leaving = editor_->mayLeave(bloc::Leaving::forAnotherProject);
    if (!co_await leaving) co_return false;
  }
  // A suggestion waits for its project; a request reading the whole
  // project through its tools ends here.
  aiRequests_->projectChanged(std::nullopt);
  // Reading aloud and dictation speak and write this project's text.
  platform::Task<void> reading = reader_->halt(editor_->state().ops);
  try {
    co_await reading;
  } catch (const std::exception& error) {
    g_warning("Reading aloud did not stop cleanly: %s", error.what());
  }
  platform::Task<> listening = dictation_->stopNow();
  co_await listening;
  // A workflow writes the project's scenes and voices, and a book is made
  // of them, so both stop with it.
  platform::Task<void> working = workflows_->stopForClosing();
  co_await working;
  if (audiobook_) {
    platform::Task<void> rendering = audiobook_->stopForClosing();
    co_await rendering;
  }
  // Dictation may have typed into the text as it stopped.
  platform::Task<void> saving = editor_->flushNow();
  co_await saving;
  co_return true;
}

void TavroAppState::onShell(const bloc::AppShellState& state) {
  if (state.status != bloc::ShellStatus::ready || !state.summary) return;
  // Once as each project opens: its first state is revision 0.
  if (state.project && state.project->revision == 0 && !state.project->unlisted.empty()) {
    messenger_.show(
        platform::ui::SnackBar(bloc::unlistedFilesNotice(state.project->unlisted), std::chrono::seconds(12)));
  }
  if (state.project && state.project->revision == 0 && !state.project->nodesLeftOut.empty()) {
    messenger_.show(platform::ui::SnackBar(
        bloc::nodesLeftOutNotice(state.project->nodesLeftOut, state.project->binderNotKept), std::chrono::seconds(12)));
  }
  const auto& open = services_.session->current();
  // An out-of-date state never opens a document of another project.
  if (!open || open->id() != state.summary->id) return;
  aiRequests_->projectChanged(open->id());
  if (lastShellSummary_ == state.summary) return;
  lastShellSummary_ = state.summary;
  std::optional<std::string> docId = documentToOpen(*state.summary);
  if (!docId) return;
  // The same document id in another project is another document: a
  // duplicate or a restored copy holds the ids of its original.
  if (editor_->openDocId() == docId && editor_->state().status == bloc::EditorStatus::ready) return;
  editor_->add(bloc::EditorOpenRequested(*docId, true, state.summary->cursor, state.summary->lastScroll));
  // The project comes back as the author left it: dictating or typing.
  dictation_->add(
      bloc::DictationModeSet(settings_->state().voiceOn && state.summary->inputMode == data::InputMode::dictated));
  platform::detach(settings_->recordWritingDay(bloc::SettingsCubit::localTimeOf(std::chrono::system_clock::now())));
}

std::optional<std::string> TavroAppState::documentToOpen(const data::ProjectSummary& summary) const {
  if (summary.lastDocId) return summary.lastDocId;
  const auto& open = services_.session->current();
  try {
    if (const auto* text = firstText(open->structure.draft())) return text->id;
  } catch (const std::out_of_range&) {
    // A project without a draft has nothing to open.
  }
  return std::nullopt;
}

void TavroAppState::onEditorSaved(const bloc::EditorState& state) {
  const bool saved = state.saveStatus == bloc::SaveStatus::saved && lastSaveStatus_ != bloc::SaveStatus::saved;
  lastSaveStatus_ = state.saveStatus;
  if (!saved) return;
  // The first save after a backup makes the project "not backed up": the
  // Manage tab's dot and strip follow at once.
  const auto& shell = shell_->state();
  if (shell.status == bloc::ShellStatus::ready && shell.project && shell.project->summary.backedUp()) {
    platform::detach(shell_->refreshSummary());
  }
}

void TavroAppState::onSettings(const services::AppSettings& settings) {
  if (settings.theme != appliedTheme_) {
    appliedTheme_ = settings.theme;
    // The new look comes in over a moment, unless the desktop asks for no animations.
    ui::applyTheme(ui::buildTheme(appliedTheme_), platform::ui::Motion::of(overlay_, std::chrono::milliseconds(200)));
  }
  if (homeShell_) homeShell_->setPlanTabVisible(settings.planTabVisible);
  if (settings.playbackSpeed != readerRate_) {
    readerRate_ = settings.playbackSpeed;
    reader_->setRate(readerRate_);
  }
  if (settings.aiMode == services::AiMode::off && aiRequests_->state().phase != bloc::AiPhase::idle) {
    aiRequests_->dismiss();
  }
  // With dictation off no microphone may stay open behind controls that
  // are no longer shown.
  if (!settings.voiceOn) {
    const bloc::DictationState& dictating = dictation_->state();
    if (dictating.status == bloc::DictationStatus::listening || dictating.status == bloc::DictationStatus::starting) {
      dictation_->add(bloc::DictationStopRequested());
    }
    if (dictating.voiceMode) dictation_->add(bloc::DictationModeSet(false));
  }
  // "Talk" at the first start, or the input mode chosen in Settings.
  if (settings.preferredInputMode != inputMode_) {
    inputMode_ = settings.preferredInputMode;
    dictation_->add(bloc::DictationModeSet(settings.voiceOn && inputMode_ == data::InputMode::dictated));
  }
}

platform::Task<void> TavroAppState::lifecycleChanged(AppLifecycle state) {
  if (state == AppLifecycle::resumed || disposed_) co_return;
  editor_->add(bloc::EditorFlushRequested(true));
  // The flush request goes first; waiting here lets a closing window stay
  // until the text is on disk.
  co_await editor_->flushNow();
  // A turn behind every change to the project asked for before (the save an
  // Info sheet makes as it closes, say), so that those are on disk too.
  try {
    platform::Task<data::ProjectSession::ChangeTurn> waiting = services_.session->takeTurn();
    co_await waiting;
  } catch (const data::NoProjectOpen&) {
  }
  std::optional<std::string> folder = settings_->state().autoBackupFolder;
  if (!folder || !autoBackup) co_return;
  co_await autoBackup(*folder);
  co_await shell_->refreshSummary();
}

platform::Task<void> TavroAppState::dispose() {
  if (disposed_) co_return;
  disposed_ = true;
  subscriptions_.clear();
  // First, so that nothing below waits on the keyring (a question to the
  // author included): what is still reading fails at once.
  co_await keyStore_->close();
  co_await dictation_->close();
  co_await apiKeys_->close();
  co_await steps_->close();
  co_await mindMap_->close();
  co_await planNotes_->close();
  co_await binder_->close();
  co_await editor_->close();
  co_await importing_->close();
  co_await library_->close();
  co_await backup_->close();
  co_await scrivenerImport_->close();
  co_await shell_->close();
  co_await workflows_->close();
  co_await aiRequests_->close();
  co_await ai_->close();
  co_await voiceModels_->close();
  // The reader stops before the renderer whose audio it plays.
  co_await reader_->close();
  if (audiobook_) co_await audiobook_->close();
  // The Ming install reloads the voices when it ends.
  if (mingInstall_) co_await mingInstall_->close();
  if (voices_) co_await voices_->close();
  // Before the prerenderer its runs hold.
  co_await voiceTakes_->close();
  if (speechRendering_) co_await speechRendering_->close();
  co_await settings_->close();
}

}  // namespace tavro::app
