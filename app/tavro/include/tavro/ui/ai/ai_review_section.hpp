#pragma once

#include "tavro/ui/ai/ai_error_banner.hpp"

#include <tavro/ai/ai_reporter.hpp>
#include <tavro/bloc/ai/ai_request_cubit.hpp>
#include <tavro/bloc/changeset_review/changeset_review_cubit.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <functional>
#include <memory>

// Under the heading of an AI change set's review: what it cost, the
// attempts to choose between, the run still going or its failure, what
// could not be placed, and "Try again" and "Report".
//
// Keys: "changeset.credits", "changeset.attempt.<i>", "changeset.progress",
// "changeset.cancelRun", "changeset.aiError", "changeset.addCredits",
// "changeset.skipped", "changeset.tryAgain", "changeset.report".
namespace Gtk {
class Window;
}

namespace tavro::ui {

struct AiReviewLinks {
  bloc::AiRequestCubit& requests;
  // Made when first needed: the relay's reply reporter.
  std::function<std::shared_ptr<tavro::ai::AiReporter>()> reporter;
  platform::ui::Messenger* messenger = nullptr;
  // Opens the credits sheet over the given window.
  std::function<void(Gtk::Window&)> openCredits;
};

class AiReviewSection final : public Gtk::Box {
 public:
  AiReviewSection(AiReviewLinks links, bloc::ChangesetReviewCubit& review);
  ~AiReviewSection() override;

 private:
  void render();
  void renderAttempts(const bloc::AiRequestState& request, const editor::Changeset& reviewed, bool choosable);

  AiReviewLinks links_;
  bloc::ChangesetReviewCubit& review_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Gtk::Label credits_;
  Gtk::Box attempts_{Gtk::ORIENTATION_HORIZONTAL, 6};
  Gtk::Box running_{Gtk::ORIENTATION_HORIZONTAL, 8};
  Gtk::Spinner spinner_;
  Gtk::Label progress_;
  Gtk::Button cancelRun_{"Cancel"};
  AiErrorBanner errorBanner_{"changeset.aiError", "changeset.addCredits", links_.openCredits};
  Gtk::Label skipped_;
  Gtk::Button tryAgain_;
  Gtk::Button report_;
  bool renderingAttempts_ = false;
  platform::Subscription requestStates_;
  platform::Subscription reviewStates_;
};

}  // namespace tavro::ui
