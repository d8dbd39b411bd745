#pragma once

#include <tavro/bloc/shared/read_aloud_holder.hpp>
#include <tavro/data/pronunciation_repository.hpp>
#include <tavro_platform/async/task.hpp>

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Gtk {
class Window;
}

namespace tavro::data {
class ProjectSession;
}

// The open project's pronunciations: words the voices read wrongly, each
// with what to say instead, heard through the reader and edited in a
// dialog. Keys: "pron." + word for a row (".remove", ".hear" for its
// buttons), "pron.add", "pron.hint"; the dialog "pron.dialog" with
// "pron.word", "pron.say" and "pron.save".
namespace tavro::ui::library {

class PronunciationsList : public Gtk::Box {
 public:
  // Without a reader no entry can be heard.
  PronunciationsList(data::ProjectSession& session, bloc::ReadAloudHolder* reader);
  ~PronunciationsList() override;

  // Loads the list again; ends when it shows.
  platform::Task<void> reload();
  // The edit dialog for an entry, or for a new one; stores what is saved.
  platform::Task<void> edit(std::optional<data::Pronunciation> existing);

 private:
  void fill(const std::vector<data::Pronunciation>& entries);
  Gtk::Widget* row(const data::Pronunciation& entry);
  platform::Task<void> remove(std::string word);
  data::PronunciationRepository& repository();

  data::ProjectSession& session_;
  bloc::ReadAloudHolder* reader_;
  std::unique_ptr<data::PronunciationRepository> repository_;  // made on first use
  Gtk::Box rows_{Gtk::ORIENTATION_VERTICAL, 2};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The list in a sheet headed "Pronunciations" over the window.
platform::Task<void> showPronunciations(Gtk::Window& parent, data::ProjectSession& session,
                                        bloc::ReadAloudHolder* reader);

}  // namespace tavro::ui::library
