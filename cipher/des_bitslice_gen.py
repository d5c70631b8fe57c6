#!/usr/bin/env python3
"""Writes des_bitslice_sboxes.h: the eight DES S-boxes as AVX-512 ternary-logic
circuits over bit planes. Each output bit is split on one input bit at a time
(Shannon or Davio form, one vpternlogq per split) until a piece depends on at
most three inputs, which is one vpternlogq itself; equal pieces (or their
complements) are built once per S-box. Run it again only if the generator
changes: python3 des_bitslice_gen.py > des_bitslice_sboxes.h
"""
import itertools
import sys

SBOX = [
    [[14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7],
     [0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8],
     [4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0],
     [15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13]],
    [[15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10],
     [3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5],
     [0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15],
     [13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9]],
    [[10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8],
     [13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1],
     [13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7],
     [1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12]],
    [[7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15],
     [13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9],
     [10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4],
     [3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14]],
    [[2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9],
     [14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6],
     [4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14],
     [11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3]],
    [[12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11],
     [10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8],
     [9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6],
     [4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13]],
    [[4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1],
     [13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6],
     [1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2],
     [6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12]],
    [[13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7],
     [1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2],
     [7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8],
     [2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11]],
]

FULL = (1 << 64) - 1
# Truth table of input bit i (i = 0 is the S-box's first, most significant input bit).
VAR = [sum(1 << x for x in range(64) if (x >> (5 - i)) & 1) for i in range(6)]


def cofactors(f, v):
    """f with input v fixed to 0 and to 1, each spread over the whole table."""
    m = VAR[v]
    shift = 1 << (5 - v)
    lo = f & ~m & FULL
    hi = f & m
    return lo | (lo << shift), hi | (hi >> shift)


def support(f):
    result = []
    for v in range(6):
        f0, f1 = cofactors(f, v)
        if f0 != f1:
            result.append(v)
    return result


def ternlog_imm(target, a, b, c):
    imm = 0
    seen = {}
    for x in range(64):
        k = ((a >> x) & 1) << 2 | ((b >> x) & 1) << 1 | ((c >> x) & 1)
        bit = (target >> x) & 1
        if k in seen and seen[k] != bit:
            return None
        seen[k] = bit
        imm |= bit << k
    return imm


class Circuit:
    def __init__(self):
        self.nodes = []          # (table, inputs (names), imm)
        self.have = {0: "zero", FULL: "ones"}
        for v in range(6):
            self.have[VAR[v]] = "x%d" % v

    def known(self, f):
        return f in self.have or (f ^ FULL) in self.have

    def ref(self, f):
        return self.have[f] if f in self.have else self.have[f ^ FULL]

    def reftable(self, f):
        return f if f in self.have else f ^ FULL


def best(circ, f, memo):
    """(cost, plan) to build f given the circuit's existing nodes."""
    if circ.known(f):
        return 0, None
    if f in memo:
        return memo[f]
    sup = support(f)
    if len(sup) <= 3:
        r = (1, ("leaf", sup))
        memo[f] = r
        return r
    result = (10 ** 9, None)
    for v in sup:
        f0, f1 = cofactors(f, v)
        d = f0 ^ f1
        for kids in ((f0, f1), (f0, d), (f1, d)):
            c = 1
            for k in kids:
                c += best(circ, k, memo)[0]
            if c < result[0]:
                result = (c, ("split", v, kids))
    memo[f] = result
    return result


def build(circ, f):
    if circ.known(f):
        return
    cost, plan = best(circ, f, {})
    if plan[0] == "leaf":
        ins = [VAR[v] for v in plan[1]]
        while len(ins) < 3:
            ins.append(0)
    else:
        _, v, kids = plan
        for k in kids:
            build(circ, k)
        ins = [VAR[v]] + [circ.reftable(k) for k in kids]
    ins = [0 if i == FULL else i for i in ins]  # a constant one is a zero, complemented
    imm = ternlog_imm(f, *ins)
    assert imm is not None
    name = "t%d" % len(circ.nodes)
    circ.nodes.append((name, [circ.ref(i) for i in ins], imm))
    circ.have[f] = name


def sbox_tables(s):
    outs = []
    for o in range(4):
        t = 0
        for x in range(64):
            row = ((x >> 5) & 1) << 1 | (x & 1)
            col = (x >> 1) & 15
            if (SBOX[s][row][col] >> (3 - o)) & 1:
                t |= 1 << x
        outs.append(t)
    return outs


def circuit_for(s):
    outs = sbox_tables(s)
    best_c = None
    for order in itertools.permutations(range(4)):
        c = Circuit()
        for o in order:
            build(c, outs[o])
        if best_c is None or len(c.nodes) < len(best_c.nodes):
            best_c = c
    return best_c, outs


def main():
    for s in range(8):
        for row in SBOX[s]:
            assert sorted(row) == list(range(16)), (s, row)
    w = sys.stdout.write
    w("// Generated by des_bitslice_gen.py; do not edit by hand.\n")
    w("// DES S-boxes as ternary-logic circuits over 512-lane bit planes: each\n")
    w("// function takes the six input planes (first input bit first) and XORs the\n")
    w("// four output planes (most significant first) into y0..y3.\n#pragma once\n\n")
    total = 0
    for s in range(8):
        c, outs = circuit_for(s)
        total += len(c.nodes)
        w("// %d ternary-logic operations\n" % len(c.nodes))
        w("QM_DES_SBOX_INLINE void des_sbox%d(__m512i x0, __m512i x1, __m512i x2, __m512i x3,\n" % (s + 1))
        w("    __m512i x4, __m512i x5, __m512i& y0, __m512i& y1, __m512i& y2, __m512i& y3)\n{\n")
        w("    const __m512i zero = _mm512_setzero_si512();\n    (void)zero;\n")
        for name, ins, imm in c.nodes:
            w("    const __m512i %s = _mm512_ternarylogic_epi64(%s, %s, %s, 0x%02x);\n"
              % (name, ins[0], ins[1], ins[2], imm))
        for o in range(4):
            t = outs[o]
            if t in c.have:
                w("    y%d = _mm512_xor_si512(y%d, %s);\n" % (o, o, c.have[t]))
            else:
                w("    y%d = _mm512_ternarylogic_epi64(y%d, %s, zero, 0x%02x);\n"
                  % (o, o, c.have[t ^ FULL], 0xc3))  # y ^ ~t
        w("}\n\n")
    sys.stderr.write("total ternary-logic operations: %d\n" % total)


if __name__ == "__main__":
    main()
