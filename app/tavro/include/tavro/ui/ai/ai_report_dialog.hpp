#pragma once

#include <tavro/ai/ai_reporter.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/ui/messenger.hpp>

#include <memory>
#include <string>

namespace Gtk {
class Window;
}

// The author's report about an AI result, sent to the relay, and the snack
// bar ("ai.reported") that tells how it went; a cancelled dialog tells
// nothing. Keys: "ai.report", "ai.report.offensive", "ai.report.bug",
// "ai.report.other", "ai.report.text", "ai.report.cancel", "ai.report.send".
namespace tavro::ui {

platform::Task<void> showAiReportDialog(Gtk::Window& parent, std::shared_ptr<tavro::ai::AiReporter> reporter,
                                        platform::ui::Messenger* messenger, std::string request);

}  // namespace tavro::ui
