// A loopback HTTPS server for the updater's tests: cpp-httplib over
// OpenSSL, with a certificate authority made when the test runs. The
// updater trusts that authority only through its settings' `ca_file`.
//
// Routes map a path to a canned answer; the server records the headers of
// every request it received.
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tavimek::updater::testing {

struct PkeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct X509Free {
  void operator()(X509* x) const { X509_free(x); }
};
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using Cert = std::unique_ptr<X509, X509Free>;

struct Identity {
  Pkey key;
  Cert cert;
};

inline void add_extension(X509* cert, X509* issuer, int nid, const std::string& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (ext == nullptr) throw std::runtime_error("bad extension " + value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A P-256 key and a certificate for it, signed by `issuer` (self-signed
// when there is none). `san` is the subjectAltName of a server certificate.
inline Identity make_identity(const std::string& common_name, const Identity* issuer,
                              const std::string& san = "") {
  static std::atomic<long> serial{1};
  Identity id{Pkey(EVP_EC_gen("P-256")), Cert(X509_new())};
  X509* x = id.cert.get();
  X509_set_version(x, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 86400);
  X509_set_pubkey(x, id.key.get());
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(common_name.c_str()), -1, -1,
                             0);
  X509* signer = issuer != nullptr ? issuer->cert.get() : x;
  X509_set_issuer_name(x, X509_get_subject_name(signer));
  if (issuer == nullptr) {
    add_extension(x, signer, NID_basic_constraints, "critical,CA:TRUE");
    add_extension(x, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
  } else {
    add_extension(x, signer, NID_basic_constraints, "critical,CA:FALSE");
    add_extension(x, signer, NID_ext_key_usage, "serverAuth");
    add_extension(x, signer, NID_subject_alt_name, san);
  }
  X509_sign(x, issuer != nullptr ? issuer->key.get() : id.key.get(), EVP_sha256());
  return id;
}

inline void write_pem(const Identity& id, const std::filesystem::path& path) {
  FILE* f = std::fopen(path.c_str(), "w");
  PEM_write_X509(f, id.cert.get());
  std::fclose(f);
}

struct Route {
  int status = 200;
  std::string body;
  std::string content_type = "application/octet-stream";
  bool chunked = false;  // no Content-Length: the body in 16 KiB chunks
  bool stall = false;    // answers nothing until the server stops
  // Streams spaces in 16 KiB chunks, without a length, until the client
  // goes away (or kEndlessBound bytes have gone, so that a client that
  // never stops still lets the test end).
  bool endless = false;
  // With the body's full Content-Length, sends only its first `cut_after`
  // bytes and closes the connection: a download cut off midway.
  std::optional<size_t> cut_after;
  // With the body's full Content-Length, sends its first `hold_after` bytes
  // and then waits until release_held() or the server stops before sending
  // the rest: a response held in the middle, for ordering a race.
  std::optional<size_t> hold_after;
  // With the body's full Content-Length, sends it `trickle_bytes` at a
  // time, one piece every `trickle_every`: a slow link that keeps coming.
  std::optional<std::chrono::milliseconds> trickle_every;
  size_t trickle_bytes = 16384;
};

inline constexpr std::uint64_t kEndlessBound = std::uint64_t{64} << 20;

class HttpsServer {
 public:
  // A server whose certificate `ca` signed for `san` (by default the
  // loopback address the tests use).
  explicit HttpsServer(const Identity& ca, const std::string& san = "IP:127.0.0.1")
      : identity_(make_identity("updater test server", &ca, san)),
        server_(identity_.cert.get(), identity_.key.get()) {
    server_.Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      answer(request, response);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~HttpsServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
      release_.notify_all();
    }
    server_.stop();
    thread_.join();
  }
  HttpsServer(const HttpsServer&) = delete;
  HttpsServer& operator=(const HttpsServer&) = delete;

  void route(const std::string& path, Route route) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(route);
  }
  [[nodiscard]] std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  [[nodiscard]] int port() const { return port_; }

  // Lets held responses (Route::hold_after) send the rest of their body.
  void release_held() {
    std::lock_guard lock(mutex_);
    released_ = true;
    release_.notify_all();
  }

  // The bytes that endless routes have sent so far.
  [[nodiscard]] std::uint64_t streamed() const { return streamed_; }

  // The headers of each request to `path`, oldest first.
  [[nodiscard]] std::vector<httplib::Headers> requests(const std::string& path) {
    std::lock_guard lock(mutex_);
    return seen_[path];
  }

 private:
  void answer(const httplib::Request& request, httplib::Response& response) {
    Route route;
    {
      std::lock_guard lock(mutex_);
      seen_[request.path].push_back(request.headers);
      const auto it = routes_.find(request.path);
      if (it == routes_.end()) {
        response.status = 404;
        return;
      }
      route = it->second;
    }
    if (route.stall) {
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
      while (!stopping_ && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      response.status = 503;
      return;
    }
    response.status = route.status;
    if (route.endless) {
      const auto provide = [this](size_t, httplib::DataSink& sink) {
        static const std::string chunk(16384, ' ');
        if (stopping_ || streamed_ >= kEndlessBound) {
          sink.done();
          return true;
        }
        if (!sink.write(chunk.data(), chunk.size())) return false;  // the client went away
        streamed_ += chunk.size();
        return true;
      };
      response.set_chunked_content_provider(route.content_type, provide);
    } else if (route.cut_after || route.hold_after || route.trickle_every) {
      auto body = std::make_shared<std::string>(route.body);
      const size_t cut = route.cut_after.value_or(body->size());
      const size_t hold = route.hold_after.value_or(body->size());
      const auto every = route.trickle_every;
      const size_t piece = route.trickle_bytes;
      response.set_content_provider(
          body->size(), route.content_type,
          [this, body, cut, hold, every, piece](size_t offset, size_t length,
                                                httplib::DataSink& sink) {
            if (every) {
              std::unique_lock lock(mutex_);
              if (release_.wait_for(lock, *every, [this] { return stopping_.load(); })) {
                return false;
              }
              length = std::min(length, piece);
            }
            if (offset >= cut) return false;  // closes the connection
            if (offset >= hold) {
              std::unique_lock lock(mutex_);
              release_.wait(lock, [this] { return released_ || stopping_; });
              if (stopping_) return false;
            }
            const size_t limit = offset < hold ? std::min(cut, hold) : cut;
            const size_t n = std::min(length, limit - offset);
            return sink.write(body->data() + offset, n);
          });
    } else if (route.chunked) {
      auto body = std::make_shared<std::string>(route.body);
      response.set_chunked_content_provider(
          route.content_type, [body](size_t offset, httplib::DataSink& sink) {
            if (offset < body->size()) {
              const size_t n = std::min<size_t>(16384, body->size() - offset);
              sink.write(body->data() + offset, n);
            } else {
              sink.done();
            }
            return true;
          });
    } else if (route.status != 204) {
      response.set_content(route.body, route.content_type);
    }
  }

  Identity identity_;
  httplib::SSLServer server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> streamed_{0};
  std::mutex mutex_;
  std::condition_variable release_;
  bool released_ = false;
  std::map<std::string, Route> routes_;
  std::map<std::string, std::vector<httplib::Headers>> seen_;
};

}  // namespace tavimek::updater::testing
