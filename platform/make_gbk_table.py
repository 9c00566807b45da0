#!/usr/bin/env python3
"""Writes the table behind the "..."_gbk literals (platform/gbk_literal.h):
every character of GBK, in code point order, with its two GBK bytes, as one
C++ string literal of four bytes an entry. Python's "gbk" codec agrees with
code page 936 on every two-byte character it knows."""
import sys

pairs = {}
for lead in range(0x81, 0xFF):
    for trail in range(0x40, 0xFF):
        if trail == 0x7F:
            continue
        try:
            ch = bytes([lead, trail]).decode('gbk')
        except UnicodeDecodeError:
            continue
        if len(ch) == 1 and ord(ch) not in pairs:
            pairs[ord(ch)] = (lead << 8) | trail
items = sorted(pairs.items())
with open(sys.argv[1], 'w', encoding='ascii') as out:
    out.write('// Made by platform/make_gbk_table.py; do not edit.\n')
    for i in range(0, len(items), 16):
        out.write('"' + ''.join('\\x%02X\\x%02X\\x%02X\\x%02X' % (u >> 8, u & 255, g >> 8, g & 255)
                                for u, g in items[i:i + 16]) + '"\n')
