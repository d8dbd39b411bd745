#pragma once

#include <tavro/bloc/plan/ai_starters.hpp>
#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/later_holders.hpp>
#include <tavro/bloc/speech/speech_here.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/ui/shared/press_or_hold.hpp>
#include <tavro/ui/tavro_colors.hpp>
#include <tavro/ui/write/character_voice_section.hpp>
#include <tavro/ui/write/project_title_button.hpp>
#include <tavro_editor_kit_view/document_view.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/stack.h>

#include <functional>
#include <memory>
#include <optional>

// The "/write" tab: the open document in the editor view, its title, its
// length, and the banners that offer journal text to recover or say that a
// save failed. The chevrons beside the title and Ctrl+Page Up and Down step
// to the previous and next document of the draft. What is typed goes to the editor's state holder, which
// journals and saves it.
namespace tavro::ui::write {

struct WriteScreenLinks {
  bloc::EditorBloc& editor;
  data::ProjectSession& session;
  bloc::SettingsCubit& settings;
  bloc::PlanNotesCubit& planNotes;
  platform::ui::Messenger& messenger;
  std::function<void()> openContents;
  ProjectTitleLinks projectTitle;
  data::BinderRepository& binder;
  bloc::AiStarters& aiStarters;
  // None of them until their features provide them.
  bloc::LaterHolders later;
  // The voices on this computer, for the read-aloud bar's better-voices
  // line; none without them.
  std::optional<bloc::SpeechSources> speech = std::nullopt;
  // A character's voice, over the voice screen's holder; none without it.
  CharacterVoicePorts characterVoice = {};
  // Opens the history of a document above the shell; none leaves the
  // header's history button without an effect.
  std::function<void(const std::string& docId)> openHistory = {};
  // Opens a page above the shell (the speech settings a long press asks
  // for), to come back from to the screen as it was; none leaves a long
  // press without an effect.
  std::function<void(const std::string& location)> openAbove = {};
  // Times the refresh of the rendered-audio tints.
  platform::Clock* clock = &platform::systemClock();
};

class WriteScreen : public Gtk::Box {
 public:
  explicit WriteScreen(WriteScreenLinks links);
  ~WriteScreen() override;

  // The editor view of the open document; none until one is ready and in
  // the screen.
  editor_kit::view::DocumentView* documentView() { return placing_.connected() ? nullptr : view_.get(); }
  // Whether what the first document's view would wait on is still to be
  // done ahead.
  bool preparingAhead() const { return preparing_.connected(); }

 protected:
  // Tab and the arrows move through the screen's controls; the screen holds
  // the focus itself only when given it, never as a stop of its own.
  bool on_focus(Gtk::DirectionType direction) override;

 private:
  Gtk::Widget* buildHeader();
  Gtk::Widget* buildPreviousDoc();
  Gtk::Widget* buildBanners();
  Gtk::Widget* buildBody();
  Gtk::Widget* buildMissing();
  Gtk::Widget* buildFailed();
  Gtk::Button* openContentsButton(const std::string& key);
  Gtk::Widget* buildSkeleton();
  void onState(const bloc::EditorState& state);
  void onSettings(const services::AppSettings& settings);
  // The Read aloud and Ask the assistant buttons show on wide windows only.
  void refreshActions();
  platform::Task<void> openOverflow();
  void showDocument(const bloc::EditorState& state);
  void placeDocument(const std::optional<std::string>& docId, Rgb tintGreen);
  void dropDocument();
  void focusOpenedDocument();
  void focusShownText();
  void showNotice(const bloc::EditorState& state);
  void refreshSteps();
  void refreshPreviousDoc();
  // Opens the document step places from the open one in the draft's
  // reading order, when there is one.
  void stepScene(int step);
  bool onSceneKey(const GdkEventKey& event);
  bool keepForText(const GdkEventKey& event);
  bool passCaretKeyToText(const GdkEventKey& event);
  void forgetKeysForText();
  void settleKeysForText();
  platform::Task<void> addSpeakers(std::vector<std::string> names);
  void attachVoice();
  void prepareAhead();

  WriteScreenLinks links_;
  Gtk::Label title_;
  std::string shownTitle_;
  Gtk::Button previousScene_;
  Gtk::Button nextScene_;
  Gtk::Box status_;  // the status line under the title
  Gtk::Label count_;
  Gtk::Button previousDoc_;
  Gtk::Label previousDocLabel_;
  Gtk::Button readAloud_;
  std::unique_ptr<PressOrHold> readAloudPress_;
  Gtk::Button suggest_;
  Gtk::Button history_;
  Gtk::Button overflow_;
  std::unique_ptr<class WriteDocumentActions> actions_;
  bool wide_ = false;
  Gtk::Box recovery_;
  Gtk::Label recoveryQuestion_;
  Gtk::Box saveFailed_;
  Gtk::Label* saveFailedText_ = nullptr;  // in saveFailed_
  Gtk::Box notJournalled_;                 // saved, with a journal that takes nothing
  Gtk::Label notJournalledText_;
  Gtk::Stack body_;
  Gtk::Overlay editorArea_;
  Gtk::Label emptyHint_;
  Gtk::Label failedMessage_;                    // why the document could not be opened
  std::shared_ptr<editor::EditorOps> viewOps_;  // keeps the view's editor alive
  std::unique_ptr<editor_kit::view::DocumentView> view_;
  sigc::connection placing_;  // the view made waits to go into the screen
  // Typed while it waits, or while its document is asked for or loads: each
  // with the open it was typed for (bloc::EditorState::openAsked).
  struct KeyForText {
    std::uint64_t open = 0;
    GdkEvent* event = nullptr;
  };
  std::vector<KeyForText> keysForText_;
  bool delivering_ = false;  // the kept keys are going into the text
  bool loadingShown_ = false;
  Gtk::Box tools_;            // the script bar, when a script shows, and the keyboard row
  std::unique_ptr<class ScriptBar> scriptBar_;
  std::unique_ptr<class KeyboardRow> keyboardRow_;
  std::unique_ptr<class WriteVoice> voice_;                // only where dictation is provided
  std::unique_ptr<CharacterVoiceSection> characterVoice_;  // only where the voices are provided
  std::unique_ptr<class RenderedTints> tints_;             // only where the prerenderer is provided
  std::int64_t viewRevision_ = -1;
  double viewFontScale_ = 0.0;
  bool viewSpeakers_ = true;
  std::optional<std::string> lastNotice_;
  platform::Subscription editorStates_;
  platform::Subscription settingsStates_;
  platform::Subscription projectChanges_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  bool focusPending_ = false;  // a view made since the focus was last given to the text
  // Notes whether the author moves the focus before the text asks for it again.
  sigc::connection authorFocusMoves_;
  bool focusMovedByAuthor_ = false;
  int focusRequests_ = 0;
  // What the first view would wait on, done while no document is open.
  sigc::connection preparing_;
  std::unique_ptr<editor_kit::view::ViewPreparation> preparation_;
  // The AI's proposal panel and marks, where an AI request holder is given;
  // last, so it goes before the view its marks follow.
  std::unique_ptr<class WriteAiOverlay> ai_;
};

}  // namespace tavro::ui::write
