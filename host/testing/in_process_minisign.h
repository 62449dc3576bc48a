// A minisign key pair and signatures made in process with libsodium, for
// the updater's benchmarks (the tests use the real minisign tool instead).
// Produces the same texts minisign writes: the public-key file and the
// pre-hashed signature file, each then Base64-encoded as the updater's
// settings and manifests carry them.
#pragma once

#include <sodium.h>

#include <array>
#include <string>
#include <string_view>

namespace tavimek::updater::testing {

class InProcessMinisignKey {
 public:
  InProcessMinisignKey() {
    if (sodium_init() < 0) std::abort();
    crypto_sign_keypair(public_.data(), secret_.data());
    randombytes_buf(key_id_.data(), key_id_.size());
  }

  // Base64 of the public-key file's text.
  [[nodiscard]] std::string public_key() const {
    const std::string raw = "Ed" + id() + std::string(public_.begin(), public_.end());
    return base64("untrusted comment: minisign public key\n" + base64(raw) + "\n");
  }

  // Base64 of a pre-hashed signature file's text for `data`.
  [[nodiscard]] std::string sign(std::string_view data) const {
    unsigned char digest[crypto_generichash_BYTES_MAX];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(data.data()),
                       data.size(), nullptr, 0);
    unsigned char signature[crypto_sign_BYTES];
    crypto_sign_detached(signature, nullptr, digest, sizeof digest, secret_.data());
    const std::string sig(reinterpret_cast<const char*>(signature), sizeof signature);
    const std::string comment = "timestamp:0\tfile:bench.tar.gz\thashed";
    const std::string signed_comment = sig + comment;
    unsigned char global[crypto_sign_BYTES];
    crypto_sign_detached(global, nullptr,
                         reinterpret_cast<const unsigned char*>(signed_comment.data()),
                         signed_comment.size(), secret_.data());
    return base64("untrusted comment: signature from minisign secret key\n" +
                  base64("ED" + id() + sig) + "\ntrusted comment: " + comment + "\n" +
                  base64(std::string(reinterpret_cast<const char*>(global), sizeof global)) + "\n");
  }

 private:
  static std::string base64(std::string_view bytes) {
    std::string out(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.resize(out.size() - 1);  // the terminating NUL
    return out;
  }

  [[nodiscard]] std::string id() const { return std::string(key_id_.begin(), key_id_.end()); }

  std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> public_{};
  std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secret_{};
  std::array<char, 8> key_id_{};
};

}  // namespace tavimek::updater::testing
