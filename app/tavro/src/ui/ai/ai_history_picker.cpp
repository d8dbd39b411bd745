#include "tavro/ui/ai/ai_history_picker.hpp"

#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>

namespace tavro::ui {

namespace {

// The list of earlier instructions, redrawn after each removal.
class AiHistoryRows final : public Gtk::Box {
 public:
  AiHistoryRows(data::AiHistory& history, SheetCloser<std::string> closer)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), history_(history), closer_(std::move(closer)) {
    set_border_width(20);
    auto* title = Gtk::make_managed<Gtk::Label>("Earlier instructions");
    title->set_xalign(0);
    title->get_style_context()->add_class("card-title");
    pack_start(*title, Gtk::PACK_SHRINK);
    platform::ui::setKey(rows_, "ai.history.list");
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    scroller->add(rows_);
    pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
    fill();
    show_all();
  }
  ~AiHistoryRows() override { *alive_ = false; }

 private:
  void fill() {
    for (Gtk::Widget* child : rows_.get_children()) rows_.remove(*child), delete child;
    const std::vector<std::string> texts = history_.all();
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const std::string key = "ai.history." + std::to_string(i);
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
      auto* pick = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(), key);
      pick->set_relief(Gtk::RELIEF_NONE);
      auto* text = Gtk::make_managed<Gtk::Label>(texts[i]);
      text->set_xalign(0);
      text->set_line_wrap(true);
      text->set_lines(3);
      text->set_ellipsize(Pango::ELLIPSIZE_END);
      pick->add(*text);
      pick->signal_clicked().connect([this, chosen = texts[i]] { closer_.close(chosen); });
      auto* remove = platform::ui::keyed(Gtk::make_managed<Gtk::Button>(), key + ".remove");
      remove->set_image_from_icon_name("window-close-symbolic");
      remove->set_relief(Gtk::RELIEF_NONE);
      remove->set_tooltip_text("Remove from the list");
      remove->set_valign(Gtk::ALIGN_CENTER);
      remove->signal_clicked().connect([this, gone = texts[i]] { platform::detach(removeText(gone)); });
      row->pack_start(*pick, Gtk::PACK_EXPAND_WIDGET);
      row->pack_start(*remove, Gtk::PACK_SHRINK);
      rows_.pack_start(*row, Gtk::PACK_SHRINK);
    }
    rows_.show_all_children();
  }

  platform::Task<void> removeText(std::string text) {
    std::weak_ptr<bool> alive = alive_;
    platform::Task<void> removing = history_.remove(std::move(text));
    co_await removing;
    if (alive.expired() || !*alive.lock()) co_return;
    if (history_.all().empty()) {
      closer_.dismiss();
    } else {
      fill();
    }
  }

  data::AiHistory& history_;
  SheetCloser<std::string> closer_;
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 2};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace

platform::Task<std::optional<std::string>> pickAiHistory(Gtk::Window& parent, data::AiHistory& history) {
  SheetOptions options;
  options.key = "ai.history.sheet";
  options.tall = true;
  return showModalSheet<std::string>(parent, options, [&history](SheetCloser<std::string> closer) -> Gtk::Widget* {
    return Gtk::make_managed<AiHistoryRows>(history, closer);
  });
}

}  // namespace tavro::ui
