#pragma once

#include <tavro/bloc/audio/background_rendering.hpp>

#include "tavro/ui/contents/contents_list.hpp"
#include "tavro/ui/contents/contents_row.hpp"
#include "tavro/ui/contents/contents_rules.hpp"
#include "tavro/ui/contents/move_bar.hpp"
#include "tavro/ui/contents/new_item_buttons.hpp"

#include "tavro/ui/write/project_title_button.hpp"

#include <tavro/bloc/contents/binder_bloc.hpp>
#include <tavro/bloc/plan/ai_starters.hpp>
#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/later_holders.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/gesturelongpress.h>
#include <gtkmm/gesturemultipress.h>
#include <gtkmm/label.h>
#include <gtkmm/listbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>
#include <gtkmm/stack.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The "/contents" tab: the open project's binder as an indented tree. A row
// opens its document in Write (a click or Enter), expands its folder, or
// opens its menu (the menu button, a right click, the Menu key or
// Shift+F10). A long press or the menu's "Move…" enters move mode, where
// rows are ticked, dragged by their handles within their folder and moved
// with the move bar. The screen keeps no state of its own: it redraws from
// the binder's state holder and sends it the author's commands.
//
// With the AI doing whole jobs, the menu of a scene with a synopsis offers
// to write it from that synopsis; with voice on, rows read aloud,
// the read-aloud bar heads the tree and a microphone dictates a new scene;
// with background rendering on, rows show their audio and render it first.
//
// Keys: "contents.screen", "contents.heading", "contents.done",
// "contents.find", "contents.list", "contents.emptyDraft", "contents.snack",
// "contents.newChapter", "contents.newScene", "contents.dictateNew",
// "template.dialog", "template.none", "template.<id>", the row
// keys of ContentsRow and the move bar's keys.
namespace tavro::ui::contents {

struct ContentsScreenLinks {
  bloc::BinderBloc& binder;
  bloc::EditorBloc& editor;
  bloc::SettingsCubit& settings;
  data::BinderRepository& repository;
  platform::ui::Messenger& messenger;
  std::function<void()> openWrite;
  std::function<void()> openFind;
  // The project title above the screen's name.
  write::ProjectTitleLinks title;
  // The inspector sheet for a node over caller's window; none leaves "Info"
  // out of the menu.
  std::function<void(Gtk::Widget& caller, const std::string& id)> showInspector;
  // The background renderer, whose line shows above the tree; none without speech.
  bloc::BackgroundRendering* rendering = nullptr;
  // The AI, reading, rendering and dictation holders; each one missing
  // leaves out its controls.
  bloc::LaterHolders later = {};
  // A node's pages, for "Read aloud".
  std::function<std::vector<bloc::PageLoader>(const std::string& id)> readingPages = {};
  // Writes a scene from its synopsis; none leaves the entry out.
  bloc::AiStarters* starters = nullptr;
  // Names the speaking character on the read-aloud bar; none: no bar.
  bloc::PlanNotesCubit* planNotes = nullptr;
};

class ContentsScreen : public Gtk::Box {
 public:
  static constexpr auto kUndoableFor = std::chrono::seconds(6);
  static constexpr auto kPlainFor = std::chrono::seconds(3);
  static constexpr auto kDragHintFor = std::chrono::seconds(4);

  explicit ContentsScreen(ContentsScreenLinks links);
  ~ContentsScreen() override;

  // A long list's first pass makes this many rows, the top of the window,
  // so that its first frame is quick to lay out; the rest follow in later
  // passes, each once the main loop is idle and each stopping once it has
  // taken kPassBudget, the first of them filling the window at the next
  // frame. Every new row costs the frame after it about as much again, to
  // style and measure it, so a pass stays well within a frame. A later change every
  // row shows reaches the rows in view first and the rest the same way, a
  // pass once the window has drawn the one before, each stopping once it has
  // taken kChangePassBudget or changed kChangesPerPass rows, since the
  // window's next frame measures each changed row again.
  static constexpr std::size_t kFirstPassRows = 12;
  static constexpr auto kPassBudget = std::chrono::milliseconds(10);
  static constexpr auto kChangePassBudget = std::chrono::milliseconds(5);
  static constexpr std::size_t kChangesPerPass = 24;
  // What the next frame must show is done in steps of this long, the window
  // answering between them, all before the frame.
  static constexpr auto kUrgentPassBudget = std::chrono::milliseconds(4);
  // The time an idle turn takes to hide the parts of rows far from the view.
  static constexpr auto kFarPartsBudget = std::chrono::milliseconds(3);
  // Made ahead, hidden, the screen is made in steps of the main loop, each
  // once the window has drawn the frame after the one before and nothing
  // else waits: the screen itself, then each of its bars, then its
  // first rows this many at a time. A step and the frame that styles what
  // it made each hold the window only briefly. Shown before the last step,
  // the screen makes the rest at once, before the frame that shows it.
  static constexpr std::size_t kRowsPerStepAhead = 2;
  // A step of a screen made ahead that waits for the window's next frame
  // runs without it after this long while the list does not show, since a
  // hidden window draws none; while the list shows, a pass waits for the
  // frame however late it is. A list that has shown and is hidden again
  // (another tab shows, the window is hidden) makes no rows until it shows
  // again: in a long draft they would keep the program busy unseen, and
  // every row made is one more for the next visit to map.
  static constexpr auto kNoFrameFor = std::chrono::milliseconds(100);

  // The row of a node while it shows; for tests and the benchmark.
  ContentsRow* rowOf(const std::string& id);
  // Whether every visible node has its row, showing its current look; for
  // tests and the benchmark.
  bool allRowsMade() const { return !placesPending_; }
  // How many rows were made, or took a new look, since the screen opened.
  std::size_t rowsBuilt() const { return rowsBuilt_; }
  // How many times a frame kept the rows' parts near the view, for tests:
  // the scroll steps before one frame come to one pass.
  std::size_t nearPassesAtFrames() const { return nearPassesAtFrames_; }

 private:
  Gtk::Widget* buildTopBar();
  Gtk::Widget* buildBody();
  void onState(const bloc::BinderState& state);
  // Keeps what the rows show of the state, the parts that changed alone;
  // whether any did. The focused folder, a message or a node just made
  // change none of them.
  bool takeRowsSource(const bloc::BinderState& state);
  void onSettings();
  void showRows(const bloc::BinderState& state);
  // The next pass, once the main loop is idle; after a pass that changed
  // rows, once the window has drawn them too.
  void passLater(bool afterFrame);
  // The next step of a screen made ahead, once the window has drawn a frame.
  void stepAheadLater();
  // runPass once the frame has drawn, or after kNoFrameFor without one while
  // the list does not show.
  void passAfterFrame(GdkFrameClock* frames, int priority);
  // framed: the frame that shows what the passes before made has drawn, or
  // none will come; only then do the rest of a visit's rows follow its first.
  void runPass(bool framed);
  // Makes the next bar that is still to make; false when none is.
  bool makeNextBar();
  void makeMoveBar();
  void showMoveBar(const bloc::BinderState& state);
  void onListShown();
  // The list has shown and is out of sight now.
  bool hiddenSinceShown() const { return listShown_ && !list_.get_mapped(); }
  // The rest of what the next frame must show, as soon as the window has
  // answered the events that came meanwhile, before the frame.
  // changed: the rows changed for that frame so far.
  void passBeforeFrame(std::size_t changed);
  void measureAhead(ContentsRow& place);
  void cancelPass();
  std::vector<RowLook> looksOf(const std::vector<format::FlatNode>& visible, const bloc::BinderState& state) const;
  // The places of the topmost and the lowest row the window shows; without
  // rows there, the first places, and with the list ending above the
  // window's foot, as many places as rows would fill the window.
  std::pair<std::size_t, std::size_t> placesInView();
  // Rows more than a window's height from the view hide their parts (see
  // ContentsRow::keepFar); soon: once the main loop is idle, after a layout.
  void keepPartsNearView();
  void keepPartsNearViewSoon();
  // At the start of the window's next frame, before it lays out and draws:
  // the steps of a wheel turned meanwhile come to one.
  void keepPartsNearViewAtFrame();
  void showMessage(const bloc::BinderState& state);
  void showDial(const bloc::BinderState& state);
  void onActivated(Gtk::ListBoxRow* row);
  void listenToPresses();
  void listenToClicks();
  void listenToPointer();
  // The height y of an event's window in the list's own.
  double listYOf(GdkWindow* window, double y);
  // The row under the pointer at y of the event's window; none: the
  // pointer left the list.
  void hoverAt(GdkWindow* window, std::optional<double> y);
  // The press of the first button on a row is over.
  void cancelPress();
  // Where the row dropped at listY goes, and on which row the line is drawn.
  std::pair<DropDecision, Gtk::ListBoxRow*> dropAt(const std::string& id, double listY);
  void onDrop(const std::string& id, double listY);
  void onDragOver(const std::string& id, double listY);
  void clearDropMark();

  void openMenu(const std::string& id, Gtk::Widget& anchor, const GdkEvent* event);
  platform::Task<void> runMenu(std::string id, Gtk::Widget* anchor, GdkEvent* event);
  platform::Task<void> runCommand(RowCommand command, std::string id);
  platform::Task<void> rename(std::string id);
  platform::Task<void> newFolder();
  platform::Task<void> confirmEmptyTrash();
  platform::Task<void> offerPutBack(std::string id);
  platform::Task<void> chooseMoveTarget();
  platform::Task<void> chooseTemplate(std::string id);
  void renderFirst(const format::BinderNode& node);
  platform::Task<void> readAloud(std::string id, std::string title);
  void dictateNew();
  Gtk::Window* window();

  ContentsScreenLinks links_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  RowActions rowActions_;
  Gtk::Label heading_;
  Gtk::Button done_;
  Gtk::Button find_;
  Gtk::Stack body_;
  Gtk::Overlay treeLayer_;
  Gtk::ScrolledWindow scroller_;
  ContentsList list_;
  // The read-aloud and rendering bars above the tree and the move bar below
  // it are made after the screen, each in a slot that stays: a child of the
  // tree's column that came later would restyle the whole tree.
  Gtk::Box barsSlot_{Gtk::ORIENTATION_VERTICAL};
  static constexpr int kBars = 3;
  int barsMade_ = 0;  // of the kBars, made or left out
  MoveBar* moveBar_ = nullptr;
  Gtk::Box moveBarSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box fabs_;  // the dial and, with voice on, the microphone
  NewSpeedDial dial_;
  Gtk::Button dictateNew_;
  // The list's rows top down, apart from the empty draft's hint, which
  // follows the place hintAfter_: the first shown_ show the visible nodes,
  // the rest are hidden until more nodes show.
  std::vector<ContentsRow*> places_;
  std::size_t shown_ = 0;
  Gtk::ListBoxRow* emptyDraft_ = nullptr;
  std::optional<std::size_t> hintAfter_;
  Gtk::ListBoxRow* dropMark_ = nullptr;
  std::size_t rowsBuilt_ = 0;
  sigc::connection morePlaces_;      // the next pass of a long list
  sigc::connection frameLate_;       // the next pass if no frame comes
  sigc::connection farCheck_;        // the rows' parts kept near the view
  guint nearAtFrame_ = 0;            // the same at the next frame
  std::size_t nearPassesAtFrames_ = 0;
  // The places whose rows show their parts, or may: those near the view
  // and those that took a look since, not yet laid out.
  std::set<std::size_t> partsShown_;
  // The places near the view last time, whose rows keep their parts.
  std::size_t nearFrom_ = 0;
  std::size_t nearTo_ = 0;
  // The scroll's signals, whose adjustment may outlive the screen.
  sigc::connection scrolledTo_;
  sigc::connection scrollChanged_;
  GdkFrameClock* frames_ = nullptr;  // held while a pass waits for its frame
  gulong framePainted_ = 0;
  int framePriority_ = 0;  // of the pass that waits for the frame
  bool placesPending_ = false;
  bool opened_ = false;  // the first rows have been made and drawn
  // Made ahead, hidden, the screen makes only its first rows until the list
  // first shows: every row made before would be mapped in the click that
  // shows it. The rest wait meanwhile.
  bool listShown_ = false;
  bool restWaitsForShowing_ = false;
  bool steppingAhead_ = false;          // the pass that waits is a step of a screen made ahead
  std::size_t changesBeforeFrame_ = 0;  // rows changed by the steps before the next frame
  // The list's own presses: a long press enters move mode, the right button
  // opens a row's menu. Rows have no window of their own to take them.
  Glib::RefPtr<Gtk::GestureLongPress> longPress_;
  Glib::RefPtr<Gtk::GestureMultiPress> secondary_;
  bool longPressed_ = false;  // the release that follows is no tap
  ContentsRow* hovered_ = nullptr;
  bool pointerInList_ = false;
  // The row the first button was pressed on, and how many presses in quick
  // succession it has had.
  ContentsRow* pressed_ = nullptr;
  int presses_ = 0;
  bool clickMovesFocus_ = false;  // the row a click activates takes the focus with it
  // What the rows show of the binder's state they last took.
  struct RowsSource {
    std::optional<format::Structure> structure;
    std::optional<format::ProjectMeta> meta;
    std::set<std::string> expanded;
    bool moveMode = false;
    std::vector<std::string> selected;
  };
  RowsSource rowsSource_;
  std::optional<std::int64_t> shownMessage_;
  std::optional<std::string> openDocId_;
  platform::Subscription binderStates_;
  platform::Subscription editorStates_;
  platform::Subscription settingStates_;
  platform::Subscription renderStates_;
};

}  // namespace tavro::ui::contents
