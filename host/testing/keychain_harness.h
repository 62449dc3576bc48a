// The two real keychains the store's tests run against, behind one face:
//   PrivateKeyring   libsecret against the GNOME Keyring of the private
//                    D-Bus session that tests/with-keyring starts
//   FakeSecurityTool the security-tool backend driving tests/fake_security,
//                    whose items, calls and behaviour live in a temporary
//                    directory
// and a backend wrapper that counts the calls reaching the keychain.
#pragma once

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "keychain/libsecret_backend.h"
#include "keychain/secret_store.h"
#include "keychain/security_tool_backend.h"

namespace tavimek::testing {

inline const std::string kService(keychain::kSessionSecretService);

class KeychainUnderTest {
 public:
  virtual ~KeychainUnderTest() = default;
  [[nodiscard]] virtual keychain::KeychainBackend& backend() = 0;
  // How many items the keychain holds for the store's service and `key`.
  [[nodiscard]] virtual size_t items(std::string_view key) = 0;
  // Why this keychain cannot be tested here; empty when it can.
  [[nodiscard]] virtual std::string unusable() const { return {}; }
};

// Passes every call on and counts it.
class CountingBackend final : public keychain::KeychainBackend {
 public:
  explicit CountingBackend(keychain::KeychainBackend& inner) : inner_(inner) {}
  keychain::KeychainAnswer find(std::string_view account) override {
    ++calls;
    return inner_.find(account);
  }
  keychain::KeychainAnswer store(std::string_view account, std::string_view password) override {
    ++calls;
    return inner_.store(account, password);
  }
  keychain::KeychainAnswer remove(std::string_view account) override {
    ++calls;
    return inner_.remove(account);
  }
  size_t calls = 0;

 private:
  keychain::KeychainBackend& inner_;
};

// --- libsecret and a private GNOME Keyring ------------------------------------

class PrivateKeyring final : public KeychainUnderTest {
 public:
  PrivateKeyring() {
    if (!unusable().empty()) return;
    // Each test starts from an empty store, also when one keyring session
    // runs the whole binary.
    for (const std::string_view key : keychain::kSessionSecretKeys) (void)backend_.remove(key);
  }

  keychain::KeychainBackend& backend() override { return backend_; }

  std::string unusable() const override {
    const char* session = std::getenv("TAVIMEK_KEYRING_SESSION");
    if (session != nullptr && std::string_view(session) == "1") return {};
    return "libsecret tests need the private keyring session: run them through "
           "host/tests/with-keyring (ctest does)";
  }

  size_t items(std::string_view key) override {
    GVariantBuilder attributes;
    g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
    g_variant_builder_add(&attributes, "{ss}", "service", kService.c_str());
    g_variant_builder_add(&attributes, "{ss}", "account", std::string(key).c_str());
    g_autoptr(GVariant) found =
        call_secrets("SearchItems", g_variant_new("(a{ss})", &attributes), "(aoao)");
    if (found == nullptr) return SIZE_MAX;
    g_autoptr(GVariant) unlocked = g_variant_get_child_value(found, 0);
    g_autoptr(GVariant) locked = g_variant_get_child_value(found, 1);
    return g_variant_n_children(unlocked) + g_variant_n_children(locked);
  }

  // A method of the Secret Service, called directly over D-Bus.
  static GVariant* call_secrets(const char* method, GVariant* parameters, const char* reply,
                                const char* path = "/org/freedesktop/secrets",
                                const char* interface = "org.freedesktop.Secret.Service") {
    // One connection for the whole test: a Secret Service session (and what
    // it encrypts) belongs to the connection that opened it.
    static GDBusConnection* const bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return nullptr;
    g_autoptr(GError) error = nullptr;
    GVariant* answer = g_dbus_connection_call_sync(bus, "org.freedesktop.secrets", path, interface,
                                                   method, parameters, G_VARIANT_TYPE(reply),
                                                   G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &error);
    if (answer == nullptr) ADD_FAILURE() << method << ": " << error->message;
    return answer;
  }

 private:
  keychain::LibsecretBackend backend_{kService};
};

// --- the security tool, faked ----------------------------------------------------

struct ToolCall {
  std::vector<std::string> argv;
  std::string stdin_kind;  // "null", "pipe" or "other"
};

class FakeSecurityTool final : public KeychainUnderTest {
 public:
  explicit FakeSecurityTool(std::string tool = TAVIMEK_FAKE_SECURITY_PATH)
      : backend_(kService, std::move(tool)) {
    char pattern[] = "/tmp/tavimek-fake-security-XXXXXX";
    dir_ = mkdtemp(pattern);
    setenv("TAVIMEK_FAKE_SECURITY_DIR", dir_.c_str(), 1);
  }

  ~FakeSecurityTool() override {
    unsetenv("TAVIMEK_FAKE_SECURITY_DIR");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  keychain::KeychainBackend& backend() override { return backend_; }

  size_t items(std::string_view key) override {
    const std::string prefix = hex(kService) + " " + hex(key) + " ";
    std::ifstream in(dir_ / "items");
    size_t count = 0;
    for (std::string line; std::getline(in, line);) count += line.rfind(prefix, 0) == 0;
    return count;
  }

  // Puts an item straight into the tool's store.
  void put(std::string_view key, std::string_view password) {
    std::ofstream out(dir_ / "items", std::ios::app);
    out << hex(kService) << ' ' << hex(key) << ' ' << hex(password) << '\n';
  }

  // How every following start of the tool behaves (see fake_security.cpp).
  void behave(const nlohmann::json& behaviour) {
    std::ofstream(dir_ / "behaviour.json") << behaviour.dump();
  }

  [[nodiscard]] std::vector<ToolCall> calls() const {
    std::vector<ToolCall> calls;
    std::ifstream in(dir_ / "calls.jsonl");
    for (std::string line; std::getline(in, line);) {
      const auto entry = nlohmann::json::parse(line);
      calls.push_back({entry["argv"].get<std::vector<std::string>>(), entry["stdin"]});
    }
    return calls;
  }

  static std::string hex(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
      out.push_back(kHex[static_cast<unsigned char>(c) >> 4]);
      out.push_back(kHex[static_cast<unsigned char>(c) & 15]);
    }
    return out;
  }

 private:
  keychain::SecurityToolBackend backend_;
  std::filesystem::path dir_;
};

}  // namespace tavimek::testing
