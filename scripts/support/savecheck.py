"""Checks the soak and crash-safety scripts share: complete PNG pictures and saved preferences."""
import json
import os
import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Bytes per pixel of the 8-bit colour types: grey, RGB, palette, grey + alpha, RGBA.
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
# Keys whose values come from the wall clock, not from play: left out of state comparisons.
VOLATILE_KEYS = {"FirstLaunchDate"}


def png_problem(path, width=None, height=None):
    """None when path is a complete PNG (every chunk's CRC right, the image data inflating to
    exactly its rows, IEND last) of the given size; else what is wrong."""
    try:
        with open(path, "rb") as f:
            data = f.read()
    except OSError as e:
        return f"unreadable: {e}"
    if not data.startswith(PNG_SIGNATURE):
        return "no PNG signature"
    pos, ihdr, idat, ended = 8, None, b"", False
    while pos + 8 <= len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        body = data[pos + 8:pos + 8 + length]
        crc = data[pos + 8 + length:pos + 12 + length]
        if len(body) != length or len(crc) != 4:
            return f"chunk {kind!r} cut short"
        if zlib.crc32(kind + body) & 0xFFFFFFFF != struct.unpack(">I", crc)[0]:
            return f"chunk {kind!r} has a bad CRC"
        pos += 12 + length
        if kind == b"IHDR":
            ihdr = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
            break
    if not ihdr:
        return "no IHDR"
    if not ended:
        return "no IEND (cut short)"
    if pos != len(data):
        return "bytes after IEND"
    w, h, depth, colour, _, _, interlace = ihdr
    if (width, height) != (None, None) and (w, h) != (width, height):
        return f"{w} x {h}, not {width} x {height}"
    if depth != 8 or colour not in CHANNELS or interlace != 0:
        return f"unexpected format (depth {depth}, colour type {colour}, interlace {interlace})"
    try:
        raw = zlib.decompress(idat)
    except zlib.error as e:
        return f"image data does not inflate: {e}"
    if len(raw) != h * (1 + w * CHANNELS[colour]):
        return f"image data holds {len(raw)} bytes, not {h * (1 + w * CHANNELS[colour])}"
    return None


def load_prefs(path):
    """The preference file as a dict (volatile keys left out), or raises ValueError."""
    with open(path, "rb") as f:
        doc = json.loads(f.read().decode("utf-8"))
    if not isinstance(doc, dict):
        raise ValueError("not a JSON object")
    for key, value in doc.items():
        if isinstance(value, bool) or not isinstance(value, (int, float, str)):
            raise ValueError(f"key {key!r} holds {value!r}, not a number or a string")
    return {k: v for k, v in doc.items() if k not in VOLATILE_KEYS}


def gallery_problems(folder, width=512, height=421):
    """(pictures, problems): the .png files of the gallery folder and what is wrong with them;
    temporary files (".tmp") are listed separately by the callers."""
    pictures, problems = [], []
    if not os.path.isdir(folder):
        return pictures, problems
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".png"):
            continue
        pictures.append(name)
        problem = png_problem(os.path.join(folder, name), width, height)
        if problem:
            problems.append(f"gallery/{name}: {problem}")
    return pictures, problems
