#include "tavro/ui/write/text_only_here.hpp"

#include "tavro/ui/shared/confirm_dialog.hpp"

#include <tavro/bloc/write/editor_bloc.hpp>

namespace tavro::ui::write {

platform::Task<bool> mayLoseTextOnlyHere(Gtk::Window& parent, const bloc::EditorBloc& editor) {
  if (!editor.textOnlyHere()) co_return true;
  ConfirmOptions options;
  options.key = "app.textOnlyHere";
  options.title = "Your newest text isn't saved";
  options.text =
      "Tavro couldn't save your newest text, and the recovery journal could not take it either. It is only in "
      "this window: if Tavro closes now, those words are lost. Keep Tavro open and saving resumes by itself once "
      "it can.";
  options.cancelLabel = "Keep Tavro open";
  options.confirmLabel = "Close and lose the words";
  options.confirmKey = "app.textOnlyHere.close";
  options.destructive = true;
  platform::Task<bool> asking = confirmDialog(parent, std::move(options));
  co_return co_await asking;
}

}  // namespace tavro::ui::write
