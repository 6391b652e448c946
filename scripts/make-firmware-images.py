#!/usr/bin/env python3
"""Writes the invented firmware images of resources/firmware/fw/ again.

The images are deterministic filler: a short text line naming the image, then bytes of a
xorshift generator seeded by the file name. A ".ecp" image is the generator's bytes only (the
program sends such an image as stored and never looks into it). The sizes are fixed so that
the benchmark has an image of 64 KiB.
"""
import os
import zlib

IMAGES = {
    "arvo_a10_30.bin": 3072,
    "arvo_a10_31.bin": 3200,
    "brisk_b20_44.bin": 6144,
    "brisk_b20_45.ecp": 65536,
    "corvan_d30_11.ecp": 4096,
    "corvan_d30_12.ecp": 4224,
    "lumo_l5_3.bin": 2048,
    "nivero_8.bin": 5120,
    "nivero_mini_8.bin": 5000,
    "vantrel_e1_5.bin": 2500,
    "calibration/calibration_servo.bin": 1536,
    "calibration/calibration_drive.bin": 1700,
}


def filler(name, size):
    x = zlib.crc32(name.encode()) or 1
    out = bytearray()
    while len(out) < size:
        x ^= (x << 13) & 0xFFFFFFFF
        x ^= x >> 17
        x ^= (x << 5) & 0xFFFFFFFF
        out.append(x & 0xFF)
    return bytes(out)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "firmware", "fw")
    for name, size in IMAGES.items():
        if name.endswith(".ecp"):
            data = filler(name, size)
        else:
            head = ("KESTRIX FW " + os.path.basename(name) + "\n").encode()
            data = head + filler(name, size - len(head))
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
