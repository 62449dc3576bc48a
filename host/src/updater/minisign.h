// minisign signatures: decoding keys and signature files, and verifying.
//
// A public-key file is an "untrusted comment: " line and a Base64 line
// holding the algorithm tag "Ed", the 8-byte key id and the 32-byte Ed25519
// key. A signature file has four lines: an untrusted comment, a Base64 line
// holding the tag ("ED" for a signature over the BLAKE2b-512 digest of the
// file, "Ed" for the legacy signature over the file itself), the key id and
// the 64-byte Ed25519 signature, a "trusted comment: " line, and the Base64
// of the global signature over the signature bytes followed by the trusted
// comment. Line ends may be "\n" or "\r\n".
//
// The updater receives both files as Base64 of their text (the settings'
// public key, the manifest's signature); decode_public_key and
// decode_signature undo that and require the text to be UTF-8.
//
// verify checks, in minisign's order, that the key ids agree, that the
// signature holds for the data (over its digest when pre-hashed) and that
// the global signature holds for signature + trusted comment.
//
// StreamingVerifier gives verify's answer for data that arrives in pieces,
// so that a download need not be held in memory to be checked: a
// pre-hashed signature signs the BLAKE2b-512 digest, which is computed
// piece by piece as the data comes. A legacy signature signs the data
// itself, which Ed25519 reads whole: finish then needs all of it at once
// (a mapped file, say) and the pieces are not hashed.
//
// Errors, by code (which the page receives and goes by); the detail is
// an English sentence for logs:
//   public_key_undecodable, signature_undecodable  not Base64 of UTF-8 text
//                                   ("The updater public key could not be
//                                   decoded: ...", "The update signature ...")
//   public_key_malformed, signature_malformed  not the file's layout ("the
//                                   updater public key is not a minisign
//                                   public key file", "the update signature
//                                   is not a minisign signature file")
//   public_key_unsupported          "the updater public key is not an Ed25519 key"
//   signature_unsupported           "the update signature uses an unsupported
//                                   algorithm"
//   signature_key_mismatch          "the update was signed with key X but the
//                                   updater trusts key Y"
//   signature_mismatch              "the update archive does not match its
//                                   signature"
//   signature_comment_mismatch      "the trusted comment of the update
//                                   signature does not match its signature"
//   signature_library_unavailable   libsodium could not start
// Thread-safe; never throws.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/result.h"

namespace tavimek::updater {

struct MinisignPublicKey {
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 32> key{};
};

struct MinisignSignature {
  bool prehashed = true;
  std::array<std::uint8_t, 8> key_id{};
  std::array<std::uint8_t, 64> signature{};
  std::string trusted_comment;
  std::array<std::uint8_t, 64> global_signature{};
};

// The text of the files.
[[nodiscard]] Result<MinisignPublicKey> parse_public_key(std::string_view text);
[[nodiscard]] Result<MinisignSignature> parse_signature(std::string_view text);

// Base64 of the text of the files.
[[nodiscard]] Result<MinisignPublicKey> decode_public_key(std::string_view base64);
[[nodiscard]] Result<MinisignSignature> decode_signature(std::string_view base64);

[[nodiscard]] Result<void> verify(const MinisignPublicKey& key, const MinisignSignature& signature,
                                  std::string_view data);

class StreamingVerifier {
 public:
  StreamingVerifier(const MinisignPublicKey& key, const MinisignSignature& signature);
  ~StreamingVerifier();
  StreamingVerifier(const StreamingVerifier&) = delete;
  StreamingVerifier& operator=(const StreamingVerifier&) = delete;

  // Whether finish needs the whole data (a legacy signature).
  [[nodiscard]] bool needs_whole_data() const { return !signature_.prehashed; }

  // The next piece of the data; ignored for a legacy signature.
  void update(std::string_view piece);

  // verify's answer for the pieces given so far, once. `whole` is the
  // same data in one piece, read only when needs_whole_data().
  [[nodiscard]] Result<void> finish(std::string_view whole = {});

 private:
  struct Digest;

  MinisignPublicKey key_;
  MinisignSignature signature_;
  std::unique_ptr<Digest> digest_;  // the running BLAKE2b-512, when pre-hashed
};

// decode_public_key, decode_signature and verify in one step.
[[nodiscard]] Result<void> verify_archive(std::string_view public_key_base64,
                                          std::string_view signature_base64, std::string_view data);

}  // namespace tavimek::updater
