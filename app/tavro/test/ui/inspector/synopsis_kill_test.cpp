// The inspector's edits survive the application being killed: a synopsis
// typed into the inspector of the running program is in structure.json, and
// the file is whole, when the program is killed once it has saved.
#include "../write/write_tab_fixture.hpp"

#include <tavro/ui/safe_text_field.hpp>

#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <fstream>

extern char** environ;

namespace tavro::app {
namespace {

// Set in the program this test starts again as the one to kill: the pipe it
// reports on.
constexpr const char* kReportEnv = "TAVRO_INSPECTOR_TYPIST_REPORT";
constexpr const char* kSynopsis = "The ferry is late and Mara waits on the quay.";

class InspectorKill : public WriteTab {
 protected:
  // The program to kill: types the synopsis into the inspector of the open
  // scene, reports the project's folder and goes on running until killed.
  [[noreturn]] void typeSynopsisUntilKilled(int report) {
    TavroApp& app = start();
    TavroAppState& state = app.state();
    openNewProject(state);
    click("write.overflow");
    platform::testing::runUntilIdle();
    auto* info = dynamic_cast<Gtk::MenuItem*>(findInAnyWindow("write.menu.inspector"));
    if (!info) _exit(2);
    auto* menu = static_cast<Gtk::Menu*>(info->get_parent());
    menu->select_item(*info);
    menu->activate_item(*info);
    if (!platform::testing::waitUntil([&] { return shows("inspector.synopsis"); }, kLimit)) _exit(3);
    ui::SafeTextField* field = nullptr;
    for (Gtk::Widget* at = findInAnyWindow("inspector.synopsis"); at && !field; at = at->get_parent()) {
      field = dynamic_cast<ui::SafeTextField*>(at);
    }
    if (!field) _exit(4);
    field->setText(kSynopsis);
    const std::string folder = state.services().session->current()->summary.path + "\n";
    if (write(report, folder.data(), folder.size()) != static_cast<ssize_t>(folder.size())) _exit(5);
    for (;;) g_main_context_iteration(nullptr, TRUE);
  }
};

std::string synopsisIn(const nlohmann::json& nodes) {
  for (const auto& node : nodes) {
    if (node.value("synopsis", "") == kSynopsis) return kSynopsis;
    if (node.contains("children")) {
      if (std::string found = synopsisIn(node["children"]); !found.empty()) return found;
    }
  }
  return {};
}

// Whether the structure file on disk already holds the typed synopsis.
bool savedSynopsisIn(const fs::path& structure) {
  std::ifstream in(structure);
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  return !json.is_discarded() && json.contains("roots") && synopsisIn(json["roots"]) == kSynopsis;
}

TEST_F(InspectorKill, ASynopsisTypedBeforeAKillIsInAWholeStructureFile) {
  if (const char* report = std::getenv(kReportEnv)) typeSynopsisUntilKilled(std::atoi(report));

  // The typist's temporary folders are made in one of this test's own.
  services::testing::TempFolder scratch;
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  std::vector<std::string> environment;
  for (char** at = environ; *at; ++at) {
    if (!std::string(*at).starts_with("TMPDIR=")) environment.emplace_back(*at);
  }
  environment.push_back(std::string(kReportEnv) + "=" + std::to_string(pipeEnds[1]));
  environment.push_back("TMPDIR=" + scratch.path().string());
  std::vector<char*> envp;
  for (auto& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);
  std::string program = fs::read_symlink("/proc/self/exe").string();
  std::string filter = "--gtest_filter=InspectorKill.ASynopsisTypedBeforeAKillIsInAWholeStructureFile";
  char* argv[] = {program.data(), filter.data(), nullptr};
  const pid_t typist = fork();
  ASSERT_GE(typist, 0);
  if (typist == 0) {
    close(pipeEnds[0]);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  close(pipeEnds[1]);

  // The typist reports once the synopsis is typed and is killed as soon as
  // its save is on disk, however long a busy machine takes to get there:
  // what the kill must not lose is the saved synopsis.
  std::string reported;
  char buffer[512];
  for (ssize_t got = 0;
       reported.find('\n') == std::string::npos && (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    reported.append(buffer, static_cast<std::size_t>(got));
  }
  close(pipeEnds[0]);
  const fs::path structure = fs::path(reported.substr(0, reported.find('\n'))) / "structure.json";
  if (reported.find('\n') != std::string::npos) {
    platform::testing::waitUntil([&] { return savedSynopsisIn(structure); }, kLimit);
  }
  kill(typist, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(typist, &status, 0), typist);
  ASSERT_NE(reported.find('\n'), std::string::npos) << "the typist ended before typing, with status " << status;
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  std::ifstream in(structure);
  ASSERT_TRUE(in) << structure;
  const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(json.is_discarded()) << structure << " is not whole";
  EXPECT_EQ(synopsisIn(json["roots"]), kSynopsis);
}

}  // namespace
}  // namespace tavro::app
