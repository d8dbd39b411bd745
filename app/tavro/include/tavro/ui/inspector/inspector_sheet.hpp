#pragma once

#include <tavro/bloc/settings/settings_cubit.hpp>
#include <tavro/bloc/shared/ai_request_holder.hpp>
#include <tavro/data/binder_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <string>

namespace Gtk {
class Widget;
}

// The inspector of one binder node as a sheet over the caller's window. It
// completes when the sheet has closed and its edits are saved. A save that
// fails is told in a message bar with "Retry", the edits kept for it.
namespace tavro::ui::inspector {

struct InspectorSheetLinks {
  data::ProjectSession& session;
  data::BinderRepository& binder;  // outlives the sheet, for a later retry
  bloc::SettingsCubit& settings;
  bloc::AiRequestHolder* requests;  // none until AI requests are provided; then "Keep out of AI" shows
  platform::Clock& clock;
  platform::ui::Messenger& messenger;
};

// Nothing shows when the caller has left the screen while the node loaded.
platform::Task<void> showInspectorSheet(Gtk::Widget& caller, InspectorSheetLinks links, std::string nodeId);

}  // namespace tavro::ui::inspector
