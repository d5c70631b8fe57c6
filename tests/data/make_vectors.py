#!/usr/bin/env python3
"""Writes the generated part of the known-answer files in this folder.

The published vectors (FIPS-197, DES known answers) are typed into the .vec
files by hand. This script adds rows from independent sources:
- DES, two-key Triple-DES and AES: random keys and blocks through the openssl
  command line (OpenSSL 3 needs its legacy provider for DES);
- the key derivation and the Blowfish variant: the straightforward reference
  below, written from the algorithm description, not from our C++ code.
The seed is fixed, so the output is stable. Usage: ./make_vectors.py KIND
(des, tdes, aes, kdf, blowfish, file); rows go to stdout.
"""
import random
import subprocess
import sys

M = 0xFFFFFFFF


def pi_bytes(n):
    # Fractional part of pi in hexadecimal, Machin's formula on integers.
    def arctan_inv(x, one):
        s = t = one // x
        x2, k, sign = x * x, 1, -1
        while t:
            t //= x2
            k += 2
            s += sign * (t // k)
            sign = -sign
        return s
    bits = n * 8 + 64
    one = 1 << (bits + 32)
    pi = 4 * (4 * arctan_inv(5, one) - arctan_inv(239, one))
    return ((pi - 3 * one) >> (32 + 64)).to_bytes(n, 'big')


PI = pi_bytes(256)


def word(b, i):
    return int.from_bytes(b[4 * i:4 * i + 4], 'little')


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


def mix_setup(key, rounds):
    rounds = max(4, min(16, rounds))
    k = [word(key, i) for i in range(4)]
    consts = [0x55555555, 0xAAAAAAAA, 0x33333333, 0xCCCCCCCC]
    sub = []
    for cj in consts:
        a, b, c, d, e, f, g, h = k[0], cj, k[1], cj, k[2], cj, k[3], cj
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
    return rounds, [(sub[2 * i], sub[2 * i + 1]) for i in range(16)]


def mix_encrypt(rounds, pairs, block):
    l0, l1, r0, r1 = [word(block, i) for i in range(4)]
    for r in range(rounds):
        k0, k1 = pairs[r]
        a, b, c, d = stir(k1, l1, k0, l0)
        a, b, c, d = stir(c, d, a, b)
        d ^= r0; c ^= d; b ^= r1; a ^= b
        r0, r1, l0, l1 = l0, l1, c, a
    return b''.join(x.to_bytes(4, 'little') for x in (r0, r1, l0, l1))


def kdf(passphrase, length):
    table = bytearray(PI)
    key = bytearray(b'\x55' * 16)
    state = {'ti': 0, 'ki': 0}

    def absorb(x):
        nonlocal key
        table[state['ti']] ^= x
        state['ti'] = (state['ti'] + 1) % 256
        key[state['ki']] ^= x
        state['ki'] += 1
        if state['ki'] == 8:
            a, b, c, d = [word(key, i) for i in range(4)]
            for _ in range(4):
                a, b, c, d = stir(a, b, c, d)
            key = bytearray(b''.join(x.to_bytes(4, 'little') for x in (d, c, b, a)))
            state['ki'] = 0

    for x in passphrase:
        absorb(x)
    for x in bytes([1, 0, 0, 0, 0, 0, 0, 0])[:8 - state['ki']]:
        absorb(x)
    rounds, pairs = mix_setup(bytes(key), 8)
    out = b''.join(mix_encrypt(rounds, pairs, bytes(table[16 * i:16 * i + 16]))
                   for i in range(16))
    return out[:min(length, 256)]


# Full Blowfish block function with the snapshot round function and the
# S-boxes expanded, to check the exclusive-or shortcut against.
def bf_tables():
    digits = pi_bytes(4168)
    words = [int.from_bytes(digits[4 * i:4 * i + 4], 'big') for i in range(1042)]
    return words[:18], [words[18 + 256 * s:18 + 256 * (s + 1)] for s in range(4)]


P_INIT, S_INIT = bf_tables()


def bf_block(p, s, block):
    def f(x3, x2, x1, x0):
        return ((((s[0][x3] + s[1][x2]) & M) ^ s[2][x1]) + s[3][x0]) & M
    t = block
    f0, f1 = f(t[3], t[2], t[1], t[0]), f(t[7], t[6], t[5], t[4])
    w0, w1 = word(block, 0), word(block, 1)
    w0 ^= p[0]
    for i in range(1, 16, 2):
        w1 ^= p[i] ^ f0
        w0 ^= p[i + 1] ^ f1
    w1 ^= p[17]
    return w0.to_bytes(4, 'little') + w1.to_bytes(4, 'little')


def bf_schedule(key):
    p = list(P_INIT)
    s = [list(x) for x in S_INIT]
    for i in range(18):
        p[i] ^= int.from_bytes(bytes(key[(4 * i + j) % 16] for j in range(4)), 'big')
    block = bytes(8)
    for i in range(0, 18, 2):
        block = bf_block(p, s, block)
        p[i], p[i + 1] = word(block, 0), word(block, 1)
    for box in s:
        for j in range(0, 256, 2):
            block = bf_block(p, s, block)
            box[j], box[j + 1] = word(block, 0), word(block, 1)
    return p, s


def openssl(cipher, key, data):
    cmd = ['openssl', 'enc', '-' + cipher, '-K', key.hex(), '-nopad']
    if cipher.startswith('des'):
        cmd[2:2] = ['-provider', 'legacy', '-provider', 'default']
    return subprocess.run(cmd, input=data, capture_output=True, check=True).stdout


def pad_final(data, bs):
    rest = len(data) % bs
    return data + bytes(bs - 1 - rest) + bytes([rest])


# name: (key length, block size, encrypt(key, padded data))
FILE_CIPHERS = {
    'Blowfish': (16, 8, lambda k, d: b''.join(
        bf_block(*bf_schedule(k), d[i:i + 8]) for i in range(0, len(d), 8))),
    'DES': (8, 8, lambda k, d: openssl('des-ecb', k, d)),
    '3DES': (16, 8, lambda k, d: openssl('des-ede-ecb', k, d)),
    'AES-128': (16, 16, lambda k, d: openssl('aes-128-ecb', k, d)),
    'AES-192': (24, 16, lambda k, d: openssl('aes-192-ecb', k, d)),
    'AES-256': (32, 16, lambda k, d: openssl('aes-256-ecb', k, d)),
}


def encrypt_file(name, phrase, data):
    klen, bs, enc = FILE_CIPHERS[name]
    return enc(kdf(phrase, klen), pad_final(data, bs))


def rows(rng, kind):
    if kind in ('des', 'tdes', 'aes'):
        specs = {'des': [('DES', 'des-ecb', 8, 8)],
                 'tdes': [('3DES', 'des-ede-ecb', 16, 8)],
                 'aes': [('AES-128', 'aes-128-ecb', 16, 16), ('AES-192', 'aes-192-ecb', 24, 16),
                         ('AES-256', 'aes-256-ecb', 32, 16)]}[kind]
        for name, cipher, klen, blen in specs:
            print(f'[{name}]')
            for _ in range(24 if kind != 'aes' else 8):
                key, block = rng.randbytes(klen), rng.randbytes(blen)
                print(f'Key = {key.hex()}\nIn = {block.hex()}\nOut = {openssl(cipher, key, block).hex()}\n')
    elif kind == 'kdf':
        print('[KDF]')
        for n in (0, 1, 6, 7, 8, 9, 15, 16, 17, 64, 255, 256, 257, 300, 513):
            phrase = rng.randbytes(n)
            print(f'Passphrase = {phrase.hex()}\nLength = 32\nOut = {kdf(phrase, 32).hex()}\n')
        phrase = b'Quill Mark'
        print(f'Passphrase = {phrase.hex()}\nLength = 256\nOut = {kdf(phrase, 256).hex()}\n')
    elif kind == 'file':
        print('[File]')
        for name in FILE_CIPHERS:
            for n in (0, 3, 8, 21):
                phrase, data = rng.randbytes(rng.randrange(1, 12)), rng.randbytes(n)
                print(f'Cipher = {name}\nPassphrase = {phrase.hex()}\nIn = {data.hex()}\n'
                      f'Out = {encrypt_file(name, phrase, data).hex()}\n')
        print('[Cascade]')
        order = ['Blowfish', 'DES', '3DES', 'AES-256']
        for mask in (0b1111, 0b1010, 0b0001, 0b1000, 0):
            phrases = [rng.randbytes(6) if mask >> i & 1 else b'' for i in range(4)]
            data = out = b'abc'
            for name, phrase in zip(order, phrases):
                if phrase:
                    out = encrypt_file(name, phrase, out)
            print(''.join(f'Passphrase{i + 1} = {p.hex()}\n' for i, p in enumerate(phrases)) +
                  f'In = {data.hex()}\nOut = {out.hex()}\n')
    elif kind == 'blowfish':
        print('[Blowfish]')
        for _ in range(12):
            key, block = rng.randbytes(16), rng.randbytes(8)
            p, s = bf_schedule(key)
            print(f'Key = {key.hex()}\nIn = {block.hex()}\nOut = {bf_block(p, s, block).hex()}\n')


if __name__ == '__main__':
    rows(random.Random(20261212), sys.argv[1])
