#include "tavro/ui/home_shell.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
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

struct FullWidthFlag {
  bool wants = false;
  sigc::signal<void()> changed;
};
FullWidthFlag& fullWidth() {
  static FullWidthFlag flag;
  return flag;
}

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
  show_all();

  branchChanges_ = navigation_.signalBranchChanged().connect([this](int index) {
    transition_.setIndex(index);
    rebuild();
  });
  fullWidthChanges_ = fullWidth().changed.connect([this] { rebuild(); });
  shellStates_ = shell_.stream().map([](const bloc::AppShellState& s) { return needsBackup(s); }).distinct().listen(
      [this](const bool&) { rebuild(); });
  rebuild();
}

HomeShell::~HomeShell() {
  branchChanges_.disconnect();
  fullWidthChanges_.disconnect();
}

std::vector<ShellTab> HomeShell::tabs() const {
  std::vector<ShellTab> shown;
  for (const auto& tab : kAllTabs) {
    if (tab.branch == plan && !planTabVisible_) continue;
    shown.push_back(tab);
  }
  return shown;
}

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

void HomeShell::chooseTab(int position) {
  auto shown = tabs();
  if (position < 0 || position >= static_cast<int>(shown.size())) return;
  if (messenger_) messenger_->clear();
  navigation_.goBranch(shown[position].branch);
}

void HomeShell::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::Box::on_size_allocate(allocation);
  bool wide = allocation.get_width() >= kRailMinWidth;
  if (wide == wide_ || rebuildQueued_) return;
  // The layout changes after this allocation, never inside it.
  rebuildQueued_ = true;
  Glib::signal_idle().connect_once(sigc::track_obj(
      [this, wide] {
        rebuildQueued_ = false;
        wide_ = wide;
        rebuild();
      },
      *this));
}

void HomeShell::rebuild() {
  clearChildren(railHolder_);
  clearChildren(barHolder_);
  auto shown = tabs();
  int selected = selectedTab();

  if (wide_) {
    auto* rail = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "shell.rail");
    for (std::size_t i = 0; i < shown.size(); ++i) {
      rail->pack_start(*makeDestination(shown[i], static_cast<int>(i) == selected, static_cast<int>(i)),
                       Gtk::PACK_SHRINK);
    }
    railHolder_.pack_start(*rail, Gtk::PACK_SHRINK);
  } else if (showsBottomBar()) {
    auto* bar = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL), "shell.bottomBar");
    bar->set_homogeneous(true);
    bar->get_style_context()->add_class("bottom-bar");
    for (std::size_t i = 0; i < shown.size(); ++i) {
      bar->pack_start(*makeDestination(shown[i], static_cast<int>(i) == selected, static_cast<int>(i)));
    }
    barHolder_.pack_start(*bar, Gtk::PACK_EXPAND_WIDGET);
  }
  railHolder_.set_visible(wide_);
  railDivider_.set_visible(wide_);
  barHolder_.set_visible(showsBottomBar());
  bool fullWidth = !wide_ || (planWantsFullWidth() && navigation_.currentIndex() == plan);
  content_.setMaxWidth(fullWidth ? 0 : kContentMaxWidth);
  railHolder_.show_all();
  barHolder_.show_all();
  barHolder_.set_visible(showsBottomBar());
}

Gtk::Widget* HomeShell::makeDestination(const ShellTab& tab, bool selected, int position) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), tab.key);
  button->get_style_context()->add_class("nav-destination");
  if (selected) button->get_style_context()->add_class("selected");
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
  if (tab.branch == manage && needsBackup(shell_.state())) {
    auto* dot = keyed(Gtk::make_managed<Gtk::Box>(), "tab.manage.backupDot");
    dot->get_style_context()->add_class("backup-dot");
    dot->set_halign(Gtk::ALIGN_END);
    dot->set_valign(Gtk::ALIGN_START);
    indicator->add_overlay(*dot);
  }
  column->pack_start(*indicatorBox, Gtk::PACK_SHRINK);
  column->pack_start(*Gtk::make_managed<Gtk::Label>(tab.label), Gtk::PACK_SHRINK);
  button->add(*column);
  button->signal_clicked().connect([this, position] {
    // Leave the click's handler before the buttons are made again.
    Glib::signal_idle().connect_once(sigc::track_obj([this, position] { chooseTab(position); }, *this));
  });
  return button;
}

}  // namespace tavro::ui
