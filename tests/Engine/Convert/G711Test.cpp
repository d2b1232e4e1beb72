#include "Engine/Convert/G711.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Support/TestSupport.h"

using testsupport::Quote;
using testsupport::Run;
using testsupport::TempDir;

namespace {

struct Law {
    const char* name;
    const char* soxEncoding;
    int16_t (*decode)(uint8_t);
    uint8_t (*encode)(int16_t);
    const int16_t* (*decodeTable)();
    const uint8_t* (*encodeTable)();
};

const Law kLaws[] = {
    {"mu-law", "u-law", &g711::MuLawDecode, &g711::MuLawEncode, &g711::MuLawDecodeTable,
     &g711::MuLawEncodeTable},
    {"A-law", "a-law", &g711::ALawDecode, &g711::ALawEncode, &g711::ALawDecodeTable,
     &g711::ALawEncodeTable},
};

// sox decodes every code byte to 16-bit signed little-endian.
std::vector<int16_t> SoxDecode(const TempDir& dir, const Law& law) {
    std::vector<uint8_t> codes(256);
    for (int c = 0; c < 256; ++c) {
        codes[c] = static_cast<uint8_t>(c);
    }
    const std::string in = dir.File("codes.u8");
    testsupport::WriteFileBytes(in, codes);
    const auto r = Run(std::string("sox -t raw -r 8000 -e ") + law.soxEncoding + " -b 8 -c 1 " +
                       Quote(in) + " -t raw -e signed -b 16 -L - 2>/dev/null");
    std::vector<int16_t> out(r.out.size() / 2);
    std::memcpy(out.data(), r.out.data(), out.size() * 2);
    return out;
}

// sox encodes every 16-bit input, without dither.
std::vector<uint8_t> SoxEncode(const TempDir& dir, const Law& law) {
    std::vector<uint8_t> raw;
    for (int v = -32768; v <= 32767; ++v) {
        testsupport::PutLE(raw, static_cast<uint16_t>(v), 2);
    }
    const std::string in = dir.File("all.s16");
    testsupport::WriteFileBytes(in, raw);
    const auto r = Run("sox -D -t raw -r 8000 -e signed -b 16 -c 1 -L " + Quote(in) +
                       " -t raw -e " + law.soxEncoding + " -b 8 - 2>/dev/null");
    return std::vector<uint8_t>(r.out.begin(), r.out.end());
}

}  // namespace

TEST(G711, DecodingEqualsSoxOnEveryCode) {
    REQUIRE_TOOL("sox");
    TempDir dir;
    for (const Law& law : kLaws) {
        const std::vector<int16_t> sox = SoxDecode(dir, law);
        ASSERT_EQ(sox.size(), 256u) << law.name;
        for (int c = 0; c < 256; ++c) {
            EXPECT_EQ(law.decode(static_cast<uint8_t>(c)), sox[c]) << law.name << " code " << c;
            EXPECT_EQ(law.decodeTable()[c], sox[c]) << law.name << " table, code " << c;
        }
    }
}

// The encoder truncates into segments; sox rounds differently at some
// decision boundaries. Each of our codes must be sox's, or the code of a
// neighbouring decoded level with the input lying between the two levels.
TEST(G711, EncodingMatchesSoxOrANeighbouringLevel) {
    REQUIRE_TOOL("sox");
    TempDir dir;
    for (const Law& law : kLaws) {
        const std::vector<uint8_t> sox = SoxEncode(dir, law);
        ASSERT_EQ(sox.size(), 65536u) << law.name;
        std::vector<int> levels;
        for (int c = 0; c < 256; ++c) {
            levels.push_back(law.decode(static_cast<uint8_t>(c)));
        }
        std::sort(levels.begin(), levels.end());
        levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
        auto rank = [&](int level) {
            return std::lower_bound(levels.begin(), levels.end(), level) - levels.begin();
        };
        int differing = 0;
        for (int v = -32768; v <= 32767; ++v) {
            const uint8_t ours = law.encode(static_cast<int16_t>(v));
            const uint8_t theirs = sox[static_cast<size_t>(v + 32768)];
            ASSERT_EQ(law.encodeTable()[static_cast<uint16_t>(v)], ours)
                << law.name << " table, input " << v;
            if (ours == theirs) {
                continue;
            }
            ++differing;
            const int a = law.decode(ours);
            const int b = law.decode(theirs);
            EXPECT_LE(std::abs(rank(a) - rank(b)), 1)
                << law.name << " input " << v << ": ours " << int{ours} << " (" << a << "), sox "
                << int{theirs} << " (" << b << ")";
            EXPECT_TRUE((std::min(a, b) <= v && v <= std::max(a, b)) || a == b)
                << law.name << " input " << v << " is not between " << a << " and " << b;
        }
        // Boundaries are a small part of the range.
        EXPECT_LT(differing, 65536 / 20) << law.name;
    }
}

TEST(G711, PublishedValues) {
    struct Case {
        const char* name;
        int16_t value;
        uint8_t code;
    };
    const Case muEncode[] = {
        {"zero", 0, 0xFF},
        {"positive full scale", 32767, 0x80},
        {"negative full scale", -32768, 0x00},
        {"minus one", -1, 0x7F},
    };
    for (const Case& c : muEncode) {
        EXPECT_EQ(g711::MuLawEncode(c.value), c.code) << "mu-law " << c.name;
    }
    const Case aEncode[] = {
        {"zero", 0, 0xD5},
        {"most negative", -32768, 0x2A},
        {"clip point", -31744, 0x2A},
        {"positive full scale", 32767, 0xAA},
    };
    for (const Case& c : aEncode) {
        EXPECT_EQ(g711::ALawEncode(c.value), c.code) << "A-law " << c.name;
    }
    EXPECT_EQ(g711::MuLawDecode(0xFF), 0);
    EXPECT_EQ(g711::MuLawDecode(0x00), -32124);
    EXPECT_EQ(g711::MuLawDecode(0x80), 32124);
    EXPECT_EQ(g711::ALawDecode(0xD5), 8);
    EXPECT_EQ(g711::ALawDecode(0x55), -8);
    EXPECT_EQ(g711::ALawDecode(0xAA), 32256);
}

TEST(G711, DecodedLevelsEncodeBackToTheirCode) {
    for (const Law& law : kLaws) {
        for (int c = 0; c < 256; ++c) {
            const int16_t level = law.decode(static_cast<uint8_t>(c));
            // Both laws have a code for +0 and -0 (mu-law) which decode
            // to the same level; compare levels, not codes.
            EXPECT_EQ(law.decode(law.encode(level)), level) << law.name << " code " << c;
        }
    }
}
