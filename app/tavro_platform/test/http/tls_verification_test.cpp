#include "tavro_platform/http/http_client.hpp"
#include "tavro_platform/testing/loop.hpp"
#include "tavro_platform/testing/self_signed_server.hpp"

#include <gtest/gtest.h>

#include <string>

// The client must refuse a server whose certificate nobody vouches for,
// however well the rest of the handshake goes.
namespace tavro::platform {
namespace {

using testing::SelfSignedServer;
using testing::waitUntilDone;

// A certificate for the server's own address that nobody vouches for, and
// one for another name: each is refused before any request, said in words
// (curl's own sentence named TLS internals).
TEST(HttpClientTls, ASelfSignedCertificateIsAConnectionErrorAndNoRequestIsSent) {
  for (const char* name : {"IP:127.0.0.1", "DNS:example.org"}) {
    SCOPED_TRACE(name);
    SelfSignedServer server(name);
    ASSERT_TRUE(server.isValid()) << "the test server could not load its certificate";
    HttpClient client;
    HttpRequest request;
    request.url = server.url();
    try {
      waitUntilDone(client.send(request));
      ADD_FAILURE() << "a certificate nobody vouches for must be refused";
    } catch (const HttpError& error) {
      EXPECT_EQ(error.kind(), HttpError::Kind::connection);
      EXPECT_NE(dynamic_cast<const UnprovenServerError*>(&error), nullptr) << "callers cannot tell it from a lost line";
      EXPECT_EQ(std::string(error.what()),
                "The server could not prove it is 127.0.0.1: its certificate is for another name, or no authority "
                "Tavro trusts vouches for it. Nothing was sent to it.");
    }
    EXPECT_EQ(server.requestsServed(), 0);
  }
}

}  // namespace
}  // namespace tavro::platform
