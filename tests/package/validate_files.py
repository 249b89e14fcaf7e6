#!/usr/bin/env python3
"""Checks the schemas `hoverweb schema` writes, then every bundled file against its schema.

Usage: validate_files.py SCHEMA_DIR SOURCE_DIR

Each schema must be a valid draft 2020-12 schema; every scene, template, material, animation
controller, environment, site map and scenario under assets/ and tests/ must validate; and a
few files with a known fault each must not, naming the fault's place (so a schema that
accepts anything fails here too). Uses python3-jsonschema.
"""
import copy
import json
import pathlib
import sys

import jsonschema


def kind_of(path: pathlib.Path, source: pathlib.Path):
    rel = path.relative_to(source).as_posix()
    name = path.name
    if "/scenarios/" in rel:
        # Scenarios keep the rooms they run in beside them.
        return "environment" if "/rooms/" in rel else "scenario"
    # Under tests/ only scenarios are bundled files; the rest are fixtures of unit tests
    # (types of their own, faults on purpose).
    if not rel.startswith("assets/"):
        return None
    if name.endswith(".mat.json"):
        return "material"
    if name.endswith(".controller.json"):
        return "controller"
    if rel == "assets/demo/demo.json":
        return "scenario"
    if rel.startswith("assets/scenes/"):
        return "scene"
    if rel.startswith("assets/templates/"):
        return "template"
    if rel.startswith("assets/environments/"):
        return "environment"
    if rel.startswith("assets/sites/") or rel == "assets/demo/sim_site.json":
        return "site"
    return None


def errors(validator, document):
    return sorted(validator.iter_errors(document), key=lambda e: list(e.absolute_path))


def where(error):
    return "".join(f"[{p}]" if isinstance(p, int) else f".{p}" for p in error.absolute_path)


def main():
    schema_dir = pathlib.Path(sys.argv[1])
    source = pathlib.Path(sys.argv[2])
    validators = {}
    for file in sorted(schema_dir.glob("*.schema.json")):
        schema = json.loads(file.read_text())
        jsonschema.Draft202012Validator.check_schema(schema)
        validators[file.name.removesuffix(".schema.json")] = jsonschema.Draft202012Validator(schema)
    expected = {"scene", "template", "material", "controller", "environment", "site", "scenario"}
    if set(validators) != expected:
        print(f"schemas written: {sorted(validators)}, expected {sorted(expected)}")
        return 1

    failures = 0
    checked = {k: 0 for k in expected}
    bundled = {}
    for file in sorted(list(source.glob("assets/**/*.json")) + list(source.glob("tests/**/*.json"))):
        kind = kind_of(file, source)
        if kind is None:
            continue
        document = json.loads(file.read_text())
        bundled[file.relative_to(source).as_posix()] = document
        checked[kind] += 1
        for error in errors(validators[kind], document):
            failures += 1
            message = error.message if len(error.message) < 300 else error.message[:300] + "..."
            print(f"{file.relative_to(source)}: {kind}{where(error)}: {message}")
    for kind, count in checked.items():
        if count == 0:
            print(f"no bundled {kind} file was found to check")
            failures += 1

    # Faults the schemas must find, each at its place.
    scene = bundled["assets/scenes/ar_browser.json"]
    def first_component(doc, type_name):
        stack = list(doc["objects"])
        while stack:
            obj = stack.pop()
            for component in obj.get("components", []):
                if component["type"] == type_name:
                    return component
            stack.extend(obj.get("children", []))
        raise KeyError(type_name)

    def with_change(document, change):
        changed = copy.deepcopy(document)
        change(changed)
        return changed

    faults = [
        ("scene", "a misspelt component type",
         with_change(scene, lambda d: d["objects"][0]["components"].append({"type": "Camra"}))),
        ("scene", "a misspelt field",
         with_change(scene, lambda d: first_component(d, "Camera").update({"fieldOfVeiw": 60}))),
        ("scene", "a string for a float field",
         with_change(scene, lambda d: first_component(d, "Camera").update({"fieldOfView": "60"}))),
        ("scene", "enabled on a component that is not a behaviour",
         with_change(scene, lambda d: d["objects"][0]["components"].append(
             {"type": "MeshFilter", "enabled": True}))),
        ("scene", "a layer number above 31",
         with_change(scene, lambda d: d["objects"][0].update({"layer": 32}))),
        ("material", "a colour channel above 1", {"shader": "Standard", "color": [2, 0, 0]}),
        ("material", "no shader", {"color": [1, 0, 0]}),
        ("scenario", "a step with two actions",
         {"scene": "s.json", "steps": [{"at": 1, "tap": [1, 2], "keys": "a"}]}),
        ("scenario", "an unknown web backend", {"scene": "s.json", "web": "firefox"}),
        ("environment", "an unknown tracking state", {"tracking": [{"at": 1, "state": "Lost"}]}),
        ("controller", "a transition without a condition",
         {"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A"}]}),
    ]
    for kind, what, document in faults:
        if not errors(validators[kind], document):
            print(f"the {kind} schema accepts {what}")
            failures += 1

    print(f"checked {sum(checked.values())} bundled files; {failures} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
