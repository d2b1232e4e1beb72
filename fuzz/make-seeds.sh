#!/usr/bin/env bash
# Makes the seed corpora under fuzz/seeds/ from small sox-made sounds (and
# our own writer for NSP, which sox does not write). Run from anywhere with
# the path of a built tessivox-cli; the seeds are committed, so this is only
# needed to change them.
set -euo pipefail
cd "$(dirname "$0")"
cli=${1:?usage: fuzz/make-seeds.sh PATH-TO-tessivox-cli}
seeds=seeds
rm -rf "$seeds"
mkdir -p "$seeds"/{fuzz_wav,fuzz_aiff,fuzz_au,fuzz_raw,fuzz_nsp,fuzz_document,fuzz_clipboard,fuzz_settings,fuzz_handover}
mkdir -p "$seeds"/fuzz_mark_{xk3,xk2,xmk,text,htk,csj,textgrid} "$seeds"/{fuzz_xf0,fuzz_f0_text,fuzz_xfn,fuzz_formant_text}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tone() {  # output, sox output options...
    local out=$1; shift
    sox -n -r 8000 -c 1 "$@" "$out" synth 0.01 sine 440 2>/dev/null
}

# WAV: the encodings the reader knows, and an extensible header.
tone "$seeds/fuzz_wav/pcm16.wav" -e signed -b 16
tone "$seeds/fuzz_wav/pcm8.wav" -e unsigned -b 8
tone "$seeds/fuzz_wav/pcm24.wav" -e signed -b 24
tone "$seeds/fuzz_wav/float32.wav" -e float -b 32
tone "$seeds/fuzz_wav/ulaw.wav" -e u-law
tone "$seeds/fuzz_wav/alaw.wav" -e a-law
tone "$seeds/fuzz_wav/ima.wav" -e ima-adpcm
sox -n -r 8000 -c 2 -e signed -b 16 "$seeds/fuzz_wav/stereo-extensible.wav" synth 0.01 sine 440 sine 660
# AIFF and AIFC.
tone "$seeds/fuzz_aiff/pcm16.aiff" -e signed -b 16
tone "$seeds/fuzz_aiff/pcm8.aiff" -e signed -b 8
tone "$seeds/fuzz_aiff/pcm24.aiff" -e signed -b 24
tone "$seeds/fuzz_aiff/float.aifc" -e float -b 32
tone "$seeds/fuzz_aiff/ulaw.aifc" -e u-law
# AU.
tone "$seeds/fuzz_au/pcm16.au" -e signed -b 16
tone "$seeds/fuzz_au/ulaw.au" -e u-law
tone "$seeds/fuzz_au/alaw.au" -e a-law
tone "$seeds/fuzz_au/float.au" -e float -b 32
tone "$seeds/fuzz_au/pcm24.au" -e signed -b 24
# Headerless: a format selector byte, then samples.
for selector in 0 1 2 3 4; do
    { printf "\\x$(printf %02x $selector)"; head -c 200 "$seeds/fuzz_wav/pcm16.wav" | tail -c 150; } \
        > "$seeds/fuzz_raw/format$selector.raw"
done
# NSP, from our own writer.
"$cli" convert "$seeds/fuzz_wav/pcm16.wav" "$seeds/fuzz_nsp/mono.nsp" --type nsp
sox -n -r 8000 -c 2 -e signed -b 16 "$work/stereo.wav" synth 0.01 sine 440 sine 660
"$cli" convert "$work/stereo.wav" "$seeds/fuzz_nsp/stereo.nsp" --type nsp
# Documents: a type selector byte (0 WAV, 1 AIFF, 2 AU, 3 NSP, 4 headerless;
# +128 read only), then the file.
with_selector() {  # selector, input, output
    { printf "\\x$(printf %02x "$1")"; cat "$2"; } > "$3"
}
with_selector 0 "$seeds/fuzz_wav/pcm24.wav" "$seeds/fuzz_document/wav24"
with_selector 128 "$seeds/fuzz_wav/ima.wav" "$seeds/fuzz_document/wav-ima-readonly"
with_selector 1 "$seeds/fuzz_aiff/float.aifc" "$seeds/fuzz_document/aifc-float"
with_selector 2 "$seeds/fuzz_au/ulaw.au" "$seeds/fuzz_document/au-ulaw"
with_selector 3 "$seeds/fuzz_nsp/stereo.nsp" "$seeds/fuzz_document/nsp-stereo"
with_selector 132 "$seeds/fuzz_raw/format0.raw" "$seeds/fuzz_document/raw-readonly"
# Clipboard images: a selection byte, then a RIFF WAVE image; one with the
# "data" chunk before "fmt ".
with_selector 0 "$seeds/fuzz_wav/pcm16.wav" "$seeds/fuzz_clipboard/mono16"
with_selector 37 "$seeds/fuzz_wav/stereo-extensible.wav" "$seeds/fuzz_clipboard/stereo"
with_selector 200 "$seeds/fuzz_wav/ulaw.wav" "$seeds/fuzz_clipboard/ulaw-past-end"
/usr/bin/python3 - "$seeds/fuzz_wav/pcm16.wav" "$seeds/fuzz_clipboard/data-first" <<'PY'
import struct, sys
riff = open(sys.argv[1], 'rb').read()
chunks, at = [], 12
while at + 8 <= len(riff):
    cid, size = riff[at:at + 4], struct.unpack('<I', riff[at + 4:at + 8])[0]
    chunks.append(riff[at:at + 8 + size + (size & 1)])
    at += 8 + size + (size & 1)
chunks.sort(key=lambda c: c[:4] != b'data')
body = b'WAVE' + b''.join(chunks)
open(sys.argv[2], 'wb').write(b'\x05RIFF' + struct.pack('<I', len(body)) + body)
PY
# Settings files.
cat > "$seeds/fuzz_settings/typical.conf" <<'CONF'
; Tessivox per-user settings.

[Software\Norvale\Tessivox 8\Preference\WaveView]
"MaxAmplitude"=dword:00007fff
"DisplaySize"=hex:33,33,33,33,33,33,f3,3f
"WindowType"="HAMMING"
"Escaped"="a\"b\\c\nd\x01"

[Software\Norvale\Tessivox 8\Audio]
"WaveOutDevice"=""
"Broken"=dword:zz
CONF
printf '[A\\B]\r\n"x"=hex:\r\n"y"=dword:0\r\n[A\\B\\C]\r\n"z"="\xe3\x83\x94"\r\n' > "$seeds/fuzz_settings/crlf.conf"
# Hand-over messages.
/usr/bin/python3 - "$seeds/fuzz_handover" <<'PY'
import struct, sys
def message(names):
    body = struct.pack('>I', len(names))
    for n in names:
        b = n.encode('utf-16-be')
        body += struct.pack('>I', len(b)) + b
    return struct.pack('>III', 0x54585631, 1, len(body)) + body
for name, names in [('none', []), ('one', ['/home/u/a.wav']),
                    ('two', ['/tmp/x y.wav', '/data/音声.wav'])]:
    open(f'{sys.argv[1]}/{name}', 'wb').write(message(names))
open(f'{sys.argv[1]}/relative', 'wb').write(message(['a.wav']))
PY
# Mark and label files: a hand-written TextGrid (two tiers, left and
# right, with a point tier) turned into every type by our own writers, and
# the short text format written by hand.
cat > "$work/marks.TextGrid" <<'GRID'
File type = "ooTextFile"
Object class = "TextGrid"

xmin = 0
xmax = 0.5
tiers? <exists>
size = 3
item []:
    item [1]:
        class = "IntervalTier"
        name = "L words"
        xmin = 0
        xmax = 0.5
        intervals: size = 3
        intervals [1]:
            xmin = 0
            xmax = 0.1
            text = ""
        intervals [2]:
            xmin = 0.1
            xmax = 0.3
            text = "あ a"
        intervals [3]:
            xmin = 0.3
            xmax = 0.5
            text = "say ""hi"""
    item [2]:
        class = "IntervalTier"
        name = "R words"
        xmin = 0
        xmax = 0.5
        intervals: size = 1
        intervals [1]:
            xmin = 0
            xmax = 0.5
            text = "right"
    item [3]:
        class = "TextTier"
        name = "events"
        xmin = 0
        xmax = 0.5
        points: size = 1
        points [1]:
            number = 0.25
            mark = "click"
GRID
cp "$work/marks.TextGrid" "$seeds/fuzz_mark_textgrid/long.TextGrid"
printf 'File type = "ooTextFile"\nObject class = "TextGrid"\n\n0\n0.5\n<exists>\n2\n"IntervalTier"\n"w"\n0\n0.5\n1\n0\n0.5\n"x"\n"TextTier"\n"p"\n0\n0.5\n1\n0.2\n"q"\n' \
    > "$seeds/fuzz_mark_textgrid/short.TextGrid"
for kind in xk3:xk3 xk2:xk2 xmk:xmk text:mrk htk:lab csj:trn textgrid:TextGrid; do
    "$cli" marks convert --rate 16000 --channels 2 "$work/marks.TextGrid" \
        "$seeds/fuzz_mark_${kind%%:*}/written.${kind##*:}"
done
"$cli" marks convert --rate 16000 --channels 2 --encoding utf-8 "$work/marks.TextGrid" \
    "$seeds/fuzz_mark_text/utf8.mrk"
# F0 and formant files from our own analyses of a short vowel-like sound.
sox -n -r 16000 -c 1 -e signed -b 16 "$work/vowel.wav" synth 0.1 sawtooth 150 lowpass 3000 2>/dev/null
"$cli" f0 "$work/vowel.wav" -o "$seeds/fuzz_xf0/vowel.xf0"
sox -n -r 16000 -c 2 -e signed -b 16 "$work/stereo-vowel.wav" synth 0.05 sawtooth 150 sawtooth 200 2>/dev/null
"$cli" f0 "$work/stereo-vowel.wav" --channel 2 -o "$seeds/fuzz_xf0/stereo.xf0"
# The text reader's seed starts with half the sound's sample count (1600).
{ printf '\x20\x03'; "$cli" f0 "$work/vowel.wav"; } > "$seeds/fuzz_f0_text/vowel"
# A step between times beyond 16 bits once reached a cast before its check.
printf '\x20\x0340\t149.533\t1\n501420\t10\t1\n' > "$seeds/fuzz_f0_text/shift-beyond-16-bits"
"$cli" formant "$work/vowel.wav" -o "$seeds/fuzz_xfn/vowel.xfn"
"$cli" formant "$work/vowel.wav" -o "$seeds/fuzz_formant_text/vowel.txt"
"$cli" formant "$work/vowel.wav" --bandwidths -o "$seeds/fuzz_formant_text/bandwidths.txt"
du -sh "$seeds"
