// Find and replace, opened from Contents with a real mouse and keyboard:
// the keys typed as it opens go into its Find field, and they find the
// scene's words.
#include <gtest/gtest.h>

#include "tavro_desktop/desktop_driver.hpp"
#include "tavro_desktop/library.hpp"
#include "one_program_suite.hpp"

#include <memory>
#include <string>

namespace {

using namespace tavro::desktop;

class FindJourney : public OneProgramSuite<FindJourney> {
 protected:

  // Contents' magnifier opens the page; the Find button stays disabled
  // until the Find field holds something.
  Element openFind() {
    input::press("alt+3");
    program->click(Query::byId("contents.find"));
    program->waitFor(Query::byId("find.screen"));
    return program->waitFor(Query::byId("find.search"));
  }

  // What the count line says once the search is done.
  void waitForCount(const std::string& count) {
    program->waitUntil(
        [&] {
          const std::optional<Element> line = program->application().find(Query::byId("find.count"));
          return line && line->name() == count;
        },
        "the search to say \"" + count + "\"");
  }

};

TEST_F(FindJourney, AWordTypedIntoAFreshlyOpenedFindIsFound) {
  const Element editor = program->waitFor(Query::byIdPrefix("doc-"));
  input::clickAtCharacter(editor, 0);
  program->waitForFocus(Query::byIdPrefix("doc-"));
  input::type("Ada rowed out. Ada came back.");
  program->waitForText(editor, "Ada rowed out. Ada came back.");

  Element search = openFind();
  input::type("Ada");
  program->waitUntil([&] { return search.sensitive(); }, "the Find button enabled by the typed word");
  input::press("Return");
  waitForCount("2 matches in 1 document");

  // Shown again on the way back from the review, the field has the
  // keyboard with the word all selected, so the next word replaces it.
  program->click(Query::byId("find.review"));
  program->waitFor(Query::byId("changeset.screen"));
  input::press("Escape");
  program->waitUntilGone(Query::byId("changeset.screen"));
  program->waitFor(Query::byId("find.screen"));
  input::type("rowed\n");
  waitForCount("1 match in 1 document");

  // A new Find has the keyboard in its field again.
  input::press("Escape");
  program->waitUntilGone(Query::byId("find.screen"));
  search = openFind();
  input::type("came");
  program->waitUntil([&] { return search.sensitive(); }, "the Find button enabled by the typed word");
  input::press("Return");
  waitForCount("1 match in 1 document");
}

}  // namespace
