/*
 * Draws the microphone button and the panel around it for writing by voice. Both listen to the
 * dictation state: MicButton repaints its face and its quote badge, while VoiceControls renews the
 * hint and the strip of phrase chips. Clicks go back to the dictation holder, as a toggle or as an
 * utterance. The strip depends on the settings as well as on whether a quote is open, so
 * buildStrip remakes it when either changes.
 */
#include "tavro/ui/write/voice_controls.hpp"

#include "tavro/app/grammar_config.hpp"
#include "tavro/ui/speech/speech_section.hpp"
#include "tavro/ui/tavro_theme.hpp"
#include "tavro/ui/write/voice_texts.hpp"

#include <tavro_platform/ui/keyed.hpp>

#include <gtkmm/image.h>
#include <gtkmm/scrolledwindow.h>

#include <cmath>

namespace tavro::ui::write {

using platform::ui::keyed;

namespace {

void setSource(const Cairo::RefPtr<Cairo::Context>& cr, const Rgb& rgb, double alpha = 1.0) {
  cr->set_source_rgba(rgb.red / 255.0, rgb.green / 255.0, rgb.blue / 255.0, alpha);
}

// A microphone in a box of side s centred at (x, y): the capsule, its
// cradle and the stand.
void drawMicrophone(const Cairo::RefPtr<Cairo::Context>& cr, double x, double y, double s, bool filled) {
  // Everything scales with s. For s = 100 the capsule is 36 wide and 56 high and starts 50 above
  // the centre.
  const double w = s * 0.36;
  const double h = s * 0.56;
  const double top = y - s / 2;
  cr->begin_new_path();
  // With y growing downwards, this arc runs over the top and the next one round the bottom. Cairo
  // joins them with one straight side, and closing the path draws the other.
  cr->arc(x, top + w / 2, w / 2, M_PI, 2 * M_PI);
  cr->arc(x, top + h - w / 2, w / 2, 0, M_PI);
  cr->close_path();
  if (filled) {
    cr->fill();
  } else {
    cr->stroke();
  }
  cr->arc(x, top + h - w / 2, w * 0.95, 0, M_PI);
  cr->stroke();
  // Starts exactly where the cradle ends: for s = 100 the cradle's centre is 38 below the top and
  // its radius 34.2, which gives 72.2, the same as 56 + 16.2.
  cr->move_to(x, top + h + w * 0.45);
  cr->line_to(x, y + s / 2);
  cr->stroke();
}

}  // namespace

MicButton::MicButton(VoiceLinks links, int size, bool big) : links_(std::move(links)), size_(size), big_(big) {
  keyed(this, big ? "voice.bigMic" : "kb.mic");
  get_style_context()->add_class("flat");
  get_style_context()->add_class("voice-mic");
  set_relief(Gtk::RELIEF_NONE);
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  face_.set_size_request(size, size);
  face_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) { return draw(cr); });
  overlay_.add(face_);
  keyed(&quoteBadge_, "voice.quoteBadge");
  quoteBadge_.set_markup("<span font_family='Literata' weight='bold'>“</span>");
  quoteBadge_.get_style_context()->add_class("voice-quote-badge");
  quoteBadge_.set_halign(Gtk::ALIGN_END);
  quoteBadge_.set_valign(Gtk::ALIGN_START);
  // Keeps the show_all at the end of the constructor from showing the badge when no quote is open.
  quoteBadge_.set_no_show_all(true);
  overlay_.add_overlay(quoteBadge_);
  add(overlay_);
  // A long press opens the dictation settings; the click that ends it starts nothing.
  pressOrHold_ = std::make_unique<PressOrHold>(
      *this,
      [this] {
        if (links_.openAbove) links_.openAbove(speech::speechSectionRoute(speech::SpeechSection::dictation));
      },
      [this] { links_.dictation.toggle(); });
  states_ = links_.dictation.dictationStates().listen([this](const bloc::DictationState& state) { onState(state); });
  onState(links_.dictation.dictationState());
  show_all();
}

void MicButton::onState(const bloc::DictationState& state) {
  active_ = dictationActive(state.status);
  const char* name = active_ ? "Stop dictation" : "Start dictation";
  set_tooltip_text(name);
  get_accessible()->set_name(name);
  quoteBadge_.set_visible(state.quoteOpen);
  // draw reads active_, so the face has to be painted again once that has changed.
  face_.queue_draw();
}

bool MicButton::draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  // The theme is looked up at each drawing, so a repaint uses the colours now in the settings.
  const TavroColors colors = buildTheme(links_.settings.state().theme).colors;
  const double middle = size_ / 2.0;
  const double border = big_ ? 8.0 : 1.5;
  // A stroke lies half on each side of its path, so the circle is drawn in by half the border. At
  // size 84 with border 8 the radius is 38, and the outer edge falls at 42, just inside the face.
  const double radius = middle - border / 2;
  cr->arc(middle, middle, radius, 0, 2 * M_PI);
  if (big_ || active_) {
    setSource(cr, colors.red);
    // The path is kept, since the border is stroked along the same circle.
    cr->fill_preserve();
  }
  setSource(cr, colors.red, big_ ? 0.25 : 0.5);
  cr->set_line_width(border);
  cr->stroke();
  const double icon = size_ * 0.48;
  // The icon takes the page colour on a filled disc and red on an empty one, or it could not be
  // seen.
  setSource(cr, big_ || active_ ? colors.page : colors.red);
  // The line grows with the icon but stays at 1.5 or more: at size 84 the icon is about 40 and the
  // line about 3.4.
  cr->set_line_width(std::max(1.5, icon / 12));
  // While dictating, the big button shows a stop square; the small one keeps its microphone, now
  // filled.
  if (active_ && big_) {
    const double side = icon * 0.6;
    cr->rectangle(middle - side / 2, middle - side / 2, side, side);
    cr->fill();
  } else {
    drawMicrophone(cr, middle, middle, icon, active_);
  }
  return true;
}

VoiceControls::VoiceControls(VoiceLinks links, std::function<void()> readBack, std::function<void()> typeInstead)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), links_(std::move(links)), strip_(Gtk::ORIENTATION_HORIZONTAL, 6) {
  keyed(this, "voice.controls");
  get_style_context()->add_class("voice-controls");
  auto* stripScroll = Gtk::make_managed<Gtk::ScrolledWindow>();
  // Chips that do not fit scroll sideways; the strip does not scroll up and down.
  stripScroll->set_policy(Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  stripScroll->add(strip_);
  pack_start(*stripScroll, Gtk::PACK_SHRINK);

  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
  // Three cells of one width keep the microphone in the middle, whatever the widths of its
  // neighbours.
  buttons->set_homogeneous(true);
  const auto outlined = [](const std::string& key, const char* icon, const char* tooltip) {
    auto* button = keyed(Gtk::make_managed<Gtk::Button>(), key);
    button->set_image(*Gtk::make_managed<Gtk::Image>(icon, Gtk::ICON_SIZE_LARGE_TOOLBAR));
    button->set_tooltip_text(tooltip);
    button->get_accessible()->set_name(tooltip);
    button->get_style_context()->add_class("outlined");
    button->set_halign(Gtk::ALIGN_CENTER);
    button->set_valign(Gtk::ALIGN_CENTER);
    return button;
  };
  auto* readBackButton = outlined("voice.readBack", "audio-speakers-symbolic", "Read the last paragraph aloud");
  // As with the microphone, holding opens settings, here those for reading aloud, and a plain
  // click does the button's own work.
  readBackPress_ = std::make_unique<PressOrHold>(
      *readBackButton,
      [this] {
        if (links_.openAbove) links_.openAbove(speech::speechSectionRoute(speech::SpeechSection::readAloud));
      },
      [readBack = std::move(readBack)] {
        if (readBack) readBack();
      });
  auto* keyboard = outlined("voice.keyboard", "input-keyboard-symbolic", "Type instead");
  keyboard->signal_clicked().connect(std::move(typeInstead));
  buttons->pack_start(*readBackButton);
  // Given links_ and not the parameter, which was already moved from when the fields were set up.
  // The panel still needs its own, so this is a copy.
  buttons->pack_start(*Gtk::make_managed<MicButton>(links_, 84, true));
  buttons->pack_start(*keyboard);
  pack_start(*buttons, Gtk::PACK_SHRINK);

  keyed(&hint_, "voice.hint");
  hint_.get_style_context()->add_class("muted");
  pack_start(hint_, Gtk::PACK_SHRINK);

  // Set before the first build, which reads it. The onState call below then finds no change and
  // does not build the strip twice.
  stripQuoteOpen_ = links_.dictation.dictationState().quoteOpen;
  buildStrip();
  states_ = links_.dictation.dictationStates().listen([this](const bloc::DictationState& state) { onState(state); });
  settingsStates_ = links_.settings.stream().listen([this](const services::AppSettings&) { buildStrip(); });
  onState(links_.dictation.dictationState());
  show_all();
}

void VoiceControls::buildStrip() {
  // Deleting a child also takes it out of the strip, and the list walked is a copy, so this is
  // sound inside the loop.
  for (Gtk::Widget* child : strip_.get_children()) delete child;
  const voice::GrammarConfig config = app::grammarConfigFrom(links_.settings.state());
  auto* help = keyed(Gtk::make_managed<Gtk::Button>(shownPrefix(config) + " …"), "strip.help");
  help->get_style_context()->add_class("chip");
  help->set_tooltip_text("What can I say?");
  // The chip is there even when no cheat sheet callback was given; clicking it then does nothing.
  help->signal_clicked().connect([this] {
    if (links_.openCheatSheet) links_.openCheatSheet();
  });
  strip_.pack_start(*help, Gtk::PACK_SHRINK);
  for (const StripChip& chip : stripChips(config, stripQuoteOpen_)) {
    auto* button = keyed(Gtk::make_managed<Gtk::Button>(chip.label), "strip." + chip.key);
    button->get_style_context()->add_class("chip");
    // A chip feeds its phrase to dictation as if it had been spoken, so it needs no command
    // handling of its own.
    button->signal_clicked().connect(
        [this, utterance = chip.utterance] { links_.dictation.injectUtterance(utterance); });
    strip_.pack_start(*button, Gtk::PACK_SHRINK);
  }
  // The strip is also rebuilt long after the panel's own show_all, so the new chips have to be
  // shown here.
  strip_.show_all();
}

void VoiceControls::onState(const bloc::DictationState& state) {
  // The hint names the prefix, so it is taken from the settings afresh at each dictation state.
  const std::string prefix = shownPrefix(app::grammarConfigFrom(links_.settings.state()));
  hint_.set_text(voiceHint(state.status, prefix));
  // The quote chip says what it will do: close an open quote or open one.
  if (state.quoteOpen != stripQuoteOpen_) {
    // Stored before the rebuild, because buildStrip picks the quote chip from this field.
    // Comparing first leaves the chips alone during the many states that do not touch the quote.
    stripQuoteOpen_ = state.quoteOpen;
    buildStrip();
  }
}

}  // namespace tavro::ui::write
