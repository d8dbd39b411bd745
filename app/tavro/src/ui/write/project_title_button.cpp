#include "tavro/ui/write/project_title_button.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <atkmm/object.h>
#include <pangomm/attrlist.h>

namespace tavro::ui::write {

namespace {

// Small, semi-bold and letter-spaced, so it reads as a label over the page.
Pango::AttrList titleAttributes() {
  Pango::AttrList attributes;
  Pango::Attribute weight = Pango::Attribute::create_attr_weight(Pango::WEIGHT_SEMIBOLD);
  Pango::Attribute spacing = Pango::Attribute::create_attr_letter_spacing(Pango::SCALE);
  Pango::Attribute size = Pango::Attribute::create_attr_scale(PANGO_SCALE_SMALL);
  Pango::Attribute family = Pango::Attribute::create_attr_family("Inter");
  for (Pango::Attribute* attribute : {&weight, &spacing, &size, &family}) attributes.insert(*attribute);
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
  text_.set_xalign(0);
  Pango::AttrList attributes = titleAttributes();
  text_.set_attributes(attributes);
  text_.get_style_context()->add_class("muted");
  add(text_);
  text_.show();
  signal_clicked().connect([this] { onTap(); });
  shellStates_ = links_.shell.stream().listen([this](const bloc::AppShellState& state) { onShell(state); });
  onShell(links_.shell.state());
}

void ProjectTitleButton::onShell(const bloc::AppShellState& state) {
  const std::string title = state.project ? state.project->meta.title : "No project";
  text_.set_text(Glib::ustring(title).uppercase() + " ▾");
  get_accessible()->set_name("Project: " + title + ". Open " + (opensContents_ ? "Contents" : "Manage"));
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
