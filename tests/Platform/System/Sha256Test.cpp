#include "Platform/System/Sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "Support/TestSupport.h"

namespace {

std::string HexOf(const std::string& message, size_t pieceBytes) {
    Sha256 hash;
    for (size_t at = 0; at < message.size(); at += pieceBytes) {
        hash.Update(message.data() + at, std::min(pieceBytes, message.size() - at));
    }
    return Sha256::ToHex(hash.Finish());
}

// The examples of the standard (FIPS 180-4 and its example document), and
// lengths around the padding boundary of 55/56/64 bytes, whose digests come
// from sha256sum.
struct Case {
    const char* name;
    std::string message;
    const char* digest;
};

const Case kCases[] = {
    {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {"four hundred bits",
     "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmn"
     "opqrsmnopqrstnopqrstu",
     "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
    {"55 bytes", std::string(55, 'a'),
     "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
    {"56 bytes", std::string(56, 'a'),
     "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
    {"64 bytes", std::string(64, 'a'),
     "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
    {"a million a", std::string(1000000, 'a'),
     "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
};

TEST(Sha256, DigestsOfTheStandardsExamples) {
    for (const Case& c : kCases) {
        // Whole, byte by byte and in pieces that straddle the blocks: the
        // digest must not depend on how the bytes arrive.
        for (size_t piece : {c.message.size() + 1, size_t{1}, size_t{63}, size_t{65}}) {
            EXPECT_EQ(HexOf(c.message, piece), c.digest) << c.name << ", pieces of " << piece;
        }
    }
}

TEST(Sha256, FileDigestAgreesWithSha256sum) {
    REQUIRE_TOOL("sha256sum");
    testsupport::TempDir dir;
    std::vector<uint8_t> bytes(200000);
    for (size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
    }
    const std::string path = dir.File("data.bin");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, bytes));
    std::string hex, error;
    uint64_t size = 0;
    ASSERT_TRUE(Sha256::HashFile(path, hex, size, error)) << error;
    EXPECT_EQ(size, bytes.size());
    const auto sum = testsupport::Run("sha256sum " + testsupport::Quote(path));
    EXPECT_EQ(sum.out.substr(0, 64), hex);
}

TEST(Sha256, MissingFileIsReported) {
    std::string hex, error;
    uint64_t size = 0;
    EXPECT_FALSE(Sha256::HashFile("/nonexistent/folder/file.wav", hex, size, error));
    EXPECT_NE(error.find("cannot open"), std::string::npos) << error;
}

}  // namespace
