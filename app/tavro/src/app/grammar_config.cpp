#include "tavro/app/grammar_config.hpp"

#include <glib.h>

#include <atomic>

namespace tavro::app {

voice::GrammarConfig grammarConfigFrom(const services::AppSettings& settings) {
  voice::GrammarConfig stored;
  if (settings.grammarConfigJson) {
    if (auto read = voice::GrammarConfig::fromJsonText(*settings.grammarConfigJson)) {
      stored = std::move(*read);
    } else {
      static std::atomic<bool> warned{false};
      if (!warned.exchange(true)) {
        g_warning(
            "The stored command words are not a JSON object; the default command words apply until they are "
            "saved again.");
      }
    }
  }
  voice::GrammarConfigParams params;
  params.prefix = stored.prefix();
  for (std::size_t i = 0; i < voice::kCommandKindCount; ++i) {
    const auto kind = static_cast<voice::CommandKind>(i);
    params.commandWords[kind] = stored.commandWords(kind);
  }
  for (std::size_t i = 0; i < voice::kShortcutKindCount; ++i) {
    const auto kind = static_cast<voice::ShortcutKind>(i);
    params.shortcutWords[kind] = stored.shortcutWords(kind);
  }
  params.verbatimWord = stored.verbatimWord();
  params.automaticPunctuation = settings.automaticPunctuation;
  params.aiEnabled = settings.aiMode != services::AiMode::off;
  return voice::GrammarConfig(std::move(params));
}

}  // namespace tavro::app
