#include <gtest/gtest.h>

#include <cstdio>

#include "Engine/File/ChunkFileTool.h"
#include "Support/TestSupport.h"

using testsupport::PutBE;
using testsupport::PutText;

namespace {

// FORM(size) AIFF { COMM(3) "abc" pad, SSND(4) "wxyz" }
std::vector<uint8_t> FormImage(uint32_t formSize) {
    std::vector<uint8_t> b;
    PutText(b, "FORM");
    PutBE(b, formSize, 4);
    PutText(b, "AIFF");
    PutText(b, "COMM");
    PutBE(b, 3, 4);
    PutText(b, "abc");
    b.push_back(0);
    PutText(b, "SSND");
    PutBE(b, 4, 4);
    PutText(b, "wxyz");
    return b;
}

struct OpenFile {
    explicit OpenFile(const std::string& path, const char* mode = "r+b")
        : file(std::fopen(path.c_str(), mode)) {}
    ~OpenFile() {
        if (file)
            std::fclose(file);
    }
    std::FILE* file;
};

}  // namespace

TEST(ChunkFileTool, FindsChunksInsideTheirParent) {
    testsupport::TempDir dir;
    const std::string path = dir.File("form.aiff");
    ASSERT_TRUE(testsupport::WriteFileBytes(path, FormImage(4 + 12 + 12)));
    OpenFile f(path);
    ChunkInfo form;
    form.SetId("FORM");
    ASSERT_EQ(FindChunk(f.file, form, nullptr, true), kChunkOk);
    EXPECT_EQ(form.size, 28u);
    EXPECT_EQ(form.dataOffset, 8u);
    form.headerSkip = 4;
    ChunkInfo ssnd;
    ssnd.SetId("SSND");
    ASSERT_EQ(FindChunk(f.file, ssnd, &form, true), kChunkOk);
    EXPECT_EQ(ssnd.size, 4u);
    EXPECT_EQ(ssnd.dataOffset, 32u);
    ChunkInfo comm;
    comm.SetId("COMM");
    ASSERT_EQ(FindChunk(f.file, comm, &form, true), kChunkOk);  // searched from the parent's start
    ASSERT_EQ(AscendChunk(f.file, comm, true), kChunkOk);       // skips the pad byte
    EXPECT_EQ(::ftello(f.file), 24);
}

TEST(ChunkFileTool, StopsWhenSkippedDataReachesTheParentSize) {
    testsupport::TempDir dir;
    const std::string path = dir.File("form.aiff");
    // Only the data sizes count: COMM's padded 4 bytes reach a limit of 4.
    ASSERT_TRUE(testsupport::WriteFileBytes(path, FormImage(4 + 4)));
    OpenFile f(path);
    ChunkInfo form;
    form.SetId("FORM");
    ASSERT_EQ(FindChunk(f.file, form, nullptr, true), kChunkOk);
    form.headerSkip = 4;
    ChunkInfo ssnd;
    ssnd.SetId("SSND");
    EXPECT_EQ(FindChunk(f.file, ssnd, &form, true), kChunkNotFound);
    ChunkInfo none;
    none.SetId("NONE");
    EXPECT_EQ(FindChunk(f.file, none, nullptr, true), kChunkIOFailure);  // runs into the end
}

TEST(ChunkFileTool, AscendWritesMeasuredSizesAndPads) {
    struct Case {
        const char* name;
        uint32_t statedSize;
        int dataBytes;
        uint32_t expectedSize;
        long expectedEnd;
    };
    const Case cases[] = {
        {"odd data gets a pad byte", 0, 3, 3, 12},
        {"even data, size rewritten", 0, 4, 4, 12},
        {"size already right: nothing rewritten", 4, 4, 4, 12},
    };
    for (const Case& c : cases) {
        testsupport::TempDir dir;
        const std::string path = dir.File("c.bin");
        OpenFile f(path, "w+b");
        ChunkInfo chunk;
        chunk.SetId("SDA_");
        chunk.size = c.statedSize;
        ASSERT_EQ(CreateChunk(f.file, chunk, false), kChunkOk) << c.name;
        EXPECT_EQ(chunk.dataOffset, 8u);
        for (int i = 0; i < c.dataBytes; ++i)
            std::fputc('a' + i, f.file);
        ASSERT_EQ(AscendChunk(f.file, chunk, false), kChunkOk) << c.name;
        EXPECT_EQ(::ftello(f.file), c.expectedEnd) << c.name;
        std::fflush(f.file);
        const auto bytes = testsupport::ReadFileBytes(path);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(c.expectedEnd)) << c.name;
        EXPECT_EQ(testsupport::GetLE(bytes, 4, 4), c.expectedSize) << c.name;
    }
}
