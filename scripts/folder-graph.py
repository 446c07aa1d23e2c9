#!/usr/bin/env python3
"""The include graph between the folders of the engine and of the game.

    scripts/folder-graph.py cycles [SOURCE_ROOT]   every include cycle between folders, the includes
                                                   that make it, and how many there are (exit 1 when
                                                   there is one)
    scripts/folder-graph.py edges [SOURCE_ROOT]    which folder includes which, and how often
    scripts/folder-graph.py check [SOURCE_ROOT]    every include of a folder listed above the
                                                   including one in cmake/folders.txt (exit 1 when
                                                   there is one); scripts/check-layers.sh runs it

A file belongs to the deepest folder cmake/folders.txt lists that holds it (platform/script/ui/X.h to
platform/script/ui, platform/script/X.h to platform/script); only includes inside one layer (the
engine's folders among themselves, the game's among themselves) are edges here; the layers
themselves are scripts/check-layers.sh's.
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
HERE = os.path.dirname(os.path.abspath(__file__))
ORDER_FILE = os.path.join(HERE, "..", "cmake", "folders.txt")


def read_order(path):
    """[(layer, group, [folders])], bottom up."""
    groups = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split("#", 1)[0].split()
            if fields:
                groups.append((fields[0], fields[1], fields[2:]))
    return groups


class Folders:
    def __init__(self, groups):
        self.rank, self.layer, self.group = {}, {}, {}
        for layer, group, folders in groups:
            for folder in folders:
                self.rank[folder] = len(self.rank)
                self.layer[folder] = layer
                self.group[folder] = group

    def of(self, path):
        """The listed folder holding `path` (a path from the source root), or None."""
        parts = path.split("/")[:-1]
        while parts:
            folder = "/".join(parts)
            if folder in self.rank:
                return folder
            parts.pop()
        return None


def includes(root):
    """(file, line number, included path) for every quoted include under root."""
    for base, _, names in os.walk(root):
        for name in sorted(names):
            if not name.endswith((".h", ".cpp")):
                continue
            path = os.path.join(base, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, text in enumerate(f, 1):
                    m = INCLUDE.match(text)
                    if m and "/" in m.group(1):
                        yield rel, number, m.group(1)


def graph(root, folders):
    """edges[a][b] = [(file, line, include)] for includes from folder a to folder b of its layer."""
    edges = defaultdict(lambda: defaultdict(list))
    for rel, number, inc in includes(root):
        a, b = folders.of(rel), folders.of(inc)
        if a and b and a != b and folders.layer[a] == folders.layer[b]:
            edges[a][b].append((rel, number, inc))
    return edges


def knots(nodes, edges):
    """Strongly connected components of more than one folder (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges[v]):
            if w not in nodes:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            part = []
            while True:
                w = stack.pop()
                on.discard(w)
                part.append(w)
                if w == v:
                    break
            if len(part) > 1:
                out.append(sorted(part))

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def simple_cycles(nodes, edges):
    """Every elementary cycle, each once, starting at its smallest folder."""
    order = sorted(nodes)
    found = []
    for i, start in enumerate(order):
        allowed = set(order[i:])
        path, on = [start], {start}
        stack = [iter(sorted(w for w in edges[start] if w in allowed))]
        while stack:
            for w in stack[-1]:
                if w == start:
                    found.append(list(path))
                elif w not in on:
                    path.append(w)
                    on.add(w)
                    stack.append(iter(sorted(x for x in edges[w] if x in allowed)))
                    break
            else:
                stack.pop()
                on.discard(path.pop())
    return found


def layers(folders):
    seen = []
    for layer in folders.layer.values():
        if layer not in seen:
            seen.append(layer)
    return seen


def cmd_cycles(root, folders):
    edges = graph(root, folders)
    total = 0
    for layer in layers(folders):
        nodes = {f for f, l in folders.layer.items() if l == layer and os.path.isdir(os.path.join(root, f))}
        cycles = simple_cycles(nodes, edges)
        total += len(cycles)
        print(f"{layer}: {len(nodes)} folders, {len(cycles)} include cycles")
        for knot in knots(nodes, edges):
            print(f"  knot of {len(knot)}: {' '.join(knot)}")
            for a in knot:
                for b in sorted(edges[a]):
                    if b in knot:
                        for rel, number, inc in edges[a][b]:
                            print(f"    {a} -> {b}  {rel}:{number}: {inc}")
    return 1 if total else 0


def cmd_edges(root, folders):
    edges = graph(root, folders)
    for folder in sorted(folders.rank, key=folders.rank.get):
        targets = " ".join(f"{b}({len(v)})" for b, v in sorted(edges[folder].items()))
        print(f"{folder} -> {targets}")
    return 0


def unlisted(root, folders):
    """Folders of sources that cmake/folders.txt does not place: a game folder, or a folder of the
    script engine whose files would otherwise count as the engine's base folder."""
    found = set()
    for base, _, names in os.walk(root):
        rel = os.path.relpath(base, root).replace(os.sep, "/")
        if rel == "." or not any(n.endswith((".h", ".cpp")) for n in names):
            continue
        top = rel.split("/")[0]
        holder = folders.of(rel + "/x")
        if top not in ("platform", "frontend") and holder is None:
            found.add(top)
        elif rel.startswith("platform/script/") and holder == "platform/script":
            found.add("/".join(rel.split("/")[:3]))
    return sorted(found)


def cmd_check(root, folders):
    def name(folder):
        return f"the {folders.layer[folder]}'s {folder}/"

    bad = 0
    for folder in unlisted(root, folders):
        print(f"{folder}/: on no line of cmake/folders.txt (place it where its includes allow)")
        bad = 1
    for rel, number, inc in includes(root):
        a, b = folders.of(rel), folders.of(inc)
        if not (a and b and a != b and folders.layer[a] == folders.layer[b]):
            continue
        if folders.rank[b] > folders.rank[a]:
            where = "a group above" if folders.group[a] != folders.group[b] else "above it in its group"
            print(f'{rel}:{number}: includes "{inc}": {name(a)} may not include {name(b)} '
                  f"({folders.group[b]}, {where}; see cmake/folders.txt)")
            bad = 1
    return bad


def main(argv):
    if len(argv) < 2 or argv[1] not in ("cycles", "edges", "check"):
        sys.stderr.write(__doc__)
        return 2
    root = argv[2] if len(argv) > 2 else os.path.join(HERE, "..", "src")
    if not os.path.isdir(root):
        sys.stderr.write(f"folder-graph: no source folder '{root}'\n")
        return 2
    folders = Folders(read_order(ORDER_FILE))
    return {"cycles": cmd_cycles, "edges": cmd_edges, "check": cmd_check}[argv[1]](root, folders)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
