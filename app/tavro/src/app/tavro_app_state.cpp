#include "tavro/app/tavro_app_state.hpp"

#include <filesystem>

#include "tavro/app/about_screen.hpp"
#include "tavro/app/new_project_sheet.hpp"
#include "tavro/app/placeholder_screen.hpp"

#include <tavro/editor/smart_punctuation.hpp>
#include <tavro/ui/home_shell.hpp>
#include <tavro/ui/onboarding_screen.hpp>
#include <tavro/ui/shared/project_problem_bar.hpp>
#include <tavro/ui/tavro_theme.hpp>
#include <tavro/ui/write/write_screen.hpp>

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
    {"/steps", "Story steps"},
    {"/workflows", "Workflows"},
    {"/audiobook", "Audiobook"},
    {"/projects", "Projects"},
    {"/find", "Find and replace"},
    {"/changeset", "Change set"},
    {"/history", "History"},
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
  return Route{path, [title = std::string(title)](const RouteState&) { return makePlaceholderScreen(title); }};
}

// The first text document under the draft, depth first.
const format::BinderNode* firstText(const format::BinderNode& node) {
  if (node.kind == format::NodeKind::text) return &node;
  for (const auto& child : node.children) {
    if (const auto* found = firstText(child)) return found;
  }
  return nullptr;
}

// Restoring backups and importing Scrivener projects come in a later
// version; until then their buttons say so instead of doing nothing.
void sayUnavailable(platform::ui::Messenger& messenger, const std::string& feature) {
  messenger.show(platform::ui::SnackBar(feature + " is not available in this version."));
}

platform::Task<bool> restoreUnavailable(platform::ui::Messenger& messenger) {
  sayUnavailable(messenger, "Restoring a backup");
  co_return false;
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
  secretStore_ = std::make_unique<services::SecureApiKeyStore>(services.platform.secretStore);
  ai_ = std::make_unique<ai::AiRoot>(ai::AiRoot::Inputs{
      .preferences = *services.preferences,
      .session = session,
      .settings = [settings = settings_.get()] { return settings->state(); },
      .secrets = std::make_shared<services::KeyStoreRelaySecrets>(*secretStore_),
      .logFile = (std::filesystem::path(services.supportFolder) / services::AiRunLog::kFileName).string(),
      // The editor's unsaved text of the document it holds.
      .editorText = [editor = editor_.get()](const std::string& docId) -> std::optional<format::DocumentText> {
        if (editor->state().docId != docId) return std::nullopt;
        return editor->current();
      }});
  // Another project replaces the open one only after the editor saved.
  shell_->beforeSwitch = [editor = editor_.get()] { return editor->flushNow(); };
  editor::smartPunctuationEnabled() = [settings = settings_.get()] { return settings->state().smartPunctuation; };

  appliedTheme_ = settings_->state().theme;
  ui::applyTheme(ui::buildTheme(appliedTheme_));
  buildRouter(startLocation);
  overlay_.add(router_->widget());
  // The page colour also under the room the snack bars take below the pages.
  frame_.get_style_context()->add_class("tavro-page");
  frame_.pack_start(overlay_, Gtk::PACK_EXPAND_WIDGET);
  messenger_.attach(overlay_);
  frame_.show_all();
  provideAll();

  subscriptions_.push_back(shell_->stream().listen([this](const bloc::AppShellState& state) { onShell(state); }));
  subscriptions_.push_back(
      settings_->stream().listen([this](const services::AppSettings& settings) { onSettings(settings); }));
  platform::detach(shell_->start(settings_->state().onboardingDone));
  ai_->start();
}

TavroAppState::~TavroAppState() { messenger_.detach(); }

void TavroAppState::buildRouter(const std::string& startLocation) {
  std::vector<Route> branches;
  for (const auto& tab : kTabs) {
    if (std::string_view(tab.path) == "/write") {
      branches.push_back(Route{tab.path, [this](const RouteState&) {
                                 return Gtk::make_managed<ui::write::WriteScreen>(ui::write::WriteScreenLinks{
                                     *editor_, *services_.session, *settings_, *planNotes_, messenger_, [this] { router_->go("/contents"); }});
                               }});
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
  for (const auto& route : kFurtherRoutes) {
    routes.push_back(placeholderRoute(route.path, route.title));
    // The About screen takes its place after the command words.
    if (std::string_view(route.path) == "/settings/commands") {
      routes.push_back(Route{"/about", [this](const RouteState&) { return Gtk::make_managed<AboutScreen>(*router_); }});
    }
  }
  // The onboarding screen needs the router, which builds the page of its
  // first location while it is made: so it starts at "/write" and goes on.
  // No redirect: a later change of the setting does not move the router.
  router_ = std::make_unique<platform::ui::Router>(std::move(shellRoute), std::move(routes), "/write");
  if (startLocation != "/write") router_->go(startLocation);
}

// The shell under the bar that tells why a project or document could not
// be opened, or that the project is read-only here.
Gtk::Widget* TavroAppState::framedWithProblems(Gtk::Widget& shell) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  auto* problems = Gtk::make_managed<ui::ProjectProblemBar>(*shell_, *editor_, [this] { router_->go("/manage"); });
  column->pack_start(*problems, Gtk::PACK_SHRINK);
  column->pack_start(shell, Gtk::PACK_EXPAND_WIDGET);
  column->show();
  shell.show();
  return column;
}

Gtk::Widget* TavroAppState::buildOnboarding() {
  ui::OnboardingActions actions;
  actions.newProjectSheet = [this](const std::string& title) { return showNewProjectSheet(overlay_, title); };
  actions.onRestore = [this] { return restoreUnavailable(messenger_); };
  actions.onImportScrivener = [this] { sayUnavailable(messenger_, "Opening a Scrivener project"); };
  return Gtk::make_managed<ui::OnboardingScreen>(*settings_, *shell_, *router_, messenger_, std::move(actions));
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
  provider_.provide(*shell_);
  provider_.provide(*editor_);
  provider_.provide(*editorDocuments_);
  provider_.provide(*binder_);
  provider_.provide(*planNotes_);
  provider_.provide(*mindMap_);
  provider_.provide(*stepsRepo_);
  provider_.provide(*steps_);
  provider_.provide(*aiStarters_);
  provider_.provide(*ai_);
  provider_.provide(ai_->service());
  provider_.provide(ai_->credits());
  provider_.provide(ai_->log());
  provider_.provide(ai_->writingRules());
  provider_.provide(ai_->commands());
  provider_.provide(messenger_);
  provider_.provide(*router_);
  provider_.provideLazy<services::TtsService>([this]() -> services::TtsService& { return tts(); });
}

services::TtsService& TavroAppState::tts() {
  if (!tts_) {
    tts_ = std::make_unique<services::GatedTtsService>(*services_.platform.systemTts, *services_.platform.speechGate);
  }
  return *tts_;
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

void TavroAppState::onShell(const bloc::AppShellState& state) {
  if (state.status != bloc::ShellStatus::ready || !state.summary) return;
  const auto& open = services_.session->current();
  // An out-of-date state never opens a document of another project.
  if (!open || open->id() != state.summary->id) return;
  if (lastShellSummary_ == state.summary) return;
  lastShellSummary_ = state.summary;
  std::optional<std::string> docId = documentToOpen(*state.summary);
  if (!docId) return;
  const auto& editing = editor_->state();
  if (editing.docId == docId && editing.status == bloc::EditorStatus::ready) return;
  editor_->add(bloc::EditorOpenRequested(*docId, true, state.summary->cursor, state.summary->lastScroll));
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

void TavroAppState::onSettings(const services::AppSettings& settings) {
  if (settings.theme != appliedTheme_) {
    appliedTheme_ = settings.theme;
    ui::applyTheme(ui::buildTheme(appliedTheme_));
  }
  if (homeShell_) homeShell_->setPlanTabVisible(settings.planTabVisible);
}

platform::Task<void> TavroAppState::lifecycleChanged(AppLifecycle state) {
  if (state == AppLifecycle::resumed || disposed_) co_return;
  editor_->add(bloc::EditorFlushRequested(true));
  // The flush request goes first; waiting here lets a closing window stay
  // until the text is on disk.
  co_await editor_->flushNow();
  std::optional<std::string> folder = settings_->state().autoBackupFolder;
  if (!folder || !autoBackup) co_return;
  co_await autoBackup(*folder);
  co_await shell_->refreshSummary();
}

platform::Task<void> TavroAppState::dispose() {
  if (disposed_) co_return;
  disposed_ = true;
  subscriptions_.clear();
  co_await steps_->close();
  co_await mindMap_->close();
  co_await planNotes_->close();
  co_await binder_->close();
  co_await editor_->close();
  co_await shell_->close();
  co_await ai_->close();
  co_await settings_->close();
}

}  // namespace tavro::app
