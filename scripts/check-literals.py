#!/usr/bin/env python3
r"""The program's texts are GBK, written "..."_gbk in the UTF-8 sources
(platform/gbk_literal.h). This marks every plain narrow string literal that
holds a character beyond ASCII with the suffix (adding the header's include),
in the C++ files given or in the whole tree, and names the literals it cannot
mark (characters mixed with \x escapes: write those as a text joined to the
bytes). With --check it changes nothing and exits 1 when any plain non-ASCII
narrow literal is left: the tests run it so."""
import re
import sys
import pathlib

def scan(text):
    """Yields (start, end, prefix) of each string literal token, skipping
    comments, char literals and raw strings."""
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
            continue
        if text.startswith('/*', i):
            j = text.find('*/', i + 2)
            i = n if j < 0 else j + 2
            continue
        if c == "'":
            # A digit separator (200'000) is no char literal.
            k = i
            while k > 0 and (text[k - 1].isalnum() or text[k - 1] in "'_"):
                k -= 1
            if k < i and text[k].isdigit():
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != "'" and text[j] != '\n':
                j += 2 if text[j] == '\\' else 1
            i = j + 1
            continue
        if c == '"':
            # prefix: identifier chars right before
            k = i
            while k > 0 and (text[k - 1].isalnum() or text[k - 1] == '_'):
                k -= 1
            prefix = text[k:i]
            if prefix.endswith('R'):
                m = re.match(r'"([^(\s]*)\(', text[i:])
                delim = ')' + (m.group(1) if m else '') + '"'
                j = text.find(delim, i)
                i = n if j < 0 else j + len(delim)
                continue
            if prefix == 'include':
                pass
            j = i + 1
            while j < n and text[j] != '"':
                if text[j] == '\\':
                    j += 1
                j += 1
            yield (i, j + 1, prefix)
            i = j + 1
            continue
        i += 1


def convert(text):
    out = []
    last = 0
    problems = []
    for start, end, prefix in scan(text):
        body = text[start:end]
        if all(ord(ch) < 128 for ch in body):
            continue
        if prefix not in ('',):
            continue  # L"", u8"", u"", U"" are not GBK
        line = text.count('\n', 0, start) + 1
        if re.search(r'\\x[0-9A-Fa-f]', body):
            problems.append((line, 'mixes \\x escapes and characters'))
            continue
        if text[end:end + 4] == '_gbk':
            continue
        # #include "..." lines are not literals
        ls = text.rfind('\n', 0, start) + 1
        if text[ls:start].strip().startswith('#'):
            continue
        out.append(text[last:end])
        out.append('_gbk')
        last = end
    out.append(text[last:])
    return ''.join(out), problems


def add_include(text):
    lines = text.split('\n')
    last = None
    for i, line in enumerate(lines):
        if line.startswith('#include'):
            last = i
    if last is None:
        for i, line in enumerate(lines):
            if line.startswith('#pragma once'):
                last = i
                break
    if last is None:
        last = -1
    lines.insert(last + 1, '#include "platform/gbk_literal.h"')
    return '\n'.join(lines)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith('--')]
    check = '--check' in sys.argv
    files = [pathlib.Path(a) for a in args] or [p for p in pathlib.Path('.').rglob('*')
                                                if p.suffix in ('.cpp', '.h') and 'build' not in p.parts]
    bad = 0
    for p in files:
        text = p.read_text(encoding='utf-8')
        new, problems = convert(text)
        for line, why in problems:
            print(f'{p}:{line}: {why}')
            bad += 1
        if '_gbk' in new and 'platform/gbk_literal.h' not in new and p.name != 'gbk_literal.h':
            new = add_include(new)
        if new != text:
            if check:
                print(f'{p}: plain non-ASCII narrow literals')
                bad += 1
            else:
                p.write_text(new, encoding='utf-8')
    sys.exit(1 if bad else 0)


if __name__ == '__main__':
    main()
