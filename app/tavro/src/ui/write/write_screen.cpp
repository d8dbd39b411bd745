#include "tavro/ui/write/write_screen.hpp"

#include "tavro/ui/editor_style_sheet.hpp"
#include "tavro/ui/tavro_theme.hpp"
#include "tavro/ui/write/closes_when_left.hpp"
#include "tavro/ui/write/keyboard_more.hpp"
#include "tavro/ui/write/paragraph_menu.hpp"
#include "tavro/ui/write/read_aloud_bar.hpp"
#include "tavro/ui/write/rendered_tints.hpp"
#include "tavro/ui/write/script_bar.hpp"
#include "tavro/ui/write/status_text.hpp"
#include "tavro/ui/write/write_ai_overlay.hpp"
#include "tavro/ui/write/write_document_actions.hpp"
#include "tavro/ui/write/write_voice.hpp"

#include "tavro/ui/shared/keyed_menu.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/shared/wrapped_tooltip.hpp"

#include "tavro/ui/home_shell.hpp"
#include "tavro/ui/speech/speech_section.hpp"

#include <tavro/bloc/write/scene_steps.hpp>
#include <tavro/data/document_repository.hpp>
#include <tavro/editor/speaker_marks.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>
#include <gtkmm/window.h>

#include <algorithm>

namespace tavro::ui::write {

using platform::ui::keyed;

namespace {

constexpr int kSideInset = kPageSide;
constexpr int kTextWidth = 680;
// A title line as wide as the page's text.
constexpr int kTitleWidthChars = 60;
// How long after a newly opened document took the focus it asks again.
constexpr unsigned kFocusAgainMs = 600;
// How long after the screen is made, once nothing else waits, it prepares
// what the first document's view would wait on: not while the window first
// shows.
constexpr unsigned kPrepareAfterMs = 300;

editor::MarkColor markColorOf(const Rgb& rgb, double alpha = 1.0) {
  return {rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0, alpha};
}

// GTK measures a label again, and so lays the whole window out again, each
// time its text is set, even to the text it has: the screen sets a label
// only when what it shows changes, as its state comes with every key.
void showText(Gtk::Label& label, const Glib::ustring& text) {
  if (label.get_text() != text) label.set_text(text);
}

void showTooltip(Gtk::Widget& widget, const Glib::ustring& text) {
  if (widget.get_tooltip_text() != text) setWrappedTooltip(widget, text);
}

Gtk::Label* makeLabel(const std::string& text, const char* styleClass) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->get_style_context()->add_class(styleClass);
  return label;
}

Gtk::Button* makeButton(const std::string& label, const std::string& key, const char* styleClass) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(label), key);
  button->get_style_context()->add_class(styleClass);
  button->set_valign(Gtk::ALIGN_CENTER);
  return button;
}

// The keys that move the text's caret or selection (Ctrl+Page Up and Down
// step scenes instead).
bool movesCaret(const GdkEventKey& event) {
  const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  if ((modifiers & GDK_MOD1_MASK) != 0) return false;
  const bool control = (modifiers & GDK_CONTROL_MASK) != 0;
  switch (event.keyval) {
    case GDK_KEY_Page_Up:
    case GDK_KEY_Page_Down:
    case GDK_KEY_KP_Page_Up:
    case GDK_KEY_KP_Page_Down: return !control;
    case GDK_KEY_a:
    case GDK_KEY_A: return control;
    default: return editor_kit::view::movesCaretInView(event.keyval);
  }
}

}  // namespace

WriteScreen::WriteScreen(WriteScreenLinks links)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      links_(std::move(links)),
      actions_(std::make_unique<WriteDocumentActions>(links_, *this)) {
  keyed(this, "write.screen");
  ui::HomeShell::leavePageKeysTo(*this);
  platform::ui::setKeyboardPlace(*this, [this] { focusShownText(); });
  set_can_focus(true);
  signal_key_press_event().connect([this](GdkEventKey* event) {
    return keepForText(*event) || onSceneKey(*event) || passCaretKeyToText(*event);
  });
  pack_start(*buildHeader(), Gtk::PACK_SHRINK);
  // Only where the voices and the voice screen's holder are provided.
  if (links_.later.voices && links_.characterVoice.voiceScreen) {
    characterVoice_ = std::make_unique<CharacterVoiceSection>(CharacterVoiceLinks{
        links_.session, links_.planNotes, *links_.later.voices, links_.later.prerenderer, links_.characterVoice});
    pack_start(*characterVoice_, Gtk::PACK_SHRINK);
  }
  // Only where reading aloud is provided.
  if (links_.later.readAloud) {
    pack_start(*Gtk::make_managed<ReadAloudBar>(*links_.later.readAloud, links_.settings, links_.editor,
                                                links_.planNotes, links_.speech),
               Gtk::PACK_SHRINK);
  }
  pack_start(*buildBanners(), Gtk::PACK_SHRINK);
  pack_start(*buildBody(), Gtk::PACK_EXPAND_WIDGET);
  if (links_.later.ai) {
    ai_ = std::make_unique<WriteAiOverlay>(
        WriteAiLinks{*links_.later.ai, links_.editor, links_.settings, links_.messenger}, editorArea_);
  }
  tools_.set_orientation(Gtk::ORIENTATION_VERTICAL);
  keyboardRow_ = std::make_unique<KeyboardRow>(links_.editor);
  // More first: the voice controls follow it when dictation is provided.
  keyboardRow_->end().pack_start(
      *keyboardMoreButton({links_.editor, links_.settings, links_.planNotes, links_.later.ai}), Gtk::PACK_SHRINK);
  tools_.pack_end(*keyboardRow_, Gtk::PACK_SHRINK);
  pack_start(tools_, Gtk::PACK_SHRINK);
  show_all();
  attachVoice();
  lastNotice_ = links_.editor.state().notice;  // a notice of before the screen was made is not shown again
  editorStates_ = links_.editor.stream().listen([this](const bloc::EditorState& state) { onState(state); });
  settingsStates_ =
      links_.settings.stream().listen([this](const services::AppSettings& settings) { onSettings(settings); });
  projectChanges_ = links_.session.changes().listen([this](const std::optional<data::OpenProject>&) {
    refreshSteps();
    refreshPreviousDoc();
  });
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    const bool wide = get_toplevel()->get_allocated_width() >= bloc::kWideWindow;
    if (wide != wide_) {
      wide_ = wide;
      refreshActions();
    }
  });
  onState(links_.editor.state());
  preparing_ = Glib::signal_timeout().connect(
      [this] {
        preparing_ = Glib::signal_idle().connect(
            [this] {
              // A view made, or one on its way, does all of it itself.
              if (view_ || links_.editor.state().docId || !preparation_->step()) {
                preparing_ = {};
                preparation_.reset();
                return false;
              }
              return true;
            },
            Glib::PRIORITY_LOW);
        return false;
      },
      kPrepareAfterMs, Glib::PRIORITY_LOW);
  prepareAhead();
}

WriteScreen::~WriteScreen() {
  *alive_ = false;
  forgetKeysForText();
  preparing_.disconnect();
  placing_.disconnect();
  authorFocusMoves_.disconnect();
}

Gtk::Widget* WriteScreen::buildHeader() {
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  header->get_style_context()->add_class("write-header");
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 2);
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  names->pack_start(*Gtk::make_managed<ProjectTitleButton>(true, links_.projectTitle), Gtk::PACK_SHRINK);
  top->pack_start(*names, Gtk::PACK_EXPAND_WIDGET);
  top->pack_start(*buildPreviousDoc(), Gtk::PACK_SHRINK);
  const std::tuple<Gtk::Button*, const char*, const char*, const char*> actions[] = {
      {&readAloud_, "write.readAloud", "audio-speakers-symbolic", "Read aloud"},
      {&suggest_, "write.suggest", "starred-symbolic", "Ask the assistant"},
      {&history_, "write.history", "document-open-recent-symbolic", "History"},
      {&overflow_, "write.overflow", "view-more-symbolic", "More"},
  };
  for (const auto& [button, key, icon, tooltip] : actions) {
    keyed(button, key);
    button->set_image(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_BUTTON));
    button->set_tooltip_text(tooltip);
    button->get_accessible()->set_name(tooltip);
    button->get_style_context()->add_class("flat");
    button->set_valign(Gtk::ALIGN_CENTER);
    // A click leaves the keyboard in the text, where a sheet or a menu it
    // opens gives it back; Tab still reaches the button.
    button->set_focus_on_click(false);
    top->pack_start(*button, Gtk::PACK_SHRINK);
  }
  readAloud_.set_no_show_all(true);
  suggest_.set_no_show_all(true);
  // A long press opens the reading settings, with or without a document.
  readAloudPress_ = std::make_unique<PressOrHold>(
      readAloud_,
      [this] {
        if (links_.openAbove) links_.openAbove(speech::speechSectionRoute(speech::SpeechSection::readAloud));
      },
      [this] { actions_->run("readAloud"); });
  suggest_.signal_clicked().connect([this] { actions_->run("suggest"); });
  history_.signal_clicked().connect([this] {
    const auto& docId = links_.editor.state().docId;
    if (docId && links_.openHistory) links_.openHistory(*docId);
  });
  overflow_.signal_clicked().connect([this] { platform::detach(openOverflow()); });
  header->pack_start(*top, Gtk::PACK_SHRINK);
  keyed(&title_, "write.title");
  title_.get_style_context()->add_class("write-title");
  title_.set_xalign(0);
  auto* titleRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  const std::pair<Gtk::Button*, std::pair<const char*, const char*>> steps[] = {
      {&previousScene_, {"write.prevScene", "go-previous-symbolic"}},
      {&nextScene_, {"write.nextScene", "go-next-symbolic"}}};
  for (const auto& [button, look] : steps) {
    keyed(button, look.first);
    button->set_image(*Gtk::make_managed<Gtk::Image>(look.second, Gtk::ICON_SIZE_BUTTON));
    button->get_style_context()->add_class("flat");
    button->set_valign(Gtk::ALIGN_CENTER);
    button->set_no_show_all(true);  // only for documents of the binder
    button->set_focus_on_click(false);
  }
  previousScene_.signal_clicked().connect([this] { stepScene(-1); });
  nextScene_.signal_clicked().connect([this] { stepScene(1); });
  titleRow->pack_start(previousScene_, Gtk::PACK_SHRINK);
  titleRow->pack_start(title_, Gtk::PACK_SHRINK);
  titleRow->pack_start(nextScene_, Gtk::PACK_SHRINK);
  names->pack_start(*titleRow, Gtk::PACK_SHRINK);

  auto* status = &status_;
  status->get_style_context()->add_class("write-status");
  keyed(&count_, "write.wordCount");
  count_.get_style_context()->add_class("muted");
  count_.set_no_show_all(true);  // only while a document is ready
  status->pack_end(count_, Gtk::PACK_SHRINK);
  header->pack_start(*status, Gtk::PACK_SHRINK);
  return header;
}

// The chip back to the document open before this one.
Gtk::Widget* WriteScreen::buildPreviousDoc() {
  keyed(&previousDoc_, "write.prevDoc");
  previousDoc_.get_style_context()->add_class("write-prev-doc");
  previousDoc_.set_valign(Gtk::ALIGN_CENTER);
  previousDoc_.set_margin_start(4);
  previousDoc_.set_focus_on_click(false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
  auto* swap = Gtk::make_managed<Gtk::Image>("media-playlist-repeat-symbolic", Gtk::ICON_SIZE_BUTTON);
  swap->set_pixel_size(18);
  row->pack_start(*swap, Gtk::PACK_SHRINK);
  previousDocLabel_.set_ellipsize(Pango::ELLIPSIZE_END);
  // About 130 pixels of the interface's text.
  previousDocLabel_.set_max_width_chars(16);
  previousDocLabel_.set_single_line_mode(true);
  row->pack_start(previousDocLabel_, Gtk::PACK_SHRINK);
  previousDoc_.add(*row);
  previousDoc_.signal_clicked().connect([this] { links_.editor.add(bloc::EditorPreviousDocRequested()); });
  previousDoc_.show_all();
  previousDoc_.set_no_show_all(true);
  previousDoc_.hide();
  return &previousDoc_;
}

void WriteScreen::refreshPreviousDoc() {
  const bloc::EditorState& state = links_.editor.state();
  previousDoc_.set_visible(state.previousDocId.has_value());
  if (!state.previousDocId) return;
  const auto& project = links_.session.current();
  const std::string label =
      bloc::previousDocLabel(project ? &project->structure : nullptr, *state.previousDocId, state.title);
  showText(previousDocLabel_, label);
  showTooltip(previousDoc_, "Back to \"" + label + "\"");
  if (previousDoc_.get_accessible()->get_name() != label) previousDoc_.get_accessible()->set_name(label);
}

Gtk::Widget* WriteScreen::buildBanners() {
  auto* banners = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);

  keyed(&recovery_, "write.recovery");
  recovery_.set_spacing(8);
  recovery_.get_style_context()->add_class("write-band");
  recoveryQuestion_.set_line_wrap(true);
  recoveryQuestion_.set_xalign(0);
  recovery_.pack_start(recoveryQuestion_, Gtk::PACK_EXPAND_WIDGET);
  auto* discard = makeButton("Discard", "write.recovery.discard", "flat");
  auto* recover = makeButton("Recover", "write.recovery.recover", "filled");
  discard->signal_clicked().connect([this] { links_.editor.add(bloc::EditorRecoveryResolved(false)); });
  recover->signal_clicked().connect([this] { links_.editor.add(bloc::EditorRecoveryResolved(true)); });
  // The banners' buttons leave the keyboard in the text, where the next key
  // typed lands, though the banner goes once they have acted.
  for (Gtk::Button* button : {discard, recover}) button->set_focus_on_click(false);
  recovery_.pack_start(*discard, Gtk::PACK_SHRINK);
  recovery_.pack_start(*recover, Gtk::PACK_SHRINK);
  recovery_.show_all();
  recovery_.set_no_show_all(true);
  recovery_.hide();

  keyed(&saveFailed_, "write.saveFailed");
  saveFailed_.set_spacing(8);
  saveFailed_.get_style_context()->add_class("write-save-failed");
  auto* failed =
      keyed(makeLabel(saveFailedText(data::JournalSafety::journal), "write-save-failed-text"), "write.saveFailed.text");
  saveFailedText_ = failed;
  failed->set_line_wrap(true);
  failed->set_xalign(0);
  saveFailed_.pack_start(*failed, Gtk::PACK_EXPAND_WIDGET);
  auto* retry = makeButton("Retry", "write.saveFailed.retry", "flat");
  retry->set_focus_on_click(false);
  retry->signal_clicked().connect([this] { links_.editor.add(bloc::EditorFlushRequested(false)); });
  saveFailed_.pack_start(*retry, Gtk::PACK_SHRINK);
  saveFailed_.show_all();
  saveFailed_.set_no_show_all(true);
  saveFailed_.hide();

  // Saves that write the file while the recovery journal takes nothing (its
  // disk full) are no failure, yet the words typed between them are kept no
  // better than the band says.
  keyed(&notJournalled_, "write.notJournalled");
  notJournalled_.get_style_context()->add_class("write-band");
  keyed(&notJournalledText_, "write.notJournalled.text");
  notJournalledText_.set_line_wrap(true);
  notJournalledText_.set_xalign(0);
  notJournalled_.pack_start(notJournalledText_, Gtk::PACK_EXPAND_WIDGET);
  notJournalled_.show_all();
  notJournalled_.set_no_show_all(true);
  notJournalled_.hide();

  banners->pack_start(recovery_, Gtk::PACK_SHRINK);
  banners->pack_start(saveFailed_, Gtk::PACK_SHRINK);
  banners->pack_start(notJournalled_, Gtk::PACK_SHRINK);
  return banners;
}

Gtk::Widget* WriteScreen::buildBody() {
  body_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_CROSSFADE);
  body_.add(*buildSkeleton(), "loading");
  body_.add(*buildMissing(), "missing");
  body_.add(*buildFailed(), "failed");

  keyed(&emptyHint_, "write.emptyHint");
  emptyHint_.set_text("Start typing.");
  emptyHint_.get_style_context()->add_class("write-empty-hint");
  emptyHint_.set_halign(Gtk::ALIGN_START);
  emptyHint_.set_valign(Gtk::ALIGN_START);
  emptyHint_.set_margin_start(kSideInset);
  emptyHint_.set_margin_top(kParagraphTop);
  emptyHint_.set_no_show_all(true);
  editorArea_.add_overlay(emptyHint_);
  editorArea_.set_overlay_pass_through(emptyHint_, true);
  body_.add(editorArea_, "ready");
  return &body_;
}

Gtk::Widget* WriteScreen::buildSkeleton() {
  auto* skeleton = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 14), "write.loading");
  skeleton->set_margin_start(kSideInset);
  skeleton->set_margin_end(kSideInset);
  skeleton->set_margin_top(kParagraphTop);
  for (double share : {0.95, 0.90, 0.60}) {
    auto* bar = Gtk::make_managed<Gtk::Box>();
    bar->get_style_context()->add_class("write-skeleton-bar");
    bar->set_size_request(-1, 14);
    // The bar's share of the width, the rest left empty beside it.
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    row->set_homogeneous(false);
    row->pack_start(*bar, Gtk::PACK_EXPAND_WIDGET);
    auto* rest = Gtk::make_managed<Gtk::Box>();
    row->pack_start(*rest, Gtk::PACK_SHRINK);
    row->signal_size_allocate().connect([rest, share](Gtk::Allocation& allocation) {
      const int width = static_cast<int>(allocation.get_width() * (1.0 - share));
      if (rest->get_width() != width) rest->set_size_request(width, -1);
    });
    skeleton->pack_start(*row, Gtk::PACK_SHRINK);
  }
  return skeleton;
}

Gtk::Widget* WriteScreen::buildMissing() {
  auto* missing = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  missing->set_valign(Gtk::ALIGN_CENTER);
  missing->set_halign(Gtk::ALIGN_CENTER);
  auto* gone = keyed(makeLabel("This document isn't here any more.", "write-missing"), "write.missing");
  auto* trash = makeLabel("It may be in the Trash.", "muted");
  missing->pack_start(*gone, Gtk::PACK_SHRINK);
  missing->pack_start(*trash, Gtk::PACK_SHRINK);
  missing->pack_start(*openContentsButton("write.openContents"), Gtk::PACK_SHRINK);
  return missing;
}

// A document that could not be opened, in its place: why, and that the
// author can open another.
Gtk::Widget* WriteScreen::buildFailed() {
  auto* failed = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "write.failed");
  failed->set_valign(Gtk::ALIGN_CENTER);
  failed->set_margin_start(kSideInset);
  failed->set_margin_end(kSideInset);
  keyed(&failedMessage_, "write.failed.message");
  auto* advice = keyed(makeLabel("Its file is left as it is. You can open another document or project.", "muted"),
                       "write.failed.advice");
  for (Gtk::Label* label : {&failedMessage_, advice}) {
    label->set_line_wrap(true);
    label->set_justify(Gtk::JUSTIFY_CENTER);
    label->set_selectable(true);
    label->set_max_width_chars(60);
  }
  failedMessage_.get_style_context()->add_class("write-missing");
  failed->pack_start(failedMessage_, Gtk::PACK_SHRINK);
  failed->pack_start(*advice, Gtk::PACK_SHRINK);
  failed->pack_start(*openContentsButton("write.failed.openContents"), Gtk::PACK_SHRINK);
  return failed;
}

Gtk::Button* WriteScreen::openContentsButton(const std::string& key) {
  auto* contents = makeButton("Open Contents", key, "outlined");
  contents->set_halign(Gtk::ALIGN_CENTER);
  contents->signal_clicked().connect([this] {
    if (links_.openContents) links_.openContents();
  });
  return contents;
}

void WriteScreen::onState(const bloc::EditorState& state) {
  const bool ready = state.status == bloc::EditorStatus::ready && state.ops != nullptr;
  loadingShown_ = state.status == bloc::EditorStatus::loading;
  if (shownTitle_ != state.title) {
    shownTitle_ = state.title;
    showName(title_, state.title, kTitleWidthChars);
    // A renamed document is named so to assistive tools too.
    if (view_) platform::ui::setAccessibleName(view_->textView(), state.title.empty() ? "Text" : state.title);
  }
  if (characterVoice_) characterVoice_->showFor(state.docId);
  showText(count_, countText(state));
  count_.set_visible(ready);
  if (state.recovery) showText(recoveryQuestion_, recoveryQuestion(state.recoveryWords, state.recoveryOnLostText));
  recovery_.set_visible(state.recovery != nullptr);
  if (state.saveStatus == bloc::SaveStatus::failed)
    showText(*saveFailedText_, saveFailedText(state.journalSafety, state.saveFailureReason));
  saveFailed_.set_visible(state.saveStatus == bloc::SaveStatus::failed);
  const bool notJournalled =
      ready && state.saveStatus != bloc::SaveStatus::failed && state.journalSafety != data::JournalSafety::journal;
  if (notJournalled) showText(notJournalledText_, notJournalledText(state.journalSafety));
  notJournalled_.set_visible(notJournalled);

  // The text of a document on its way out gives the keyboard to the screen,
  // which keeps the keys for the next one.
  if (state.opening && view_ && view_->textView().is_focus()) {
    focusPending_ = !(voice_ && voice_->voiceMode());
    grab_focus();
  }
  // Keys kept for a text that never comes go with it.
  if (!ready) settleKeysForText();
  // A view of a document no longer open is never typed into again; it goes
  // before the body shows something else, which would take the keyboard
  // from its text rather than leave it to the screen.
  if (!ready) dropDocument();
  switch (state.status) {
    case bloc::EditorStatus::missing: body_.set_visible_child("missing"); break;
    case bloc::EditorStatus::failed:
      showText(failedMessage_, state.failure.value_or(""));
      body_.set_visible_child("failed");
      break;
    case bloc::EditorStatus::ready:
      if (ready) {
        showDocument(state);
        // A view just made goes in with its own step, and shows then.
        if (!placing_.connected()) {
          body_.set_visible_child("ready");
          focusOpenedDocument();
          // The document asked for did not come (its open was given up):
          // the keys kept for it are this one's.
          settleKeysForText();
        }
        break;
      }
      [[fallthrough]];
    default: body_.set_visible_child("loading");
  }
  emptyHint_.set_visible(ready && state.wordCount == 0);
  tools_.set_visible(ready);
  tools_.set_sensitive(!state.readOnly);
  refreshSteps();
  refreshPreviousDoc();
  refreshActions();
  showNotice(state);
  if (voice_) voice_->refresh();
}

void WriteScreen::refreshSteps() {
  const auto& docId = links_.editor.state().docId;
  const bool binderDocument = docId && data::DocumentRepository::isBinderId(*docId);
  const auto& project = links_.session.current();
  for (const auto& [button, step] : {std::pair{&previousScene_, -1}, std::pair{&nextScene_, 1}}) {
    button->set_visible(binderDocument);
    if (!binderDocument) continue;
    const format::BinderNode* neighbour = project ? bloc::sceneNeighbour(project->structure, *docId, step) : nullptr;
    button->set_sensitive(neighbour != nullptr);
    if (!neighbour) {
      showTooltip(*button, step > 0 ? "This is the last scene" : "This is the first scene");
    } else if (step > 0) {
      showTooltip(*button, "Next: " + neighbour->title + " (Ctrl+Page Down)");
    } else {
      showTooltip(*button, "Previous: " + neighbour->title + " (Ctrl+Page Up)");
    }
  }
}

void WriteScreen::stepScene(int step) {
  const auto& docId = links_.editor.state().docId;
  const auto& project = links_.session.current();
  if (!docId || !project) return;
  if (const format::BinderNode* neighbour = bloc::sceneNeighbour(project->structure, *docId, step)) {
    links_.editor.add(bloc::EditorOpenRequested(neighbour->id));
  }
}

// Ctrl+Page Up and Down step scenes, held keys repeating; the key is taken
// also where there is no scene to step to.
bool WriteScreen::onSceneKey(const GdkEventKey& event) {
  if ((event.state & gtk_accelerator_get_default_mod_mask()) != GDK_CONTROL_MASK) return false;
  int step = 0;
  if (event.keyval == GDK_KEY_Page_Up || event.keyval == GDK_KEY_KP_Page_Up) step = -1;
  if (event.keyval == GDK_KEY_Page_Down || event.keyval == GDK_KEY_KP_Page_Down) step = 1;
  if (step == 0) return false;
  stepScene(step);
  return true;
}

void WriteScreen::refreshActions() {
  readAloud_.set_visible(wide_ && actions_->voiceOn());
  suggest_.set_visible(wide_ && actions_->aiOn());
  history_.set_sensitive(links_.editor.state().docId.has_value());
  overflow_.set_sensitive(links_.editor.state().status == bloc::EditorStatus::ready);
}

platform::Task<void> WriteScreen::openOverflow() {
  auto alive = alive_;
  std::vector<MenuEntry> entries;
  for (const auto& item : bloc::overflowEntries(actions_->overflowContext(wide_))) {
    entries.push_back(MenuEntry{"write.menu." + item.id, item.label, "", true, false});
  }
  if (ai_) {
    for (MenuEntry& entry : ai_->overflowEntries()) entries.push_back(std::move(entry));
  }
  platform::Task<std::optional<std::string>> choosing =
      showKeyedMenu(overflow_, std::move(entries), MenuPlacement::atWidget());
  const std::optional<std::string> chosen = co_await choosing;
  if (chosen && *alive && ai_ && ai_->takeOverflowChoice(*chosen, view_ ? &view_->textView() : nullptr)) co_return;
  if (chosen && *alive) actions_->run(chosen->substr(std::string("write.menu.").size()));
}

void WriteScreen::onSettings(const services::AppSettings& settings) {
  refreshActions();
  if (!view_ || (settings.fontScale == viewFontScale_ && settings.speakerColours == viewSpeakers_)) return;
  const double offset = view_->scrollOffset();
  viewRevision_ = -1;  // made again with the new look
  showDocument(links_.editor.state());
  focusOpenedDocument();
  if (view_) view_->restoreScroll(offset);
}

void WriteScreen::showDocument(const bloc::EditorState& state) {
  if (view_ && viewRevision_ == state.docRevision && viewOps_ == state.ops) return;
  dropDocument();
  const services::AppSettings& settings = links_.settings.state();
  const TavroColors colors = buildTheme(settings.theme).colors;
  EditorLook look;
  look.showSpeakers = settings.speakerColours;
  look.script = state.isScript;
  look.fontScale = settings.fontScale;
  look.bodyColor = markColorOf(colors.ink);
  look.partialColor = markColorOf(colors.inkMuted);
  look.readingColor = markColorOf(colors.amber, 0.22);
  editor_kit::view::KeyRoutes routes{[this] { links_.editor.undo(); }, [this] { links_.editor.redo(); }};
  viewOps_ = state.ops;
  view_ = std::make_unique<editor_kit::view::DocumentView>(viewOps_->editor(), editorStyleSheet(look), routes);
  viewRevision_ = state.docRevision;
  viewFontScale_ = settings.fontScale;
  viewSpeakers_ = settings.speakerColours;
  keyed(view_.get(), "write.editor");
  keyed(&view_->textView(), "doc-" + std::to_string(state.docRevision));
  platform::ui::setAccessibleName(view_->textView(), state.title.empty() ? "Text" : state.title);
  // A window that may not write the project shows its text, never changes it.
  view_->setEditable(!state.readOnly);
  // The sentence being read aloud stays in sight, as the caret does.
  view_->follow(editor::kReadingAttribution);
  Gtk::TextView& text = view_->textView();
  text.set_left_margin(kSideInset);
  text.set_right_margin(kSideInset);
  setPageSpacing(text);
  text.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view_->set_size_request(-1, -1);
  // The text's measure stays readable on wide windows.
  view_->keepMeasure(kTextWidth, kSideInset);
  // A scene reopened where the author left it shows its caret's line; one
  // opened afresh shows its start.
  if (state.initialScroll > 0) view_->reopenAt(state.initialScroll);
  // Before the text view's own bindings, which move by pages sideways; and
  // before its typing, which is the next document's once that is asked for.
  text.signal_key_press_event().connect(
      [this](GdkEventKey* event) { return keepForText(*event) || onSceneKey(*event); }, false);
  view_->onScrolled([this](double offset) { links_.editor.add(bloc::EditorScrolled(offset)); });
  view_->onRefused([this](const std::string& sentence) {
    platform::ui::SnackBar bar(sentence);
    bar.key = "write.refused";
    links_.messenger.show(std::move(bar));
  });
  attachParagraphMenu(
      *view_, editorArea_,
      {links_.editor, links_.session, links_.messenger, links_.later.prerenderer, &links_.settings, &links_.planNotes,
       links_.later.performances, links_.later.ai, links_.later.readAloud, links_.speech ? &*links_.speech : nullptr},
      ai_ ? &ai_->markActions() : nullptr);
  if (state.isScript) {
    scriptBar_ = std::make_unique<ScriptBar>(viewOps_, links_.planNotes, links_.editor, text);
    tools_.pack_start(*scriptBar_, Gtk::PACK_SHRINK);
    // The band keeps the height it measured before the bar came (the
    // bar's request for room, made while the window lays itself out, is
    // lost), and the keyboard row would be drawn over the bar: the band
    // measures itself again once the loop is free.
    platform::postToLoop([this, alive = alive_] {
      if (*alive) tools_.queue_resize();
    });
  }
  // The newly opened document takes the focus once it shows, unless the
  // author dictates; so does the text each time it shows again (the Write
  // tab chosen again, a page above the shell closed).
  focusPending_ = !(voice_ && voice_->voiceMode());
  text.signal_map().connect([this] {
    focusShownText();
    settleKeysForText();
  });
  // The view goes into the screen in a step of the main loop of its own,
  // before the window draws again: making it and showing it (the window's
  // parts it adds made and mapped) are two holds of the loop instead of one
  // as long as both, and the window's next frame is the first to show it.
  placing_ = Glib::signal_idle().connect(
      [this, docId = state.docId, green = colors.green] {
        // Ends with this call; nothing to disconnect.
        placing_ = {};
        placeDocument(docId, green);
        return false;
      },
      G_PRIORITY_HIGH_IDLE);
}

void WriteScreen::placeDocument(const std::optional<std::string>& docId, Rgb tintGreen) {
  editorArea_.add(*view_);
  view_->show_all();
  if (links_.later.prerenderer && docId) {
    tints_ = std::make_unique<RenderedTints>(RenderedTintsLinks{*view_, viewOps_, *docId, *links_.later.prerenderer,
                                                                links_.editor, links_.settings, links_.planNotes,
                                                                *links_.clock, tintGreen});
  }
  if (ai_) ai_->attach(*view_);
  body_.set_visible_child("ready");
  focusOpenedDocument();
  settleKeysForText();
}

// The keys typed for the opens that ended go into the text shown once its
// view is in, in their order, as if the loop had held them, though yet
// another document is asked for; where no text shows (its document not
// there, or its project closed) they go with it. Either way the editor may
// then open the next document, which waits for them.
void WriteScreen::settleKeysForText() {
  const bloc::EditorState& state = links_.editor.state();
  const auto ended = std::find_if(keysForText_.begin(), keysForText_.end(),
                                  [&](const KeyForText& key) { return key.open > state.openEnded; });
  if (ended == keysForText_.begin()) return;
  const bool shows = state.status == bloc::EditorStatus::ready && state.ops != nullptr;
  // Its view is on its way, or not on screen (another tab shows): a text
  // view takes no event before it is.
  if (shows && (!view_ || placing_.connected() || !view_->textView().get_mapped())) return;
  std::vector<KeyForText> settled(keysForText_.begin(), ended);
  keysForText_.erase(keysForText_.begin(), ended);
  // The text takes typing only with the keyboard, which goes back to the
  // screen while another document is asked for; the text's own watch of
  // the keys would keep them again for that one.
  if (shows && !view_->textView().has_focus()) view_->textView().grab_focus();
  delivering_ = true;
  for (const KeyForText& key : settled) {
    if (shows) gtk_widget_event(GTK_WIDGET(view_->textView().gobj()), key.event);
    gdk_event_free(key.event);
  }
  delivering_ = false;
  if (shows && state.opening && view_->textView().has_focus()) grab_focus();
  // The view may hold them until it holds the caret's place: the next
  // document waits for them to be in the text.
  const std::uint64_t taken = state.openEnded;
  if (!shows) {
    links_.editor.keysTakenUpTo(taken);
    return;
  }
  view_->whenKeysCarried([this, alive = alive_, taken] {
    if (*alive) links_.editor.keysTakenUpTo(taken);
  });
}

// While the text's new view is on its way (its document asked for, or
// loading, or the view made and waiting to go in: a document opened again
// after another writer changed it, say) the screen holds the focus: the
// typing it gets is the text's, kept for the view. So is the typing that
// reaches the text shown before the screen has taken the focus from it.
bool WriteScreen::keepForText(const GdkEventKey& event) {
  if (delivering_ || !(placing_.connected() || loadingShown_ || links_.editor.state().opening)) return false;
  const bool edits = (event.state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) == 0 &&
                     (gdk_keyval_to_unicode(event.keyval) != 0 || event.keyval == GDK_KEY_Return ||
                      event.keyval == GDK_KEY_KP_Enter || event.keyval == GDK_KEY_BackSpace ||
                      event.keyval == GDK_KEY_Delete);
  if (!edits && !movesCaret(event)) return false;
  // Once no open is on its way, the last one asked for has ended: it is the
  // open of the text whose view waits to go in.
  const bloc::EditorState& state = links_.editor.state();
  const std::uint64_t open = state.opening ? state.openAsked : state.openEnded;
  keysForText_.push_back({open, gdk_event_copy(reinterpret_cast<const GdkEvent*>(&event))});
  links_.editor.keepingKeysFor(open);
  return true;
}

// While the screen itself holds the keyboard (the author dictates, or has
// just stopped), a caret key moves the text's caret, where dictated words
// go; the keyboard stays where it is.
bool WriteScreen::passCaretKeyToText(const GdkEventKey& event) {
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!view_ || !window || window->get_focus() != this || !view_->textView().get_mapped() || !movesCaret(event)) {
    return false;
  }
  GdkEvent* key = gdk_event_copy(reinterpret_cast<const GdkEvent*>(&event));
  gtk_widget_event(GTK_WIDGET(view_->textView().gobj()), key);
  gdk_event_free(key);
  return true;
}

void WriteScreen::forgetKeysForText() {
  for (const KeyForText& key : std::exchange(keysForText_, {})) gdk_event_free(key.event);
}

// The text shown again (or its tab chosen while it shows) takes the
// keyboard, unless the author dictates. Until the text is there the screen
// holds it, so that no key typed meanwhile presses one of its controls.
void WriteScreen::focusShownText() {
  focusPending_ = !(voice_ && voice_->voiceMode());
  focusOpenedDocument();
  if (focusPending_ && get_mapped()) grab_focus();
}

// Once the text shows (its map asks again when it does not yet): a page
// switch of the body's stack unmaps the text for a moment and drops a focus
// taken before it. What opened the document may still move the focus in
// its own handling (a menu or a dial closing gives it back to its button),
// so the text asks again a little later, while it still shows and has
// lost it, unless the author moved the focus meanwhile: a control clicked,
// a key that walks away from the text or a pop-over opened keeps it.
void WriteScreen::focusOpenedDocument() {
  if (!focusPending_ || !view_ || !view_->textView().get_mapped() || links_.editor.state().opening) return;
  focusPending_ = false;
  view_->textView().grab_focus();
  // Only the latest request asks again: an earlier one's watch is gone.
  const int request = ++focusRequests_;
  focusMovedByAuthor_ = false;
  authorFocusMoves_.disconnect();
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    // The press that opened the document (a menu's key) may still move the
    // focus in its own handling; only a later one is the author's.
    const guint32 openedBy = gtk_get_current_event_time();
    authorFocusMoves_ = window->signal_set_focus().connect([this, openedBy](Gtk::Widget*) {
      GdkEvent* cause = gtk_get_current_event();
      if (!cause) return;
      const bool press =
          cause->type == GDK_BUTTON_PRESS || cause->type == GDK_KEY_PRESS || cause->type == GDK_TOUCH_BEGIN;
      if (press && gdk_event_get_time(cause) != openedBy) focusMovedByAuthor_ = true;
      gdk_event_free(cause);
    });
  }
  Glib::signal_timeout().connect_once(
      [this, alive = alive_, revision = viewRevision_, request] {
        if (!*alive || request != focusRequests_) return;
        authorFocusMoves_.disconnect();
        if (focusMovedByAuthor_ || !view_ || viewRevision_ != revision || links_.editor.state().opening) return;
        Gtk::TextView& shown = view_->textView();
        if (!shown.get_mapped() || shown.has_focus()) return;
        // A card opened since holds the focus (the reading speed, opened on
        // a click's release, not the author's press): the author opened it,
        // and taking the focus would close it.
        auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
        Gtk::Widget* focus = window ? window->get_focus() : nullptr;
        if (focus && inCard(*focus)) return;
        shown.grab_focus();
      },
      kFocusAgainMs);
}

// The body text's typeface in its four faces, at the size the settings ask.
void WriteScreen::prepareAhead() {
  EditorLook look;
  look.fontScale = links_.settings.state().fontScale;
  const editor_kit::view::TextStyle body = editorStyleSheet(look)("paragraph", {});
  std::vector<editor_kit::view::TextStyle> faces;
  for (const bool bold : {false, true}) {
    for (const bool italic : {false, true}) {
      faces.push_back(body);
      faces.back().bold = bold;
      faces.back().italic = italic;
    }
  }
  preparation_ = std::make_unique<editor_kit::view::ViewPreparation>(std::move(faces));
}

// Only where dictation is provided.
void WriteScreen::attachVoice() {
  if (!links_.later.dictation || !links_.later.voiceTarget) return;
  WriteVoiceLinks links{links_.editor,    links_.settings, *links_.later.dictation, *links_.later.voiceTarget,
                        links_.openAbove, links_.session};
  WriteVoicePlaces places{*this,
                          tools_,
                          status_,
                          keyboardRow_->end(),
                          editorArea_,
                          emptyHint_,
                          [this](bool shown) {
                            // Kept as set when the window shows everything.
                            keyboardRow_->set_no_show_all(true);
                            keyboardRow_->set_visible(shown);
                            if (scriptBar_) {
                              scriptBar_->set_no_show_all(true);
                              scriptBar_->set_visible(shown);
                            }
                          },
                          [this] {
                            if (view_) view_->textView().grab_focus();
                          },
                          [this] { return view_ && view_->textView().is_focus(); }};
  voice_ = std::make_unique<WriteVoice>(std::move(links), std::move(places));
}

// GTK treats a container that can take the focus as one control, so its
// children would be out of the keyboard's reach: the walk goes through them
// as if the screen could not take it.
bool WriteScreen::on_focus(Gtk::DirectionType direction) {
  set_can_focus(false);
  const bool moved = Gtk::Box::on_focus(direction);
  set_can_focus(true);
  return moved;
}

void WriteScreen::dropDocument() {
  placing_.disconnect();
  if (!view_) return;
  // The screen holds the focus until the next document's view takes it, so
  // its keys stay the screen's meanwhile.
  if (view_->textView().is_focus()) grab_focus();
  if (ai_) ai_->detach();
  tints_.reset();
  editorArea_.remove();
  if (scriptBar_) tools_.remove(*scriptBar_);
  scriptBar_.reset();
  view_.reset();
  viewOps_.reset();
  viewRevision_ = -1;
}

void WriteScreen::showNotice(const bloc::EditorState& state) {
  if (!state.notice || state.notice == lastNotice_) {
    lastNotice_ = state.notice;
    return;
  }
  lastNotice_ = state.notice;
  platform::ui::SnackBar bar(*state.notice);
  bar.key = "write.notice";
  bar.actionKey = "write.notice.action";
  const auto& unknown = state.unknownSpeakers;
  if (!unknown.empty()) {
    bar.actionLabel = unknown.size() == 1 ? "Add " + unknown.front() : "Add them";
    bar.onAction = [this, alive = alive_, unknown] {
      if (*alive) platform::detach(addSpeakers(unknown));
    };
  }
  links_.messenger.show(std::move(bar));
}

// Each unknown speaker becomes a character of the codex, one after the
// other, and then the speakers are tagged again.
platform::Task<void> WriteScreen::addSpeakers(std::vector<std::string> names) {
  auto alive = alive_;
  auto& planNotes = links_.planNotes;
  auto& editor = links_.editor;
  for (const auto& name : names) co_await planNotes.createCodexEntry("character", name);
  if (*alive) editor.add(bloc::EditorSpeakersGuessed());
}

}  // namespace tavro::ui::write
