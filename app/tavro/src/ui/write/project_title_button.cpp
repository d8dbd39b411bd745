#include "tavro/ui/write/project_title_button.hpp"

#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <atkmm/object.h>
#include <pangomm/attrlist.h>

namespace tavro::ui::write {

namespace {

// How much of the title its accessible name holds: with the words around it,
// no more than any other name a screen reader is given.
constexpr std::size_t kTitleInName = 120;

// Small, semi-bold and spaced, so it reads as a label over the page. The
// spacing lies between the characters only: Pango leaves spacing at the
// line's ends out of the width a label asks for yet counts it where it cuts
// the line, so a title would end in "…" at the very width it asked for.
Pango::AttrList titleAttributes(const Glib::ustring& text) {
  Pango::AttrList attributes;
  Pango::Attribute weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_SEMIBOLD);
  Pango::Attribute size = Pango::Attribute::create_attr_scale(PANGO_SCALE_SMALL);
  Pango::Attribute family = Pango::Attribute::create_attr_family("Inter");
  Pango::Attribute spacing = Pango::Attribute::create_attr_letter_spacing(PANGO_SCALE);
  const Glib::ustring allButLast = text.empty() ? text : text.substr(0, text.size() - 1);
  spacing.set_start_index(text.empty() ? 0 : static_cast<unsigned int>(text.substr(0, 1).bytes()));
  spacing.set_end_index(static_cast<unsigned int>(allButLast.bytes()));
  for (Pango::Attribute* attribute : {&weight, &size, &family, &spacing}) attributes.insert(*attribute);
  return attributes;
}

}  // namespace

ProjectTitleButton::ProjectTitleButton(bool opensContents, ProjectTitleLinks links)
    : opensContents_(opensContents), links_(std::move(links)) {
  platform::ui::keyed(this, "shell.projectTitle");
  get_style_context()->add_class("flat");
  get_style_context()->add_class("project-title");
  set_halign(Gtk::ALIGN_START);
  text_.set_ellipsize(Pango::ELLIPSIZE_END);
  text_.set_single_line_mode(true);
  text_.set_max_width_chars(48);
  text_.set_xalign(0);
  text_.get_style_context()->add_class("muted");
  add(text_);
  text_.show();
  signal_clicked().connect([this] { onTap(); });
  shellStates_ = links_.shell.stream().listen([this](const bloc::AppShellState& state) { onShell(state); });
  onShell(links_.shell.state());
}

void ProjectTitleButton::onShell(const bloc::AppShellState& state) {
  const std::string title = state.project ? state.project->meta.title : "No project";
  const Glib::ustring shown = Glib::ustring(title).uppercase() + " ▾";
  // A screen reader hears the start of a long title and where the button leads.
  const Glib::ustring name = "Project: " + platform::shownInSentence(title, kTitleInName) + ". Open " +
                             (opensContents_ ? "Contents" : "Manage");
  // The shell's state comes again with every key typed; setting the same
  // text and attributes would lay the window out again each time.
  if (text_.get_text() == shown && get_accessible()->get_name() == name) return;
  text_.set_text(shown);
  Pango::AttrList attributes = titleAttributes(shown);
  text_.set_attributes(attributes);
  get_accessible()->set_name(name);
}

void ProjectTitleButton::onTap() {
  if (!opensContents_) {
    links_.go("/manage");
    return;
  }
  if (links_.editor && links_.binder) {
    if (auto docId = links_.editor->openDocId()) links_.binder->add(bloc::BinderRevealRequested(*docId));
  }
  links_.go("/contents");
}

}  // namespace tavro::ui::write
