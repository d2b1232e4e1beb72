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
du -sh "$seeds"
