/*
 * Signs small archives with two test keys and checks that the updater accepts what the trusted key
 * signed and refuses the rest. The fixture's first key plays the release key and its second a
 * stranger. Most tests hand the encoded key, the encoded signature and the data to verify_archive
 * in one call. The others decode key and signature first, so that one field can be altered or the
 * data fed piece by piece to a StreamingVerifier, which must reach the same verdicts.
 */
#include "updater/minisign.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testing/matchers.h"
#include "testing/update_fixtures.h"

namespace tavimek::updater {
namespace {

using tavimek::testing::HasCode;
using tavimek::testing::IsOk;
using ::testing::HasSubstr;
using ::testing::Not;

using testing::base64;
using testing::MinisignKey;
using testing::read_file;
using testing::TempDir;

// Decodes the Base64 of a signature file into its text.
std::string text_of(const std::string& encoded) {
  // The length is carried apart from the bytes because decoded data may hold a NUL. The string
  // copies the bytes before g_autofree releases the buffer at return.
  gsize length = 0;
  g_autofree guchar* bytes = g_base64_decode(encoded.c_str(), &length);
  return std::string(reinterpret_cast<const char*>(bytes), length);
}

class MinisignTest : public ::testing::Test {
 protected:
  TempDir dir_;
  // Both keys are made inside dir_, so dir_ has to be declared before them: members are built in
  // the order of declaration and destroyed in reverse.
  MinisignKey key_{dir_.path() / "release"};
  MinisignKey other_{dir_.path() / "other"};
  // The length is given because a plain literal would end at the NUL. The 13 bytes before it, the
  // NUL and the 10 bytes after it make 24.
  const std::string archive_ = std::string("archive bytes\0with a NUL", 24);
};

TEST_F(MinisignTest, AcceptsPrehashedAndLegacySignaturesOfMinisign) {
  for (const bool legacy : {false, true}) {
    const std::string signature = key_.sign(archive_, legacy);
    const auto result = verify_archive(key_.public_key(), signature, archive_);
    EXPECT_THAT(result, IsOk()) << (legacy ? "legacy" : "prehashed");
    // The two kinds exclude each other, so the decoded flag has to be the opposite of what was
    // asked of the signer.
    EXPECT_EQ(decode_signature(signature).value().prehashed, !legacy);
  }
}

TEST_F(MinisignTest, AcceptsCarriageReturnLineEnds) {
  std::string text = text_of(key_.sign(archive_));
  std::string crlf;
  // Only line feeds grow into two characters. The signed content is the same, so a refusal could
  // come only from how the lines are split.
  for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_THAT(verify_archive(key_.public_key(), base64(crlf), archive_), IsOk());
}

TEST_F(MinisignTest, RejectsASignatureFromAnotherKey) {
  EXPECT_THAT(verify_archive(key_.public_key(), other_.sign(archive_), archive_),
              HasCode("signature_key_mismatch", HasSubstr("but the updater trusts key")));
}

TEST_F(MinisignTest, RejectsAnotherKeyClaimingTheRightKeyId) {
  // The other key's signature relabelled with the trusted key's id.
  auto forged = decode_signature(other_.sign(archive_)).value();
  // With the ids equal, the key id comparison passes and the signature itself has to refuse the
  // data. The decoded form is passed to verify because the change is made after decoding.
  forged.key_id = decode_public_key(key_.public_key()).value().key_id;
  EXPECT_THAT(verify(decode_public_key(key_.public_key()).value(), forged, archive_),
              HasCode("signature_mismatch"));
}

TEST_F(MinisignTest, RejectsAChangedArchiveByte) {
  for (const bool legacy : {false, true}) {
    const std::string signature = key_.sign(archive_, legacy);
    // For the 24-byte archive these are offsets 0, 12 and 23: both ends and the middle.
    for (const size_t at : {size_t{0}, archive_.size() / 2, archive_.size() - 1}) {
      std::string changed = archive_;
      // Flipping one bit guarantees a different byte whatever was there; writing a fixed value
      // could leave it unchanged.
      changed[at] ^= 0x01;
      EXPECT_THAT(verify_archive(key_.public_key(), signature, changed),
                  HasCode("signature_mismatch", "the update archive does not match its signature"));
    }
    // Here every signed byte is intact and in place, and only the length differs.
    EXPECT_THAT(verify_archive(key_.public_key(), signature, archive_ + "x"),
                HasCode("signature_mismatch"));
  }
}

TEST_F(MinisignTest, RejectsAChangedTrustedComment) {
  std::string text = text_of(key_.sign(archive_, false, "timestamp:1 file:release.tar.gz"));
  const size_t at = text.find("release.tar.gz");
  // Without this stop a missing name would make replace throw for an offset past the end.
  ASSERT_NE(at, std::string::npos);
  // Seven letters replace seven, so the layout of the file stays and the archive's own signature
  // still matches. Only the signature that covers the trusted comment can notice.
  text.replace(at, 7, "RELEASE");
  EXPECT_THAT(verify_archive(key_.public_key(), base64(text), archive_),
              HasCode("signature_comment_mismatch"));
}

TEST_F(MinisignTest, RejectsSignaturesThatAreNotMinisignFiles) {
  const std::string good = key_.sign(archive_);
  const std::string text = text_of(good);
  const std::string cases[] = {
      "",
      good.substr(0, good.size() / 2),  // truncated Base64
      "not base64 at all!",
      base64(text.substr(0, text.size() / 2)),                           // truncated file
      base64(text.substr(text.find('\n') + 1)),                          // no untrusted comment
      base64("untrusted comment: x\nRWQ=\ntrusted comment: y\nAA==\n"),  // short fields
      base64("\xff\xfe not UTF-8"),
  };
  for (const std::string& signature : cases) {
    // The inputs break at different stages of decoding, so only the refusal is common to them and
    // no single code is expected.
    EXPECT_THAT(verify_archive(key_.public_key(), signature, archive_), Not(IsOk())) << signature;
  }
  // What the update card shows for a manifest whose signature is no Base64.
  EXPECT_THAT(verify_archive(key_.public_key(), "%%%", archive_),
              HasCode("signature_undecodable",
                      "The update signature could not be decoded: it must be valid Base64 and hold "
                      "the contents of the signature file produced for the update archive."));
}

TEST_F(MinisignTest, RejectsABrokenPublicKey) {
  const std::string signature = key_.sign(archive_);
  const std::string key_text = read_file(key_.public_file());
  // In turn: text that is no Base64, a key file cut after 40 characters, bytes that are not UTF-8,
  // and no key. The signature is good each time, so the key alone is at fault.
  for (const std::string& key :
       {std::string("%%%"), base64(key_text.substr(0, 40)), base64("\xff\xfe"), std::string()}) {
    EXPECT_THAT(verify_archive(key, signature, archive_), Not(IsOk())) << key;
  }
}

// The streaming check gives verify's answer however the data is cut into
// pieces: a digest that skipped, repeated or reordered a piece would not
// match minisign's.
TEST_F(MinisignTest, TheStreamingCheckAgreesWithMinisignForAnyCut) {
  std::string data;
  // The values repeat only every 251 bytes, a length that divides none of the piece sizes below,
  // so pieces that change places also change the content.
  for (int i = 0; i < 5000; ++i) data += static_cast<char>(i * 7919 % 251);
  std::string changed = data;
  changed[4321] ^= 0x01;
  const auto key = decode_public_key(key_.public_key()).value();
  for (const bool legacy : {false, true}) {
    const auto signature = decode_signature(key_.sign(data, legacy)).value();
    // For 5000 bytes these give 5000 updates, 40 updates with a last piece of 47 bytes, two of
    // 4096 and 904 bytes, and a single one.
    for (const size_t piece : {size_t{1}, size_t{127}, size_t{4096}, data.size()}) {
      for (const std::string* fed : {&data, &changed}) {
        StreamingVerifier verifier(key, signature);
        EXPECT_EQ(verifier.needs_whole_data(), legacy);
        for (size_t at = 0; at < fed->size(); at += piece) {
          verifier.update(std::string_view(*fed).substr(at, piece));
        }
        // The whole data is handed over for both kinds, though only a legacy signature asks for
        // it. The pieces and this argument must be the same bytes.
        const auto result = verifier.finish(*fed);
        if (fed == &data) {
          EXPECT_THAT(result, IsOk()) << legacy << " " << piece;
        } else {
          EXPECT_THAT(result, HasCode("signature_mismatch")) << legacy << " " << piece;
        }
      }
    }
  }
}

TEST_F(MinisignTest, TheStreamingCheckReportsTheKeyAndCommentFaultsOfVerify) {
  const auto key = decode_public_key(key_.public_key()).value();
  // The data is what the other key signed, so nothing but the key id differs from what is trusted.
  StreamingVerifier stranger(key, decode_signature(other_.sign(archive_)).value());
  stranger.update(archive_);
  EXPECT_THAT(stranger.finish(), HasCode("signature_key_mismatch"));

  std::string text = text_of(key_.sign(archive_, false, "timestamp:1 file:release.tar.gz"));
  text.replace(text.find("release"), 7, "RELEASE");
  StreamingVerifier comment(key, decode_signature(base64(text)).value());
  comment.update(archive_);
  EXPECT_THAT(comment.finish(), HasCode("signature_comment_mismatch"));
}

TEST_F(MinisignTest, ThePublicKeySettingIsTheBase64OfTheKeyFile) {
  // 152 characters, as the release key's setting has.
  EXPECT_EQ(key_.public_key().size(), 152u);
  EXPECT_THAT(decode_public_key(key_.public_key()), IsOk());
}

}  // namespace
}  // namespace tavimek::updater
