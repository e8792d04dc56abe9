/*
 * Checks the reading of minisign keys and signatures, and the verification of a file against them,
 * using key pairs made afresh for each test. The fixture's verify() parses the signature first and
 * then checks it with the fixture's main key. A failure of either step comes back as the same kind
 * of status, so a test can tell the steps apart by the message. Most refusal tests start from a
 * good signature and change one thing.
 */
#include "updater/minisign.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using test_support::base64;
using test_support::read_file;

// A view without a copy, so the string must outlive it.
std::span<const std::uint8_t> bytes_of(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

class Minisign : public ::testing::Test {
 protected:
  // Declared first because the key pairs below are written into this folder as the members are
  // initialised in order.
  test_support::temp_folder folder;
  test_support::minisign_keys keys = test_support::make_minisign_keys(folder.path(), "release");
  test_support::minisign_keys other = test_support::make_minisign_keys(folder.path(), "other");
  const std::string file = "the new executable\n";

  fw::minisign::public_key key_of(const test_support::minisign_keys& k) {
    auto key = fw::minisign::parse_public_key_base64(k.public_base64());
    EXPECT_TRUE(key) << key.failure().text;
    return key.value();
  }

  fw::status verify(const std::string& signature_base64, const std::string& signed_bytes) {
    auto sig = fw::minisign::parse_signature_base64(signature_base64);
    if (!sig) return sig.failure();
    return fw::minisign::verify(key_of(keys), sig.value(), bytes_of(signed_bytes));
  }
};

// The empty file is signed and verified too, so a length of zero must not count as missing data.
TEST_F(Minisign, VerifiesBothSignatureForms) {
  EXPECT_TRUE(verify(test_support::minisign_sign(keys, file), file));
  EXPECT_TRUE(verify(test_support::minisign_sign(keys, file, /*legacy=*/true), file));
  EXPECT_TRUE(verify(test_support::minisign_sign(keys, ""), ""));
}

TEST_F(Minisign, RefusesAChangedFileInBothForms) {
  for (const bool legacy : {false, true}) {
    // Only the last letter differs, e become f. The length is the same, so the contents must be
    // what gives it away.
    auto result = verify(test_support::minisign_sign(keys, file, legacy), "the new executablf\n");
    ASSERT_FALSE(result) << legacy;
    EXPECT_EQ(result.failure().text, "the package signature does not verify");
  }
}

// The signature is valid, but for another key. That has its own message, apart from the one for a
// changed file.
TEST_F(Minisign, RefusesAnotherKey) {
  auto result = verify(test_support::minisign_sign(other, file), file);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failure().text,
            "the package was signed with a different key than the trusted one");
}

// The trusted comment is covered by the global signature: editing it must fail even though the
// file signature still verifies.
TEST_F(Minisign, RefusesAnEditedTrustedComment) {
  // The signature travels as Base64 of the whole text, so it is decoded for the edit and encoded
  // again afterwards.
  auto text = fw::minisign::decode_base64(test_support::minisign_sign(keys, file));
  ASSERT_TRUE(text);
  std::string edited = text.value();
  const auto at = edited.find("release test");
  ASSERT_NE(at, std::string::npos);
  // 7 is the length of "release". The replacement is just as long, so only the comment's letters
  // change and the layout still parses.
  edited.replace(at, 7, "RELEASE");
  auto result = verify(base64(edited), file);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.failure().text, "the trusted comment's signature does not verify");
}

// The cases fail at different depths: text that is not Base64, Base64 of something else, a real
// signature without its first line, and four lines in the right places whose signature line is not
// a signature.
TEST_F(Minisign, RefusesWhatIsNotMinisignText) {
  auto good = fw::minisign::decode_base64(test_support::minisign_sign(keys, file));
  ASSERT_TRUE(good);
  const std::string lines = good.value();
  // Cutting one past this newline drops the untrusted comment line and keeps the rest.
  const auto first_end = lines.find('\n');
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"bm90IGEgc2lnbmF0dXJl", "the signature is not minisign signature text"},
      {"@@@", "the signature is not Base64 text"},
      {base64(lines.substr(first_end + 1)), "the signature is not minisign signature text"},
      {base64("untrusted comment: x\nRWQ=\ntrusted comment: y\nAAAA\n"),
       "the signature line is not a minisign signature"},
  };
  for (const auto& [signature, error] : cases) {
    auto parsed = fw::minisign::parse_signature_base64(signature);
    ASSERT_FALSE(parsed) << signature;
    EXPECT_EQ(parsed.failure().text, error) << signature;
  }
}

TEST_F(Minisign, ReadsThePublicKeyFileOfTheTool) {
  const std::string file_text = read_file(keys.public_file);
  auto from_file = fw::minisign::parse_public_key_file(file_text);
  ASSERT_TRUE(from_file) << from_file.failure().text;
  // The comment line names the key id as a hexadecimal number of its little-endian bytes.
  const auto named_at = file_text.find("public key ");
  ASSERT_NE(named_at, std::string::npos) << file_text;
  // 11 is the length of "public key " with its last space, so reading starts at the first
  // hexadecimal digit.
  const auto named = std::stoull(file_text.substr(named_at + 11), nullptr, 16);
  std::uint64_t id = 0;
  // Going from the last byte to the first puts the last one highest: bytes 01 02 give 0x0201.
  for (auto it = from_file.value().key_id.rbegin(); it != from_file.value().key_id.rend(); ++it) {
    id = id << 8 | *it;
  }
  EXPECT_EQ(id, named) << file_text;

  EXPECT_FALSE(fw::minisign::parse_public_key_base64("not base64!"));
  EXPECT_FALSE(fw::minisign::parse_public_key_file("untrusted comment: x\nRWQ=\n"));
  // The secret key file must not pass for a public one, though the same tool wrote both.
  EXPECT_FALSE(fw::minisign::parse_public_key_file(read_file(keys.secret_file)));
}

}  // namespace
