#!/usr/bin/env python3
"""Fails when an #include of src/ or apps/ runs against the declared module order.

A module is a folder with its own CMakeLists.txt (src/platform/render, src/platform/render/gl,
src/windows, apps/hoverweb, ...). ALLOWED below is the declared order, in one place: each
module and the modules it may include. docs/DESIGN.md (section 1) draws the same graph. The
check also fails when the declared graph itself, or the subsystems' real includes, have a
cycle, except for the cycles listed in KNOWN_CYCLES, when a module includes, or the declared
order lets it include, what FORBIDDEN keeps from it (a web backend the UI), and when a file of a
module in NO_COMPONENTS includes a component header: one that declares Component or a class
derived from it (found by reading the base lists of every class in src/).

Headers in a module's internal/ folder (src/platform/physics/internal/bullet_support.h) are
the module's own: no other module may include them, and neither may the module's public
headers, so nothing outside sees them through another header. Tests and benchmarks may.

Run by scripts/test.sh after the format check; `--graph` prints the real include graph.
"""
import os
import re
import sys

PLATFORM = ["platform/" + m for m in ("engine", "io", "text", "animation", "render", "physics",
                                       "ui", "ar", "web", "webview")]
BACKENDS = ["platform/render/gl", "platform/web/sim", "platform/web/chromium"]
SUBSYSTEMS = ["core", "windows", "placement", "gaze", "gizmo", "materials", "diagnostics",
              "profile"]

# The declared order: a module may include itself and the modules listed for it.
ALLOWED = {
    "platform/engine": [],
    "platform/io": ["platform/engine"],
    "platform/text": ["platform/engine"],
    "platform/animation": ["platform/engine", "platform/io"],
    "platform/render": ["platform/engine", "platform/io"],
    "platform/physics": ["platform/engine", "platform/io", "platform/render"],
    "platform/ui": ["platform/engine", "platform/io", "platform/render", "platform/physics",
                    "platform/text"],
    "platform/ar": ["platform/engine", "platform/io", "platform/render", "platform/physics"],
    # The web backend contract, the services that host a backend in an engine and the text
    # helpers backends share; the scene's web views (webview) stand on it.
    "platform/web": ["platform/engine"],
    "platform/webview": ["platform/engine", "platform/io", "platform/render", "platform/physics",
                         "platform/ui", "platform/web"],
    # The GL renderer draws meshes, lines and the draw lists of canvases (render/draw_list.h).
    "platform/render/gl": ["platform/engine", "platform/io", "platform/render"],
    # The simulated web paints its pages' text, Chromium its notice over a failed page, with
    # the text module's painter.
    "platform/web/sim": ["platform/engine", "platform/io", "platform/text", "platform/web"],
    "platform/web/chromium": ["platform/engine", "platform/io", "platform/text", "platform/web"],
    # Subsystems: the platform (never a backend), and core for the application manager;
    # windows also places itself through placement, and the placement preview draws
    # its box cast with the diagnostics, which stand on the platform alone.
    **{s: PLATFORM + ([] if s == "core" else ["core"]) for s in SUBSYSTEMS},
    "windows": PLATFORM + ["core", "placement", "profile"],
    "placement": PLATFORM + ["core", "diagnostics"],
    "diagnostics": PLATFORM,
    # The user's profile (folder, bookmarks, history, start page) stands on the platform alone.
    "profile": PLATFORM,
    "apps/hoverweb": PLATFORM + BACKENDS + SUBSYSTEMS,
}

# What a module may never include, whatever the order above says: the web backends and their
# contract stay below the UI and the scene side (a backend draws its text with the text module
# and reports to the scene through web::PageSink).
FORBIDDEN = {m: ["platform/ui", "platform/webview", "platform/physics"]
             for m in ("platform/web", "platform/web/sim", "platform/web/chromium")}

# Cycles between subsystems that are known and being removed, one set of modules per line
# (none now: the application stack core < placement < windows has no cycle).
KNOWN_CYCLES = []

# Modules that draw from plain data and must not read the scene's components: the GL renderer
# draws the render items that render::FrameExtractor takes from the scene.
NO_COMPONENTS = ["platform/render/gl"]

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def module_of(path):
    """The module of a path relative to the repository root (src/..., apps/...)."""
    parts = path.split("/")
    if parts[0] == "apps":
        return "apps/" + parts[1]
    if parts[0] != "src":
        return None
    if parts[1] == "platform":
        if len(parts) > 4 and os.path.isfile(os.path.join(ROOT, "src", *parts[1:4], "CMakeLists.txt")):
            return "/".join(parts[1:4])
        return "/".join(parts[1:3])
    return parts[1]


CLASS = re.compile(r"\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*:(?!:)\s*([^{;()]+)\{")


def component_headers():
    """{header (relative to src/): a component class it declares}, for every header in src/
    that declares Component or a class derived from it, directly or through other classes."""
    bases, declared_in = {}, {}
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        for name in files:
            if not name.endswith(".h"):
                continue
            path = os.path.join(folder, name)
            header = os.path.relpath(path, os.path.join(ROOT, "src"))
            with open(path, encoding="utf-8") as f:
                text = re.sub(r"//[^\n]*", "", f.read())
            for m in CLASS.finditer(text):
                names = set()
                for base in m.group(2).split(","):
                    base = re.sub(r"<.*", "", base)
                    words = re.findall(r"[\w:]+", base)
                    if words:
                        names.add(words[-1].split("::")[-1])
                bases.setdefault(m.group(1), set()).update(names)
                declared_in.setdefault(m.group(1), set()).add(header)
            if re.search(r"\bclass\s+Component\s*\{", text):
                declared_in.setdefault("Component", set()).add(header)
    derived = {"Component"}
    while True:
        more = {c for c, b in bases.items() if c not in derived and b & derived}
        if not more:
            break
        derived |= more
    return {h: c for c in sorted(derived) for h in declared_in.get(c, ())}


def is_internal(path):
    """True for a header in a module's internal/ folder."""
    return "/internal/" in path


def includes():
    """(including file, line number, included module, included path) for every quoted include."""
    pattern = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
    for top in ("src", "apps"):
        for folder, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.relpath(os.path.join(folder, name), ROOT)
                with open(os.path.join(ROOT, path), encoding="utf-8") as f:
                    for number, line in enumerate(f, 1):
                        m = pattern.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        included = module_of(target if target.startswith("apps/") else "src/" + target)
                        if included:
                            yield path, number, included, target


def cycles(graph, nodes):
    """The strongly connected components with more than one module (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in graph.get(v, ()):
            if w not in nodes:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = set()
            while True:
                w = stack.pop()
                on.discard(w)
                component.add(w)
                if w == v:
                    break
            if len(component) > 1:
                out.append(component)

    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return out


def main():
    errors = []
    graph = {}
    components = component_headers()
    for path, number, included, target in includes():
        module = module_of(path)
        if module in NO_COMPONENTS and target in components:
            errors.append(f"{path}:{number}: {module} may not include the component header "
                          f"{target} (it declares {components[target]}); it draws render items")
        if is_internal(target):
            if included != module:
                errors.append(f"{path}:{number}: {target} is internal to {included}; "
                              f"{module} may not include it")
            elif path.endswith(".h") and not is_internal(path):
                errors.append(f"{path}:{number}: the public header includes {target}, which is "
                              f"internal to {included} (forward-declare, or make the header "
                              f"internal too)")
        if included == module:
            continue
        graph.setdefault(module, set()).add(included)
        if included in FORBIDDEN.get(module, ()):
            errors.append(f"{path}:{number}: {module} may never include {included} "
                          f"(web backends stay below the UI)")
        elif module not in ALLOWED:
            errors.append(f"{path}:{number}: module {module} is not in the declared order "
                          f"(scripts/check_includes.py)")
        elif included not in ALLOWED[module] and not any(
                {module, included} <= known for known in KNOWN_CYCLES):
            errors.append(f"{path}:{number}: {module} may not include {included} "
                          f"(allowed: {', '.join(ALLOWED[module]) or 'nothing'})")
    if "--graph" in sys.argv:
        for module in sorted(graph):
            print(f"{module} -> {', '.join(sorted(graph[module]))}")
    declared = {m: set(deps) for m, deps in ALLOWED.items()}
    for module, never in FORBIDDEN.items():
        for included in sorted(declared.get(module, set()) & set(never)):
            errors.append(f"the declared order lets {module} include {included}, which it may "
                          f"never include (FORBIDDEN in scripts/check_includes.py)")
    for component in cycles(declared, set(declared)):
        errors.append("the declared order has a cycle: " + " <-> ".join(sorted(component)))
    for component in cycles(graph, set(SUBSYSTEMS)):
        if component not in KNOWN_CYCLES:
            errors.append("subsystems include each other: " + " <-> ".join(sorted(component)))
    for known in KNOWN_CYCLES:
        if known not in cycles(graph, set(SUBSYSTEMS)):
            print("check_includes: the known cycle " + " <-> ".join(sorted(known)) +
                  " is gone; delete it from KNOWN_CYCLES")
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"check_includes: {len(errors)} include(s) against the declared order", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
