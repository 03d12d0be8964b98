#!/usr/bin/env python3
"""Checks that every folder includes only folders below it in the layer order.

A file may include its own folder and the folders of lower layers. The front doors (cli/,
tool/, cups/) sit on top; cli/ may use cups/' queue and PPD library for `qv620 cups`. Nothing
outside cli/, fuzz/ and bench/ includes cli/. Exits 1 and lists every offending include.
"""
import pathlib
import re
import sys

# Lower layers first; a folder may include the folders of its own rank and below, except that
# folders of one rank stay apart unless named in ALSO.
RANKS = {
    'platform': 0,
    'common': 1,
    'engine': 2, 'ui': 2, 'stream': 2,
    'papers': 3,
    'label': 4,
    'cli': 5, 'tool': 5, 'cups': 5,
    'fuzz': 6, 'bench': 6, 'install': 6,
}
ALSO = {('cli', 'cups')}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/')


def main(root):
    problems = []
    for path in sorted(pathlib.Path(root).rglob('*')):
        if path.suffix not in ('.cpp', '.h') or 'build' in path.relative_to(root).parts[0]:
            continue
        folder = path.relative_to(root).parts[0]
        if folder not in RANKS:
            continue
        for number, line in enumerate(path.read_text(errors='replace').splitlines(), 1):
            match = INCLUDE.match(line)
            if not match or match.group(1) not in RANKS:
                continue
            target = match.group(1)
            if target == folder or (folder, target) in ALSO:
                continue
            if RANKS[target] < RANKS[folder] or (RANKS[folder] == 6 and target != folder):
                continue
            problems.append(f'{path.relative_to(root)}:{number}: {folder}/ includes {target}/')
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent))
