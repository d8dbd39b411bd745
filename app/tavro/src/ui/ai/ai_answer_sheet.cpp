#include "tavro/ui/ai/ai_answer_sheet.hpp"

#include "tavro/ui/shared/modal_sheet.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/button.h>
#include <gtkmm/scrolledwindow.h>

namespace tavro::ui {

namespace {
constexpr int kEmptyAnswerHeight = 120;
}

AiAnswerSheet::AiAnswerSheet(bloc::AiRequestHolder& requests, std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12) {
  platform::ui::setKey(*this, "ai.answer");
  set_border_width(20);
  platform::ui::setKey(answer_, "ai.answer.text");
  answer_.set_xalign(0);
  answer_.set_yalign(0);
  answer_.set_line_wrap(true);
  answer_.set_selectable(true);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->add(answer_);
  pack_start(*scroller, Gtk::PACK_EXPAND_WIDGET);
  auto* done = platform::ui::keyed(Gtk::make_managed<Gtk::Button>("Close"), "ai.answer.close");
  done->get_style_context()->add_class("filled");
  done->set_halign(Gtk::ALIGN_END);
  done->signal_clicked().connect([close = std::move(close)] { close(); });
  pack_start(*done, Gtk::PACK_SHRINK);
  show_all();
  render(requests.requestState());
  states_ = requests.requestStates().listen([this](const bloc::AiRequestState& state) { render(state); });
}

void AiAnswerSheet::render(const bloc::AiRequestState& state) {
  answer_.set_text(state.answer.value_or(""));
  // Without an answer the sheet keeps an empty space.
  answer_.set_size_request(-1, state.answer ? -1 : kEmptyAnswerHeight);
}

platform::Task<void> showAiAnswerSheet(Gtk::Window& parent, bloc::AiRequestHolder& requests) {
  SheetOptions options;
  options.key = "ai.answer.window";
  options.tall = true;
  options.dismissible = false;
  platform::Task<std::optional<bool>> shown =
      showModalSheet<bool>(parent, options, [&requests](SheetCloser<bool> closer) -> Gtk::Widget* {
        return Gtk::make_managed<AiAnswerSheet>(requests, [closer] { closer.dismiss(); });
      });
  co_await shown;
  if (requests.requestState().phase == bloc::AiPhase::answer) requests.dismiss();
}

}  // namespace tavro::ui
