#include "tavro/services/spd_say_tts_service.hpp"

#include "tavro/services/speech_markup.hpp"

#include <tavro_platform/async/completer.hpp>
#include <tavro_text/offsets.hpp>

#include <algorithm>
#include <cmath>

namespace tavro::services {

namespace {

constexpr const char* kProgram = "spd-say";

bool isAsciiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

SpdSayTtsService::SpdSayTtsService(platform::StreamController<TtsProgress> progress, platform::Clock& clock)
    : progress_(std::move(progress)), clock_(clock) {}

int SpdSayTtsService::dispatcherRate(double rate) {
  double value = std::round((rate - 1.0) / 2.0 * 100.0);
  return static_cast<int>(std::clamp(value, -100.0, 100.0));
}

std::vector<std::string> SpdSayTtsService::splitForArguments(std::string_view text, std::size_t limit) {
  std::vector<std::string> pieces;
  while (text.size() > limit) {
    std::size_t cut = text::utf8CharacterStart(text, limit);
    // Prefer the last white space before the cut, unless it would leave a
    // tiny piece (then a word is simply cut between characters).
    std::size_t space = text.substr(0, cut).find_last_of(" \t\n\r\f\v");
    if (space != std::string_view::npos && space > limit / 2) cut = space;
    if (cut == 0) cut = limit;  // not UTF-8 after all: cut bytes
    pieces.emplace_back(text.substr(0, cut));
    text.remove_prefix(cut);
    while (!text.empty() && isAsciiSpace(text.front())) text.remove_prefix(1);
  }
  if (!text.empty()) pieces.emplace_back(text);
  return pieces;
}

std::vector<std::vector<std::string>> SpdSayTtsService::speakCommands(std::string_view text,
                                                                      std::optional<double> rate) {
  std::string words = SpeechMarkup::plain(text);
  std::string rateText = std::to_string(dispatcherRate(rate.value_or(1.0)));
  std::vector<std::vector<std::string>> commands;
  // Room for the terminating zero of each argument.
  for (std::string& piece : splitForArguments(words, kMaxArgumentBytes - 1)) {
    commands.push_back({kProgram, "-w", "-r", rateText, "--", std::move(piece)});
  }
  return commands;
}

platform::Task<void> SpdSayTtsService::speak(std::string text, std::optional<double> rate) {
  bool announced = false;
  for (const auto& command : speakCommands(text, rate)) {
    std::shared_ptr<ChildProcess> process;
    try {
      process = ChildProcess::start(command);
    } catch (const ProgramNotFound&) {
      co_return;
    }
    current_ = process;
    if (!announced) {
      progress_.add(TtsProgress{.waiting = false});
      announced = true;
    }
    co_await process->exited();
    // stop() (or a newer reading) took over: the rest is not read.
    if (current_ != process) co_return;
    current_.reset();
  }
}

platform::Task<void> SpdSayTtsService::stop() {
  if (!current_) co_return;
  std::exchange(current_, nullptr)->terminate();
  std::shared_ptr<ChildProcess> stopper;
  try {
    stopper = ChildProcess::start({kProgram, "-S"});
  } catch (const ProgramNotFound&) {
    co_return;
  }
  auto limit = clock_.startTimer(kStopLimit, [stopper] { stopper->kill(); });
  co_await stopper->exited();
}

}  // namespace tavro::services
