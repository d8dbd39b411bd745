#pragma once

#include "tavro/ui/ai/ai_review_section.hpp"
#include "tavro/ui/changeset_review/changeset_screen.hpp"

#include <tavro/bloc/ai/ai_request_cubit.hpp>
#include <tavro/editor/ai_marks_repository.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>

#include <optional>
#include <string>

// The "/changeset" page. A change set from the AI follows the request's
// selected change set (another attempt gets a review of its own), shows the
// AI section under its heading, and moves the AI marks when it is applied
// or undone. Any other change set is reviewed as it came.
namespace tavro::ui {

struct ChangesetPageLinks {
  editor::ChangesetApplier& applier;
  bloc::EditorDocumentPort& editor;
  editor::AiMarksRepository& marks;
  data::ProjectSession& session;
  std::function<void()> onReload;
  platform::ui::Messenger* messenger = nullptr;
  bloc::AiRequestCubit& requests;
  AiReviewLinks review;
};

class ChangesetPage final : public Gtk::Box {
 public:
  ChangesetPage(editor::Changeset changeset, ChangesetPageLinks links, platform::ui::Router* router);
  ~ChangesetPage() override;

  ChangesetScreen* review() { return screen_; }

 private:
  void showReview(editor::Changeset changeset);
  void follow(const bloc::AiRequestState& state);

  ChangesetPageLinks links_;
  platform::ui::Router* router_;
  editor::Changeset routed_;
  std::string shownId_;
  ChangesetScreen* screen_ = nullptr;
  platform::Subscription requestStates_;
};

Gtk::Widget* buildChangesetPage(platform::ui::RouteState& route, ChangesetPageLinks links);

}  // namespace tavro::ui
