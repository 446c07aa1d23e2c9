#!/usr/bin/env python3
"""Speaks the lines of lines.txt with espeak-ng into small WAV clips under an audio folder.

    make-voices.py AUDIO_DIR

espeak-ng writes 22 050 Hz 16-bit mono; each clip is halved to 11 025 Hz and 8 bits (a voice line
stays intelligible and a few seconds cost some 30 KB), with a fixed header, so the same lines always
give the same bytes. A preview clip (Voice/Preview_*) is written where the settings look for it,
without a locale folder.
"""

import os
import struct
import subprocess
import sys
import tempfile

VOICES = {"en": "en-gb", "zh-CN": "cmn", "ja": "ja", "es": "es"}
# Words a minute: espeak-ng's Mandarin is slow at the common pace.
SPEED = {"en": 170, "zh-CN": 200, "ja": 170, "es": 170}
HERE = os.path.dirname(os.path.abspath(__file__))


def read_lines():
    with open(os.path.join(HERE, "lines.txt"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith(";"):
                continue
            parts = line.split("|", 2)
            if len(parts) != 3 or parts[0] not in VOICES or not parts[1].startswith("Voice/"):
                sys.exit("lines.txt:%d: expected 'locale|Voice/Clip|text' with a locale of %s" % (number, ", ".join(VOICES)))
            yield parts


def samples(wav):
    # espeak-ng's own header is 44 bytes of RIFF/fmt/data for 16-bit mono.
    with open(wav, "rb") as f:
        data = f.read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit("espeak-ng did not write a WAV file")
    at = 12
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if tag == b"data":
            raw = data[at + 8:at + 8 + size]
            return struct.unpack("<%dh" % (len(raw) // 2), raw[:len(raw) // 2 * 2])
        at += 8 + size + (size & 1)
    sys.exit("espeak-ng wrote no samples")


def small_wav(values):
    # Two samples averaged into one, then 8-bit unsigned.
    halved = [(values[i] + values[i + 1]) // 2 for i in range(0, len(values) - 1, 2)]
    pcm = bytes(max(0, min(255, (v >> 8) + 128)) for v in halved)
    rate = 11025
    header = b"RIFF" + struct.pack("<I", 36 + len(pcm)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate, 1, 8)
    return header + b"data" + struct.pack("<I", len(pcm)) + pcm + (b"\0" if len(pcm) & 1 else b"")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    audio = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        for locale, clip, text in read_lines():
            spoken = os.path.join(work, "line.wav")
            subprocess.run(["espeak-ng", "-v", VOICES[locale], "-s", str(SPEED[locale]), "-w", spoken, "--", text], check=True)
            folder = audio if locale == "en" or "/Preview_" in clip else os.path.join(audio, "Localization", locale)
            out = os.path.join(folder, clip + ".wav")
            os.makedirs(os.path.dirname(out), exist_ok=True)
            with open(out, "wb") as f:
                f.write(small_wav(samples(spoken)))
            print(os.path.relpath(out, audio))


if __name__ == "__main__":
    main()
