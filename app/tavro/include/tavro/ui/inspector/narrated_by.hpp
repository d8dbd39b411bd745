#pragma once

#include <tavro/bloc/plan/plan_notes_cubit.hpp>
#include <tavro/bloc/shared/audio_prerenderer_holder.hpp>
#include <tavro/bloc/shared/voices_holder.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <string>

// Who narrates the whole book, on the plan screen: a character of the codex
// or an outside narrator, chosen with the narrator picker; and, for an
// outside narrator, the way to the narrator's voice.
namespace tavro::ui::inspector {

struct NarratedByLinks {
  data::ProjectSession& session;
  bloc::PlanNotesCubit& planNotes;
  // Both none until the voice features provide them: then there is no voice row.
  bloc::VoicesHolder* voices = nullptr;
  bloc::AudioPrerendererHolder* prerenderer = nullptr;
  std::function<void()> openNarratorVoice;  // pushes the voice screen for the narrator
};

class NarratedBy : public Gtk::Box {
 public:
  explicit NarratedBy(NarratedByLinks links);
  ~NarratedBy() override;

 private:
  void refresh();
  platform::Task<void> change();

  NarratedByLinks links_;
  Gtk::Button narrator_;
  Gtk::Label narratorText_;
  Gtk::Button voice_;
  Gtk::Label voiceName_;
  platform::Subscription projects_;
  platform::Subscription notes_;
  platform::Subscription voices_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavro::ui::inspector
