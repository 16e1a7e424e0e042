#!/usr/bin/env python3
"""Checks that the libraries under src/ depend on each other only downward.

The order is the one of src/layers.txt. Every #include "..." from one library
into another must point to a lower level and to a library its DEPENDS list
(tempalo_layer in its CMakeLists.txt, plus target_link_libraries) reaches.
A DEPENDS entry must point downward too. Prints every violation and exits 1;
a declared dependency that nothing includes is only reported.
"""
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src')
root = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else root)


# What a widget-free core never reaches directly: it answers, the pages ask and show.
WIDGET_LIBRARIES = ('ui', 'GUX')
# Cores allowed to reach them anyway: none, and it stays so.
WIDGET_EXEMPT_CORES = set()


def is_widget_free_core(lib):
    return lib.startswith('workspace/') and lib.endswith('/core') and lib not in WIDGET_EXEMPT_CORES


def read_levels():
    levels = {}
    with open(os.path.join(root, 'layers.txt')) as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if line:
                level = len(set(levels.values()))
                for lib in line:
                    levels[lib] = level
    return levels


def library_folders():
    return sorted(os.path.relpath(d, root) for d, _, files in os.walk(root)
                  if 'CMakeLists.txt' in files and os.path.normpath(d) != root)


def owner(path, libs):
    """The library whose folder holds path (relative to src/), the deepest one."""
    hits = [lib for lib in libs if path.startswith(lib + '/')]
    return max(hits, key=len) if hits else None


def layer_target(lib):
    """The library name that tempalo_layer gives the folder's library."""
    m = re.search(r'tempalo_layer\(\s*(\w+)', open(os.path.join(root, lib, 'CMakeLists.txt')).read())
    return m.group(1) if m else lib.replace('/', '_')


def declared_dependencies(lib, target_of):
    text = open(os.path.join(root, lib, 'CMakeLists.txt')).read()
    name = target_of[lib]
    deps = set()
    for m in re.finditer(r'tempalo_layer\(\s*%s\b([^)]*)\)' % re.escape(name), text):
        args = m.group(1).split()
        if 'DEPENDS' in args:
            for a in args[args.index('DEPENDS') + 1:]:
                if a in ('EXCLUDE',):
                    break
                deps.add(a)
    for m in re.finditer(r'target_link_libraries\(\s*%s\s+(?:PUBLIC|PRIVATE|INTERFACE)([^)]*)\)' % re.escape(name), text):
        deps.update(m.group(1).split())
    lib_of = {t: l for l, t in target_of.items()}
    return {lib_of[d] for d in deps if d in lib_of}


def main():
    levels = read_levels()
    libs = library_folders()
    errors, notes = [], []
    for lib in libs:
        if lib not in levels:
            errors.append(f'{lib}: library missing from src/layers.txt')
    for lib in levels:
        if lib not in libs:
            errors.append(f'{lib}: named in src/layers.txt but has no CMakeLists.txt')
    if errors:
        print('\n'.join(errors))
        return 1

    target_of = {lib: layer_target(lib) for lib in libs}
    declared = {lib: declared_dependencies(lib, target_of) for lib in libs}

    def reachable(lib):
        seen, todo = set(), [lib]
        while todo:
            for d in declared[todo.pop()]:
                if d not in seen:
                    seen.add(d)
                    todo.append(d)
        return seen

    for lib in libs:
        for dep in sorted(declared[lib]):
            if levels[dep] >= levels[lib]:
                errors.append(f'{lib}: DEPENDS on {dep}, which is not below it')
            elif dep in WIDGET_LIBRARIES and is_widget_free_core(lib):
                errors.append(f'{lib}: DEPENDS on {dep}, which a widget-free core does not use')

    used = {lib: set() for lib in libs}
    has_sources = set()
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(('.h', '.cpp')):
                continue
            rel = os.path.relpath(os.path.join(folder, name), root)
            lib = owner(rel, libs)
            if lib is None:
                continue
            has_sources.add(lib)
            with open(os.path.join(folder, name), errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
                    if not m:
                        continue
                    dep = owner(m.group(1), libs)
                    if dep is None or dep == lib:
                        continue
                    used[lib].add(dep)
                    where = f'src/{rel}:{number}: includes "{m.group(1)}"'
                    if levels[dep] >= levels[lib]:
                        kind = 'a sibling' if levels[dep] == levels[lib] else 'a higher layer'
                        errors.append(f'{where}: {dep} is {kind} of {lib}')
                    elif dep in WIDGET_LIBRARIES and is_widget_free_core(lib):
                        errors.append(f'{where}: {dep} is not for the widget-free {lib}')
                    elif dep not in reachable(lib):
                        errors.append(f'{where}: {dep} is missing from the DEPENDS of {lib}')

    for lib in libs:
        if lib in has_sources:
            for dep in sorted(declared[lib] - used[lib]):
                notes.append(f'{lib}: DEPENDS on {dep} but includes nothing of it')

    for n in notes:
        print('note:', n)
    if errors:
        print('Libraries must depend on each other only downward (order: src/layers.txt):')
        print('\n'.join('  ' + e for e in errors))
        return 1
    print('layers ok:', ' < '.join(' '.join(sorted(l for l in levels if levels[l] == v))
                                    for v in sorted(set(levels.values()))))
    return 0


if __name__ == '__main__':
    sys.exit(main())
