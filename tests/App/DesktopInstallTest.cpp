// The install as a desktop sees it: into a fresh prefix, the desktop entry
// validates, the file manager's MIME lookup names our types for sounds and
// mark, F0 and formant files (by extension and by their magic alone) and
// offers Tessivox for them, the theme icons are there at every size, the
// installed program's Help opens the installed guide in the browser; the
// uninstall takes all of it away again.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Support/TestSupport.h"

namespace fs = std::filesystem;
namespace ts = testsupport;
using ts::Quote;

namespace {

const std::string kBuildDir = TESSIVOX_BUILD_DIR;
const std::string kCli = TESSIVOX_CLI_PATH;
const std::string kSpeech = TESSIVOX_EXAMPLES_DIR "/speech.wav";

// The desktop's view of the prefix only: its data folders, and a home of
// its own so a user's own default applications do not count.
std::string DesktopEnvironment(const ts::TempDir& dir) {
    const std::string data = dir.File("prefix/share");
    return "env -u XDG_CURRENT_DESKTOP -u DESKTOP_SESSION HOME=" + Quote(dir.File("home")) +
           " XDG_CONFIG_HOME=" + Quote(dir.File("home/.config")) + " XDG_DATA_HOME=" + Quote(data) +
           " XDG_DATA_DIRS=" + Quote(data + ":/usr/share") + " ";
}

std::string Trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    return text;
}

std::string FileType(const ts::TempDir& dir, const std::string& path) {
    return Trimmed(
        ts::Run(DesktopEnvironment(dir) + "xdg-mime query filetype " + Quote(path) + " 2>&1").out);
}

std::string DefaultApplication(const ts::TempDir& dir, const std::string& type) {
    return Trimmed(
        ts::Run(DesktopEnvironment(dir) + "xdg-mime query default " + type + " 2>&1").out);
}

// Width and height from a PNG's IHDR chunk.
std::pair<uint64_t, uint64_t> PngSize(const std::string& path) {
    const std::vector<uint8_t> bytes = ts::ReadFileBytes(path);
    if (bytes.size() < 24)
        return {0, 0};
    auto be32 = [&](size_t at) {
        return uint64_t{bytes[at]} << 24 | uint64_t{bytes[at + 1]} << 16 |
               uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    return {be32(16), be32(20)};
}

// A mark file of the current generation with no marks and no colour
// groups: "XMRK", version 1.0, header size 16, counts, format, comment.
std::vector<uint8_t> EmptyMarkFile(uint32_t version) {
    std::vector<uint8_t> bytes;
    ts::PutText(bytes, "XMRK");
    ts::PutLE(bytes, version, 4);
    ts::PutLE(bytes, 16, 4);
    ts::PutLE(bytes, 0, 4);
    ts::PutLE(bytes, 0, 4);
    ts::PutLE(bytes, 1, 2);
    ts::PutLE(bytes, 16000, 4);
    ts::PutLE(bytes, 16, 2);
    ts::PutLE(bytes, 0, 2);
    return bytes;
}

}  // namespace

TEST(DesktopInstallTest, EntryTypesIconsAndUninstall) {
    REQUIRE_TOOL("desktop-file-validate");
    REQUIRE_TOOL("update-desktop-database");
    REQUIRE_TOOL("update-mime-database");
    REQUIRE_TOOL("xdg-mime");
    REQUIRE_TOOL("mimetype");  // what xdg-mime asks outside a desktop session
    ts::TempDir dir;
    const std::string prefix = dir.File("prefix");
    fs::create_directories(dir.File("home/.config"));
    const ts::CommandResult install =
        ts::Run("cmake --install " + Quote(kBuildDir) + " --prefix " + Quote(prefix) + " 2>&1");
    ASSERT_EQ(install.status, 0) << install.out;

    const std::string entry = prefix + "/share/applications/tessivox.desktop";
    const ts::CommandResult valid = ts::Run("desktop-file-validate " + Quote(entry) + " 2>&1");
    EXPECT_EQ(valid.status, 0) << valid.out;
    EXPECT_EQ(valid.out, "");
    for (const char* file : {"bin/tessivox", "bin/tessivox-cli", "share/tessivox/help/index.html",
                             "share/man/man1/tessivox.1", "share/man/man1/tessivox-cli.1",
                             "share/mime/packages/tessivox.xml"})
        EXPECT_TRUE(fs::exists(prefix + "/" + file)) << file;
    EXPECT_TRUE(fs::is_directory(prefix + "/lib/tessivox/plugin"));

    // Files of every type, made by our own writers where there is one.
    struct TypeCase {
        const char* name;
        const char* make;  // tessivox-cli arguments writing the file; null: bytes below
        const char* type;
    };
    const TypeCase types[] = {
        {"a.wav", "convert {speech} {out}", "audio/x-wav"},
        {"a.aiff", "convert {speech} {out}", "audio/x-aiff"},
        {"a.au", "convert {speech} {out}", "audio/basic"},
        {"a.nsp", "convert {speech} {out}", "audio/x-nsp"},
        {"nsp-without-extension", "convert {speech} {out} --type nsp", "audio/x-nsp"},
        {"a.xf0", "f0 {speech} -o {out}", "application/x-tessivox-f0"},
        {"a.xfn", "formant {speech} -o {out}", "application/x-tessivox-formant"},
        {"a.xk3", nullptr, "application/x-tessivox-marks"},
        {"marks-without-extension", nullptr, "application/x-tessivox-marks"},
        {"a.xk2", nullptr, "application/x-tessivox-marks-v2"},
        {"a.xmk", nullptr, "application/x-tessivox-marks-v1"},
    };
    for (const TypeCase& c : types) {
        const std::string path = dir.File(c.name);
        if (c.make != nullptr) {
            std::string arguments = c.make;
            arguments.replace(arguments.find("{speech}"), 8, Quote(kSpeech));
            arguments.replace(arguments.find("{out}"), 5, Quote(path));
            ASSERT_EQ(ts::Run(Quote(kCli) + " " + arguments + " >/dev/null 2>&1").status, 0)
                << c.name;
        } else {
            const std::string name = c.name;
            const uint32_t version = name == "a.xk2" ? 2 : name == "a.xmk" ? 1 : 0x00010000;
            ASSERT_TRUE(ts::WriteFileBytes(path, EmptyMarkFile(version)));
        }
        EXPECT_EQ(FileType(dir, path), c.type) << c.name;
        EXPECT_EQ(DefaultApplication(dir, c.type), "tessivox.desktop") << c.type;
    }

    for (const char* name :
         {"apps/tessivox", "mimetypes/application-x-tessivox-marks",
          "mimetypes/application-x-tessivox-f0", "mimetypes/application-x-tessivox-formant"}) {
        const std::string theme = prefix + "/share/icons/hicolor/";
        EXPECT_TRUE(fs::exists(theme + "scalable/" + name + ".svg")) << name;
        for (const uint64_t size : {16, 22, 24, 32, 48, 64, 128, 256}) {
            const std::string png =
                theme + std::to_string(size) + "x" + std::to_string(size) + "/" + name + ".png";
            EXPECT_EQ(PngSize(png), std::make_pair(size, size)) << png;
        }
    }

    // F1 in the installed program opens the installed guide in the
    // browser: a stand-in for xdg-open notes what it was asked to open.
    ASSERT_TRUE(ts::HaveTool("xvfb-run") && ts::HaveTool("xdotool"));
    const std::string fakeBin = dir.File("bin");
    fs::create_directories(fakeBin);
    std::ofstream(fakeBin + "/xdg-open")
        << "#!/bin/sh\necho \"$@\" >> " << Quote(dir.File("opened")) << "\n";
    fs::permissions(fakeBin + "/xdg-open", fs::perms::owner_all);
    fs::create_directories(dir.File("runtime"));
    fs::permissions(dir.File("runtime"), fs::perms::owner_all);
    const std::string session =
        "XDG_RUNTIME_DIR=" + Quote(dir.File("runtime")) + " PATH=" + Quote(fakeBin) +
        ":\"$PATH\" " + Quote(prefix + "/bin/tessivox") +
        " --no-device-check --no-plugins & app=$!; "
        "w=$(xdotool search --sync --onlyvisible --name Tessivox | head -1); sleep 1; "
        "xdotool windowfocus --sync $w key F1; sleep 2; kill $app; wait $app";
    ts::Run(DesktopEnvironment(dir) +
            "timeout 30 env -u QT_QPA_PLATFORM xvfb-run -a -n 140 sh -c " + Quote(session) +
            " >/dev/null 2>&1");
    const std::vector<uint8_t> opened = ts::ReadFileBytes(dir.File("opened"));
    EXPECT_EQ(std::string(opened.begin(), opened.end()),
              "file://" + prefix + "/share/tessivox/help/index.html\n");

    const ts::CommandResult uninstall =
        ts::Run("cmake -P " + Quote(kBuildDir + "/Uninstall.cmake") + " 2>&1");
    ASSERT_EQ(uninstall.status, 0) << uninstall.out;
    // What may be left are the desktop's regenerated caches and empty theme
    // folders; nothing of ours.
    for (const auto& item : fs::recursive_directory_iterator(prefix)) {
        const std::string path = fs::relative(item.path(), prefix).string();
        EXPECT_EQ(path.find("tessivox"), std::string::npos) << path;
    }
    EXPECT_EQ(FileType(dir, dir.File("a.xk3")), "application/octet-stream");
}
