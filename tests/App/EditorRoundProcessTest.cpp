// A round of work in the program as a user does it, under a virtual X
// display with the keys typed into the editor window: open a sound, play
// it into an ALSA file device, select, cut, undo, add a mark to the marks
// opened beside it and save them, delete a part, save, close, and open the
// saved file again.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Support/TestSupport.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

TEST(EditorRoundProcessTest, OpenPlayEditUndoSaveCloseReopenUnderXvfb) {
    REQUIRE_TOOL("xvfb-run");
    REQUIRE_TOOL("xdotool");
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    ::chmod(dir.Path().c_str(), 0700);
    const std::string script = dir.File("run.sh");
    // Deadlines are long only so that a failure cannot hang the test; no
    // step measures time.
    std::ofstream(script) << R"SH(
set -u
D=$1; APP="$2 --no-device-check"; CLI=$3
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$D/run XDG_CONFIG_HOME=$D/config
export TESSIVOX_OPEN_LOG=$D/opened.log HOME=$D/home
mkdir -m 700 -p $D/run $D/config $D/home
# Playback goes to a file: every frame played lands in played.raw.
cat > $D/home/.asoundrc <<EOF
pcm.!default { type file slave.pcm null file "$D/played.raw" format raw }
EOF
sox -n -r 16000 -b 16 -c 1 $D/voice.wav synth 2 sine 300 sine 500 || exit 90
sox $D/voice.wav -t raw $D/original.raw || exit 90
# The marks beside the sound: one at 0.5 s.
printf '5000000 5000000 a\n' > $D/start.lab
$CLI marks convert --rate 16000 $D/start.lab $D/voice.xk3 > /dev/null || exit 90
marks() { $CLI marks $D/voice.xk3 | head -1; }
marks_are() { [ "$(marks)" = "rate 16000 channels 1 bits 16 marks $1" ]; }
opened() { [ -f $D/opened.log ] && wc -l < $D/opened.log || echo 0; }
wait_for() {  # condition... (a sanitizer build on a loaded machine is slow)
    for i in $(seq 900); do "$@" && return 0; sleep 0.1; done
    return 1
}
focus() {
    W=$(xdotool search --sync --onlyvisible --name "$1" | head -1)
    xdotool windowactivate --sync $W 2>/dev/null || xdotool windowfocus --sync $W
}
keys() { xdotool key --delay 150 "$@"; sleep 0.5; }
frames() { soxi -s $D/voice.wav; }
opened_at_least() { [ "$(opened)" -ge $1 ]; }
frames_are() { [ "$(frames)" = $1 ]; }

$APP $D/voice.wav > $D/app.out 2>&1 &
APPPID=$!
wait_for opened_at_least 1 || { echo "not opened"; exit 91; }
focus '^Tessivox'
sleep 1
# Select everything and play it.
keys ctrl+a F5
played() { [ -f $D/played.raw ] && [ $(stat -c %s $D/played.raw) -ge 64000 ]; }
wait_for played || { echo "not played: $(stat -c %s $D/played.raw 2>/dev/null)"; exit 92; }
sleep 0.5
# Cut it all and undo; then select the 1.2 s shown, delete it and save.
keys ctrl+x ctrl+z
echo "frames-before-save=$(frames)"
# A mark at the selection's start (0), and the marks saved beside the sound.
focus '^Tessivox'
keys F9 alt+s
wait_for marks_are 2 || { echo "marks not saved: $(marks)"; exit 95; }
$CLI marks $D/voice.xk3 > $D/marks.txt
# Playback may have moved the display to follow its cursor: Home brings
# the start of the sound back into view first.
focus '^Tessivox'
keys Home ctrl+shift+a Delete ctrl+s
wait_for frames_are 12800 || { echo "not saved: $(frames)"; exit 93; }
echo "frames-after-save=$(frames)"
keys ctrl+w
sleep 1
# Open it again in the running program.
$APP $D/voice.wav
wait_for opened_at_least 2 || { echo "not reopened"; exit 94; }
echo "reopened=$(tail -1 $D/opened.log)"
kill $APPPID; wait $APPPID 2>/dev/null
exit 0
)SH";
    const auto result = testsupport::Run(
        "xvfb-run -a -n 120 -s '-screen 0 1280x800x24' bash " + testsupport::Quote(script) + " " +
        testsupport::Quote(dir.Path()) + " " + testsupport::Quote(TESSIVOX_APP_PATH) + " " +
        testsupport::Quote(TESSIVOX_CLI_PATH) + " 2>&1");
    ASSERT_EQ(result.status, 0) << result.out << ReadText(dir.File("app.out"));
    EXPECT_NE(result.out.find("frames-before-save=32000"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("frames-after-save=12800"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("reopened=" + dir.File("voice.wav")), std::string::npos)
        << result.out;

    // The marks file holds the mark it had and the one added at 0.
    const std::string listed = ReadText(dir.File("marks.txt"));
    EXPECT_NE(listed.find("\n0\t0\t0\t"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\n8000\t0\t0\ta"), std::string::npos) << listed;

    // What was played is the sound as opened, sample for sample.
    const auto reference = testsupport::ReadFileBytes(dir.File("original.raw"));
    ASSERT_EQ(reference.size(), 64000u);
    const auto played = testsupport::ReadFileBytes(dir.File("played.raw"));
    ASSERT_GE(played.size(), 64000u);
    EXPECT_EQ(std::vector<uint8_t>(played.begin(), played.begin() + 64000), reference);
    // The saved file lost the 1.2 s shown at the start.
    const auto saved =
        testsupport::Run("sox " + testsupport::Quote(dir.File("voice.wav")) + " -n stat 2>&1");
    EXPECT_NE(saved.out.find("Length (seconds):      0.800000"), std::string::npos) << saved.out;
}
