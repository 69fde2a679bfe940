"""The results data file of each bundled example: valid against its schema, and every
number the results report prints agrees with it to the printed precision."""

from __future__ import annotations

import json
import subprocess
from pathlib import Path

import jsonschema
import pytest

from conftest import EXAMPLES, REPO, quarl_binary
from report_text import agrees, parse_printed_curves, parse_results

SCHEMA = json.loads((REPO / "python" / "quarl" / "results.schema.json").read_text())


def load_pair(folder: Path, stem: str):
    doc = json.loads((folder / f"{stem}.json").read_text())
    sections = parse_results((folder / f"{stem}.results").read_text())
    return doc, sections


@pytest.mark.parametrize("stem", EXAMPLES)
def test_validates_against_the_schema(example_runs, stem):
    doc = json.loads((example_runs[stem] / f"{stem}.json").read_text())
    jsonschema.validate(doc, SCHEMA)
    assert doc["status"]["completed"]


def test_schema_rejects_a_broken_document(example_runs):
    doc = json.loads((example_runs["four_pile_clay"] / "four_pile_clay.json").read_text())
    del doc["load_cases"][0]["piles"][0]["head"]["local_force"]
    with pytest.raises(jsonschema.ValidationError):
        jsonschema.validate(doc, SCHEMA)


def data_pile(doc, section, group):
    if section.envelope:
        key = "load_case_envelopes" if section.kind == "load_case" else "load_combination_envelopes"
        entry = doc[key]["piles"][group - 1]
        return entry["minimum" if section.number == 1 else "maximum"]
    key = "load_cases" if section.kind == "load_case" else "load_combinations"
    case = next(c for c in doc[key] if c["number"] == section.number)
    return case["piles"][group - 1]


# The entries of the six-entry cap and pile-head arrays a plane analysis prints: the
# vertical and horizontal components and the rotation (moment) about Z.
PLANE_ENTRIES = [0, 1, 5]


def printed_entries(section, values):
    return [values[i] for i in PLANE_ENTRIES] if section.plane else values


def cap_of(doc, section):
    """The cap member of a case, or the envelope's cap with the bound of the section."""
    if section.envelope:
        key = "load_case_envelopes" if section.kind == "load_case" else "load_combination_envelopes"
        bound = "min" if section.number == 1 else "max"
        cap = doc[key]["cap"]
        return {"load": cap[f"load_{bound}"], "displacement": cap[f"displacement_{bound}"]}
    key = "load_cases" if section.kind == "load_case" else "load_combinations"
    case = next(c for c in doc[key] if c["number"] == section.number)
    return case["cap"]


@pytest.mark.parametrize("stem", EXAMPLES)
def test_numbers_match_the_results_report(example_runs, stem):
    doc, sections = load_pair(example_runs[stem], stem)
    check_against_report(stem, doc, sections)


def plane_envelope_input() -> str:
    """The bridge bent with the envelopes of two load cases: the second reverses the
    horizontal load and the moment."""
    lines = (REPO / "examples" / "bridge_bent_plane.inp").read_text().splitlines()
    start, end = lines.index("* LOAD CASES"), lines.index("* LOAD COMBINATIONS")
    case = lines[start + 2:end]
    second = list(case)
    second[2] = "REVERSED BRAKING"
    load = next(n for n, line in enumerate(second) if line.startswith("600000."))
    second[load] = "400000. -90000. -8000000. 0. 0. 0. 0. 0. 0."
    return "\n".join(lines[:start + 1] + ["2 1 2 1 0", "25*1"] + case + second + lines[end:]) + "\n"


def test_plane_envelopes_match_the_results_report(tmp_path):
    model = tmp_path / "bent.inp"
    model.write_text(plane_envelope_input())
    done = subprocess.run([str(quarl_binary()), "run", str(model), "--out", str(tmp_path / "out")],
                          capture_output=True, text=True, check=False)
    assert done.returncode == 0, done.stdout + done.stderr
    doc, sections = load_pair(tmp_path / "out", "bent")
    assert [s.envelope for s in sections] == [False, False, True, True]
    jsonschema.validate(doc, SCHEMA)
    check_against_report("bent", doc, sections)
    # the envelope of the cap: the horizontal load of the two cases, sixth entry the moment
    cap = doc["load_case_envelopes"]["cap"]
    assert (cap["load_min"][1], cap["load_max"][1]) == (-90000.0, 60000.0)
    assert (cap["load_min"][5], cap["load_max"][5]) == (-8.0e6, 1.2e7)


def check_against_report(stem, doc, sections):
    assert sections, "no load case found in the results report"
    checked = 0
    printed_piles = sum(len(s.piles) for s in sections)
    for section in sections:
        skipped = False
        if not section.envelope:
            key = "load_cases" if section.kind == "load_case" else "load_combinations"
            case = next(c for c in doc[key] if c["number"] == section.number)
            skipped = case["skipped"]
        if not skipped:
            assert section.plane == (doc["run"]["analysis"] == "plane")
            cap = cap_of(doc, section)
            for member, printed_fields in (("load", section.cap_load), ("displacement", section.cap_displacement)):
                values = printed_entries(section, cap[member])
                assert len(printed_fields) == len(values)
                for printed, value in zip(printed_fields, values):
                    assert agrees(printed, value), (stem, "cap", member, printed, value)
                    checked += 1
            if section.plane:
                # out of the plane, nothing moves and nothing is carried
                for member in ("load", "displacement"):
                    assert [cap[member][i] for i in (2, 3, 4)] == [0.0, 0.0, 0.0]
            if not section.envelope:
                assert len(section.piles) == len(case["piles"])
        for printed_pile in section.piles:
            pile = data_pile(doc, section, printed_pile.group)
            assert printed_pile.head, "pile-top block not found"
            for member, fields in printed_pile.head.items():
                values = (printed_entries(section, pile["head"][member]) if member != "max_stress"
                          else [pile["head"]["max_stress"]])
                assert len(fields) == len(values)
                for printed, value in zip(fields, values):
                    assert agrees(printed, value), (stem, printed_pile.group, member, printed, value)
                    checked += 1
            nodes = pile["nodes"]
            for row in printed_pile.rows:
                depth = float(row[0])
                node = min(range(len(nodes["depth"])), key=lambda k: abs(nodes["depth"][k] - depth))
                assert agrees(row[0], nodes["depth"][node])
                for name, printed in zip(printed_pile.columns, row[1:]):
                    assert agrees(printed, nodes[name][node]), (stem, printed_pile.group, name, depth, printed,
                                                                nodes[name][node])
                    checked += 1
    # the pile-top fields of every pile group (two systems of 6 + 6 + 1 in space, of
    # 3 + 3 + 1 in the plane), and the table rows
    fields = 14 if doc["run"]["analysis"] == "plane" else 26
    assert printed_piles > 0 and checked > fields * printed_piles


def test_plane_example_holds_its_plane_quantities_and_rows(example_runs):
    doc = json.loads((example_runs["bridge_bent_plane"] / "bridge_bent_plane.json").read_text())
    run = doc["run"]
    assert run["analysis"] == "plane"
    assert [(d["index"], d["name"], d["displacement_unit"], d["force_unit"]) for d in run["dofs"]] == [
        (0, "x", "IN", "LBS"), (1, "y", "IN", "LBS"), (5, "rot_z", "RAD", "LBS-IN")]
    # three rows of three piles at 3 ft (the input's pile groups)
    assert [(g["piles_per_row"], g["spacing"]) for g in run["pile_groups"]] == [(3, 3.0)] * 3
    assert not any(c["name"].endswith("_z") and c["name"] != "moment_z" and c["name"] != "flexural_rigidity_z"
                   for c in run["node_columns"])
    # The cap carries the load through the rows: the per-pile head reactions times the
    # piles of each row balance the load at the origin (vertical, horizontal, moment
    # about the origin of the heads' forces).
    case = doc["load_cases"][0]
    heads = [(g, p["head"]["global_force"]) for g, p in zip(run["pile_groups"], case["piles"])]
    inch = 12.0  # the head coordinates are in feet, the moments in lb-in
    vertical = -sum(g["piles_per_row"] * f[0] for g, f in heads)
    horizontal = -sum(g["piles_per_row"] * f[1] for g, f in heads)
    moment = -sum(g["piles_per_row"] * (f[5] + g["x"] * inch * f[1] - g["y"] * inch * f[0]) for g, f in heads)
    load = case["cap"]["load"]
    assert vertical == pytest.approx(load[0], rel=1e-6)
    assert horizontal == pytest.approx(load[1], rel=1e-6)
    assert moment == pytest.approx(load[5], rel=1e-6)


def test_printed_py_curves_match_table_n(example_runs):
    stem = "two_pile_printed_curves_si"
    doc = json.loads((example_runs[stem] / f"{stem}.json").read_text())
    printed = parse_printed_curves((example_runs[stem] / f"{stem}.echo").read_text())
    curves = doc["py_curves"]
    assert [c["number"] for c in curves] == [p.number for p in printed] == [1, 2, 3]
    points = 0
    for curve, p in zip(curves, printed):
        assert curve["group"] == p.group
        assert curve["skipped"] == p.skipped
        if p.skipped:
            # the reason the report gives, its two lines joined
            assert curve["reason"].split() == " ".join(p.reason).split()
            assert curve["y"] == [] and curve["p"] == []
            continue
        assert agrees(p.depth, curve["depth"])
        assert curve["criterion"] == p.criterion
        assert (curve["units"]["y"], curve["units"]["p"]) == p.units
        assert [(h["label"]) for h in curve["parameters"]] == [label for label, _ in p.parameters]
        for h, (_, value) in zip(curve["parameters"], p.parameters):
            assert agrees(value, h["value"]), (curve["number"], h, value)
        assert agrees(p.equivalent_depth, curve["equivalent_depth"])
        assert len(curve["y"]) == len(curve["p"]) == len(p.points)
        for y, pv, (py, pp) in zip(curve["y"], curve["p"], p.points):
            assert agrees(py, y) and agrees(pp, pv), (curve["number"], y, pv, py, pp)
            points += 1
    # the criterion's 17 points of curve 1 and the 4 requested deflections of curve 2
    assert points == 17 + 4
    assert curves[1]["y"] == [0.0, 0.005, 0.02, 0.05]
    assert curves[0]["criterion_code"] == 4 and curves[1]["criterion_code"] == 1


@pytest.mark.parametrize(("printed", "value", "expected"), [
    ("4.9458E-02", 0.04945765864, True),
    ("4.9458E-02", 0.0494586, False),
    ("-5006.7", -5006.715727, True),
    ("-5006.7", -5006.76, False),
    ("0.0000", 2.9e-24, True),
    ("0.064772", 0.06477166, True),
    ("**********", 1e30, True),
])
def test_agreement_rule(printed, value, expected):
    assert agrees(printed, value) is expected
