/*
 * Fills the two tabs of the voice screen that make a voice, one from a written description and one
 * from a recording, and handles what their buttons start. Each tab method packs new widgets into
 * the part boxes from the state at that moment; clicks go to the cubit, to the takes service or to
 * a coroutine here. The takes service can be busy for another voice, so the description tab first
 * asks whether its takes are the ones for this screen. The coroutines can outlast the screen, so
 * they check a copy of alive_ after waiting and before they touch members. A recording is loaded
 * as a clip, given its words, then staged and perhaps used.
 */
#include "tavro/ui/speech/voice_screen.hpp"

#include "tavro/services/file_service.hpp"
#include "tavro/ui/prompt_text.hpp"
#include "tavro/ui/shared/shown_name.hpp"
#include "tavro/ui/shared/sparkle.hpp"
#include "tavro/ui/speech/engine_picker.hpp"
#include "tavro/ui/speech/voice_recorder.hpp"
#include "tavro/ui/speech/voice_screen_parts.hpp"

#include <tavro/data/plan_repository.hpp>
#include <tavro_ai/llm/llm_exception.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_platform/ui/keyed.hpp>
#include <tavro_platform/ui/messenger.hpp>
#include <tavro_platform/ui/router.hpp>
#include <tavro_text/utf.hpp>

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/progressbar.h>
#include <gtkmm/spinner.h>

#include <glibmm/markup.h>

#include <cstdio>

namespace tavro::ui::speech {

using platform::ui::keyed;

namespace {

// Returned by value because raw() refers into a temporary string that is gone once the statement
// ends.
std::string voiceFieldText(Gtk::TextView& field) { return field.get_buffer()->get_text().raw(); }

// A clip keeps its first seconds only; a sound file past this is no voice sample.
constexpr std::uintmax_t kMostClipFileBytes = 100u << 20;

}  // namespace

// The clip's length in seconds with one decimal; a clip of 20 s or more is
// cut to its first 20 s when it becomes a voice.
std::string clipLength(std::size_t samples, int sampleRate) {
  // Whole microseconds, multiplied before dividing so that no fraction of a second is lost: 66150
  // samples at 44100 a second give 1500000, shown as 1.5 s. A rate of zero or less counts as no
  // length and shows 0.0 s.
  const long long micros = sampleRate > 0 ? static_cast<long long>(samples) * 1'000'000 / sampleRate : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(micros) / 1e6);
  std::string line = text;
  // Tested on the exact length and not on the rounded text, so a clip of 19.96 s reads 20.0 s and
  // still gets no note about the cut.
  if (micros >= 20'000'000) line += " (the first 20 s)";
  return line;
}

// Works from the takes service and the cubit, not from the state passed in. The order of packing
// is the order on screen: notes button, maker, time, Make row, progress, then the takes.
void VoiceScreen::describeTab(const bloc::VoiceScreenState&) {
  const bloc::VoiceTakesState& takes = links_.takes.state();
  // False while the service holds takes for another voice; the Make button is then off and the
  // method ends before it lists takes or errors.
  const bool shown = links_.takes.shows(takesKey_);
  const bool running = takes.making > 0;
  const std::vector<audio::EngineInfo> makers = cubit_->makers();
  const std::optional<std::string> maker = cubit_->defaultMaker(links_.takes.madeWith());
  // Empty when there is no maker or no time is known for it; the time texts are then left out and
  // no guess is shown.
  const std::optional<int> perTake = maker ? links_.takes.secondsPerTake(*maker) : std::nullopt;
  const bool timed = perTake.has_value();
  const int seconds = perTake.value_or(0);

  const bool character = std::holds_alternative<audio::CharacterVoice>(cubit_->subject());
  // The button needs a character as the subject, the AI switched on and a function to ask; a
  // missing callback counts the same as a no.
  if (character && links_.aiOn && links_.aiOn() && links_.voiceForCharacter) {
    const std::string who = cubit_->state().who.value_or("their");
    auto* ask = keyed(Gtk::make_managed<Gtk::Button>(), "voice.describe.ai");
    auto* inside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    if (asking_) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      inside->pack_start(*spinner, Gtk::PACK_SHRINK);
    } else {
      inside->pack_start(*makeSparkle(), Gtk::PACK_SHRINK);
    }
    inside->pack_start(*nameLabel("From " + who + "\u2019s notes"), Gtk::PACK_SHRINK);
    ask->add(*inside);
    // Named by what it does, not by its sparkle.
    platform::ui::setAccessibleName(*ask, "Describe the voice from " + who + "\u2019s notes");
    ask->set_relief(Gtk::RELIEF_NONE);
    ask->set_halign(Gtk::ALIGN_START);
    // Off while an answer is awaited, so a second click cannot start another request beside the
    // first.
    ask->set_sensitive(!asking_);
    ask->signal_clicked().connect([this] { platform::detach(fromNotes()); });
    partB_.pack_start(*ask, Gtk::PACK_SHRINK);
  }
  if (!makers.empty()) {
    EnginePickerOptions options;
    options.label = "Made with";
    options.choices = makers;
    options.router = links_.router;
    for (const auto& row : makers) {
      // A row without a kind is still offered in the picker, but it gets no time note and cannot
      // be the chosen one.
      if (!row.kind) continue;
      const std::string kind(voices::VoiceEngineKind::of(*row.kind).id);
      // Two ids are in play: the picker works with row ids, the takes service with kind ids. This
      // turns the kind into a row, and onChanged below turns the row back into a kind.
      if (maker && kind == *maker) options.chosen = row.id;
      if (std::optional<int> time = links_.takes.secondsPerTake(kind)) {
        options.notes[row.id] = bloc::aboutTime(*time) + " each here";
      }
    }
    // makers is captured by value, as the picker calls this long after describeTab has returned.
    // An empty id, or a row without a kind, changes no setting.
    options.onChanged = [this, makers](std::optional<std::string> id) {
      for (const auto& row : makers) {
        if (id && row.id == *id && row.kind) {
          platform::detach(links_.takes.setMadeWith(std::string(voices::VoiceEngineKind::of(*row.kind).id)));
        }
      }
      // The Make button and the time note hold the maker found when the tab was built, so a new
      // choice shows in them only after a redraw.
      redrawSoon_();
    };
    partB_.pack_start(*keyed(Gtk::make_managed<EnginePicker>(std::move(options)), "voice.madeWith"), Gtk::PACK_SHRINK);
  } else {
    partB_.pack_start(*voiceNote("Nothing on this device makes voices from a description yet. Voice engines lists "
                                 "what can be added.",
                                 "voice.describe.noEngine"),
                      Gtk::PACK_SHRINK);
    auto* engines = keyed(Gtk::make_managed<Gtk::Button>("Voice engines\u2026"), "voice.describe.engines");
    engines->set_relief(Gtk::RELIEF_NONE);
    engines->set_halign(Gtk::ALIGN_START);
    engines->signal_clicked().connect([this] {
      if (links_.router) platform::detach(links_.router->push("/settings/speech/engines"));
    });
    partB_.pack_start(*engines, Gtk::PACK_SHRINK);
  }
  // During a run the time moves into the status line beside Stop, so it is not shown twice.
  if (timed && !running) {
    partB_.pack_start(*voiceNote(capitalisedAbout(seconds) + " for each take on this device.", "voice.make.time"),
                      Gtk::PACK_SHRINK);
  }
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* make = keyed(Gtk::make_managed<Gtk::Button>("Make 3"), "voice.make");
  make->get_style_context()->add_class("filled");
  // All three must hold: a maker to work with, no run under way for this or another voice, and a
  // takes list that belongs to this screen.
  make->set_sensitive(maker.has_value() && !running && shown);
  make->signal_clicked().connect([this, maker] {
    // The description is read at the click, so it includes words typed since the tab was drawn,
    // while the maker is the one captured at drawing.
    if (maker) platform::detach(links_.takes.make(takesKey_, voiceFieldText(description_), *maker));
  });
  row->pack_start(*make, Gtk::PACK_SHRINK);
  if (running && shown) {
    // made counts finished takes, so the one in progress is made + 1: with 1 of 3 done this reads
    // Making take 2 of 3.
    std::string status = takes.stopping
                             ? std::string("Stopping after this take\u2026")
                             : "Making take " + std::to_string(takes.made + 1) + " of " + std::to_string(takes.making);
    if (!takes.stopping && timed) status += " \u00B7 " + bloc::aboutTime(seconds) + " each";
    auto* making = voiceNote(status, "voice.making");
    row->pack_start(*making, Gtk::PACK_EXPAND_WIDGET);
    auto* stop = keyed(Gtk::make_managed<Gtk::Button>("Stop"), "voice.stop");
    stop->get_style_context()->add_class("outlined");
    // Once stopping, the run still finishes its current take, and a second press would add
    // nothing.
    stop->set_sensitive(!takes.stopping);
    stop->signal_clicked().connect([this] { links_.takes.stop(); });
    row->pack_start(*stop, Gtk::PACK_SHRINK);
  }
  partB_.pack_start(*row, Gtk::PACK_SHRINK);
  if (running && shown) {
    auto* bar = keyed(Gtk::make_managed<Gtk::ProgressBar>(), "voice.making.progress");
    platform::ui::setAccessibleName(*bar, "Making takes");
    // running means that making is above zero, so the division is sound; 1 take done of 3 fills a
    // third of the bar.
    bar->set_fraction(static_cast<double>(takes.made) / takes.making);
    partB_.pack_start(*bar, Gtk::PACK_SHRINK);
  }
  // Leaves before the error and the list, since both would belong to the other voice.
  if (!shown) {
    partB_.pack_start(*voiceNote("Takes are still being made for another voice. They will be on that voice\u2019s "
                                 "screen; then you can make some here.",
                                 "voice.takes.elsewhere"),
                      Gtk::PACK_SHRINK);
    return;
  }
  if (takes.error) partB_.pack_start(*errorNote(*takes.error, "voice.takes.error"), Gtk::PACK_SHRINK);
  for (const auto& take : takes.takes) {
    const std::string number = std::to_string(take.number);
    // The take's own number goes into both key and title, so a row is named by the take it shows
    // and not by its place in the list.
    partB_.pack_start(*candidateRow(bloc::FreshCandidate::take(take), "voice.take." + number, "Take " + number),
                      Gtk::PACK_SHRINK);
  }
  if (!takes.takes.empty()) {
    partB_.pack_start(*voiceNote("Each take says the same sentence, so they compare like for like. They stay until "
                                 "you leave."),
                      Gtk::PACK_SHRINK);
  }
}

// The AI writes a description from the character's codex entry.
platform::Task<void> VoiceScreen::fromNotes() {
  const auto* character = std::get_if<audio::CharacterVoice>(&cubit_->subject());
  // Checked again here, though the button is drawn only for a character with voiceForCharacter
  // set, because plan is not part of that test and is used below.
  if (!character || !links_.plan || !links_.voiceForCharacter) co_return;
  // This copy lives in the coroutine, so it can still be read when the screen is gone; reading
  // alive_ itself would then touch a destroyed object.
  auto alive = alive_;
  // Raised before the first wait, so the redraw shows the spinner and turns the button off for the
  // whole request.
  asking_ = true;
  redrawSoon_();
  // Copied before the first wait, so that nothing after it reads through the character pointer,
  // which the subject may no longer back by then.
  const std::string entryId = character->entryId;
  try {
    platform::Task<std::vector<format::CodexEntry>> reading = links_.plan->codex();
    std::vector<format::CodexEntry> entries = co_await reading;
    if (!*alive) co_return;
    // Stays null when the codex has no entry with this id; the AI is then not asked, the
    // description is kept, and the flag is still lowered at the end.
    const format::CodexEntry* entry = nullptr;
    for (const auto& candidate : entries) {
      if (candidate.id == entryId) entry = &candidate;
    }
    if (entry) {
      std::string notes;
      if (!entry->aliases.empty()) {
        notes = "Also called: ";
        // The separator goes before each alias but the first: Fox and Red give the line Also
        // called: Fox, Red, with the entry's text starting below it.
        for (std::size_t i = 0; i < entry->aliases.size(); ++i) notes += (i ? ", " : "") + entry->aliases[i];
        notes += "\n";
      }
      notes += text::utf16ToUtf8(entry->body.plainText());
      platform::Task<ai::VoiceDescription> asking = links_.voiceForCharacter(entry->name, notes);
      // The credits are counted even when the screen has gone meanwhile.
      const auto creditsSpent = links_.creditsSpent;
      ai::VoiceDescription answer = co_await asking;
      if (answer.credits > 0 && creditsSpent) creditsSpent(answer.credits);
      if (!*alive) co_return;
      // Replaces the whole description, including anything typed while the answer was on its way.
      description_.get_buffer()->set_text(answer.description);
    }
  } catch (const ai::LlmException& failure) {
    // After a failure control goes on to the lines below, so the button comes back and the user
    // can ask again.
    if (*alive && links_.messenger) links_.messenger->show(platform::ui::SnackBar(failure.what()));
  }
  if (!*alive) co_return;
  asking_ = false;
  redrawSoon_();
}

// The tab grows with what is known. Without a clip it ends after the file button, without an
// engine to read the voice it ends with a note, and otherwise it offers the two buttons of step 3
// and a hint.
void VoiceScreen::recordingTab(const bloc::VoiceScreenState& state) {
  partA_.pack_start(*voiceStep(1, "Record, or choose a recording"), Gtk::PACK_SHRINK);
  partA_.pack_start(*voiceNote("One person speaking for 5 to 20 seconds, with no music or other voices. The voice "
                               "copies how they sound, accent and all."),
                    Gtk::PACK_SHRINK);
  if (!state.clip) {
    partA_.pack_start(*voiceNote("Something to read aloud:"), Gtk::PACK_SHRINK);
    auto* prompt = keyed(Gtk::make_managed<Gtk::Label>(), "voice.recording.prompt");
    // Set as markup for the font and the line height, so the sentence is escaped to be taken as
    // plain text.
    prompt->set_markup("<span font_family=\"Literata\" size=\"17pt\" line_height=\"1.4\">" +
                       Glib::Markup::escape_text(bloc::VoiceScreenCubit::kSampleSentence) + "</span>");
    prompt->set_line_wrap(true);
    prompt->set_xalign(0);
    partA_.pack_start(*prompt, Gtk::PACK_SHRINK);
  } else {
    auto* clip = keyed(Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8), "voice.recording.clip");
    auto* play = keyed(Gtk::make_managed<Gtk::Button>(), "voice.recording.play");
    play->set_image_from_icon_name("media-playback-start-symbolic", Gtk::ICON_SIZE_BUTTON);
    play->set_tooltip_text("Play the recording");
    play->get_accessible()->set_name("Play the recording");
    play->signal_clicked().connect([this] { platform::detach(cubit_->playClip()); });
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    lines->pack_start(*nameLabel(state.clip->name), Gtk::PACK_SHRINK);
    lines->pack_start(*voiceNote(clipLength(state.clip->audio.samples().size(), state.clip->audio.sampleRate()),
                                 "voice.recording.length"),
                      Gtk::PACK_SHRINK);
    auto* clear = keyed(Gtk::make_managed<Gtk::Button>(), "voice.recording.clear");
    clear->set_image_from_icon_name("edit-clear-symbolic", Gtk::ICON_SIZE_BUTTON);
    clear->set_tooltip_text("Clear");
    clear->get_accessible()->set_name("Clear");
    clear->signal_clicked().connect([this] {
      // The words describe this clip, so they go with it; left behind, they would be taken for the
      // words of the next one.
      words_.get_buffer()->set_text("");
      cubit_->clearClip();
    });
    clip->pack_start(*play, Gtk::PACK_SHRINK);
    clip->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
    clip->pack_start(*clear, Gtk::PACK_SHRINK);
    partA_.pack_start(*clip, Gtk::PACK_SHRINK);
  }
  // The recorder outlives a single drawing of the tab, so it is told each time whether there is a
  // clip; it may also be absent.
  if (recorder_) recorder_->setHasClip(state.clip.has_value());
  auto* pick = keyed(Gtk::make_managed<Gtk::Button>(state.clip ? "Choose another file" : "Choose a file"),
                     "voice.recording.pick");
  pick->set_image_from_icon_name("document-open-symbolic", Gtk::ICON_SIZE_BUTTON);
  pick->set_always_show_image(true);
  pick->get_style_context()->add_class("outlined");
  pick->set_halign(Gtk::ALIGN_START);
  // pickFile uses files without a test of its own, so this is what keeps it from running on a null
  // pointer.
  pick->set_sensitive(links_.files != nullptr);
  pick->signal_clicked().connect([this] { platform::detach(pickFile()); });
  partB_.pack_start(*pick, Gtk::PACK_SHRINK);
  if (!state.clip) return;

  partB_.pack_start(*voiceStep(2, "What is said in it"), Gtk::PACK_SHRINK);
  partC_.pack_start(*voiceStep(3, "Use it"), Gtk::PACK_SHRINK);
  if (!cubit_->voicesReadHere()) {
    // A voice made of the recording would be read by nothing here.
    partC_.pack_start(*voiceNote(bloc::VoiceScreenCubit::kNothingReads, "voice.recording.next"), Gtk::PACK_SHRINK);
    return;
  }
  // Spaces and line breaks alone count as no words. Both buttons of step 3 stay off until there is
  // some text.
  const bool noWords = trimText(voiceFieldText(words_)).empty();
  const std::string useLabel = cubit_->useLabel();
  const std::string useInSentence = platform::shownInSentence(useLabel);
  auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* useIt = keyed(Gtk::make_managed<Gtk::Button>(), "voice.recording.use");
  auto* useText = keyed(nameLabel(useLabel), "voice.recording.use.label");
  auto* useInside = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  auto* check = Gtk::make_managed<Gtk::Image>();
  check->set_from_icon_name("object-select-symbolic", Gtk::ICON_SIZE_BUTTON);
  useInside->pack_start(*check, Gtk::PACK_SHRINK);
  useInside->pack_start(*useText, Gtk::PACK_SHRINK);
  useIt->add(*useInside);
  useIt->get_style_context()->add_class("filled");
  useIt->set_sensitive(!noWords);
  // Both buttons stage the recording; only this one goes on to use it.
  useIt->signal_clicked().connect([this] { stageRecording(true); });
  auto* confirm = keyed(Gtk::make_managed<Gtk::Button>("Hear it read a line first"), "voice.recording.confirm");
  confirm->get_style_context()->add_class("outlined");
  confirm->set_sensitive(!noWords);
  confirm->signal_clicked().connect([this] { stageRecording(false); });
  buttons->pack_start(*useIt, Gtk::PACK_SHRINK);
  buttons->pack_start(*confirm, Gtk::PACK_SHRINK);
  partC_.pack_start(*buttons, Gtk::PACK_SHRINK);
  std::string next;
  // Compared by key, as a take or another candidate may be the staged one; without a recording or
  // anything staged this is false.
  const bool recordingStaged =
      state.recording && state.staged && bloc::candidateKey(*state.staged) == state.recording->key;
  if (noWords) {
    next = "Write what is said in the recording to go on.";
  } else if (recordingStaged) {
    next =
        "It is at the top of this screen now: Hear reads the line in this voice, and " + useInSentence + " keeps it.";
  } else {
    next = useInSentence +
           " makes this recording their voice. To hear it read a line before deciding, it goes to the top "
           "of this screen.";
  }
  partC_.pack_start(*voiceNote(next, "voice.recording.next"), Gtk::PACK_SHRINK);
}

// A recording made here is taken to be of the prompt, so its words are filled in and step 2 starts
// out done. The text can still be edited if something else was said.
void VoiceScreen::onRecorded(voices::VoiceAudio audio) {
  // set_text emits the buffer's changed signal before it returns, so the flag is up for just that
  // time and marks the change as one made by code and not by typing.
  filling_ = true;
  words_.get_buffer()->set_text(bloc::VoiceScreenCubit::kSampleSentence);
  filling_ = false;
  cubit_->loadRecorded(audio);
}

// Loads a chosen sound file as the clip. Picking nothing, or a file of another kind, leaves the
// present clip and its words alone.
platform::Task<void> VoiceScreen::pickFile() {
  auto alive = alive_;
  std::optional<services::PickedFile> picked;
  try {
    platform::Task<std::optional<services::PickedFile>> picking = links_.files->pick({"wav"}, kMostClipFileBytes);
    picked = co_await picking;
  } catch (const services::PickedFileFormatError&) {
    co_return;  // another kind of file: the tab stays as it was
  }
  // The screen is checked before any member is used, since the file dialog may stay open for
  // longer than the screen.
  if (!*alive || !picked) co_return;
  filling_ = true;
  // What is said in a chosen file is not known, so the old words go and step 3 waits until new
  // ones are written.
  words_.get_buffer()->set_text("");
  filling_ = false;
  cubit_->loadClip(picked->bytes, picked->name);
}

void VoiceScreen::stageRecording(bool andUse) {
  // The words go in first, and the recording is read from the state afterwards, so what gets
  // staged reflects the text in the field at the click.
  cubit_->confirmWords(voiceFieldText(words_));
  const auto& recording = cubit_->state().recording;
  // Without a recording nothing is staged, and use() is not started either, so a voice staged
  // earlier is not used by mistake.
  if (!recording) return;
  cubit_->stage(*recording);
  if (andUse) platform::detach(use());
}

}  // namespace tavro::ui::speech
