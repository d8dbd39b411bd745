/*
 * Lays out the main tabs as a rail beside the content when there is width for it and as a bar
 * below it otherwise, and switches the navigation between its branches. Branch changes, dictation,
 * the Plan tab's visibility, the backup state and the width each end in rebuild, which remakes the
 * buttons only when the layout or the set of tabs changed and otherwise just marks them. Clicks
 * and keys meet in chooseTab. A position counts the shown tabs while a branch names a page, and
 * the two can differ once Plan is hidden.
 */
#include "tavro/ui/home_shell.hpp"

#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>
#include <sigc++/adaptors/track_obj.h>

namespace tavro::ui {

using platform::ui::keyed;

namespace {

constexpr ShellTab kAllTabs[] = {
    {HomeShell::manage, "Manage", "view-paged-symbolic", "tab.manage"},
    {HomeShell::plan, "Plan", "network-workgroup-symbolic", "tab.plan"},
    {HomeShell::contents, "Contents", "view-list-bullet-symbolic", "tab.contents"},
    {HomeShell::write, "Write", "document-edit-symbolic", "tab.write"},
};

// One flag for the whole process, behind the static setter and getter, so a caller needs no
// HomeShell to change it; each live shell listens to changed.
struct FullWidthFlag {
  bool wants = false;
  sigc::signal<void()> changed;
};
FullWidthFlag& fullWidth() {
  static FullWidthFlag flag;
  return flag;
}

// With no project open there is nothing to back up, and the dot stays hidden.
bool needsBackup(const bloc::AppShellState& state) { return state.project && !state.project->summary.backedUp(); }

void clearChildren(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) box.remove(*child);
}

}  // namespace

void HomeShell::setPlanWantsFullWidth(bool wants) {
  if (fullWidth().wants == wants) return;
  fullWidth().wants = wants;
  fullWidth().changed.emit();
}

bool HomeShell::planWantsFullWidth() { return fullWidth().wants; }

HomeShell::HomeShell(platform::ui::NavigationShell& navigation, bloc::AppShellCubit& shell,
                     platform::ui::Messenger* messenger)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      navigation_(navigation),
      shell_(shell),
      messenger_(messenger),
      transition_(navigation.branches(), navigation.currentIndex()) {
  get_style_context()->add_class("tavro-page");
  content_.add(transition_);
  railHolder_.get_style_context()->add_class("rail");
  row_.pack_start(railHolder_, Gtk::PACK_SHRINK);
  row_.pack_start(railDivider_, Gtk::PACK_SHRINK);
  row_.pack_start(content_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(row_, Gtk::PACK_EXPAND_WIDGET);
  pack_end(barHolder_, Gtk::PACK_SHRINK);
  // The layout alone shows or hides the rail and the bar, whoever shows
  // the window.
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(&railHolder_), static_cast<Gtk::Widget*>(&railDivider_),
                            static_cast<Gtk::Widget*>(&barHolder_)}) {
    part->set_no_show_all(true);
  }
  show_all();

  // The shown page changes here and not in chooseTab, which just asks the navigation; a branch
  // changed by other code is therefore followed in the same way.
  branchChanges_ = navigation_.signalBranchChanged().connect([this](int index) {
    transition_.setIndex(index);
    rebuild();
  });
  fullWidthChanges_ = fullWidth().changed.connect([this] { rebuild(); });
  // distinct lets through only a flip between needing a backup and not needing one, so other
  // changes of the shell's state cause no rebuild.
  shellStates_ = shell_.stream()
                     .map([](const bloc::AppShellState& s) { return needsBackup(s); })
                     .distinct()
                     .listen([this](const bool&) { rebuild(); });
  rebuild();
}

// These signals belong to the navigation, to the static flag and to the window, which can outlive
// the shell. The lambdas hold a bare this, and sigc does not disconnect a lambda by itself when
// the object dies.
HomeShell::~HomeShell() {
  branchChanges_.disconnect();
  fullWidthChanges_.disconnect();
  keyPresses_.disconnect();
}

std::vector<ShellTab> HomeShell::tabs() const {
  std::vector<ShellTab> shown;
  for (const auto& tab : kAllTabs) {
    if (tab.branch == plan && !planTabVisible_) continue;
    shown.push_back(tab);
  }
  return shown;
}

// Turns the current branch into a position among the shown tabs. With Plan hidden these are
// Manage, Contents and Write, so Contents is at 1, and a current branch of Plan finds no match and
// gives 3 - 1 = 2.
int HomeShell::selectedTab() const {
  auto shown = tabs();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].branch == navigation_.currentIndex()) return static_cast<int>(i);
  }
  return static_cast<int>(shown.size()) - 1;  // Plan while its tab is hidden: Write
}

bool HomeShell::showsBottomBar() const {
  if (wide_) return false;
  // On the desktop there is no on-screen keyboard; dictation in Write hides the bar.
  return !(navigation_.currentIndex() == write && dictating_);
}

void HomeShell::setPlanTabVisible(bool visible) {
  if (visible == planTabVisible_) return;
  planTabVisible_ = visible;
  rebuild();
}

void HomeShell::setDictating(bool dictating) {
  if (dictating == dictating_) return;
  dictating_ = dictating;
  rebuild();
}

namespace {

constexpr const char* kTakesPageKeys = "tavro-takes-page-keys";

// Whether the focused control lies in a region marked so.
bool focusInRegionMarked(Gtk::Widget& shell, const char* mark) {
  auto* window = dynamic_cast<Gtk::Window*>(shell.get_toplevel());
  // Climbs from the focused widget towards the shell and stops before it, so a mark on the shell
  // itself does not count. Without a window or a focus the loop does not run.
  for (Gtk::Widget* widget = window ? window->get_focus() : nullptr; widget != nullptr && widget != &shell;
       widget = widget->get_parent()) {
    if (g_object_get_data(G_OBJECT(widget->gobj()), mark) != nullptr) return true;
  }
  return false;
}

}  // namespace

// Positions outside the shown tabs are ignored, before any message is cleared. Choosing the tab
// that is already current still reaches goBranch.
void HomeShell::chooseTab(int position) {
  auto shown = tabs();
  if (position < 0 || position >= static_cast<int>(shown.size())) return;
  if (messenger_) messenger_->clear();
  navigation_.goBranch(shown[position].branch);
}

void HomeShell::chooseTabFromKeyboard(int position) {
  chooseTab(position);
  // A position that chooseTab ignored must not move the focus either.
  if (position < 0 || position >= static_cast<int>(destinations_.size())) return;
  // A switch of pages carries a focus inside the old page into the new
  // one (to its first control, for one); only a page's place of work
  // keeps it.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focus = window ? window->get_focus() : nullptr;
  if (focus && platform::ui::inKeyboardPlace(*focus)) return;
  destinations_[position].button->grab_focus();
}

void HomeShell::leavePageKeysTo(Gtk::Widget& region) {
  // The value 1 has no meaning of its own: focusInRegionMarked tests only that the pointer is not
  // null.
  g_object_set_data(G_OBJECT(region.gobj()), kTakesPageKeys, GINT_TO_POINTER(1));
}

// Returning true ends the key event here; false lets it go on to the focused control.
bool HomeShell::handleKey(const GdkEventKey& event) {
  // Only while the shell shows: a page above it keeps its keys.
  if (!get_mapped()) return false;
  // The mask drops Caps Lock and Num Lock, so the exact comparisons below hold with either of them
  // on, while Ctrl+Shift+Page Down does not pass for Ctrl+Page Down.
  const guint modifiers = event.state & gtk_accelerator_get_default_mod_mask();
  auto shown = tabs();
  const int count = static_cast<int>(shown.size());
  if (modifiers == GDK_CONTROL_MASK) {
    int step = 0;
    if (event.keyval == GDK_KEY_Page_Up || event.keyval == GDK_KEY_KP_Page_Up) step = -1;
    if (event.keyval == GDK_KEY_Page_Down || event.keyval == GDK_KEY_KP_Page_Down) step = 1;
    // A region marked through leavePageKeysTo keeps Ctrl+Page Up and Ctrl+Page Down for itself;
    // the Alt shortcuts below work there all the same.
    if (step == 0 || focusInRegionMarked(*this, kTakesPageKeys)) return false;
    // Adding count keeps the remainder from going negative, and the step wraps at both ends. With
    // four tabs, back from the first gives (0 - 1 + 4) % 4 = 3, and on from the last gives (3 + 1
    // + 4) % 4 = 0.
    chooseTabFromKeyboard((selectedTab() + step + count) % count);
    return true;
  }
  if (modifiers == GDK_MOD1_MASK && event.keyval >= GDK_KEY_1 && event.keyval <= GDK_KEY_4) {
    // The digit names a branch and not a position, so hiding Plan does not shift the shortcuts of
    // the other tabs.
    const int branch = static_cast<int>(event.keyval - GDK_KEY_1);
    for (int i = 0; i < count; ++i) {
      if (shown[i].branch == branch) chooseTabFromKeyboard(i);
    }
    // A hidden tab's shortcut does nothing, and nothing else.
    return true;
  }
  return false;
}

void HomeShell::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  // The old window must lose its handler before the new one gets it, or keys pressed in a window
  // the shell has left would still reach it. Outside any window nothing is connected.
  keyPresses_.disconnect();
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  if (!window) return;
  // Before the focused control: the tab keys mean the same everywhere in
  // the shell, also in text, which would otherwise take Ctrl+Page Up.
  keyPresses_ =
      window->signal_key_press_event().connect([this](GdkEventKey* event) { return handleKey(*event); }, false);
}

void HomeShell::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  bool wide = allocation.get_width() >= kRailMinWidth;
  // While a change waits for its turn no second one is queued.
  if (wide == wide_ || rebuildQueued_) return;
  // The layout changes after this allocation, never inside it.
  rebuildQueued_ = true;
  // track_obj ties the idle call to the shell: if the shell is destroyed first, the call is
  // dropped and does not touch a dead object.
  Glib::signal_idle().connect_once(sigc::track_obj(
      [this, wide] {
        rebuildQueued_ = false;
        wide_ = wide;
        rebuild();
      },
      *this));
}

// Brings the whole frame in line with the current flags. It can be called at any time and as often
// as needed, since it works from the present state and not from what changed.
void HomeShell::rebuild() {
  // The buttons survive a mere change of branch or backup state, and with them the keyboard focus
  // that may sit on one.
  if (!built_ || builtWide_ != wide_ || builtPlanTab_ != planTabVisible_) buildDestinations();
  markDestinations();
  railHolder_.set_visible(wide_);
  railDivider_.set_visible(wide_);
  barHolder_.set_visible(showsBottomBar());
  // Full width is asked for as a maximum of 0: in the narrow layout on every page, in the wide one
  // only on Plan while its flag is set.
  bool fullWidth = !wide_ || (planWantsFullWidth() && navigation_.currentIndex() == plan);
  content_.setMaxWidth(fullWidth ? 0 : kContentMaxWidth);
}

void HomeShell::buildDestinations() {
  built_ = true;
  builtWide_ = wide_;
  builtPlanTab_ = planTabVisible_;
  clearChildren(railHolder_);
  clearChildren(barHolder_);
  // Emptying the holders destroys the managed buttons, so the stored pointers to them must go too.
  destinations_.clear();
  auto shown = tabs();
  Gtk::Box* holder = nullptr;
  if (wide_) {
    holder = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "shell.rail");
    railHolder_.pack_start(*holder, Gtk::PACK_SHRINK);
  } else {
    holder = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL), "shell.bottomBar");
    holder->set_homogeneous(true);
    holder->get_style_context()->add_class("bottom-bar");
    barHolder_.pack_start(*holder, Gtk::PACK_EXPAND_WIDGET);
  }
  for (std::size_t i = 0; i < shown.size(); ++i) {
    // The index becomes the position held by the click handler. It stays in step with tabs()
    // because a change of Plan's visibility has the buttons built anew.
    destinations_.push_back(makeDestination(shown[i], static_cast<int>(i)));
    holder->pack_start(*destinations_.back().button, wide_ ? Gtk::PACK_SHRINK : Gtk::PACK_EXPAND_WIDGET);
  }
  // The constructor's show_all passes over the two outer holders, which are marked against it, so
  // the new widgets have to be shown from here.
  holder->show_all();
}

void HomeShell::markDestinations() {
  const int selected = selectedTab();
  const bool dot = needsBackup(shell_.state());
  for (std::size_t i = 0; i < destinations_.size(); ++i) {
    auto style = destinations_[i].button->get_style_context();
    if (static_cast<int>(i) == selected) {
      style->add_class("selected");
    } else {
      style->remove_class("selected");
    }
    // Only Manage carries a dot; for the other tabs the pointer is null.
    if (destinations_[i].backupDot) destinations_[i].backupDot->set_visible(dot);
  }
}

// Gives back bare pointers to managed widgets. The caller has to pack the button, and both
// pointers hold until the next buildDestinations.
HomeShell::Destination HomeShell::makeDestination(const ShellTab& tab, int position) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), tab.key);
  button->get_style_context()->add_class("nav-destination");
  button->set_tooltip_text(tab.label);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);

  // A box draws the indicator's background; an overlay would not.
  auto* indicatorBox = Gtk::make_managed<Gtk::Box>();
  indicatorBox->get_style_context()->add_class("nav-indicator");
  indicatorBox->set_halign(Gtk::ALIGN_CENTER);
  auto* indicator = Gtk::make_managed<Gtk::Overlay>();
  indicatorBox->pack_start(*indicator);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name(tab.icon, Gtk::ICON_SIZE_LARGE_TOOLBAR);
  indicator->add(*icon);
  Gtk::Widget* backupDot = nullptr;
  if (tab.branch == manage) {
    auto* dot = keyed(Gtk::make_managed<Gtk::Box>(), "tab.manage.backupDot");
    dot->get_style_context()->add_class("backup-dot");
    dot->set_halign(Gtk::ALIGN_END);
    dot->set_valign(Gtk::ALIGN_START);
    // Shown by the backup state alone, never by showing the shell.
    dot->set_no_show_all(true);
    indicator->add_overlay(*dot);
    backupDot = dot;
  }
  column->pack_start(*indicatorBox, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Label>(tab.label), Gtk::PACK_SHRINK);
  button->add(*column);
  button->signal_clicked().connect([this, position] { chooseTab(position); });
  return Destination{button, backupDot};
}

}  // namespace tavro::ui
