#pragma once

#include "tavro/ui/ai/ai_bar.hpp"
#include "tavro/ui/ai/ai_request_sheet.hpp"
#include "tavro/ui/max_width_bin.hpp"

#include <tavro/bloc/ai/ai_request_cubit.hpp>
#include <tavro/bloc/ai/workflow_cubit.hpp>
#include <tavro/bloc/write/editor_bloc.hpp>
#include <tavro/services/ai_run_log.hpp>
#include <tavro_platform/async/stream.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The layer over every page that shows the floating bars of a rendering
// audiobook, a running workflow and the AI request, and that moves the
// request through its screens: the request sheet when one starts, the
// write screen for a suggestion, the review for a change set, the answer
// sheet for an answer, and the request holder's notices as snack bars.
//
// Keys: the bars "audiobook.running", "workflow.running", "ai.running" and
// "ai.ready", their actions (".show", ".stop", ".cancel", ".review",
// ".discard") and "ai.bar.detail"; the snack bar "ai.snack" with
// "ai.snack.undo".
namespace tavro::ui {

// A rendering audiobook as the bar shows it.
struct AudiobookRendering {
  std::string stage;
  int done = 0;
  int total = 0;
  bool operator==(const AudiobookRendering&) const = default;
};

// The audiobook renderer as the host follows it; none is given until
// audiobooks are rendered, and then no audiobook bar shows.
class AudiobookProgress {
 public:
  virtual ~AudiobookProgress() = default;
  // None while nothing renders.
  virtual std::optional<AudiobookRendering> rendering() const = 0;
  virtual platform::Stream<std::optional<AudiobookRendering>> renderings() const = 0;
  virtual void stop() = 0;
};

struct AiHostLinks {
  bloc::AiRequestCubit& requests;
  bloc::WorkflowCubit& workflows;
  bloc::EditorBloc& editor;
  platform::ui::Router& router;
  platform::ui::Messenger& messenger;
  services::AiRunLog& log;
  AiRequestSheetLinks sheet;
  AudiobookProgress* audiobook = nullptr;
};

class AiHost final : public MaxWidthBin {
 public:
  static constexpr int kSideMargin = 16;
  static constexpr int kBottomMargin = 88;
  static constexpr int kMaxWidth = 560;

  explicit AiHost(AiHostLinks links);
  ~AiHost() override;

 private:
  void onState(const bloc::AiRequestState& state);
  void after(std::function<void()> action);
  platform::Task<void> openSheet();
  platform::Task<void> openReview();
  platform::Task<void> openAnswer();
  void toWrite();
  void snack(const std::string& text, bool undo);
  void routeChanged();
  bool onPath(const std::string& path) const;
  Gtk::Window* window();
  void redraw();
  void hideWhenEmpty();
  std::optional<AiBarLook> requestBar();
  std::optional<AiBarLook> workflowBar();
  std::optional<AiBarLook> audiobookBar();

  AiHostLinks links_;
  bloc::AiRequestState last_;
  bool sheetOpen_ = false;
  bool reviewOpen_ = false;
  bool answerOpen_ = false;
  std::function<void()> pending_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  AiBar audiobookBar_;
  AiBar workflowBar_;
  AiBar requestBar_;
  platform::Subscription requestStates_;
  platform::Subscription workflowStates_;
  platform::Subscription audiobookStates_;
  sigc::connection locationChanged_;
};

}  // namespace tavro::ui
