#!/usr/bin/env python3
"""Makes the browser build's copy of the content small enough for a phone to download.

    scripts/web-data.py DATA WEB CACHE [JOBS]

DATA is a copy of content/ (the page's /content, packed into index.data); WEB is the folder served
beside index.html, where the files fetched only when first played go (WEB/content/...); CACHE keeps
what the encoders made, by the bytes they were given, so a rebuild takes no encoding.

- Pictures: cut to a palette of at most 256 colours with dithering by pngquant when it can keep
  its quality floor (85 of 100), which a player on a phone cannot tell from the original; a
  picture it cannot keep that good stays as it is.
- WAV clips (the voices, the sounds) become Ogg Vorbis at the same sample rate, when that is
  smaller and says exactly the same length (the story waits for a voice as long as natively).
- Music and movies stay out of index.data: they are fetched when first played. The data keeps
  what the game reads before that: a music track becomes a ".json" stand-in with its exact length
  and the file to fetch ({"seconds": ..., "sound": "audio/Music/X.ogg"}); a movie keeps its WebM
  header (its length and picture size, all the game reads of it; the page's video element fetches
  the whole file).
"""
import concurrent.futures
import hashlib
import json
import os
import pathlib
import shutil
import struct
import subprocess
import sys

PNG_QUALITY = '85-100'
VORBIS_QUALITY = '1'


def cached(cache, kind, data, suffix, make):
    """The encoder's output for these bytes, made once; None when the encoder declined."""
    key = hashlib.sha256(kind.encode() + b'\0' + data).hexdigest()[:32]
    out = cache / kind / (key + suffix)
    declined = out.with_suffix('.declined')
    if out.exists():
        return out.read_bytes()
    if declined.exists():
        return None
    out.parent.mkdir(parents=True, exist_ok=True)
    result = make(data)
    if result is None:
        declined.touch()
        return None
    part = out.with_suffix('.part' + str(os.getpid()))
    part.write_bytes(result)
    part.replace(out)
    return result


def run(command, data):
    done = subprocess.run(command, input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False)
    return done.returncode, done.stdout


def quantize(data):
    # 98: not smaller; 99: the quality floor cannot be kept. Both keep the original.
    code, out = run(['pngquant', '--quality=' + PNG_QUALITY, '--speed', '1', '--strip', '--skip-if-larger', '-'], data)
    return out if code == 0 and out else None


def wave_length(data):
    """Samples and rate of a PCM RIFF/WAVE file, or None."""
    if data[:4] != b'RIFF' or data[8:12] != b'WAVE':
        return None
    at, fmt, frames = 12, None, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack_from('<I', data, at + 4)[0]
        body = data[at + 8:at + 8 + size]
        if tag == b'fmt ' and len(body) >= 16:
            fmt = struct.unpack_from('<HHIIHH', body)
        elif tag == b'data' and fmt:
            frames = len(body) // fmt[4] if fmt[4] else None
        at += 8 + size + (size & 1)
    return (frames, fmt[2]) if fmt and frames is not None else None


def vorbis_length(data):
    """Samples and rate of an Ogg Vorbis file (the last page's granule position), or None."""
    if data[:4] != b'OggS' or data[28:35] != b'\x01vorbis':
        return None
    rate = struct.unpack_from('<I', data, 40)[0]
    at = data.rfind(b'OggS')
    while at >= 0:
        granule = struct.unpack_from('<Q', data, at + 6)[0]
        if granule != 0xFFFFFFFFFFFFFFFF:
            return granule, rate
        at = data.rfind(b'OggS', 0, at)
    return None


def encode_vorbis(data):
    code, out = run(['oggenc', '-Q', '-q', VORBIS_QUALITY, '-o', '-', '-'], data)
    if code != 0 or not out or len(out) >= len(data):
        return None
    # Vorbis keeps the exact sample count; a file that would not is not used.
    return out if vorbis_length(out) == wave_length(data) else None


def ebml_number(data, at, keep_marker):
    """An EBML variable-length number at `at`: (value, its length in bytes), or None."""
    if at >= len(data) or data[at] == 0:
        return None
    length = 8 - data[at].bit_length() + 1
    if at + length > len(data):
        return None
    value = int.from_bytes(data[at:at + length], 'big')
    return (value if keep_marker else value & ((1 << (7 * length)) - 1)), length


def webm_header(data):
    """The WebM file up to its first cluster (the header and the track list), or None."""
    element_id = ebml_number(data, 0, True)
    if not element_id or element_id[0] != 0x1A45DFA3:
        return None
    at = 0
    inside_segment = False
    while at < len(data):
        element_id, size = ebml_number(data, at, True), None
        if element_id:
            size = ebml_number(data, at + element_id[1], False)
        if not element_id or not size:
            return None
        if element_id[0] == 0x1F43B675:  # the first cluster: pictures from here on
            return data[:at] if inside_segment else None
        body = at + element_id[1] + size[1]
        if element_id[0] == 0x18538067:  # the segment: walk into it
            inside_segment = True
            at = body
        else:
            at = body + size[0]
    return None


def main():
    data_dir, web_dir, cache = (pathlib.Path(a) for a in sys.argv[1:4])
    jobs = int(sys.argv[4]) if len(sys.argv) > 4 else 4

    def pictures(path):
        new = cached(cache, 'png', path.read_bytes(), '.png', quantize)
        if new is not None:
            path.write_bytes(new)

    def clip(path):
        ogg = path.with_suffix('.ogg')
        if ogg.exists() or path.with_suffix('.mp3').exists():
            return  # the .wav is what the game finds first; leave such a pair alone
        new = cached(cache, 'vorbis' + VORBIS_QUALITY, path.read_bytes(), '.ogg', encode_vorbis)
        if new is not None:
            ogg.write_bytes(new)
            path.unlink()

    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        work = [pool.submit(pictures, p) for p in sorted(data_dir.rglob('*.png'))]
        work += [pool.submit(clip, p) for p in sorted(data_dir.rglob('*.wav'))]
        for done in work:
            done.result()

    def fetched_later(path):
        target = web_dir / 'content' / path.relative_to(data_dir)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(path, target)

    music = data_dir / 'audio' / 'Music'
    for track in sorted(music.rglob('*.ogg')) if music.is_dir() else []:
        stand_in = track.with_suffix('.json')
        length = vorbis_length(track.read_bytes())
        if stand_in.exists() or track.with_suffix('.wav').exists() or not length:
            continue
        fetched_later(track)
        # granule / rate is the length the game reads from the Ogg file; repr keeps every bit.
        sound = str(track.relative_to(data_dir))
        stand_in.write_text(json.dumps({'seconds': length[0] / length[1], 'sound': sound}) + '\n')
        track.unlink()

    movies = data_dir / 'movies'
    for movie in sorted(movies.rglob('*.webm')) if movies.is_dir() else []:
        header = webm_header(movie.read_bytes())
        if header is None:
            continue
        fetched_later(movie)
        movie.write_bytes(header)


if __name__ == '__main__':
    main()
