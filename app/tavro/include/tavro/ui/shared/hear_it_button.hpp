#pragma once

#include <tavro/bloc/shared/read_aloud_holder.hpp>

#include <gtkmm/widget.h>

#include <functional>
#include <string>

namespace tavro::ui {

// A text field with its "Hear it" button at the end, a Tab stop after the
// field, which speaks what `text` gives when pressed (the field's text now).
Gtk::Widget* fieldWithHearIt(Gtk::Widget& field, std::function<std::string()> text, const std::string& key,
                             bloc::ReadAloudHolder& reader);

}  // namespace tavro::ui
