#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/ui/keyboard_place.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/width_guard.hpp>

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <glibmm/main.h>
#include <gtkmm/box.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>

namespace tavro::ui {

namespace {

constexpr int kHandleHeight = 28;  // the handle's bar and the space around it
constexpr int kMaxSheetWidth = 720;
constexpr double kScrimOpacity = 0.32;
// A drag that pulls a sheet below this share of its starting height closes it.
constexpr double kCloseBelow = 0.6;

}  // namespace

SheetHeights sheetHeights(const SheetOptions& options, int windowHeight, int contentHeight) {
  SheetHeights heights;
  int highest = static_cast<int>(std::lround(windowHeight * options.maxFraction));
  if (options.tall) {
    heights.open = std::min(highest, static_cast<int>(std::lround(windowHeight * options.openFraction)));
    heights.max = highest;
  } else {
    int handle = options.dragHandle ? kHandleHeight : 0;
    heights.open = std::min(highest, contentHeight + handle);
    heights.max = heights.open;
  }
  // A sheet is never dragged smaller than it opened; it closes instead.
  heights.min = heights.open;
  return heights;
}

std::optional<int> sheetHeightAfterDrag(const SheetHeights& heights, int startHeight, int dy, bool dismissible) {
  int wanted = startHeight - dy;
  if (dismissible && wanted < startHeight * kCloseBelow) return std::nullopt;
  return std::clamp(wanted, heights.min, heights.max);
}

namespace detail {

class SheetWindow : public Gtk::Window {
 public:
  SheetWindow(Gtk::Window& parent, const SheetOptions& options, std::function<void()> onGone)
      : parent_(parent), opener_(parent), options_(options), onGone_(std::move(onGone)) {
    set_transient_for(parent);
    set_modal(true);
    set_decorated(false);
    set_skip_taskbar_hint(true);
    set_type_hint(Gdk::WINDOW_TYPE_HINT_DIALOG);
    set_title(parent.get_title());

    coverParent();
    set_default_size(width_, height_);

    // Where a compositor blends windows the parent shows through, still
    // live; elsewhere a dimmed picture of it stands in.
    auto screen = get_screen();
    if (screen->is_composited() && screen->get_rgba_visual()) {
      gtk_widget_set_visual(GTK_WIDGET(gobj()), screen->get_rgba_visual()->gobj());
      set_app_paintable(true);
    } else {
      backdrop_ = dimmedPicture(parent, width_, height_);
    }

    scrim_.add_events(Gdk::BUTTON_PRESS_MASK);
    scrim_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
      cr->set_operator(Cairo::OPERATOR_SOURCE);
      if (backdrop_) {
        cr->set_source(backdrop_, 0, 0);
      } else {
        cr->set_source_rgba(0, 0, 0, kScrimOpacity);
      }
      cr->paint();
      return true;
    });
    scrim_.signal_button_press_event().connect([this](GdkEventButton*) {
      if (options_.dismissible) close();
      return true;
    });
    overlay_.add(scrim_);

    platform::ui::setKey(sheet_, options_.key);
    sheet_.get_style_context()->add_class("sheet");
    sheet_.get_style_context()->add_class("modal-sheet");
    sheet_.set_halign(Gtk::ALIGN_CENTER);
    sheet_.set_valign(Gtk::ALIGN_END);
    sheet_.set_size_request(std::min(width_, kMaxSheetWidth), -1);
    if (options_.dragHandle) buildHandle();
    scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller_.set_propagate_natural_height(true);
    sheet_.pack_start(scroller_, Gtk::PACK_EXPAND_WIDGET);
    overlay_.add_overlay(sheet_);
    add(overlay_);

    signal_key_press_event().connect(
        [this](GdkEventKey* event) {
          if (event->keyval != GDK_KEY_Escape) return false;
          if (options_.back ? options_.back() : options_.dismissible) close();
          return true;
        },
        false);
    signal_delete_event().connect([this](GdkEventAny*) {
      close();
      return true;
    });
    // A sheet never outlives the window it belongs to on screen.
    parentHidden_ = parent.signal_hide().connect([this] { close(); });
    // Nor leaves it: moved or resized under the sheet (by the author, or the
    // window manager settling it), the window takes the sheet along, to its
    // new place as the window manager tells it and to its new size once it
    // has been laid out at it (which may be a frame later).
    parentMoved_ = parent.signal_configure_event().connect(
        [this](GdkEventConfigure*) {
          followParentSoon();
          return false;
        },
        false);
    parentResized_ = parent.signal_size_allocate().connect([this](Gtk::Allocation&) { followParentSoon(); });
  }

  void showContent(Gtk::Widget& content) {
    content_ = &content;
    // The sheet keeps the width it was given, whatever its content asks.
    auto* guard = Gtk::make_managed<platform::ui::WidthGuard>();
    guard->add(content);
    scroller_.add(*guard);
    content.show_all();
    int minimum = 0, natural = 0;
    content.get_preferred_height_for_width(std::min(width_, kMaxSheetWidth), minimum, natural);
    heights_ = sheetHeights(options_, height_, natural);
    setSheetHeight(heights_.open);
    content.signal_size_allocate().connect([this, &content](Gtk::Allocation&) { refit(content); });
    show_all();
    present();
    // The first control takes the keyboard unless the content chose one.
    if (!get_focus()) content.child_focus(Gtk::DIR_TAB_FORWARD);
  }

  // A choice that opens a window of its own over the sheet (a prompt)
  // opens it before the sheet closes, so that keys typed straight after
  // the click already go to that window, which holds the grab. The sheet
  // then stays under it until that window has the keyboard: hidden sooner,
  // it would take the keyboard with it, and the keys typed meanwhile would
  // meet a screen where no window has it.
  void close() {
    if (closed_) return;
    closed_ = true;
    parentHidden_.disconnect();
    parentMoved_.disconnect();
    parentResized_.disconnect();
    following_.disconnect();
    refitting_.disconnect();
    Gtk::Window* next = openedOver();
    const bool staying = next && !next->is_active();
    if (staying) {
      nextActive_ = next->property_is_active().signal_changed().connect([this, next] {
        if (next->is_active()) leave(false);
      });
      nextHidden_ = next->signal_hide().connect([this] { leave(true); });
      parentHidden_ = parent_.signal_hide().connect([this] { leave(false); });
    } else {
      hideSheet(!next);
    }
    auto onGone = std::move(onGone_);
    if (onGone) onGone();
    // Freed once the event that closed it has been handled.
    if (!staying) platform::postToLoop([this] { delete this; });
  }

  ~SheetWindow() override {
    nextActive_.disconnect();
    nextHidden_.disconnect();
    parentMoved_.disconnect();
    parentResized_.disconnect();
    following_.disconnect();
  }

 private:
  // Over the parent where it is on the screen, at its size.
  void coverParent() {
    int x = 0, y = 0;
    if (auto gdkWindow = parent_.get_window()) gdkWindow->get_origin(x, y);
    width_ = std::max(1, parent_.get_allocated_width());
    height_ = std::max(1, parent_.get_allocated_height());
    move(x, y);
    resize(width_, height_);
  }

  // Once the parent has been laid out at its new place and size.
  void followParentSoon() {
    if (closed_ || following_.connected()) return;
    following_ = Glib::signal_idle().connect([this] {
      followParent();
      return false;
    });
  }

  // The sheet's heights are shares of its window's: a window made smaller
  // under it makes it smaller too, so that it stays within the window and
  // scrolls there; a height dragged to stays while the new ones allow it.
  void followParent() {
    const int width = width_;
    const int height = height_;
    coverParent();
    if (width_ == width && height_ == height) return;
    sheet_.set_size_request(std::min(width_, kMaxSheetWidth), -1);
    if (backdrop_) backdrop_ = dimmedPicture(parent_, width_, height_);
    int minimum = 0, natural = 0;
    if (content_) content_->get_preferred_height_for_width(std::min(width_, kMaxSheetWidth), minimum, natural);
    heights_ = sheetHeights(options_, height_, natural);
    setSheetHeight(std::clamp(sheetHeight_, heights_.min, heights_.max));
    scrim_.queue_draw();
  }

  // The modal window opened over the sheet while it was up, if any.
  Gtk::Window* openedOver() {
    if (!get_visible()) return nullptr;
    GtkWidget* grab = gtk_grab_get_current();
    GtkWidget* top = grab ? gtk_widget_get_toplevel(grab) : nullptr;
    if (!top || !GTK_IS_WINDOW(top) || top == GTK_WIDGET(gobj()) || top == GTK_WIDGET(parent_.gobj()) ||
        !gtk_widget_get_visible(top) || !gtk_window_get_modal(GTK_WINDOW(top))) {
      return nullptr;
    }
    return Glib::wrap(GTK_WINDOW(top));
  }

  // The window under the sheet gets the keyboard back on the control the
  // sheet was opened from, however that was activated.
  void hideSheet(bool presentParent) {
    hide();
    if (!presentParent || !parent_.get_visible()) return;
    opener_.giveKeyboardBack(parent_);
    parent_.present();
  }

  // The window opened over the sheet has the keyboard, or has gone.
  void leave(bool presentParent) {
    nextActive_.disconnect();
    nextHidden_.disconnect();
    parentHidden_.disconnect();
    hideSheet(presentParent);
    platform::postToLoop([this] { delete this; });
  }

  // The parent's picture under the scrim, made once: the scrim is drawn
  // again under every change in the sheet, and turning a window-sized
  // picture into a surface on each of those draws costs more than the change.
  // The parent draws itself into the picture: what the screen shows there
  // may still hold a menu or popup that has just closed over it.
  // A window whose content changed just before the sheet opened (a screen
  // that rebuilt itself, a bar that came up) waits for its layout, and GTK
  // draws nothing of a window waiting for one: it is laid out first, so the
  // picture never comes out black. One whose content asks for another size
  // waits for the window manager's answer before GTK lays it out: it is
  // laid out at the size it has on the screen, which is the picture's.
  static Cairo::RefPtr<Cairo::ImageSurface> dimmedPicture(Gtk::Window& parent, int width, int height) {
    auto surface = Cairo::ImageSurface::create(Cairo::FORMAT_RGB24, width, height);
    auto cr = Cairo::Context::create(surface);
    GtkWidget* window = GTK_WIDGET(parent.gobj());
    gtk_container_check_resize(GTK_CONTAINER(window));
    GtkAllocation shown;
    gtk_widget_get_allocation(window, &shown);
    gtk_widget_get_preferred_size(window, nullptr, nullptr);
    gtk_widget_size_allocate(window, &shown);
    gtk_widget_draw(window, cr->cobj());
    cr->set_source_rgba(0, 0, 0, kScrimOpacity);
    cr->paint();
    return surface;
  }

  // A sheet that takes its content's height follows that content when it
  // changes after opening (a sheet that moves from one step to the next),
  // so that nothing it shows ends up below the window's edge.
  void refit(Gtk::Widget& content) {
    if (options_.tall || closed_) return;
    // Measured at the width it was given: text wraps to that width.
    const int width =
        content.get_allocated_width() > 1 ? content.get_allocated_width() : std::min(width_, kMaxSheetWidth);
    int minimum = 0, natural = 0;
    content.get_preferred_height_for_width(width, minimum, natural);
    const SheetHeights heights = sheetHeights(options_, height_, natural);
    if (heights.open == heights_.open) return;
    heights_ = heights;
    // Sizes change once the allocation under way is over.
    refitting_.disconnect();
    refitting_ = Glib::signal_idle().connect([this] {
      setSheetHeight(heights_.open);
      return false;
    });
  }

  void buildHandle() {
    handle_.add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::POINTER_MOTION_MASK);
    handle_.set_size_request(-1, kHandleHeight);
    handleBar_.get_style_context()->add_class("sheet-handle");
    handleBar_.set_size_request(32, 4);
    handleBar_.set_halign(Gtk::ALIGN_CENTER);
    handleBar_.set_valign(Gtk::ALIGN_CENTER);
    handle_.add(handleBar_);
    handle_.signal_button_press_event().connect([this](GdkEventButton* event) {
      dragStartY_ = event->y_root;
      dragStartHeight_ = sheetHeight_;
      return true;
    });
    handle_.signal_motion_notify_event().connect([this](GdkEventMotion* event) {
      if (!dragStartY_) return false;
      auto height =
          sheetHeightAfterDrag(heights_, dragStartHeight_, static_cast<int>(event->y_root - *dragStartY_), false);
      setSheetHeight(*height);
      return true;
    });
    handle_.signal_button_release_event().connect([this](GdkEventButton* event) {
      if (!dragStartY_) return false;
      int dy = static_cast<int>(event->y_root - *dragStartY_);
      dragStartY_.reset();
      auto height = sheetHeightAfterDrag(heights_, dragStartHeight_, dy, options_.dismissible);
      if (height) {
        setSheetHeight(*height);
      } else {
        close();
      }
      return true;
    });
    sheet_.pack_start(handle_, Gtk::PACK_SHRINK);
  }

  void setSheetHeight(int height) {
    sheetHeight_ = height;
    int inside = std::max(0, height - (options_.dragHandle ? kHandleHeight : 0));
    // GTK refuses a maximum below the minimum and a minimum above the
    // maximum: a sheet that shrinks lowers its minimum first.
    if (inside < scroller_.get_min_content_height()) {
      scroller_.set_min_content_height(inside);
      scroller_.set_max_content_height(inside);
    } else {
      scroller_.set_max_content_height(inside);
      scroller_.set_min_content_height(inside);
    }
  }

  Gtk::Window& parent_;
  platform::ui::Opener opener_;
  SheetOptions options_;
  std::function<void()> onGone_;
  int width_ = 0;
  int height_ = 0;
  Cairo::RefPtr<Cairo::ImageSurface> backdrop_;
  Gtk::Overlay overlay_;
  Gtk::DrawingArea scrim_;
  Gtk::Box sheet_{Gtk::ORIENTATION_VERTICAL};
  Gtk::EventBox handle_;
  Gtk::Box handleBar_;
  Gtk::ScrolledWindow scroller_;
  SheetHeights heights_;
  int sheetHeight_ = 0;
  std::optional<double> dragStartY_;
  int dragStartHeight_ = 0;
  bool closed_ = false;
  sigc::connection nextActive_;
  sigc::connection nextHidden_;
  sigc::connection parentHidden_;
  sigc::connection parentMoved_;
  sigc::connection parentResized_;
  sigc::connection following_;
  sigc::connection refitting_;
  Gtk::Widget* content_ = nullptr;
};

SheetWindow& openSheetWindow(Gtk::Window& parent, const SheetOptions& options, std::function<void()> onGone) {
  return *new SheetWindow(parent, options, std::move(onGone));
}

void showSheetContent(SheetWindow& sheet, Gtk::Widget& content) { sheet.showContent(content); }

void closeSheetWindow(SheetWindow& sheet) { sheet.close(); }

}  // namespace detail

}  // namespace tavro::ui
