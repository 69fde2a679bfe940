"""The flexible cap's plate in the results data file: the bundled example's plate agrees
with the plate output file it was written beside, its piles carry the case load, the
reader's tables hold every node, and the deflection plan is drawn."""

from __future__ import annotations

import json
import re
import subprocess
from pathlib import Path

import jsonschema
import pytest

import quarl
from conftest import REPO, quarl_binary
from quarl import plot
from report_text import agrees

STEM = "flexible_cap_four_piles"
NODE_LINE = re.compile(r"^\s*(\d+)((?:\s+-?\d\.\d+E[+-]\d+){6})\s*$")


def last_block(text: str, title: str) -> dict[int, list[str]]:
    """The rows of the last block headed `title` in the plate output file: node -> the
    six printed fields."""
    lines = text.splitlines()
    starts = [i for i, line in enumerate(lines) if line.strip() == title]
    assert starts, f"no {title} block"
    rows: dict[int, list[str]] = {}
    for line in lines[starts[-1] + 2:]:
        m = NODE_LINE.match(line)
        if not m:
            if rows:
                break
            continue
        rows[int(m.group(1))] = m.group(2).split()
    return rows


@pytest.fixture(scope="module")
def plate_run(example_runs):
    path = example_runs[STEM] / f"{STEM}.json"
    return quarl.load(path), json.loads(path.read_text())


def test_the_example_case_has_an_analysed_plate(plate_run):
    run, doc = plate_run
    case = doc["load_cases"][0]
    assert case["analysed"] and case["plate"]["status"] == "analysed"
    assert case["plate"]["completed"] and case["plate"]["load_level"] == 1.0
    assert doc["status"]["completed"] and not doc["status"]["plate_models_only"]
    # The rigid-cap examples have no plate.
    assert "plate" not in doc


@pytest.mark.parametrize(("title", "member", "names"), [
    ("DISPLACEMENTS", "displacements", quarl.results.PLATE_DISPLACEMENTS),
    ("REACTIONS", "reactions", quarl.results.PLATE_REACTIONS),
])
def test_nodal_arrays_match_the_plate_output_file(plate_run, title, member, names):
    _, doc = plate_run
    plate = doc["load_cases"][0]["plate"]
    printed = last_block(Path(plate["files"]["output"]).read_text(), title)
    nodes = plate["mesh"]["nodes"]["node"]
    assert sorted(printed) == nodes
    for i, node in enumerate(nodes):
        for field, name in zip(printed[node], names):
            assert agrees(field, plate[member][name][i]), (title, node, name, field, plate[member][name][i])


def test_pile_reactions_balance_the_case_load(plate_run):
    """The pile-head forces (report units) with their moments about the origin carry the
    load at the origin the case reached."""
    run, doc = plate_run
    case = doc["load_cases"][0]
    load = case["cap"]["load"]
    to_length = 12.0 if run.units["depth"] == "FT" and run.units["length"] == "IN" else 1.0
    total = [0.0] * 6
    for pile, group in zip(case["piles"], doc["run"]["pile_groups"]):
        f = pile["head"]["global_force"]
        x, y, z = (group[k] * to_length for k in ("x", "y", "z"))
        for a in range(6):
            total[a] += f[a]
        # moments of the head forces about the origin: r x F
        total[3] += y * f[2] - z * f[1]
        total[4] += z * f[0] - x * f[2]
        total[5] += x * f[1] - y * f[0]
    scale = max(abs(v) for v in load)
    for a in range(6):
        assert total[a] == pytest.approx(-load[a], abs=1e-6 * scale), a


def test_reader_tables_hold_every_node_and_pile(plate_run):
    run, doc = plate_run
    plate = run.plate(1)
    mesh = doc["load_cases"][0]["plate"]["mesh"]
    assert len(plate.nodes) == len(mesh["nodes"]["node"]) == 96
    for column in ["x", "y", "u", "v", "w", "bx", "by", "rz"] + quarl.results.PLATE_RESULTANTS:
        assert column in plate.nodes and plate.nodes[column].notna().all(), column
    assert len(plate.elements) == 25 and len(plate.gauss) == 25 * 4
    assert list(plate.piles["group"]) == [1, 2, 3, 4] and plate.piles["located"].all()
    # The plate displacement at each pile head lies within the range of its nodes.
    w = plate.nodes["w"]
    assert plate.piles["w"].between(w.min(), w.max()).all()
    assert plate.units["w"] == "IN" and run.cases.loc[0, "plate"]
    assert run.plate_cases() == [("load_case", 1)]


def test_rigid_cap_cases_have_no_plate(example_runs):
    run = quarl.load(example_runs["four_pile_clay"] / "four_pile_clay.json")
    assert run.plate(1) is None and run.plate_cases() == []


def test_deflection_plan_is_drawn(plate_run, tmp_path):
    run, _ = plate_run
    written = plot.draw(run, tmp_path, STEM, "png", load_case=1)
    path = tmp_path / f"{STEM}-case1-plate-deflection.png"
    assert path in written
    data = path.read_bytes()
    assert data.startswith(b"\x89PNG\r\n\x1a\n") and len(data) > 10_000


def test_a_case_with_its_plate_model_only_written_is_not_analysed():
    """Flexible-cap option 2: the case is listed, not analysed, with the paths of its
    plate files; the tables and the plots leave it out."""
    doc = {"schema": "quarl-results", "schema_version": 3, "load_combinations": [],
           "load_cases": [{"number": 1, "name": "ONLY THE MODEL", "skipped": False, "analysed": False,
                           "warnings": [], "plate": {"status": "model_written",
                                                     "files": {"model": "m_case1_plate.mdl",
                                                               "keyword": "m_case1_plate.key"}}}]}
    run = quarl.Run(doc)
    assert not run.cases.loc[0, "analysed"] and run.heads.empty and run.nodes.empty
    plate = run.plate(1)
    assert plate.status == "model_written" and plate.files["model"] == "m_case1_plate.mdl"
    assert plate.nodes.empty
    assert plot.chosen_cases(run, None, None) == []


def test_version_2_skipped_case_is_not_analysed_and_has_no_plate():
    doc = {"schema": "quarl-results", "schema_version": 2, "load_combinations": [],
           "load_cases": [{"number": 1, "name": "", "skipped": True}]}
    run = quarl.Run(doc)
    assert not run.cases.loc[0, "analysed"] and run.plate(1) is None


def test_option_2_run_through_the_front_end(tmp_path):
    """Flexible-cap option 2 through `quarl run`: the front end still exits 6 (not every
    case was solved), the engine's final lines say that the plate models were written and
    not analysed, and the results data file validates with the case listed as not
    analysed."""
    text = (REPO / "examples" / f"{STEM}.inp").read_text()
    assert "1 3 0 1 0 0 0" in text
    source = tmp_path / "model_only.inp"
    source.write_text(text.replace("1 3 0 1 0 0 0", "1 3 0 2 0 0 0", 1))
    out = tmp_path / "out"
    done = subprocess.run([str(quarl_binary()), "run", str(source), "--out", str(out)], capture_output=True,
                          text=True, check=False)
    assert done.returncode == 6, done.stdout + done.stderr
    assert done.stdout.startswith("PLATE MODELS OF THE FLEXIBLE CAP WRITTEN,\nNOT ANALYSED\n"), done.stdout
    runtime = (out / "model_only.runtime").read_text()
    assert ("\n     \n     PLATE MODELS OF THE FLEXIBLE CAP WRITTEN,\n     NOT ANALYSED\n"
            "     (THE RUNTIME FILE SAYS WHERE, ABOVE)\n     Execution Time    :") in runtime
    assert "ANALYSIS COMPLETED" not in runtime
    doc = json.loads((out / "model_only.json").read_text())
    schema = json.loads((REPO / "python" / "quarl" / "results.schema.json").read_text())
    jsonschema.validate(doc, schema)
    case = doc["load_cases"][0]
    assert case["analysed"] is False and case["plate"]["status"] == "model_written"
    assert Path(case["plate"]["files"]["model"]).is_file() and Path(case["plate"]["files"]["keyword"]).is_file()
    assert doc["status"] == {"code": 0, "completed": False, "plate_models_only": True,
                             "message": "PLATE MODELS OF THE FLEXIBLE CAP WRITTEN, NOT ANALYSED "
                                        "(THE RUNTIME FILE SAYS WHERE, ABOVE)"}
    # The reader and the plots take it: nothing analysed, nothing to draw.
    run = quarl.load(out / "model_only.json")
    assert not run.cases["analysed"].any()
    assert plot.main([str(out / "model_only.json"), "--out", str(tmp_path / "plots")]) == 2
