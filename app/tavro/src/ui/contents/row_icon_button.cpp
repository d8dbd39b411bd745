#include "tavro/ui/contents/row_icon_button.hpp"

#include <gtkmm/icontheme.h>
#include <gtkmm/image.h>

#include <algorithm>
#include <utility>

namespace tavro::ui::contents {

namespace {

struct IconButtonSize {
  int width = 0;
  int height = 0;
};

// Measured once on a flat button holding an icon, as GTK dresses one.
IconButtonSize imageButtonSize() {
  static const IconButtonSize size = [] {
    Gtk::Button probe;
    probe.get_style_context()->add_class("flat");
    probe.set_image_from_icon_name("view-more-symbolic", Gtk::ICON_SIZE_BUTTON);
    probe.show_all();  // a hidden widget asks for no room
    IconButtonSize measured;
    int minimum = 0;
    probe.get_preferred_width(minimum, measured.width);
    probe.get_preferred_height(minimum, measured.height);
    return measured;
  }();
  return size;
}

int iconPixels() {
  int width = 16;
  int height = 16;
  Gtk::IconSize::lookup(Gtk::ICON_SIZE_BUTTON, width, height);
  return std::min(width, height);
}

}  // namespace

RowIconButton::RowIconButton(std::string iconName) : iconName_(std::move(iconName)) {
  // The classes GTK gives a button that holds only an image.
  get_style_context()->add_class("flat");
  get_style_context()->add_class("image-button");
}

void RowIconButton::setIcon(std::string iconName) {
  if (iconName == iconName_) return;
  iconName_ = std::move(iconName);
  queue_draw();
}

int RowIconButton::naturalWidth() { return imageButtonSize().width; }

int RowIconButton::naturalHeight() { return imageButtonSize().height; }

void RowIconButton::get_preferred_width_vfunc(int& minimum, int& natural) const {
  Gtk::Button::get_preferred_width_vfunc(minimum, natural);
  minimum = std::max(minimum, naturalWidth());
  natural = std::max(natural, naturalWidth());
}

void RowIconButton::get_preferred_height_vfunc(int& minimum, int& natural) const {
  Gtk::Button::get_preferred_height_vfunc(minimum, natural);
  minimum = std::max(minimum, naturalHeight());
  natural = std::max(natural, naturalHeight());
}

bool RowIconButton::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  Gtk::Button::on_draw(cr);  // the ground, the frame and the focus
  const int pixels = iconPixels();
  const int scale = get_scale_factor();
  const auto direction = get_direction() == Gtk::TEXT_DIR_RTL ? Gtk::ICON_LOOKUP_DIR_RTL : Gtk::ICON_LOOKUP_DIR_LTR;
  Gtk::IconInfo icon = Gtk::IconTheme::get_for_screen(get_screen())
                           ->lookup_icon(iconName_, pixels, scale,
                                         Gtk::ICON_LOOKUP_USE_BUILTIN | Gtk::ICON_LOOKUP_FORCE_SIZE | direction);
  if (!icon) return false;
  Glib::RefPtr<Gdk::Pixbuf> picture;
  try {
    bool symbolic = false;
    picture = icon.load_symbolic(get_style_context(), symbolic);
  } catch (const Glib::Error&) {
    return false;  // drawn without its icon, as an image that cannot load shows none
  }
  // In the button's colour and icon style, centred on whole pixels as an
  // image inside it is.
  cairo_surface_t* surface =
      gdk_cairo_surface_create_from_pixbuf(picture->gobj(), scale, get_window() ? get_window()->gobj() : nullptr);
  gtk_render_icon_surface(get_style_context()->gobj(), cr->cobj(), surface, (get_allocated_width() - pixels) / 2,
                          (get_allocated_height() - pixels) / 2);
  cairo_surface_destroy(surface);
  return false;
}

}  // namespace tavro::ui::contents
