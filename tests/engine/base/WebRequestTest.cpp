#include "engine/base/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/Files.h"
#include "support/TempDir.h"
#include "support/TestHttpServer.h"

namespace {

using bbtest::TestHttpServer;
using eng::WebRequest;

// Polls as a frame loop would, bounded by a number of polls.
bool Wait(const std::shared_ptr<WebRequest>& r) {
  for (int i = 0; i < 5000 && !r->isDone(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return r->isDone();
}

eng::WebRequestOptions Short(std::string fileRoot = "") {
  eng::WebRequestOptions o;
  o.connectTimeout = 0.3;
  o.totalTimeout = 0.3;
  o.maxBytes = 64;
  o.fileRoot = std::move(fileRoot);
  return o;
}

TEST(WebRequest, HttpAnswers) {
  TestHttpServer server;
  server.Route("/ok", 200, "hello");
  server.Route("/empty", 204, "");
  server.Route("/big", 200, std::string(65, 'x'));
  server.Route("/moved", 302, "", "Location: /ok\r\n");
  struct Case {
    std::string path;
    bool ok;
    long code;
    std::string text;
  } cases[] = {
      {"ok", true, 200, "hello"},  {"empty", true, 204, ""}, {"moved", true, 200, "hello"},
      {"missing", false, 404, ""}, {"big", false, 200, ""},  // over maxBytes
  };
  for (auto& c : cases) {
    auto r = WebRequest::Get(server.base() + c.path, Short());
    ASSERT_TRUE(Wait(r)) << c.path;
    EXPECT_EQ(r->succeeded(), c.ok) << c.path;
    EXPECT_EQ(r->responseCode(), c.code) << c.path;
    EXPECT_EQ(r->text(), c.text) << c.path;
    EXPECT_EQ(r->error().empty(), c.ok) << c.path;
  }
}

TEST(WebRequest, FailuresEndWithinTheTimeout) {
  TestHttpServer silent;
  silent.SetSilent(true);
  for (std::string url :
       {silent.base() + "x", TestHttpServer::DeadBase() + "x", std::string("ftp://127.0.0.1/x"),
        std::string("gopher://x"), std::string("")}) {
    auto r = WebRequest::Get(url, Short());
    ASSERT_TRUE(Wait(r)) << url;
    EXPECT_FALSE(r->succeeded()) << url;
  }
}

// With polls that wait, the first poll already has the answer: a slow server and a quick one
// answer on the same frame.
TEST(WebRequest, WaitingPollsHaveTheAnswerAtTheFirstPoll) {
  TestHttpServer server;
  server.Route("/ok", 200, "hello");
  TestHttpServer silent;
  silent.SetSilent(true);
  WebRequest::SetPollsWait(true);
  auto answered = WebRequest::Get(server.base() + "ok", Short());
  auto timedOut = WebRequest::Get(silent.base() + "x", Short());
  EXPECT_TRUE(answered->isDone());
  EXPECT_EQ(answered->text(), "hello");
  EXPECT_TRUE(timedOut->isDone());
  EXPECT_FALSE(timedOut->succeeded());
  WebRequest::SetPollsWait(false);
}

TEST(WebRequest, FileAddressesStayInsideTheirFolder) {
  bbtest::TempDir root, outside;
  eng::files::WriteAtomic(root / "doc.json", "{}");
  eng::files::WriteAtomic(outside / "private.txt", "no");
  struct Case {
    std::string url, fileRoot;
    bool ok;
  } cases[] = {
      {"file://" + (root / "doc.json"), root.path(), true},
      {"file://" + (root / "missing.json"), root.path(), false},
      {"file://" + (root / "../") + outside.path().substr(outside.path().rfind('/') + 1) +
           "/private.txt",
       root.path(), false},
      {"file://" + (outside / "private.txt"), root.path(), false},
      {"file://" + (root / "doc.json"), "", false},  // no folder allowed at all
  };
  for (auto& c : cases) {
    auto r = WebRequest::Get(c.url, Short(c.fileRoot));
    // Done on return, so a fixed-step run starts after the same number of frames every time.
    ASSERT_TRUE(r->isDone()) << c.url;
    EXPECT_EQ(r->succeeded(), c.ok) << c.url;
    EXPECT_EQ(r->text(), c.ok ? "{}" : "") << c.url;
  }
}

TEST(WebRequest, DroppingARequestInFlightReturnsPromptly) {
  TestHttpServer silent;
  silent.SetSilent(true);
  auto o = Short();
  o.totalTimeout = 60;
  auto r = WebRequest::Get(silent.base() + "x", o);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));  // connected and waiting
  ASSERT_FALSE(r->isDone());
  auto start = std::chrono::steady_clock::now();
  r.reset();  // must abort rather than wait out the minute-long timeout
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  // Not a speed figure: an abort takes milliseconds, waiting takes the whole 60 s. The bound
  // leaves room for a loaded machine.
  EXPECT_LT(took.count(), 10.0);
}

}  // namespace
