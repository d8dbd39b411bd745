#pragma once

#include <tavro/bloc/shared/ai_request_holder.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/box.h>
#include <gtkmm/label.h>

#include <functional>

namespace Gtk {
class Window;
}

// The answer of a request that answers rather than changes: its text,
// selectable, in a sheet that only its own button closes. Keys:
// "ai.answer", "ai.answer.text", "ai.answer.close". It needs no more of the
// request than any screen has: its state and its dismissal.
namespace tavro::ui {

class AiAnswerSheet final : public Gtk::Box {
 public:
  AiAnswerSheet(bloc::AiRequestHolder& requests, std::function<void()> close);

 private:
  void render(const bloc::AiRequestState& state);

  Gtk::Label answer_;
  platform::Subscription states_;
};

// Ends when the sheet has closed; a request still answering is then dismissed.
platform::Task<void> showAiAnswerSheet(Gtk::Window& parent, bloc::AiRequestHolder& requests);

}  // namespace tavro::ui
