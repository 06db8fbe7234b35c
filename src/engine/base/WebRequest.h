// HTTP GET on a worker thread, polled from the frame loop so a slow or silent server never stalls
// a frame. Routines wait with `co_await eng::Until([&] { return req->isDone(); })`.
//
// Only http and https go over the network (redirects included). "file://" addresses are read from
// disk at once (the request is done when Get returns), and only below the folder given as
// fileRoot, so an address that comes from outside cannot reach other files.
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

struct WebRequestOptions {
  double connectTimeout = 3;  // seconds to establish the connection
  double totalTimeout = 5;    // seconds for the whole transfer
  size_t maxBytes = 4 << 20;  // a longer body is a failure, not an unbounded allocation
  std::string fileRoot;  // folder that file:// addresses must stay inside; empty = none allowed
};

class WebRequest {
 public:
  // Starts the request at once; the result arrives later on the returned object.
  static std::shared_ptr<WebRequest> Get(std::string url, WebRequestOptions options = {});

  // Aborts a transfer still in flight and waits for the worker to notice (well under a second).
  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // Runs with fixed frame times (headless) have every poll wait for the answer, so an answer
  // arrives on the same frame in every run however busy the machine is; the timeouts still bound
  // the wait. Off by default: a frame never waits on the network.
  static void SetPollsWait(bool wait);
  static bool PollsWait();

  const std::string& url() const { return url_; }
  bool isDone() const;
  // Valid once isDone(): a 2xx answer (or a readable file) counts as success.
  bool succeeded() const;
  long responseCode() const;
  std::string text() const;
  std::string error() const;

 private:
  WebRequest(std::string url, WebRequestOptions options);
  void Run();
  void RunHttp();
  void RunFile();
  void Finish(bool ok, long code, std::string body, std::string error);
  static int OnProgress(void* self, long long, long long, long long, long long);
  static size_t OnData(char* data, size_t size, size_t count, void* self);

  std::string url_;
  WebRequestOptions options_;
  std::string buffer_;  // worker-only until done
  std::atomic<bool> done_{false};
  std::atomic<bool> abort_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable finished_;
  bool ok_ = false;
  long code_ = 0;
  std::string body_, error_;
  std::thread worker_;
};

}  // namespace eng
