/*
 * Runs the credits sheet against a fake relay, through the same chain of account, repository and
 * cubit in both tests. One opens the sheet over a parent window and waits for the balance to
 * arrive; the other builds the sheet alone and refreshes the cubit itself, with the relay
 * answering an error.
 */
#include "../../services/memory_secrets.hpp"
#include "../view_test_support.hpp"
#include "fake_relay.hpp"

#include <tavro/ui/ai/credits_sheet.hpp>
#include <tavro_platform/ui/keyed.hpp>

#include <gtest/gtest.h>
#include <gtkmm/label.h>

namespace tavro::ui {
namespace {

using platform::testing::runUntilIdle;

TEST(CreditsSheetTest, ShowsTheRelayBalanceInWholeCredits) {
  testing::ensureGtk();
  ai::testing::FakeRelay relay;
  // The label comes from google_balance: 2499999 reads as 2 whole credits, and the 9 in balance
  // does not show.
  relay.server().reply("/api/tesseline/getUser", 200, R"({"balance":9,"google_balance":2499999})");
  auto secrets = std::make_shared<services::testing::MemorySecrets>();
  services::TesselineLive live(secrets, services::RelayAddresses{relay.base(), relay.base()});
  // The callback holds live by reference, so live is declared first and outlives the repository.
  services::LiveCreditsRepository repository([&live] { return live.account(); });
  bloc::CreditsCubit credits(repository);
  Gtk::Window parent;
  testing::settleAt(parent, 600, 800);

  auto shown = showCreditsSheet(parent, credits);
  // The balance arrives some time after the sheet opens, so the label is looked up afresh on each
  // try.
  ASSERT_TRUE(platform::testing::waitUntil(
      [] {
        auto* balance = dynamic_cast<Gtk::Label*>(testing::findInAnyWindow("credits.balance"));
        return balance && balance->get_text() == "2 credits left";
      },
      std::chrono::seconds(20)));
  Gtk::Widget* sheet = testing::findInAnyWindow("credits.sheet");
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(relay.registrations(), 1);
  auto* window = dynamic_cast<Gtk::Window*>(sheet->get_toplevel());
  ASSERT_NE(window, nullptr);
  runUntilIdle();
  testing::savePng(*window, "credits-sheet");
  // Closed and settled while the cubit and relay it was opened with still exist.
  window->close();
  runUntilIdle();
}

TEST(CreditsSheetTest, AnUnknownBalanceShowsADash) {
  testing::ensureGtk();
  ai::testing::FakeRelay relay;
  relay.server().reply("/api/tesseline/getUser", 500, "{}");
  auto secrets = std::make_shared<services::testing::MemorySecrets>();
  services::TesselineLive live(secrets, services::RelayAddresses{relay.base(), relay.base()});
  services::LiveCreditsRepository repository([&live] { return live.account(); });
  bloc::CreditsCubit credits(repository);
  CreditsSheet sheet(credits);
  // This sheet is in no window, so the label is sought inside it once the refresh has ended.
  platform::testing::waitUntilDone(credits.refresh());
  runUntilIdle();
  auto* balance = dynamic_cast<Gtk::Label*>(platform::ui::findKeyed(sheet, "credits.balance"));
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->get_text(), "\u2013 credits left");
}

}  // namespace
}  // namespace tavro::ui
