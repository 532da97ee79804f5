#!/usr/bin/env python3
"""Writes the seed corpora: for the BMP fuzzer a few tiny valid files and a few broken ones, for
the scene fuzzer the scenes that once lost a ball."""
import math
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus", "bmp")


def header(width, stored_height, planes=1, bpp=24, size=0):
    return (b"BM" + struct.pack("<IHHI", size, 0, 0, 54)
            + struct.pack("<IIIHHIIiiII", 40, width & 0xFFFFFFFF, stored_height & 0xFFFFFFFF,
                          planes, bpp, 0, 0, 2835, 2835, 0, 0))


def image(width, height, top_down=False):
    row_bytes = width * 3
    padding = (4 - row_bytes % 4) % 4
    rows = []
    for y in range(height):
        row = bytes((7 * x + 3 * y) & 0xFF for x in range(row_bytes)) + b"\xee" * padding
        rows.append(row)
    if top_down:
        rows.reverse()
    data = b"".join(rows)
    stored = -height if top_down else height
    return header(width, stored, size=54 + len(data)) + data


seeds = {
    "valid_4x2.bmp": image(4, 2),
    "valid_odd_3x3.bmp": image(3, 3),
    "valid_odd_5x1.bmp": image(5, 1),
    "top_down_2x3.bmp": image(2, 3, top_down=True),
    "longer_1x1.bmp": image(1, 1) + b"\x00" * 5,
    "truncated_header.bmp": image(4, 2)[:30],
    "bad_planes.bmp": header(4, 2, planes=2) + b"\x00" * 24,
    "bpp_32.bmp": header(2, 2, bpp=32) + b"\x00" * 16,
    "short_pixels.bmp": image(3, 2)[:-4],
}

os.makedirs(out, exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


# Scene records: a byte for the ball count (plus 10 for the exact engine, and 20 times the index
# into 0, 20, 50, 100, 200, 400 for that many generated balls after the records), a time step
# byte (index into 0.1, 0.6, 3, 10, 150, 1000; plus 6 for sound on), then x, y, z, vx, vy, vz per
# ball as little-endian doubles.
STEPS = [0.1, 0.6, 3, 10, 150, 1000]
GENERATED = [0, 20, 50, 100, 200, 400]


def scene(step, balls, sound=False, exact=False, generated=0):
    first = len(balls) - 1 + (10 if exact else 0) + 20 * GENERATED.index(generated)
    data = bytes([first, STEPS.index(step) + (6 if sound else 0)])
    for position, velocity in balls:
        data += struct.pack("<6d", *position, *velocity)
    return data


def initial_scene():
    # Ball 3 starts behind the back wall in the program; here it starts on it, as ball 4 does.
    start = [(199, 180, 10), (0, 150, 100), (-100, 180, -100)]
    start += [(75 * i - 500, 300, max(50 * i - 500, -300)) for i in range(3, 10)]
    return [(p, (0.5, -0.1, 0.5)) for p in start]


h = math.sqrt(0.5)
scenes = {
    # Touching, falling together, a closing speed of about 1e-31: answered pass after pass.
    "touching_rounding_level.bin": scene(0.6, [((-100, -295, 200), (1e-15, -20, 0)),
                                               ((-99.999999999999986, -255, 200), (0, -20, 0))]),
    # Large steps: the capped pass carried balls through the walls.
    "initial_step_1000.bin": scene(1000, initial_scene()),
    "initial_step_150.bin": scene(150, initial_scene(), sound=True),
    # Just bounced off pillar 2 into the back wall, 5e-9 beyond it: answered at a negative time,
    # the wall moved the ball back into the pillar, which it then ran through.
    "pillar_2_back_wall_corner.bin": scene(0.6, [((-200, -300 + 100 * h - 5e-9, -300 - 5e-9),
                                                  (10, 37 + 0.05 * 0.6, -40))]),
    # On pillar 2, leaving it 3.5e-4 off its surface: the exit point the pillar test gives for
    # a centre rounded a hair inside turned the ball back in, pass after pass.
    "pillar_2_leaving_shallow.bin": scene(0.6, [((-200, 35.355339059327378, -35.355339059327378),
                                                 (0, 45.380184242159629 + 0.05 * 0.6,
                                                  45.411764705882348))]),
    # Along the wall x = 300 at a slant too shallow for the plane test.
    "shallow_along_wall.bin": scene(3, [((300 - 1e-9, 0, -290), (3e-7, 0, 60))]),
    # Three overlapping balls jammed between the wall x = -300 and pillar 2: they trade their
    # momentum at time 0 until the pass cap ends the call, which must leave them in place.
    "overlapping_jam.bin": scene(0.1, [((-300, 0, 0), (0, 0, 0)), ((-275, 0, 0), (0, 0, 0)),
                                       ((-250, 0, 0), (60, 0, 0))]),
    # Ten balls, each touching the one before, struck at the end.
    "touching_row.bin": scene(10, [((-200 + 40 * i, 100, 250), (20 if i == 0 else 0, 0, 0))
                                   for i in range(10)]),
}

# The same on the exact engine, and generated scenes with a record or a few thrown in.
for name in ["initial_step_1000.bin", "overlapping_jam.bin", "touching_row.bin",
             "touching_rounding_level.bin", "pillar_2_back_wall_corner.bin"]:
    data = bytearray(scenes[name])
    data[0] += 10
    scenes["exact_" + name] = bytes(data)
# The jam again, struck at nearly the top speed from a hair off the line: the rounding of the
# budget's worth of exchanges moved the kinetic energy by 4e-12 of it.
scenes["exact_overlapping_jam_fast.bin"] = scene(
    0.1, [((-300, 0, 0), (0, 0, 0)), ((-275, 0, 0), (0, 0, 0)),
          ((-250.00001764297485, 0, 0), (-60 + 120 * 181 / 4294967295, 3.16e-322, 0))], exact=True)
scenes["exact_generated_400.bin"] = scene(0.6, [((0, 350, 0), (0, -60, 0))], exact=True,
                                          generated=400)
scenes["exact_generated_200_step_10.bin"] = scene(
    10, [((-250, -250, 250), (-60, -60, 60)), ((120, -250, 0), (0, -60, 0))], exact=True,
    generated=200)

scene_out = os.path.join(here, "corpus", "scene")
os.makedirs(scene_out, exist_ok=True)
for name, data in scenes.items():
    with open(os.path.join(scene_out, name), "wb") as f:
        f.write(data)
