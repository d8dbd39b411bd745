#include "tavro_platform/ui/gone_popovers.hpp"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

namespace tavro::platform::ui {

namespace {

AtkStateSet* (*popoverStates)(AtkObject*) = nullptr;

AtkStateSet* statesOfPopover(AtkObject* accessible) {
  if (gtk_accessible_get_widget(GTK_ACCESSIBLE(accessible)) != nullptr) return popoverStates(accessible);
  // What every accessible of a destroyed widget says.
  AtkStateSet* states = atk_state_set_new();
  atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
  return states;
}

}  // namespace

void answerForGonePopovers() {
  auto* popoverClass = ATK_OBJECT_CLASS(g_type_class_ref(GTK_TYPE_POPOVER_ACCESSIBLE));
  if (popoverClass->ref_state_set != statesOfPopover) {
    popoverStates = popoverClass->ref_state_set;
    popoverClass->ref_state_set = statesOfPopover;
  }
  // The class stays, as GTK's own accessible types do.
}

}  // namespace tavro::platform::ui
