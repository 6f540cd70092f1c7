#!/usr/bin/env python3
"""Prints the circles of includes between the folders of the engine's sources and of the application, and fails
when a floor reaches one above it.

A folder is the first folder below engine/src (sip, media, call...) or below Tessaron (tool, model, core). An include
is an #include or a Q_MOC_INCLUDE (moc compiles the header it names into the floor of the file that names it). A
circle is a set of folders each of which reaches every other through includes; each is printed with one include per
edge inside it. The check fails when:
- the application's model/ or tool/ includes a floor above it (model/ may include tool/; tool/ nothing of them),
  or a file of the application includes through "..", which would step around the floors the build gives;
- the engine's folders but core/ (which builds them all and sets the hooks between them) form a circle among
  themselves.
Usage: scripts/include-circles.py [source root, by default the repository's]"""

import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*(?:#\s*include\s*|Q_MOC_INCLUDE\(\s*)"([^"]+)"', re.MULTILINE)
SOURCES = {".cc", ".cpp", ".hh", ".hpp", ".h"}
APP_FLOORS = ["tool", "model", "core"]
# The engine's folder that builds the others; every other folder stands in floors.
ENGINE_TOP = "core"


def folder_graph(root):
    """Maps each folder to the folders it includes, with one include (file, line) as the witness of each edge."""
    edges = {}
    escapes = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCES or not path.is_file():
            continue
        relative = path.relative_to(root)
        if len(relative.parts) < 2:
            continue
        source_folder = relative.parts[0]
        edges.setdefault(source_folder, {})
        for match in INCLUDE.finditer(path.read_text(errors="replace")):
            name = match.group(1)
            if ".." in Path(name).parts:
                escapes.append(f"{relative}: #include \"{name}\"")
            target = path.parent / name
            if not target.is_file():
                target = root / name
            if not target.is_file():
                continue
            target_parts = target.resolve().relative_to(root.resolve()).parts
            if len(target_parts) < 2 or target_parts[0] == source_folder:
                continue
            edges[source_folder].setdefault(target_parts[0], f"{relative}: #include \"{name}\"")
    return edges, escapes


def circles(edges):
    """The strongly connected components of more than one folder (Tarjan's algorithm)."""
    index, low, on_stack, stack, found = {}, {}, set(), [], []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in edges.get(node, {}):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == node:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for node in sorted(edges):
        if node not in index:
            visit(node)
    return found


def print_circles(title, edges):
    found = circles(edges)
    print(f"{title}: {len(found)} circle(s)")
    for component in found:
        print(f"  {len(component)} folders: {' '.join(component)}")
        for source in component:
            for target, witness in sorted(edges[source].items()):
                if target in component:
                    print(f"    {source} -> {target}  ({witness})")
    return found


def main():
    repository = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    sys.setrecursionlimit(10000)
    faults = []

    engine, _ = folder_graph(repository / "engine" / "src")
    print_circles("engine/src", engine)
    floors = {source: {target: witness for target, witness in targets.items() if target != ENGINE_TOP}
              for source, targets in engine.items() if source != ENGINE_TOP}
    for component in print_circles(f"engine/src but {ENGINE_TOP}/", floors):
        faults.append(f"the engine's folders {' '.join(component)} include each other")

    app, escapes = folder_graph(repository / "Tessaron")
    print_circles("Tessaron", app)
    for lower, floor in enumerate(APP_FLOORS):
        for target, witness in sorted(app.get(floor, {}).items()):
            if target in APP_FLOORS[lower + 1:]:
                faults.append(f"{floor}/ includes {target}/, a floor above it: {witness}")
    faults += [f"an include steps out of its folder: {escape}" for escape in escapes]

    for fault in faults:
        print(f"FAULT: {fault}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
