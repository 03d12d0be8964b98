// A printer's host name is looked up within the job's connection time, whatever the name server does.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/spooler/host_lookup.h"
#include "platform/spooler/port.h"

namespace qv::spooler {
namespace {

using Clock = std::chrono::steady_clock;

// A name server that answers only when the test lets it, with the loopback address.
struct SlowNameServer {
  std::mutex lock;
  std::condition_variable changed;
  bool answer = false;
  bool answered = false;
  int asked = 0;
} g_server;

int SlowLookup(const char*, const char* service, const addrinfo* hints, addrinfo** results) {
  std::unique_lock guard(g_server.lock);
  ++g_server.asked;
  g_server.changed.notify_all();
  g_server.changed.wait(guard, [] { return g_server.answer; });
  addrinfo numeric = *hints;
  numeric.ai_flags |= AI_NUMERICHOST;
  const int status = getaddrinfo("127.0.0.1", service, &numeric, results);
  g_server.answered = true;
  g_server.changed.notify_all();
  return status;
}

class HostLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::lock_guard guard(g_server.lock);
    g_server.answer = g_server.answered = false;
    g_server.asked = 0;
    SetHostLookupForTesting(SlowLookup);
  }
  void TearDown() override {
    Answer();
    // The abandoned lookup frees what it found before the next test starts.
    std::unique_lock guard(g_server.lock);
    if (g_server.asked > 0) g_server.changed.wait(guard, [] { return g_server.answered; });
    guard.unlock();
    SetHostLookupForTesting(nullptr);
  }
  // The abandoned lookup's thread has reached the name server.
  static void WaitUntilAsked() {
    std::unique_lock guard(g_server.lock);
    g_server.changed.wait(guard, [] { return g_server.asked > 0; });
  }
  static void Answer() {
    std::lock_guard guard(g_server.lock);
    g_server.answer = true;
    g_server.changed.notify_all();
  }
};

TEST_F(HostLookupTest, ANameServerThatDoesNotAnswerIsLeftAtTheDeadline) {
  bool timedOut = false;
  // The name server answers only after the lookup has returned: waiting for it would hang.
  const AddressList addresses = LookUpHost("printer.example", "9100", Clock::now() + std::chrono::milliseconds(50), &timedOut);
  EXPECT_FALSE(addresses);
  EXPECT_TRUE(timedOut);
  WaitUntilAsked();
}

TEST_F(HostLookupTest, AJobToSuchAPrinterFailsAsNotAnsweringInTime) {
  DWORD error = 0;
  EXPECT_FALSE(PortConnection::Open("socket://printer.example:9100", PortTimeouts{1, 1}, &error));
  EXPECT_EQ(error, WSAETIMEDOUT);
  WaitUntilAsked();
}

TEST_F(HostLookupTest, ANameAnsweredInTimeGivesItsAddresses) {
  Answer();
  bool timedOut = true;
  const AddressList addresses = LookUpHost("printer.example", "9100", Clock::now() + std::chrono::seconds(30), &timedOut);
  ASSERT_TRUE(addresses);
  EXPECT_FALSE(timedOut);
  ASSERT_EQ(addresses->ai_family, AF_INET);
  const auto* address = reinterpret_cast<const sockaddr_in*>(addresses->ai_addr);
  EXPECT_EQ(ntohs(address->sin_port), 9100);
  EXPECT_EQ(ntohl(address->sin_addr.s_addr), INADDR_LOOPBACK);
}

TEST_F(HostLookupTest, NumericAddressesAskNoNameServer) {
  for (const char* host : {"127.0.0.1", "::1"}) {
    bool timedOut = true;
    // Past the deadline already: a numeric address is read, never waited for.
    EXPECT_TRUE(LookUpHost(host, "9100", Clock::now() - std::chrono::seconds(1), &timedOut)) << host;
    EXPECT_FALSE(timedOut) << host;
  }
  std::lock_guard guard(g_server.lock);
  EXPECT_EQ(g_server.asked, 0);
}

}  // namespace
}  // namespace qv::spooler
