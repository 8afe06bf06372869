"""Whether a window's screenshot (an 8-bit RGB PNG of the 320 x 200 picture, each pixel
scaled to a block) shows the picture of a tourrun snapshot (NAME.scr, the 320 x 200 colour
indices, and NAME.pal, the 256 6-bit DAC entries). Usage: same_picture.py SHOT.png SNAP
Exit 0 when every pixel's colour matches, else 1 with the count of those that differ."""
import struct
import sys
import zlib

WIDTH, HEIGHT = 320, 200


def read_png_rgb(path):
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit(f"{path}: not a PNG")
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour != 2 or interlace != 0:
                sys.exit(f"{path}: not 8-bit RGB without interlace")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        previous = line
    return width, height, rows


def main():
    shot, snap = sys.argv[1], sys.argv[2]
    width, height, rows = read_png_rgb(shot)
    if width % WIDTH or height % HEIGHT:
        sys.exit(f"{shot}: {width}x{height} is no whole scale of {WIDTH}x{HEIGHT}")
    sx, sy = width // WIDTH, height // HEIGHT
    indices = open(snap + ".scr", "rb").read()
    dac = open(snap + ".pal", "rb").read()
    differ = 0
    for y in range(HEIGHT):
        for x in range(WIDTH):
            entry = indices[y * WIDTH + x] * 3
            want = [dac[entry + c] * 255 // 63 for c in range(3)]
            row = rows[y * sy + sy // 2]
            at = (x * sx + sx // 2) * 3
            got = row[at:at + 3]
            if any(abs(got[c] - want[c]) > 3 for c in range(3)):
                differ += 1
    if differ:
        print(f"{differ} of {WIDTH * HEIGHT} pixels differ")
        return 1
    return 0


sys.exit(main())
