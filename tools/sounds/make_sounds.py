#!/usr/bin/env python3
"""Makes the station's new-dish sounds into a folder: Notify.wav (a two-note chime),
NewItem.wav (the spoken announcement in Chinese) and NewItenEn.wav (in English). The voices
come from espeak-ng; without it they are a short three-note phrase, so the files always exist.
    make_sounds.py OUTPUT_FOLDER"""
import math
import os
import shutil
import struct
import subprocess
import sys
import wave

RATE = 22050


def tone_wav(path, notes):
    frames = bytearray()
    for freq, seconds in notes:
        n = int(RATE * seconds)
        for i in range(n):
            t = i / RATE
            envelope = math.exp(-4.0 * t / seconds)
            value = 0.55 * envelope * (math.sin(2 * math.pi * freq * t) + 0.3 * math.sin(4 * math.pi * freq * t))
            frames += struct.pack("<h", int(max(-1.0, min(1.0, value)) * 32767))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


def voice_wav(path, voice, text, fallback_notes):
    espeak = shutil.which("espeak-ng")
    if espeak:
        result = subprocess.run([espeak, "-v", voice, "-s", "150", "-a", "180", "-w", path, text],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if result.returncode == 0 and os.path.getsize(path) > 1000:
            return
    tone_wav(path, fallback_notes)


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    tone_wav(os.path.join(out, "Notify.wav"), [(880.0, 0.18), (1318.5, 0.35)])
    voice_wav(os.path.join(out, "NewItem.wav"), "cmn", "有新菜品，请注意出品", [(659.3, 0.2), (784.0, 0.2), (1046.5, 0.4)])
    voice_wav(os.path.join(out, "NewItenEn.wav"), "en", "New dish for the pass", [(659.3, 0.2), (784.0, 0.2), (1046.5, 0.4)])


if __name__ == "__main__":
    main()
