#include "engine/base/WebRequest.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/base/Files.h"

namespace eng {

namespace {

// The transfer library, loaded by the first request that goes over the network: it and the
// score of libraries it needs (TLS, Kerberos, LDAP...) would otherwise be mapped and bound at every
// start, though most runs fetch nothing (shipped configuration, local files).
struct CurlApi {
  CURLcode (*globalInit)(long);
  CURL* (*init)();
  CURLcode (*setopt)(CURL*, CURLoption, ...);
  CURLcode (*perform)(CURL*);
  CURLcode (*getinfo)(CURL*, CURLINFO, ...);
  void (*cleanup)(CURL*);
  const char* (*strerror)(CURLcode);
};

template <class F>
bool Bind(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(dlsym(lib, name));
  return f != nullptr;
}

// Null when the library or one of its functions is missing.
const CurlApi* Curl() {
  static const CurlApi* api = []() -> const CurlApi* {
    static CurlApi a;
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return nullptr;
    bool ok =
        Bind(lib, "curl_global_init", a.globalInit) && Bind(lib, "curl_easy_init", a.init) &&
        Bind(lib, "curl_easy_setopt", a.setopt) && Bind(lib, "curl_easy_perform", a.perform) &&
        Bind(lib, "curl_easy_getinfo", a.getinfo) && Bind(lib, "curl_easy_cleanup", a.cleanup) &&
        Bind(lib, "curl_easy_strerror", a.strerror);
    if (!ok || a.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return nullptr;
    return &a;
  }();
  return api;
}

bool StartsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), s.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

// Whether path lies inside root once both are made absolute and free of "." and "..".
bool Inside(const std::string& path, const std::string& root) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  fs::path r = fs::weakly_canonical(fs::absolute(root, ec), ec);
  if (ec || r.empty()) return false;
  auto rel = p.lexically_relative(r);
  return !rel.empty() && *rel.begin() != ".." && !rel.is_absolute();
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, WebRequestOptions options) {
  std::shared_ptr<WebRequest> req(new WebRequest(std::move(url), std::move(options)));
  // A local file is read at once: it cannot stall a frame, and a headless run with fixed frames
  // then sees it at the same frame every time, however busy the machine is.
  if (StartsWith(req->url_, "file://")) {
    req->RunFile();
    return req;
  }
  req->worker_ = std::thread([r = req.get()] { r->Run(); });
  return req;
}

WebRequest::WebRequest(std::string url, WebRequestOptions options)
    : url_(std::move(url)), options_(std::move(options)) {}

WebRequest::~WebRequest() {
  abort_ = true;
  if (worker_.joinable()) worker_.join();
}

bool WebRequest::succeeded() const {
  std::lock_guard lock(mutex_);
  return ok_;
}
long WebRequest::responseCode() const {
  std::lock_guard lock(mutex_);
  return code_;
}
std::string WebRequest::text() const {
  std::lock_guard lock(mutex_);
  return body_;
}
std::string WebRequest::error() const {
  std::lock_guard lock(mutex_);
  return error_;
}

void WebRequest::Run() {
  if (StartsWith(url_, "file://"))
    RunFile();
  else if (StartsWith(url_, "http://") || StartsWith(url_, "https://"))
    RunHttp();
  else
    Finish(false, 0, {}, "unsupported address");
}

void WebRequest::RunFile() {
  std::string path = url_.substr(7);
  if (options_.fileRoot.empty() || !Inside(path, options_.fileRoot))
    return Finish(false, 0, {}, "file address outside the allowed folder");
  auto text = files::ReadText(path);
  if (!text) return Finish(false, 0, {}, "cannot read " + path);
  if (text->size() > options_.maxBytes) return Finish(false, 0, {}, "file too large");
  Finish(true, 200, std::move(*text), {});
}

void WebRequest::RunHttp() {
  const CurlApi* api = Curl();
  if (!api) return Finish(false, 0, {}, "the transfer library (libcurl) cannot be loaded");
  CURL* curl = api->init();
  if (!curl) return Finish(false, 0, {}, "cannot create a transfer");
  char errbuf[CURL_ERROR_SIZE] = {};
  api->setopt(curl, CURLOPT_URL, url_.c_str());
  api->setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  api->setopt(curl, CURLOPT_NOSIGNAL, 1L);  // required for timeouts on a worker thread
  api->setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api->setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  api->setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  api->setopt(curl, CURLOPT_MAXREDIRS, 5L);
  api->setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_.connectTimeout * 1000));
  api->setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options_.totalTimeout * 1000));
  api->setopt(curl, CURLOPT_WRITEFUNCTION, &WebRequest::OnData);
  api->setopt(curl, CURLOPT_WRITEDATA, this);
  api->setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api->setopt(curl, CURLOPT_XFERINFOFUNCTION, &WebRequest::OnProgress);
  api->setopt(curl, CURLOPT_XFERINFODATA, this);
  CURLcode rc = api->perform(curl);
  long code = 0;
  api->getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
  api->cleanup(curl);
  if (rc != CURLE_OK) return Finish(false, code, {}, errbuf[0] ? errbuf : api->strerror(rc));
  if (code < 200 || code >= 300)
    return Finish(false, code, {}, "HTTP status " + std::to_string(code));
  Finish(true, code, std::move(buffer_), {});
}

int WebRequest::OnProgress(void* self, long long, long long, long long, long long) {
  return static_cast<WebRequest*>(self)->abort_.load() ? 1 : 0;
}

size_t WebRequest::OnData(char* data, size_t size, size_t count, void* self) {
  auto* req = static_cast<WebRequest*>(self);
  size_t n = size * count;
  if (req->buffer_.size() + n > req->options_.maxBytes) return 0;  // curl reports a write error
  req->buffer_.append(data, n);
  return n;
}

void WebRequest::Finish(bool ok, long code, std::string body, std::string error) {
  {
    std::lock_guard lock(mutex_);
    ok_ = ok;
    code_ = code;
    body_ = std::move(body);
    error_ = std::move(error);
    // Under the lock, so a poll that waits cannot miss the wake-up.
    done_.store(true, std::memory_order_release);
  }
  finished_.notify_all();
}

namespace {
std::atomic<bool> gPollsWait{false};
}

void WebRequest::SetPollsWait(bool wait) {
  gPollsWait.store(wait);
}

bool WebRequest::PollsWait() {
  return gPollsWait.load();
}

bool WebRequest::isDone() const {
  if (!done_.load(std::memory_order_acquire) && gPollsWait.load()) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return done_.load(std::memory_order_acquire); });
  }
  return done_.load(std::memory_order_acquire);
}

}  // namespace eng
