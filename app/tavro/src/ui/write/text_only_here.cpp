/*
 * Asks whether to go on when the newest text is neither saved nor in the journal, and gives back
 * the answer. The wording follows what the user is about to do: open another document, leave the
 * project or close the app.
 */
#include "tavro/ui/write/text_only_here.hpp"

#include "tavro/ui/shared/confirm_dialog.hpp"

#include <tavro/bloc/write/editor_bloc.hpp>

namespace tavro::ui::write {

namespace {

// The parts are fitted into one dialog. lostWhen completes "It is only in this window: …, those
// words are lost", and stay serves twice, as the cancel button's label and as the start of the
// last sentence, so it has to read well in both.
struct Wording {
  const char* lostWhen;
  const char* stay;
  const char* lose;
  const char* loseKey;
};

Wording wordingFor(bloc::Leaving leaving) {
  switch (leaving) {
    case bloc::Leaving::forAnotherDocument:
      return {"if another document opens now", "Stay with this document", "Open it and lose the words",
              "app.textOnlyHere.leave"};
    case bloc::Leaving::forAnotherProject:
      return {"if this project closes now", "Stay in this project", "Leave it and lose the words",
              "app.textOnlyHere.leave"};
    // Closing shares the final return, which thus also covers a value not listed.
    case bloc::Leaving::byClosing:
      break;
  }
  return {"if Tavro closes now", "Keep Tavro open", "Close and lose the words", "app.textOnlyHere.close"};
}

}  // namespace

platform::Task<bool> confirmLosingTextOnlyHere(Gtk::Window& parent, bloc::Leaving leaving) {
  const Wording wording = wordingFor(leaving);
  ConfirmOptions options;
  options.key = "app.textOnlyHere";
  options.title = "Your newest text isn't saved";
  options.text = std::string("Tavro couldn't save your newest text, and the recovery journal could not take it "
                             "either. It is only in this window: ") +
                 wording.lostWhen + ", those words are lost. " + wording.stay +
                 " and saving resumes by itself once it can.";
  options.cancelLabel = wording.stay;
  // Confirming is the choice that loses the words; cancelling keeps things as they are.
  options.confirmLabel = wording.lose;
  options.confirmKey = wording.loseKey;
  options.destructive = true;
  platform::Task<bool> asking = confirmDialog(parent, std::move(options));
  co_return co_await asking;
}

}  // namespace tavro::ui::write
