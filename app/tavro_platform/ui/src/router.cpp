#include "tavro_platform/ui/router.hpp"

#include "tavro_platform/async/completer.hpp"
#include "tavro_platform/async/event_loop.hpp"
#include "tavro_platform/ui/keyboard_place.hpp"
#include "tavro_platform/ui/keyed.hpp"
#include "tavro_platform/ui/width_guard.hpp"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/stack.h>
#include <gtkmm/window.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

namespace tavro::platform::ui {

namespace {

const Route* findRoute(const std::vector<Route>& routes, const std::string& path) {
  for (const auto& route : routes) {
    if (route.path == path) return &route;
  }
  return nullptr;
}

Gtk::Widget* buildErrorPage(const RouteState& state) {
  auto* page = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8), "router.error");
  page->set_valign(Gtk::ALIGN_CENTER);
  auto* title = Gtk::make_managed<Gtk::Label>("Page not found");
  title->get_style_context()->add_class("title");
  auto* detail = Gtk::make_managed<Gtk::Label>("There is no page at " + state.location + ".");
  detail->set_line_wrap(true);
  page->pack_start(*title, Gtk::PACK_SHRINK);
  page->pack_start(*detail, Gtk::PACK_SHRINK);
  page->show_all();
  return page;
}

Gtk::Widget* buildPage(const Route* route, RouteState& state) {
  Gtk::Widget* page = route ? route->builder(state) : buildErrorPage(state);
  page->show();
  return page;
}

}  // namespace

class Router::Impl final : public NavigationShell {
 public:
  Impl(Router& owner, ShellRoute shell, std::vector<Route> routes)
      : owner_(owner),
        shellRoute_(std::move(shell)),
        routes_(std::move(routes)),
        branchPages_(shellRoute_.branches.size()) {
    root_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
    branches_.set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
    branches_.show();
    root_.show();
    guard_.add(root_);
    guard_.show();
    root_.signal_hierarchy_changed().connect([this](Gtk::Widget*) { listenToWindowKeys(); });
    noteOpeners();
  }

  ~Impl() override {
    windowKeys_.disconnect();
    // Pushed pages that never closed end their waiters as abandoned.
    entries_.clear();
    freeClosedPages();
  }

  // Every page, the tabbed shell's and pushed ones, meets the window here.
  Gtk::Widget& root() { return guard_; }

  void go(const std::string& text, std::any extra) {
    RouteState state{text, Location::parse(text), std::move(extra), &owner_};
    int branch = branchOf(state.parsed.path);
    if (branch >= 0) {
      buildShellOnce();
      closePushed();
      replaceBase(Entry{text, shellWidget_, true, std::nullopt, nullptr, 0});
      // A tab keeps its page while its location stays the same; other query
      // parameters or an object make it another page, built anew.
      bool otherPage = branchPages_[branch] && (text != branchLocation(branch) || state.extra.has_value());
      branchStates_[branch] = state;
      if (otherPage) buildBranchPage(branch);
      goBranch(branch);
      return;
    }
    Gtk::Widget* page = buildPage(findRoute(routes_, state.parsed.path), state);
    closePushed();
    replaceBase(Entry{text, page, false, std::nullopt, nullptr, 0});
    locationChanged_.emit();
  }

  Task<std::any> push(const std::string& text, std::any extra) {
    RouteState state{text, Location::parse(text), std::move(extra), &owner_};
    Gtk::Widget* page = buildPage(findRoute(routes_, state.parsed.path), state);
    Completer<std::any> closed;
    Task<std::any> result = closed.task();
    // Known as the top page before it shows, so it can set its leave guard.
    entries_.push_back(Entry{text, page, false, closed, nullptr, ++pushes_, openerNow()});
    root_.add(*page);
    show(root_, *page);
    locationChanged_.emit();
    return result;
  }

  void pop(std::any result) {
    if (!canPop()) throw std::logic_error("There is no pushed page to close");
    Entry top = std::move(entries_.back());
    entries_.pop_back();
    root_.set_visible_child(*entries_.back().widget);
    // Back to the control it was opened from while that still shows, or
    // else to the place of work of the page under it.
    top.opener.giveKeyboardBack(*entries_.back().widget);
    top.closed->complete(std::move(result));
    close(root_, *top.widget);
    locationChanged_.emit();
  }

  bool canPop() const { return entries_.size() > 1; }

  bool buildAhead(const std::string& path) {
    const int branch = branchOf(path);
    if (branch < 0 || !shellWidget_) return false;
    if (!branchPages_[branch]) buildBranchPage(branch);
    return true;
  }

  void setLeaveGuard(Gtk::Widget& page, LeaveGuard guard) {
    for (Entry& entry : entries_) {
      if (entry.widget == &page) entry.guard = std::move(guard);
    }
  }

  // The top page, its guard and its push, when a pushed page shows.
  struct Top {
    Gtk::Widget* page;
    LeaveGuard guard;
    std::uint64_t push;
  };
  Top top() const {
    if (!canPop()) return {nullptr, nullptr, 0};
    return {entries_.back().widget, entries_.back().guard, entries_.back().push};
  }

  std::string location() const {
    if (entries_.empty()) return "";
    const Entry& top = entries_.back();
    if (top.isShell) return branchLocation(current_);
    return top.location;
  }

  sigc::signal<void()>& locationChanged() { return locationChanged_; }

  // NavigationShell
  int currentIndex() const override { return current_; }
  int branchCount() const override { return static_cast<int>(shellRoute_.branches.size()); }
  Gtk::Widget& branches() override { return branches_; }
  sigc::signal<void(int)>& signalBranchChanged() override { return branchChanged_; }

  void goBranch(int index) override {
    if (index < 0 || index >= branchCount()) throw std::out_of_range("No tab at index " + std::to_string(index));
    if (!branchPages_[index]) buildBranchPage(index);
    show(branches_, *branchPages_[index]);
    bool changed = current_ != index;
    current_ = index;
    if (changed) branchChanged_.emit(index);
    if (!entries_.empty() && entries_.back().isShell) locationChanged_.emit();
  }

 private:
  struct Entry {
    std::string location;
    Gtk::Widget* widget;
    bool isShell;
    std::optional<Completer<std::any>> closed;  // pushed pages only
    LeaveGuard guard;
    // Which push showed the page: a closed page is freed, and a later page
    // may get its address.
    std::uint64_t push;  // 0 for the base page
    Opener opener = {};  // pushed pages only
  };

  Opener openerNow() {
    auto* window = dynamic_cast<Gtk::Window*>(root_.get_toplevel());
    return window ? Opener(*window) : Opener();
  }

  // A stack carries a focus inside the page it hides to the page it shows,
  // to that page's first control unless it had the keyboard before: a
  // page with a place of work takes it there instead, whatever showed it.
  static void show(Gtk::Stack& stack, Gtk::Widget& page) {
    stack.set_visible_child(page);
    giveKeyboardToPlace(page);
  }

  // Escape and Alt+Left close the top pushed page as its back arrow does,
  // when nothing in the window took the key first (a field, a menu).
  void listenToWindowKeys() {
    windowKeys_.disconnect();
    auto* window = dynamic_cast<Gtk::Window*>(root_.get_toplevel());
    if (!window) return;
    window->add_events(Gdk::KEY_PRESS_MASK);
    windowKeys_ = window->signal_key_press_event().connect(
        [this](GdkEventKey* event) {
          if (!isBackKey(*event) || !canPop()) return false;
          detach(owner_.maybePop());
          return true;
        },
        true);
  }

  static bool isBackKey(const GdkEventKey& event) {
    const auto modifiers = event.state & gtk_accelerator_get_default_mod_mask();
    if (event.keyval == GDK_KEY_Escape) return modifiers == 0;
    return (event.keyval == GDK_KEY_Left || event.keyval == GDK_KEY_KP_Left) && modifiers == GDK_MOD1_MASK;
  }

  int branchOf(const std::string& path) const {
    for (std::size_t i = 0; i < shellRoute_.branches.size(); ++i) {
      if (shellRoute_.branches[i].path == path) return static_cast<int>(i);
    }
    return -1;
  }

  RouteState defaultBranchState(int index) const {
    const std::string& path = shellRoute_.branches[index].path;
    return RouteState{path, Location::parse(path), {}, &owner_};
  }

  // Builds the page of a branch from its state; a page it had before goes,
  // after the new one took its place.
  void buildBranchPage(int index) {
    RouteState state = branchStates_.count(index) ? branchStates_[index] : defaultBranchState(index);
    Gtk::Widget* old = branchPages_[index];
    branchPages_[index] = buildPage(&shellRoute_.branches[index], state);
    branches_.add(*branchPages_[index]);
    if (!old) return;
    if (branches_.get_visible_child() == old) show(branches_, *branchPages_[index]);
    close(branches_, *old);
  }

  std::string branchLocation(int index) const {
    auto found = branchStates_.find(index);
    return found != branchStates_.end() ? found->second.location : shellRoute_.branches[index].path;
  }

  // The shell is made on the first visit to a tab and then lives as long as
  // the router, hidden while a page replaces it.
  void buildShellOnce() {
    if (shellWidget_) return;
    shellWidget_ = shellRoute_.builder(*this);
    shellWidget_->show();
    root_.add(*shellWidget_);
  }

  void closePushed() {
    while (canPop()) pop({});
  }

  void replaceBase(Entry base) {
    if (!entries_.empty()) {
      Entry old = std::move(entries_.front());
      entries_.clear();
      if (!old.isShell) close(root_, *old.widget);
    }
    // The shell's tab shows next, and takes the keyboard then.
    if (base.isShell) {
      root_.set_visible_child(*base.widget);
    } else {
      root_.add(*base.widget);
      show(root_, *base.widget);
    }
    entries_.push_back(std::move(base));
  }

  // A page taken out of its stack is no one's child any more, so nothing
  // would free it. It is freed once the event that closed it has been
  // handled (that event may come from the page's own button), and with the
  // router at the latest.
  void close(Gtk::Stack& stack, Gtk::Widget& page) {
    stack.remove(page);
    closedPages_.push_back(&page);
    if (closedPages_.size() > 1) return;
    postToLoop([alive = std::weak_ptr<const bool>(alive_), this] {
      if (alive.lock()) freeClosedPages();
    });
  }

  void freeClosedPages() {
    // A page's destructor may close further pages; they wait for the next round.
    for (Gtk::Widget* page : std::exchange(closedPages_, {})) delete page;
  }

  Router& owner_;
  ShellRoute shellRoute_;
  std::vector<Route> routes_;
  // Made before the pages' stack it holds, so that stack goes first.
  WidthGuard guard_;
  Gtk::Stack root_;
  Gtk::Stack branches_;
  Gtk::Widget* shellWidget_ = nullptr;
  std::vector<Gtk::Widget*> branchPages_;
  std::map<int, RouteState> branchStates_;
  int current_ = -1;
  std::vector<Entry> entries_;  // the base page first, then pushed pages
  std::vector<Gtk::Widget*> closedPages_;
  std::uint64_t pushes_ = 0;
  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
  sigc::signal<void()> locationChanged_;
  sigc::signal<void(int)> branchChanged_;
  sigc::connection windowKeys_;
};

Router::Router(ShellRoute shell, std::vector<Route> routes, const std::string& initialLocation)
    : impl_(std::make_unique<Impl>(*this, std::move(shell), std::move(routes))) {
  impl_->go(initialLocation, {});
}

Router::~Router() = default;

Gtk::Widget& Router::widget() { return impl_->root(); }
void Router::go(const std::string& location, std::any extra) { impl_->go(location, std::move(extra)); }
Task<std::any> Router::push(const std::string& location, std::any extra) {
  return impl_->push(location, std::move(extra));
}
void Router::pop(std::any result) { impl_->pop(std::move(result)); }
bool Router::canPop() const { return impl_->canPop(); }
void Router::setLeaveGuard(Gtk::Widget& page, LeaveGuard guard) { impl_->setLeaveGuard(page, std::move(guard)); }

Task<bool> Router::maybePop(std::any result) {
  auto [page, guard, pushNumber] = impl_->top();
  if (!page) co_return false;
  if (guard) {
    Task<bool> asking = guard();
    if (!co_await asking) co_return false;
  }
  // The page may have closed some other way while the guard asked.
  if (impl_->top().push != pushNumber) co_return false;
  impl_->pop(std::move(result));
  co_return true;
}
std::string Router::location() const { return impl_->location(); }
sigc::signal<void()>& Router::signalLocationChanged() { return impl_->locationChanged(); }
NavigationShell& Router::shell() { return *impl_; }
bool Router::buildAhead(const std::string& path) { return impl_->buildAhead(path); }

}  // namespace tavro::platform::ui
