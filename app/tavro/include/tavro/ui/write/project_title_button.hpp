#pragma once

#include <tavro/bloc/app_shell_cubit.hpp>
#include <tavro/bloc/contents/binder_bloc.hpp>
#include <tavro/bloc/shared/editor_document_port.hpp>
#include <tavro_platform/async/subscription.hpp>

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <string>

// The small title of the open project at the top of the write, contents and
// plan screens. On the write screen it leads to the contents, with the open
// document revealed in the binder; elsewhere it leads to the Manage tab.
namespace tavro::ui::write {

struct ProjectTitleLinks {
  bloc::AppShellCubit& shell;
  // Only the write screen's button reveals the open document: the others
  // may leave both null.
  bloc::EditorDocumentPort* editor = nullptr;
  bloc::BinderBloc* binder = nullptr;
  std::function<void(const std::string& location)> go;
};

class ProjectTitleButton : public Gtk::Button {
 public:
  ProjectTitleButton(bool opensContents, ProjectTitleLinks links);

  // The title as the button shows it ("NO PROJECT ▾" without a project).
  std::string shownText() const { return text_.get_text(); }

 private:
  void onShell(const bloc::AppShellState& state);
  void onTap();

  bool opensContents_;
  ProjectTitleLinks links_;
  Gtk::Label text_;
  platform::Subscription shellStates_;
};

}  // namespace tavro::ui::write
