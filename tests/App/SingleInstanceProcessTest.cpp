// The program as a user starts it, under a virtual X display: one main
// window per user however many starts there are, and every file handed
// over opens exactly once.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "Support/TestSupport.h"

namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

}  // namespace

TEST(SingleInstanceProcessTest, HandOverUnderXvfb) {
    REQUIRE_TOOL("xvfb-run");
    REQUIRE_TOOL("xdotool");
    REQUIRE_TOOL("sox");
    testsupport::TempDir dir;
    ::chmod(dir.Path().c_str(), 0700);
    const std::string script = dir.File("run.sh");
    // The script waits on conditions with long deadlines only so that a
    // failure cannot hang the test; it never measures time.
    std::ofstream(script) << R"SH(
set -u
# Without a sound card the device check would add its message box.
D=$1; APP="$2 --no-device-check"
# Leak checking of 60 short-lived starts is left to the in-process tests;
# the checker can stall a process at exit when it stops its threads.
export ASAN_OPTIONS=${ASAN_OPTIONS:-}:detect_leaks=0
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$D/run XDG_CONFIG_HOME=$D/config TESSIVOX_OPEN_LOG=$D/opened.log
mkdir -m 700 -p $D/run $D/config $D/sounds
cd $D/sounds
for f in first a b c late1 late2 $(seq -f 'f%02g' 1 40) $(seq -f 'g%02g' 1 20); do
    sox -n -r 8000 -b 16 -c 1 $f.wav synth 0.05 sine 440 || exit 90
done
opened() { [ -f $D/opened.log ] && wc -l < $D/opened.log || echo 0; }
await() {  # count
    for i in $(seq 600); do [ "$(opened)" -ge "$1" ] && return 0; sleep 0.1; done
    return 1
}
windows() { xdotool search --onlyvisible --name '^Tessivox' 2>/dev/null | wc -l; }

$APP $D/sounds/first.wav > $D/first.out 2>&1 &
FIRST=$!
await 1 || { echo "first did not open"; exit 91; }
$APP $D/sounds/a.wav b.wav $D/sounds/c.wav; echo "three rc=$?"
await 4 || { echo "three did not open"; exit 92; }
PIDS=""
for i in $(seq -f '%02g' 1 40); do $APP $D/sounds/f$i.wav & PIDS="$PIDS $!"; done
RC=0; for p in $PIDS; do wait $p || RC=1; done
echo "forty rc=$RC"
await 44 || { echo "forty did not open"; exit 93; }
echo "windows=$(windows)"
kill -9 $FIRST; wait $FIRST 2>/dev/null
echo "--- after kill" >> $D/opened.log
# Twenty at once with nobody running: one becomes the first, the others
# hand over to it, some before it has finished starting.
PIDS=""
for i in $(seq -f '%02g' 1 20); do $APP $D/sounds/g$i.wav & PIDS="$PIDS $!"; done
await 65 || { echo "twenty did not open"; exit 94; }
# Those that handed over end; the one that became the first stays.
for i in $(seq 600); do
    ALIVE=0
    for p in $PIDS; do
        if kill -0 $p 2>/dev/null; then ALIVE=$((ALIVE+1)); NEW=$p; fi
    done
    [ $ALIVE -le 1 ] && break
    sleep 0.1
done
echo "alive=$ALIVE"
echo "windows=$(windows)"
$APP $D/sounds/late1.wav; echo "late rc=$?"
await 66 || { echo "late did not open"; exit 95; }
for p in $PIDS; do kill $p 2>/dev/null; done
for i in $(seq 100); do
    LEFT=0; for p in $PIDS; do kill -0 $p 2>/dev/null && LEFT=1; done
    [ $LEFT = 0 ] && break; sleep 0.1
done
for p in $PIDS; do kill -9 $p 2>/dev/null; done
wait
exit 0
)SH";
    // Each Xvfb test starts its display search at a number of its own
    // (100, 120, 140): two xvfb-run -a started at once can otherwise pick
    // the same free display.
    const auto result = testsupport::Run(
        "xvfb-run -a -n 100 -s '-screen 0 1280x800x24' bash " + testsupport::Quote(script) + " " +
        testsupport::Quote(dir.Path()) + " " + testsupport::Quote(TESSIVOX_APP_PATH) + " 2>&1");
    ASSERT_EQ(result.status, 0) << result.out;
    EXPECT_NE(result.out.find("three rc=0"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("forty rc=0"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("late rc=0"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("alive=1"), std::string::npos) << result.out;
    // One main window before and after the first instance died.
    EXPECT_NE(result.out.find("windows=1\n"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("windows=0"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find("windows=2"), std::string::npos) << result.out;

    const std::vector<std::string> lines = Lines(ReadText(dir.File("opened.log")));
    const std::string sounds = dir.File("sounds") + "/";
    ASSERT_GE(lines.size(), 4u);
    // The three of one start open in their order, the relative name made
    // absolute in the folder it was given in.
    EXPECT_EQ(lines[0], sounds + "first.wav");
    EXPECT_EQ(lines[1], sounds + "a.wav");
    EXPECT_EQ(lines[2], sounds + "b.wav");
    EXPECT_EQ(lines[3], sounds + "c.wav");
    std::map<std::string, int> count;
    for (const std::string& line : lines)
        ++count[line];
    for (int i = 1; i <= 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "f%02d.wav", i);
        EXPECT_EQ(count[sounds + name], 1) << name;
    }
    for (int i = 1; i <= 20; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "g%02d.wav", i);
        EXPECT_EQ(count[sounds + name], 1) << name;
    }
    EXPECT_EQ(count[sounds + "late1.wav"], 1);
    EXPECT_EQ(lines.size(), 1u + 3 + 40 + 1 + 20 + 1);
}
