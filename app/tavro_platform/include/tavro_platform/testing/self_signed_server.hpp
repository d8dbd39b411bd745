/*
 * Builds a throwaway certificate in memory and serves https with it on a free loopback port,
 * counting the requests that get as far as a handler. The identity is made first, since the server
 * is constructed from its certificate and key. Requests are answered on a background thread, which
 * the destructor stops and joins. A test checks isValid() before it uses the address.
 */
#pragma once

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace tavro::platform::testing {

struct KeyFree {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
  void operator()(X509* certificate) const { X509_free(certificate); }
};

// A certificate signed by its own key for the name given (a subject
// alternative name, "IP:127.0.0.1" or "DNS:example.org"): no trust.
struct SelfSignedIdentity {
  std::unique_ptr<EVP_PKEY, KeyFree> key{EVP_EC_gen("P-256")};
  std::unique_ptr<X509, CertificateFree> certificate{X509_new()};

  explicit SelfSignedIdentity(const std::string& subjectAltName) {
    X509* cert = certificate.get();
    // Versions count from zero: 2 means X.509 v3, the one that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    // Valid from a minute ago until an hour ahead.
    X509_gmtime_adj(X509_getm_notBefore(cert), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key.get());
    X509_NAME* name = X509_get_subject_name(cert);
    const std::string commonName = subjectAltName.substr(subjectAltName.find(':') + 1);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* altName = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, subjectAltName.c_str());
    X509_add_ext(cert, altName, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(altName);
    // Signed last, because the signature covers every field set above.
    X509_sign(cert, key.get(), EVP_sha256());
  }
};

// An https server on 127.0.0.1 whose certificate, signed by its own key,
// is for the name given: a client that checks certificates refuses it
// before sending anything.
class SelfSignedServer {
 public:
  explicit SelfSignedServer(const std::string& subjectAltName)
      : identity_(subjectAltName), server_(identity_.certificate.get(), identity_.key.get()) {
    // Leaves the port 0 and no thread started, hence the joinable() check in the destructor.
    if (!server_.is_valid()) return;
    server_.Get(R"(/.*)", [this](const httplib::Request&, httplib::Response& res) {
      ++requestsServed_;
      res.set_content("trusted?", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~SelfSignedServer() {
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }
  bool isValid() const { return server_.is_valid(); }
  std::string url(const std::string& path = "/") const {
    return "https://127.0.0.1:" + std::to_string(port_) + path;
  }
  int requestsServed() const { return requestsServed_; }

 private:
  SelfSignedIdentity identity_;
  httplib::SSLServer server_;
  int port_ = 0;
  // Atomic, as the handler adds to it off the test's thread.
  std::atomic<int> requestsServed_{0};
  std::thread thread_;
};

}  // namespace tavro::platform::testing
