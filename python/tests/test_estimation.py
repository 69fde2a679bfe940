"""The group reduction factors and the foundation stiffness estimation in the results
data file: a run of the four-pile example with the group factors of the arrangement,
forces in kips, and three load cases asking for the stiffness by the flexibility
method, by total load levels and by a target deflection. Every number the results
report prints agrees with the data file to the printed precision; the matrices carry
the invariants of their methods."""

from __future__ import annotations

import json
import subprocess

import numpy as np
import pytest

import quarl
from conftest import REPO, quarl_binary
from report_text import agrees, parse_combined_group_factors, parse_estimations

# The load case records of the example after its name line: the stiffness options and
# the stiffness levels (count, then one value a line) of each case of the fixture.
CASES = [
    ("FLEXIBILITY, TWO LEVELS", "0 1 1 0 0 0 0 0", [0.5, 1.0]),
    # two levels, then: total load, DOF 2, six targets, tolerance, iterations, axial
    # effect, scale target only
    ("TOTAL LOAD LEVELS", "0 11 0 0 0 0 0 0", [0.5, 1.0, 0, 2, 0, 0, 0, 0, 0, 0, 1.0, 5, 0, 0]),
    # one level, target 0.03 in along Y within 1 %
    ("TARGET DEFLECTION", "0 11 0 0 0 0 0 0", [1.0, 1, 2, 0, 0.03, 0, 0, 0, 0, 1.0, 10, 0, 0]),
]


def estimation_input() -> str:
    lines = (REPO / "examples" / "four_pile_clay.inp").read_text().splitlines()
    control = lines[3].split()[:21]
    control[7] = "1"   # group factors from the arrangement
    control[16] = "1"  # forces in kips
    lines[3] = " ".join(control)
    count = lines.index(next(line for line in lines if line.startswith("* LOAD COMBINATIONS")))
    case = lines[8:count]  # records 1 to 10 of the one load case
    out = lines[:7] + ["3 0 0 0 0"]
    for name, options, levels in CASES:
        records = list(case)
        records[2] = name
        records[3] = options
        records[-1] = "\n".join([str(len(levels))] + [str(v) for v in levels])
        out += records
    return "\n".join(out + lines[count:]) + "\n"


@pytest.fixture(scope="module")
def estimation_run(tmp_path_factory):
    folder = tmp_path_factory.mktemp("estimation")
    model = folder / "estimation.inp"
    model.write_text(estimation_input())
    done = subprocess.run([str(quarl_binary()), "run", str(model), "--out", str(folder / "out")],
                          capture_output=True, text=True, check=False)
    assert done.returncode == 0, done.stdout + done.stderr
    out = folder / "out"
    return (json.loads((out / "estimation.json").read_text()), (out / "estimation.results").read_text(),
            out / "estimation.json")


def test_combined_group_factors_match_the_report(estimation_run):
    doc, results, _ = estimation_run
    printed = parse_combined_group_factors(results)
    assert sorted(printed) == [("load_case", 1), ("load_case", 2), ("load_case", 3)]
    for case in doc["load_cases"]:
        factors = case["group_factors"]
        assert factors["option"] == 1
        rows = printed[("load_case", case["number"])]
        assert len(rows) == len(factors["p_multiplier"]) == 4
        for g, (row, pm, ym) in enumerate(zip(rows, factors["p_multiplier"], factors["y_multiplier"]), start=1):
            assert int(row[0]) == g
            assert agrees(row[1], pm) and agrees(row[2], ym), (case["number"], row, pm, ym)
            # the arrangement reduces only the p-multipliers, never above 1
            assert 0.0 < pm <= 1.0 and ym == 1.0
    # piles 4.5 diameters apart reduce each other: not every group keeps 1
    assert min(doc["load_cases"][0]["group_factors"]["p_multiplier"]) < 0.9


def test_examples_without_the_option_have_no_factors(example_runs):
    doc = json.loads((example_runs["four_pile_clay"] / "four_pile_clay.json").read_text())
    assert doc["load_cases"][0]["group_factors"] is None
    assert doc["stiffness_estimation"] is None


def agree_all(printed: list[str], values: list[float], what) -> int:
    assert len(printed) == len(values), what
    for p, v in zip(printed, values):
        assert agrees(p, v), (what, p, v)
    return len(values)


def test_estimation_matches_the_report(estimation_run):
    doc, results, _ = estimation_run
    printed = parse_estimations(results)
    estimations = {e["load_case"]: e for e in doc["stiffness_estimation"]}
    assert sorted(estimations) == sorted(printed) == [1, 2, 3]
    assert [estimations[n]["method"] for n in (1, 2, 3)] == ["flexibility", "total_load", "target_deflection"]
    assert [printed[n].method for n in (1, 2, 3)] == ["flexibility", "total_load", "target_deflection"]
    checked = 0

    # Flexibility method: the DOF tables, then the matrix of every level.
    flex, text = estimations[1], printed[1]
    assert flex["levels"] == [0.5, 1.0]
    for table in flex["dof_tables"]:
        p = flex["dofs"].index(table["dof"]) + 1
        assert table["considered"] == text.dofs[p]["considered"]
        if not table["considered"]:
            assert table["rows"] == []
            continue
        for row, (level, applied, disp), (level2, coefficients) in zip(
                table["rows"], text.dofs[p]["rows"], text.dofs[p]["flexibility"]):
            assert row["level"] == level == level2 and row["converged"]
            assert agrees(applied, row["applied"])
            checked += agree_all(disp, row["displacement"], ("displacement", p, level))
            checked += agree_all(coefficients, row["flexibility"], ("flexibility", p, level))
    # the load has no moments: the three rotational DOFs are not considered
    assert [t["considered"] for t in flex["dof_tables"]] == [True] * 3 + [False] * 3
    for m in flex["matrices"]:
        level = text.levels[m["level"]]
        assert agrees(level["factor"], m["factor"]) and not m["singular"]
        assert m["not_estimated"] == ["rot_x", "rot_y", "rot_z"]
        assert [flex["dofs"][int(k) - 1] for k in level["missing"]] == m["not_estimated"]
        for printed_row, row in zip(level["matrix"], m["stiffness"]):
            checked += agree_all(printed_row, row, ("stiffness", m["level"]))
        # the report's 1.0 for a stiffness that was not estimated
        assert [m["stiffness"][i][i] for i in (3, 4, 5)] == [1.0, 1.0, 1.0]
        # the stiffness of the estimated DOFs is the inverse of their flexibility block
        # (the flexibility coefficients per kip, the stiffness in kips per unit)
        f = np.array(m["flexibility"])[:3, :3]
        k = np.array(m["stiffness"])[:3, :3]
        assert np.allclose(k @ f, np.eye(3), atol=1e-9)

    # Level methods: the load and displacement of each level's accepted analysis, the
    # target line and the matrix CAPTSTF assembled.
    for n in (2, 3):
        e, text = estimations[n], printed[n]
        assert [p["level"] for p in e["points"]] == sorted(text.levels)
        for point in e["points"]:
            level = text.levels[point["level"]]
            assert point["accepted"] and agrees(level["factor"], point["factor"])
            checked += agree_all(level["load"], point["load"], ("load", n))
            checked += agree_all(level["disp"], point["displacement"], ("disp", n))
            for printed_row, row in zip(level["matrix"], point["stiffness"]):
                checked += agree_all(printed_row, row, ("stiffness", n, point["level"]))
            k = np.array(point["stiffness"])
            # the secant springs of the piles give a symmetric matrix with a positive diagonal
            assert np.allclose(k, k.T, rtol=1e-9, atol=1e-9 * np.abs(k).max())
            assert (np.diag(k) > 0).all()
            if n == 2:
                assert point["target"] is None and "target" not in level
            else:
                dof, target, computed = level["target"]
                assert point["target"]["dof"] == dof == "y"
                assert agrees(target, point["target"]["target"]) and agrees(computed, point["target"]["computed"])
                # reached within the case's 1 % tolerance, and it is the cap's Y movement
                assert point["target"]["computed"] == pytest.approx(0.03, rel=0.01)
                assert point["target"]["computed"] == point["displacement"][1]
    # a softer foundation under the larger load (total load method): K22 falls
    k22 = [p["stiffness"][1][1] for p in estimations[2]["points"]]
    assert k22[1] < k22[0]
    assert checked > 200


def test_estimation_units_follow_the_kips_option(estimation_run):
    doc, _, _ = estimation_run
    units = doc["stiffness_estimation"][0]["units"]
    assert units["stiffness"][0][0] == "KIP/IN"
    assert units["stiffness"][0][5] == "KIP/RAD"
    assert units["stiffness"][5][0] == "KIP"
    assert units["stiffness"][5][5] == "KIP-IN/RAD"
    assert units["flexibility"][0][0] == "IN/KIP"
    assert units["flexibility"][5][5] == "RAD/KIP-IN"


def test_reader_gives_the_estimation_as_tables(estimation_run):
    doc, _, path = estimation_run
    run = quarl.load(path)
    assert set(run.estimations["load_case"]) == {1, 2, 3}
    total = run.estimations[run.estimations["method"] == "total_load"]
    assert total["level"].tolist() == [1, 2] and total["factor"].tolist() == [0.5, 1.0]
    k = run.stiffness_matrix(2, 2)
    assert list(k.index) == list(k.columns) == ["x", "y", "z", "rot_x", "rot_y", "rot_z"]
    assert k.loc["y", "y"] == doc["stiffness_estimation"][1]["points"][1]["stiffness"][1][1]
    f = run.stiffness_matrix(1, 1, "flexibility")
    assert f.shape == (6, 6)
    with pytest.raises(KeyError):
        run.stiffness_matrix(3, 2)
    # the DOF tables of the flexibility method: three DOFs of two levels
    assert len(run.flexibility) == 6
    assert set(run.flexibility["dof"]) == {"x", "y", "z"}
    target = run.estimations[run.estimations["method"] == "target_deflection"].iloc[0]
    assert target["target_dof"] == "y" and target["computed"] == pytest.approx(0.03, rel=0.01)
    factors = run.group_factors
    assert len(factors) == 12 and set(factors["case"]) == {1, 2, 3}
