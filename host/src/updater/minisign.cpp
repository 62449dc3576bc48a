/*
 * Decodes minisign keys and signatures and checks data against them. Input passes through up to
 * two layers of Base64: decode_public_key and decode_signature remove the outer one to get the
 * file's text, and the parse functions split that into lines and decode the binary fields. All
 * verification, whole or streamed, runs through StreamingVerifier and ends in check_signed, so
 * both ways give the same answer. A verifier is used in order: construct, update for each piece,
 * then finish.
 */
#include "updater/minisign.h"

#include <sodium.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "common/utf8.h"
#include "contract/bridge_contract.h"

namespace tavimek::updater {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

constexpr const char* kSignatureNotDecodable =
    "The update signature could not be decoded: it must be valid Base64 and hold the contents of "
    "the signature file produced for the update archive.";
constexpr const char* kKeyNotDecodable =
    "The updater public key could not be decoded: it must be valid Base64 and hold the contents "
    "of a minisign public key file.";

constexpr const char* kKeyMalformed = "the updater public key is not a minisign public key file";
constexpr const char* kSignatureMalformed = "the update signature is not a minisign signature file";

bool sodium_ready() {
  // sodium_init is idempotent and thread-safe; it fails only without a
  // usable random source, which verification does not need but the library
  // refuses to run without.
  static const bool ready = sodium_init() >= 0;
  // The first outcome is kept for the life of the process, so a failed start is not tried again.
  return ready;
}

// Padding is required, and characters outside the alphabet fail unless listed in `ignore`. As no
// end pointer is passed, leftover text after the Base64 is also a failure rather than being cut
// off.
std::optional<std::string> base64_decode(std::string_view text, const char* ignore) {
  // Room for three bytes per four characters, plus one spare group for a remainder: 56 characters
  // get 45 bytes, of which a 42-byte key line uses 42. The string is then cut to the decoded
  // length.
  std::string out(text.size() / 4 * 3 + 3, '\0');
  size_t length = 0;
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(),
                        text.size(), ignore, &length, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  out.resize(length);
  return out;
}

// The views point into `text`, which must outlive them. Blank lines in the middle are kept and so
// upset the callers' line counts, while empty input gives no lines at all.
std::vector<std::string_view> lines_of(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  // Blank lines after the last field are tolerated, nothing else.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Reads N bytes without looking at the length of `from`, so callers must check sizes first, as the
// parse functions do on the decoded fields.
template <size_t N>
void copy_into(std::array<std::uint8_t, N>& to, std::string_view from) {
  std::memcpy(to.data(), from.data(), N);
}

std::string key_id_text(const std::array<std::uint8_t, 8>& id) {
  // minisign prints the id as a little-endian 64-bit number.
  char text[17];
  // Bytes are printed last to first: 01 02 03 04 05 06 07 08 becomes "0807060504030201". Each call
  // writes two digits and a terminator that the next call overwrites; the last one lands in
  // text[16].
  for (int i = 0; i < 8; ++i) std::snprintf(text + 2 * i, 3, "%02X", id[7 - i]);
  return text;
}

}  // namespace

Result<MinisignPublicKey> parse_public_key(std::string_view text) {
  const auto lines = lines_of(text);
  if (lines.size() != 2 || !lines[0].starts_with(kUntrusted)) {
    return Error{std::string(contract::updater_errors::kPublicKeyMalformed), kKeyMalformed};
  }
  const auto raw = base64_decode(lines[1], nullptr);
  // Tag, key id and key make exactly 42 bytes. This check must come before the substr and
  // copy_into calls below, which rely on those offsets.
  if (!raw || raw->size() != 2 + 8 + 32) {
    return Error{std::string(contract::updater_errors::kPublicKeyMalformed), kKeyMalformed};
  }
  if (raw->substr(0, 2) != "Ed") {
    return Error{std::string(contract::updater_errors::kPublicKeyUnsupported),
                 "the updater public key is not an Ed25519 key"};
  }
  MinisignPublicKey key;
  copy_into(key.key_id, std::string_view(*raw).substr(2, 8));
  copy_into(key.key, std::string_view(*raw).substr(10, 32));
  return key;
}

Result<MinisignSignature> parse_signature(std::string_view text) {
  const auto lines = lines_of(text);
  if (lines.size() != 4 || !lines[0].starts_with(kUntrusted) || !lines[2].starts_with(kTrusted)) {
    return Error{std::string(contract::updater_errors::kSignatureMalformed), kSignatureMalformed};
  }
  const auto raw = base64_decode(lines[1], nullptr);
  const auto global = base64_decode(lines[3], nullptr);
  if (!raw || raw->size() != 2 + 8 + 64 || !global || global->size() != 64) {
    return Error{std::string(contract::updater_errors::kSignatureMalformed), kSignatureMalformed};
  }
  MinisignSignature signature;
  const std::string_view algorithm = std::string_view(*raw).substr(0, 2);
  // The two tags differ only in the case of the second letter, so the comparison must stay
  // case-sensitive. The choice decides whether finish checks the digest or the data itself.
  if (algorithm == "ED") {
    signature.prehashed = true;
  } else if (algorithm == "Ed") {
    signature.prehashed = false;
  } else {
    return Error{std::string(contract::updater_errors::kSignatureUnsupported),
                 "the update signature uses an unsupported algorithm"};
  }
  copy_into(signature.key_id, std::string_view(*raw).substr(2, 8));
  copy_into(signature.signature, std::string_view(*raw).substr(10, 64));
  // The prefix and the line end are left out because the global signature covers the comment's
  // text alone; keeping either would make check_signed fail. The untrusted comment is dropped, as
  // no signature covers it.
  signature.trusted_comment = std::string(lines[2].substr(kTrusted.size()));
  copy_into(signature.global_signature, *global);
  return signature;
}

Result<MinisignPublicKey> decode_public_key(std::string_view base64) {
  // Whitespace is skipped in this outer layer, so wrapped Base64 or a final newline is accepted.
  // The Base64 lines inside the text get no such allowance.
  const auto text = base64_decode(base64, " \t\r\n");
  if (!text || !is_valid_utf8(*text))
    return Error{std::string(contract::updater_errors::kPublicKeyUndecodable), kKeyNotDecodable};
  return parse_public_key(*text);
}

Result<MinisignSignature> decode_signature(std::string_view base64) {
  const auto text = base64_decode(base64, " \t\r\n");
  if (!text || !is_valid_utf8(*text))
    return Error{std::string(contract::updater_errors::kSignatureUndecodable),
                 kSignatureNotDecodable};
  return parse_signature(*text);
}

namespace {

// The checks after the data's own: key ids first (minisign's order), then
// the signature over `message` (the data, or its digest when pre-hashed),
// then the global signature over signature + trusted comment.
Result<void> check_signed(const MinisignPublicKey& key, const MinisignSignature& signature,
                          const unsigned char* message, size_t length) {
  if (!sodium_ready()) {
    return Error{std::string(contract::updater_errors::kSignatureLibraryUnavailable),
                 "the signature library could not be initialised"};
  }
  // Comparing ids first lets a signature by another key be reported with both ids instead of as a
  // plain mismatch. The id is just a label: a match proves nothing until the signature check
  // below.
  if (key.key_id != signature.key_id) {
    return Error{std::string(contract::updater_errors::kSignatureKeyMismatch),
                 "the update was signed with key " + key_id_text(signature.key_id) +
                     " but the updater trusts key " + key_id_text(key.key_id)};
  }
  if (crypto_sign_verify_detached(signature.signature.data(), message, length, key.key.data()) !=
      0) {
    return Error{std::string(contract::updater_errors::kSignatureMismatch),
                 "the update archive does not match its signature"};
  }

  // Rebuilds the bytes the global signature was made over, the 64 raw signature bytes and then the
  // comment: a 20-byte comment gives 84 bytes. This ties the comment to this one signature.
  std::string signed_comment(signature.signature.begin(), signature.signature.end());
  signed_comment += signature.trusted_comment;
  if (crypto_sign_verify_detached(signature.global_signature.data(),
                                  reinterpret_cast<const unsigned char*>(signed_comment.data()),
                                  signed_comment.size(), key.key.data()) != 0) {
    return Error{std::string(contract::updater_errors::kSignatureCommentMismatch),
                 "the trusted comment of the update signature does not match its signature"};
  }
  return {};
}

const unsigned char* bytes_of(std::string_view data) {
  return reinterpret_cast<const unsigned char*>(data.data());
}

}  // namespace

Result<void> verify(const MinisignPublicKey& key, const MinisignSignature& signature,
                    std::string_view data) {
  StreamingVerifier verifier(key, signature);
  // The data is passed twice but used once: update hashes it when the signature is pre-hashed, and
  // finish reads it when it is not.
  verifier.update(data);
  return verifier.finish(data);
}

// Defined here so that minisign.h need not include the libsodium header.
struct StreamingVerifier::Digest {
  crypto_generichash_state state;
};

StreamingVerifier::StreamingVerifier(const MinisignPublicKey& key,
                                     const MinisignSignature& signature)
    : key_(key), signature_(signature) {
  // digest_ stays null for a legacy signature or when the library could not start, and update then
  // does nothing.
  if (signature_.prehashed && sodium_ready()) {
    digest_ = std::make_unique<Digest>();
    // No key and the full 64-byte output: both must match how minisign hashes, and finish must ask
    // for the same length.
    crypto_generichash_init(&digest_->state, nullptr, 0, crypto_generichash_BYTES_MAX);
  }
}

// The destructor sits here because unique_ptr needs the complete Digest type to delete it.
StreamingVerifier::~StreamingVerifier() = default;

void StreamingVerifier::update(std::string_view piece) {
  if (digest_) crypto_generichash_update(&digest_->state, bytes_of(piece), piece.size());
}

Result<void> StreamingVerifier::finish(std::string_view whole) {
  if (!signature_.prehashed) return check_signed(key_, signature_, bytes_of(whole), whole.size());
  // Without the library there is no digest; check_signed says why.
  unsigned char digest[crypto_generichash_BYTES_MAX] = {};
  if (digest_) crypto_generichash_final(&digest_->state, digest, sizeof digest);
  // The hash state is spent after the final step, so a pre-hashed verifier answers once. A second
  // finish would check 64 zero bytes, not the data.
  digest_.reset();
  return check_signed(key_, signature_, digest, sizeof digest);
}

Result<void> verify_archive(std::string_view public_key_base64, std::string_view signature_base64,
                            std::string_view data) {
  // The key is decoded first, so when both inputs are bad the error is about the key.
  TAVIMEK_ASSIGN_OR_RETURN(const MinisignPublicKey key, decode_public_key(public_key_base64));
  TAVIMEK_ASSIGN_OR_RETURN(const MinisignSignature signature, decode_signature(signature_base64));
  return verify(key, signature, data);
}

}  // namespace tavimek::updater
