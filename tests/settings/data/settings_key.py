#!/usr/bin/env python3
"""Derives a cipher key from a passphrase (the program's unsalted key
derivation, written out independently of the C++ code), and pads or seals a
settings file the way the program's ECB file format does. Used once to build
the sealed fixtures beside it; kept so they can be rebuilt and checked.

  settings_key.py key PASSPHRASE [LEN]     print the derived key as hex
  settings_key.py pad IN OUT               zero-fill to a 16-byte block, count byte last

Rebuild settings_sealed.ini from settings_plain.ini:
  settings_key.py pad settings_plain.ini /tmp/padded
  openssl enc -aes-256-ecb -nopad -in /tmp/padded -out settings_sealed.ini \
      -K $(settings_key.py key "Ddayd Fumb Jaxovmfc Zapu mc Ahngpstbj Rvdomhid Ltd.")
"""
import sys

M = 0xFFFFFFFF
PI_HEX = (
    "243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA98EC4E6C89"
    "452821E638D01377BE5466CF34E90C6CC0AC29B7C97C50DD3F84D5B5B5470917"
    "9216D5D98979FB1BD1310BA698DFB5AC2FFD72DBD01ADFB7B8E1AFED6A267E96"
    "BA7C9045F12C7F9924A19947B3916CF70801F2E2858EFC16636920D871574E69"
    "A458FEA3F4933D7E0D95748F728EB658718BCD5882154AEE7B54A41DC25A59B5"
    "9C30D5392AF26013C5D1B023286085F0CA417918B8DB38EF8E79DCB0603A180E"
    "6C9E0E8BB01E8A3ED71577C1BD314B2778AF2FDA55605C60E65525F3AA55AB94"
    "5748986263E8144055CA396A2AAB10B6B4CC5C341141E8CEA15486AF7C72E993"
)


def stir(a, b, c, d):
    d = (d + a) & M; a = (a + d) & M; d ^= d >> 7
    c = (c + d) & M; d = (d + c) & M; c ^= (c << 13) & M
    b = (b + c) & M; c = (c + b) & M; b ^= b >> 17
    a = (a + b) & M; b = (b + a) & M; a ^= (a << 9) & M
    d = (d + a) & M; a = (a + d) & M; d ^= d >> 3
    c = (c + d) & M; d = (d + c) & M; c ^= (c << 7) & M
    b = (b + c) & M; c = (c + b) & M; b ^= a >> 15
    a = (a + b) & M; b = (b + a) & M; a ^= (a << 11) & M
    return a, b, c, d


def words(bs):
    return [int.from_bytes(bs[i:i + 4], "little") for i in range(0, len(bs), 4)]


def mix_setup(key, rounds=8):
    k0, k1, k2, k3 = words(key)
    sub = []
    for cj in (0x55555555, 0xAAAAAAAA, 0x33333333, 0xCCCCCCCC):
        a, b, c, d, e, f, g, h = k0, cj, k1, cj, k2, cj, k3, cj
        for _ in range(8):
            a ^= (b << 11) & M; d = (d + a) & M; b = (b + c) & M
            b ^= c >> 2; e = (e + b) & M; c = (c + d) & M
            c ^= (d << 8) & M; f = (f + c) & M; d = (d + e) & M
            d ^= e >> 16; g = (g + d) & M; e = (e + f) & M
            e ^= (f << 10) & M; h = (h + e) & M; f = (f + g) & M
            f ^= g >> 4; a = (a + f) & M; g = (g + h) & M
            g ^= (h << 8) & M; b = (b + g) & M; h = (h + a) & M
            h ^= a >> 9; c = (c + h) & M; a = (a + b) & M
        sub += [a, b, c, d, e, f, g, h]
    rounds = max(4, min(16, rounds))
    return [(sub[2 * i], sub[2 * i + 1]) for i in range(16)], rounds


def mix_block(pairs, rounds, block):
    l0, l1, r0, r1 = words(block)
    for r in range(rounds):
        k0, k1 = pairs[r]
        a, b, c, d = k1, l1, k0, l0
        a, b, c, d = stir(a, b, c, d)
        a, b, c, d = c, d, a, b
        a, b, c, d = stir(a, b, c, d)
        d ^= r0; c ^= d; b ^= r1; a ^= b
        r0, r1 = l0, l1
        l0, l1 = c, a
    return b"".join(w.to_bytes(4, "little") for w in (r0, r1, l0, l1))


def derive(passphrase: bytes, length: int) -> bytes:
    digest = bytearray(bytes.fromhex(PI_HEX))
    state = {"di": 0, "ki": 0, "key": bytearray(b"\x55" * 16)}

    def absorb(x):
        digest[state["di"]] ^= x
        state["di"] = (state["di"] + 1) % 256
        state["key"][state["ki"]] ^= x
        state["ki"] += 1
        if state["ki"] == 8:
            a, b, c, d = words(bytes(state["key"]))
            for _ in range(4):
                a, b, c, d = stir(a, b, c, d)
            state["key"] = bytearray(b"".join(w.to_bytes(4, "little") for w in (d, c, b, a)))
            state["ki"] = 0

    for x in passphrase:
        absorb(x)
    pad = b"\x01" + b"\x00" * 7
    for x in pad[: 8 - state["ki"]]:
        absorb(x)
    pairs, rounds = mix_setup(bytes(state["key"]))
    out = b"".join(mix_block(pairs, rounds, bytes(digest[i:i + 16])) for i in range(0, 256, 16))
    return out[: min(length, 256)]


def self_check():
    assert derive(b"abc", 32).hex() == (
        "2aa17baa76a4c4cd4b73a5f934b4cc1a" "6492b853fc94eb88eeb34e7ce128867b")
    pairs, rounds = mix_setup(bytes(16))
    assert mix_block(pairs, rounds, bytes(16)).hex() == "535682dca99b48d41b9c7d19d0d2b383"


if __name__ == "__main__":
    self_check()
    if sys.argv[1] == "key":
        n = int(sys.argv[3]) if len(sys.argv) > 3 else 32
        print(derive(sys.argv[2].encode("latin-1"), n).hex())
    elif sys.argv[1] == "pad":
        data = open(sys.argv[2], "rb").read()
        r = len(data) % 16
        block = data[len(data) - r:] + bytes(15 - r) + bytes([r])
        open(sys.argv[3], "wb").write(data[:len(data) - r] + block)
