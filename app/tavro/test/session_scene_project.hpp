/*
 * Sets up a real database, repository and session over a temporary folder, running the loop until
 * each asynchronous step is done, so a test gets an open project from the constructor alone.
 * Scenes are then written straight to the project folder, and the session shows them after a
 * reload.
 */
#pragma once

// A project in a temporary library, opened through the application's own
// session, to which tests add scenes of plain paragraphs.

#include "tavro/data/app_database.hpp"
#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_session.hpp"

#include <tavro_format/project_folder.hpp>
#include <tavro_platform/async/clock.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/testing/temp_folder.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavro::testing {

class SessionSceneProject {
 public:
  // Each object is built on the one before it, and the project must exist before the session can
  // open it.
  SessionSceneProject() {
    using platform::testing::waitUntilDone;
    database = std::make_unique<data::AppDatabase>((root / "tavro.sqlite").string());
    repository = std::make_unique<data::ProjectRepository>(*database, root.string(), platform::systemClock());
    session = std::make_unique<data::ProjectSession>(*repository);
    data::ProjectSummary summary = waitUntilDone(repository->create("Book", format::ProjectType::novel));
    waitUntilDone(session->open(summary));
    projectFolder = summary.path;
  }
  // The close is waited for while the session and repository still exist; the members go only
  // after this body.
  ~SessionSceneProject() { platform::testing::waitUntilDone(database->close()); }
  SessionSceneProject(const SessionSceneProject&) = delete;
  SessionSceneProject& operator=(const SessionSceneProject&) = delete;

  // A scene in the draft with body paragraphs "b00000", "b00001", ...;
  // call session->reload() once the scenes are in.
  void addScene(const std::string& id, const std::string& title, const std::vector<std::u16string>& texts) {
    using platform::testing::waitUntilDone;
    format::ProjectFolder& folder = session->folder();
    // Read afresh for each scene, so the new node joins those added earlier instead of replacing
    // them.
    format::Structure structure = waitUntilDone(folder.readStructure());
    format::BinderNode node = format::BinderNode::make(id, format::NodeKind::text, title);
    node.file = "text/" + id + ".md";
    waitUntilDone(folder.writeStructure(structure.insert(node, structure.draft().id)));
    std::vector<format::Paragraph> paragraphs;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // Index 3 gives "b00003". Numbering starts again in each scene, so an id is unique only
      // within its own text.
      paragraphs.emplace_back("b0000" + std::to_string(i), std::vector<format::Run>{format::Run{texts[i]}});
    }
    waitUntilDone(folder.writeText(*node.file, format::DocumentText(paragraphs)));
  }

 private:
  // Must stay above root, which is initialised from it. It is also destroyed last, so the files
  // outlive the objects that use them.
  platform::testing::TempFolder folder_;

 public:
  const std::filesystem::path root = folder_.path();
  std::string projectFolder;
  // The order of these three matters: destruction runs upwards, so the session goes before the
  // repository and the repository before the database.
  std::unique_ptr<data::AppDatabase> database;
  std::unique_ptr<data::ProjectRepository> repository;
  std::unique_ptr<data::ProjectSession> session;
};

}  // namespace tavro::testing
