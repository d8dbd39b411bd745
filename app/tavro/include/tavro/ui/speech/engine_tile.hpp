#pragma once

#include <tavro/audio/engines/engine_catalogue.hpp>

#include <gtkmm/box.h>

#include <functional>
#include <optional>
#include <string>

namespace Gtk {
class Button;
class Image;
class Label;
}  // namespace Gtk

// One row for one engine of the catalogue, as every speech screen shows
// engines: its title, its engine name and state, and an action at its end.
namespace tavro::ui::speech {

struct EngineTileOptions {
  audio::EngineInfo engine;
  bool inUse = false;
  std::optional<std::string> note;  // after the subtitle, behind " · "
  Gtk::Widget* trailing = nullptr;  // managed; at the row's end
  std::function<void()> onTap;
  // None: no radio mark; else a checked or an empty one in front.
  std::optional<bool> selected;
};

// The subtitle: the catalogue's subtitle, then " · " and the note.
std::string engineTileSubtitle(const audio::EngineInfo& engine, bool inUse, const std::optional<std::string>& note);

// Titles of engine rows and picker rows.
void makeSemiBold(Gtk::Label& label);

// Keyed "engine." + the engine id; an engine that cannot run shows muted
// and ignores taps.
class EngineTile : public Gtk::Box {
 public:
  explicit EngineTile(EngineTileOptions options);

  bool enabled() const { return enabled_; }
  std::string subtitle() const;

 private:
  bool enabled_;
  Gtk::Label* subtitle_ = nullptr;
};

}  // namespace tavro::ui::speech
