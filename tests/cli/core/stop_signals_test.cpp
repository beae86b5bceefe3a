/*
 * Raises real SIGTERM and SIGINT in the test process to check when a held stop gets delivered. A
 * counting handler replaces the default action, so a delivery shows as g_stops going up instead of
 * ending the process. Each test installs the handler before it raises anything, zeroes the counter
 * and puts the old actions back at its end.
 */
#include "cli/stop_signals.h"

#include <gtest/gtest.h>

#include <csignal>

namespace zv::cli {
namespace {

volatile std::sig_atomic_t g_stops = 0;
void CountStop(int) { g_stops = g_stops + 1; }

TEST(StopSignals, AStopWaitsDuringTheScansAndActsAtTheNextBox) {
  struct sigaction count {
  }, old_term{}, old_int{};
  count.sa_handler = CountStop;
  sigemptyset(&count.sa_mask);
  ASSERT_EQ(0, sigaction(SIGTERM, &count, &old_term));
  ASSERT_EQ(0, sigaction(SIGINT, &count, &old_int));
  g_stops = 0;
  {
    const HeldStopSignals held;
    // Two different signals can both be pending at once; the same one raised twice would merge
    // into one and the count of 2 below would fail.
    std::raise(SIGTERM);
    std::raise(SIGINT);
    EXPECT_EQ(0, g_stops) << "a stop acted in the middle of a scan";
    {
      const StopSignalsLetThrough box;
      EXPECT_EQ(2, g_stops);
    }
    std::raise(SIGTERM);
    EXPECT_EQ(2, g_stops) << "held again after the box";
  }
  // Back to the mask from before: the waiting one acts now.
  EXPECT_EQ(3, g_stops);
  sigaction(SIGTERM, &old_term, nullptr);
  sigaction(SIGINT, &old_int, nullptr);
}

TEST(StopSignals, AnImportTakesAWaitingStopAtItsScanBoundary) {
  struct sigaction count {
  }, old_int{};
  count.sa_handler = CountStop;
  sigemptyset(&count.sa_mask);
  ASSERT_EQ(0, sigaction(SIGINT, &count, &old_int));
  g_stops = 0;
  {
    const HeldStopSignals held;
    EXPECT_FALSE(TakeHeldStopSignal());
    std::raise(SIGINT);
    EXPECT_TRUE(TakeHeldStopSignal());
    EXPECT_FALSE(TakeHeldStopSignal()) << "taken once";
  }
  EXPECT_EQ(0, g_stops) << "a taken stop never acts";
  sigaction(SIGINT, &old_int, nullptr);
}

}  // namespace
}  // namespace zv::cli
