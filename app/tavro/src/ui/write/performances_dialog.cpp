/*
 * Shows a modal dialog for listening to several performances of one segment and picking the one to
 * use. The dialog keeps next to no state of its own: clicks, slider moves and keys become calls on
 * the shared performances holder, and each state the holder sends back redraws the takes, times,
 * error and buttons through one method. The entry coroutine starts the holder, opens the dialog,
 * waits for a response and only then closes the holder. The dialog lives on the heap and is
 * deleted from the event loop after it is answered.
 */
#include "tavro/ui/write/performances_dialog.hpp"

#include "tavro/ui/write/voice_texts.hpp"

#include <tavro/bloc/write/performance_text.hpp>
#include <tavro_platform/async/completer.hpp>
#include <tavro_platform/async/event_loop.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/dialog.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/spinner.h>

#include <cmath>

namespace tavro::ui::write {

using platform::ui::keyed;

namespace {

Gtk::Button* takeIconButton(const std::string& key, const char* icon, const std::string& tooltip) {
  auto* button = keyed(Gtk::make_managed<Gtk::Button>(), key);
  button->set_image(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_BUTTON));
  button->set_tooltip_text(tooltip);
  // The button shows only an icon, so a screen reader needs the tooltip's words as its name.
  button->get_accessible()->set_name(tooltip);
  button->get_style_context()->add_class("flat");
  return button;
}

class PerformancesDialog : public Gtk::Dialog {
 public:
  PerformancesDialog(Gtk::Window& parent, std::shared_ptr<bloc::PerformancesHolder> performances,
                     const std::string& segmentText)
      : Gtk::Dialog("Audition performances", parent, true),
        performances_(std::move(performances)),
        takes_(Gtk::ORIENTATION_VERTICAL, 2),
        seek_(Gtk::ORIENTATION_HORIZONTAL) {
    keyed(this, "performances.dialog");
    set_default_size(520, -1);
    auto* area = get_content_area();
    area->set_spacing(8);
    area->set_margin_start(16);
    area->set_margin_end(16);
    auto* quoted = Gtk::make_managed<Gtk::Label>();
    // The segment is the writer's own text, so it is escaped: a bare ampersand or angle bracket
    // would otherwise be read as markup.
    quoted->set_markup("<i>“" + Glib::Markup::escape_text(segmentText) + "”</i>");
    quoted->set_line_wrap(true);
    quoted->set_xalign(0);
    auto* quoteBox = Gtk::make_managed<Gtk::ScrolledWindow>();
    quoteBox->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    // With the natural height propagated, a short quotation takes just the height it needs, and a
    // long one stops growing at 96 pixels and scrolls. Horizontal scrolling is off, so the label
    // wraps to the dialog's width.
    quoteBox->set_max_content_height(96);
    quoteBox->set_propagate_natural_height(true);
    quoteBox->add(*quoted);
    area->pack_start(*quoteBox, Gtk::PACK_SHRINK);
    area->pack_start(takes_, Gtk::PACK_SHRINK);

    auto* position = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    keyed(&at_, "performances.at");
    keyed(&seek_, "performances.seek");
    keyed(&duration_, "performances.duration");
    seek_.set_draw_value(false);
    seek_.set_hexpand(true);
    seek_.signal_value_changed().connect([this] {
      // The slider's value is in milliseconds. Changes made by show() while it redraws are
      // skipped, or each new playing position would go back to the holder as a seek.
      if (!updating_) performances_->seek(std::chrono::milliseconds(std::llround(seek_.get_value())));
    });
    position->pack_start(at_, Gtk::PACK_SHRINK);
    position->pack_start(seek_, Gtk::PACK_EXPAND_WIDGET);
    position->pack_start(duration_, Gtk::PACK_SHRINK);
    area->pack_start(*position, Gtk::PACK_SHRINK);

    keyed(&error_, "performances.error");
    error_.get_style_context()->add_class("error");
    error_.set_line_wrap(true);
    error_.set_xalign(0);
    // Keeps the constructor's closing show_all() from revealing the error label after show() has
    // hidden it.
    error_.set_no_show_all(true);
    area->pack_start(error_, Gtk::PACK_SHRINK);
    auto* keys =
        Gtk::make_managed<Gtk::Label>("Up and Down hop between them at the same point; Space plays or pauses.");
    keys->get_style_context()->add_class("muted");
    keys->set_line_wrap(true);
    keys->set_xalign(0);
    area->pack_start(*keys, Gtk::PACK_SHRINK);

    more_ = keyed(Gtk::make_managed<Gtk::Button>("Make 3 more"), "performances.more");
    more_->set_image(*Gtk::make_managed<Gtk::Image>("audio-x-generic-symbolic", Gtk::ICON_SIZE_BUTTON));
    // Without this, GTK's settings may leave the image out of a button that also has a label.
    more_->set_always_show_image(true);
    more_->signal_clicked().connect([this] { platform::detach(performances_->more()); });
    get_action_area()->pack_start(*more_, Gtk::PACK_SHRINK);
    auto* done = keyed(add_button("Done", Gtk::RESPONSE_CLOSE), "performances.done");
    done->get_style_context()->add_class("filled");

    // Connected to run before the window's default handler, so Up, Down and Space reach onKey()
    // before the focused button or slider can act on them.
    signal_key_press_event().connect([this](GdkEventKey* event) { return onKey(*event); }, false);
    // Listening and the first draw come after every widget is set up, since show() uses more_
    // without checking it for null. The direct call draws the present state without waiting for
    // the stream to send one.
    states_ = performances_->performancesStates().listen([this](const bloc::PerformancesState& state) { show(state); });
    show(performances_->performancesState());
    show_all();
  }

 private:
  // Redraws the whole dialog from one state. The rows are deleted and built anew each time, so no
  // pointer to a row or its buttons may be kept between calls.
  void show(const bloc::PerformancesState& state) {
    updating_ = true;
    for (Gtk::Widget* child : takes_.get_children()) delete child;
    if (!state.loaded) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      takes_.pack_start(*spinner, Gtk::PACK_SHRINK);
    } else if (state.audios.empty()) {
      auto* none = Gtk::make_managed<Gtk::Label>("No performances could be made: is a voice chosen and installed?");
      none->set_line_wrap(true);
      none->set_xalign(0);
      takes_.pack_start(*none, Gtk::PACK_SHRINK);
    }
    if (state.loaded) {
      for (std::size_t index = 0; index < state.audios.size(); ++index)
        takes_.pack_start(*takeRow(state, index), Gtk::PACK_SHRINK);
    }
    takes_.show_all();
    const auto duration = state.duration();
    at_.set_text(bloc::clockText(state.position));
    duration_.set_text(bloc::clockText(duration));
    // A duration of 0 would leave the slider no length, so its range is then 0 to 1 and it is made
    // insensitive below.
    seek_.set_range(0, std::max<double>(1, static_cast<double>(duration.count())));
    // The slider stops at the end of the take: at position 5200 ms in a take of 4000 ms it stands
    // at 4000, while the label still shows the clock text for 5200.
    seek_.set_value(static_cast<double>(std::min(state.position, duration).count()));
    seek_.set_sensitive(duration.count() > 0);
    error_.set_visible(state.error.has_value());
    if (state.error) error_.set_text("Couldn’t make it: " + *state.error);
    more_->set_sensitive(state.canMakeMore() && state.loaded);
    updating_ = false;
  }

  // Builds the row for one take. Keys count from 0 and the words shown count from 1: index 2 has
  // the key "performances.2", its play button "performances.2.play", and its title reads
  // "Performance 3". A take without an audio key is still being made, so it gets a spinner, an
  // insensitive body and no "Use this".
  Gtk::Widget* takeRow(const bloc::PerformancesState& state, std::size_t index) {
    const std::string key = "performances." + std::to_string(index);
    const bloc::PerformanceTake& take = state.audios[index];
    const bool made = take.audioKey.has_value();
    auto* row = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8), key);
    if (index == state.selected) row->get_style_context()->add_class("selected");
    if (!made) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      row->pack_start(*spinner, Gtk::PACK_SHRINK);
    } else {
      const bool pausing = index == state.selected && state.playing;
      auto* play =
          takeIconButton(key + ".play", pausing ? "media-playback-pause-symbolic" : "media-playback-start-symbolic",
                         pausing ? "Pause" : "Play performance " + std::to_string(index + 1));
      // The call is the same under either icon; telling pause from play is left to the holder. The
      // index is captured by value because the row's locals are gone by the time of a click.
      play->signal_clicked().connect([this, index] { performances_->play(index); });
      row->pack_start(*play, Gtk::PACK_SHRINK);
    }
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    auto* title = Gtk::make_managed<Gtk::Label>("Performance " + std::to_string(index + 1));
    auto* length = Gtk::make_managed<Gtk::Label>(made ? bloc::clockText(take.length) : "Making…");
    length->get_style_context()->add_class("muted");
    for (Gtk::Label* label : {title, length}) {
      label->set_xalign(0);
      names->pack_start(*label, Gtk::PACK_SHRINK);
    }
    // A made take's row plays it, like its button.
    auto* body = Gtk::make_managed<Gtk::Button>();
    body->get_style_context()->add_class("flat");
    body->add(*names);
    body->set_sensitive(made);
    body->signal_clicked().connect([this, index] { performances_->play(index); });
    row->pack_start(*body, Gtk::PACK_EXPAND_WIDGET);
    // The chosen take is the one in use, apart from the selected one that is highlighted and
    // played, so a row can be either, both or neither.
    if (made && index == state.chosen) {
      auto* inUse = keyed(Gtk::make_managed<Gtk::Label>("✓ In use"), key + ".inUse");
      inUse->get_style_context()->add_class("chip");
      row->pack_end(*inUse, Gtk::PACK_SHRINK);
    } else if (made) {
      auto* use = keyed(Gtk::make_managed<Gtk::Button>("Use this"), key + ".use");
      use->get_style_context()->add_class("outlined");
      use->signal_clicked().connect([this, index] { platform::detach(performances_->use(index)); });
      row->pack_end(*use, Gtk::PACK_SHRINK);
    }
    return row;
  }

  // Turns a key press into a take to play. Returning true ends GTK's handling of the key;
  // returning false lets it go on to the focused widget.
  bool onKey(const GdkEventKey& event) {
    TakeKey key;
    if (event.keyval == GDK_KEY_Up || event.keyval == GDK_KEY_KP_Up) {
      key = TakeKey::up;
    } else if (event.keyval == GDK_KEY_Down || event.keyval == GDK_KEY_KP_Down) {
      key = TakeKey::down;
    } else if (event.keyval == GDK_KEY_space) {
      key = TakeKey::space;
    } else {
      return false;
    }
    const TakeKeyResult result = takeForKey(performances_->performancesState(), key);
    // Whether a take is played and whether the key is used up are separate answers, so a key may
    // be handled with nothing to play.
    if (result.play) performances_->play(*result.play);
    return result.handled;
  }

  std::shared_ptr<bloc::PerformancesHolder> performances_;
  Gtk::Box takes_;
  Gtk::Label at_;
  Gtk::Scale seek_;
  Gtk::Label duration_;
  Gtk::Label error_;
  Gtk::Button* more_ = nullptr;
  // True only while show() sets the widgets, so that the slider's handler can tell a redraw from a
  // move by the user.
  bool updating_ = false;
  // Declared last, so it is destroyed before the widgets its listener writes to.
  platform::Subscription states_;
};

}  // namespace

platform::Task<void> showPerformances(Gtk::Widget& caller, std::shared_ptr<bloc::PerformancesHolder> performances,
                                      std::string segmentText) {
  // A widget that sits in no window has itself or another plain widget as its toplevel; the cast
  // then gives null and nothing is started.
  auto* parent = dynamic_cast<Gtk::Window*>(caller.get_toplevel());
  if (!parent) co_return;
  platform::detach(performances->start());
  auto* dialog = new PerformancesDialog(*parent, performances, segmentText);
  platform::Completer<bool> closed;
  dialog->signal_response().connect([dialog, closed](int) mutable {
    // A second response would otherwise queue a second delete of the same dialog.
    if (closed.isSettled()) return;
    closed.complete(true);
    dialog->hide();
    // The response signal is still being emitted by the dialog here, so its deletion waits for a
    // later turn of the event loop.
    platform::postToLoop([dialog] { delete dialog; });
  });
  dialog->present();
  platform::Task<bool> closing = closed.task();
  co_await closing;
  // Runs after any response, be it Done or the window being closed, so the holder is closed once
  // for the start() above.
  platform::Task<void> finishing = performances->close();
  co_await finishing;
}

}  // namespace tavro::ui::write
