"""The batch summary read into pandas, and a result drawn against a parameter."""

from __future__ import annotations

import json
import os
import subprocess

import pytest

from conftest import REPO, quarl_binary
from quarl.summary import HEADLINES, SummaryFileError, load_summary, main, plot_against


@pytest.fixture(scope="module")
def batch(tmp_path_factory):
    """A sweep of the four-pile example over its lateral load, one row with a bad value."""
    folder = tmp_path_factory.mktemp("batch")
    text = (REPO / "examples" / "four_pile_clay.inp").read_text()
    assert "\n400000. 20000. " in text
    (folder / "tpl.inp").write_text(text.replace("\n400000. 20000. ", "\n400000. {{lateral_load}} "))
    (folder / "p.csv").write_text("name,lateral_load\nlow,10000.\nbad,1x\nhigh,30000.\nmid,20000.\n")
    binary = str(quarl_binary())
    for args in (["sweep", "tpl.inp", "p.csv", "--out", "sweep"], ["batch", "sweep", "--out", "runs", "-j", "2"]):
        done = subprocess.run([binary, *args], cwd=folder, capture_output=True, text=True, check=False)
        assert done.returncode in (0, 6), done.stdout + done.stderr
    return folder / "runs"


def test_summary_rows_follow_the_table_with_parameters_as_numbers(batch):
    frame = load_summary(batch / "summary.json")
    assert list(frame["name"]) == ["low", "bad", "high", "mid"]
    assert list(frame["status"]) == ["completed", "failed", "completed", "completed"]
    # One value is not a number, so the column keeps the given texts.
    assert list(frame["lateral_load"]) == ["10000.", "1x", "30000.", "20000."]
    assert frame.loc[1, "message"].endswith('found "1x" (section LOAD CASES, record LOAD CASE 1, RECORD 8 (CONCENTRATED LOAD 1))')
    assert {f"case1_{h}" for h in HEADLINES} <= set(frame.columns)
    assert frame.attrs["units"]["moment"] == "LBS-IN"
    # The CSV has the same columns in the same order.
    header = (batch / "summary.csv").read_text().splitlines()[0].split(",")
    assert header == list(frame.columns)


def test_result_against_parameter_leaves_out_runs_without_it(batch, tmp_path):
    frame = load_summary(batch / "summary.json")
    out = plot_against(frame, "lateral_load", "moment", tmp_path / "m.svg")
    svg = out.read_text()
    assert "moment against lateral_load" in svg
    assert "1 runs without this result left out" in svg
    assert "moment (LBS-IN)" in svg
    completed = frame[frame["status"] == "completed"].astype({"lateral_load": float}).sort_values("lateral_load")
    assert completed["case1_moment"].is_monotonic_increasing


def test_bad_requests_name_what_there_is(batch, tmp_path, capsys):
    assert main([str(batch / "summary.json"), "--against", "length", "--out", str(tmp_path)]) == 2
    assert "no parameter 'length' in the summary (parameters: lateral_load)" in capsys.readouterr().err
    assert main([str(batch / "summary.json"), "--against", "lateral_load", "--result", "x", "--out", str(tmp_path)]) == 2
    assert "no result 'x'" in capsys.readouterr().err
    (tmp_path / "other.json").write_text(json.dumps({"schema": "quarl-results"}))
    with pytest.raises(SummaryFileError):
        load_summary(tmp_path / "other.json")


def test_quarl_plot_draws_from_a_summary(batch, tmp_path):
    env = dict(os.environ, QUARL_PYTHONPATH=str(REPO / "python"))
    done = subprocess.run([str(quarl_binary()), "plot", str(batch / "summary.json"), "--against", "lateral_load",
                           "--result", "case1_cap_displacement", "--out", str(tmp_path), "--format", "svg"],
                          capture_output=True, text=True, check=False, env=env)
    assert done.returncode == 0, done.stderr
    path = tmp_path / "summary-case1_cap_displacement-vs-lateral_load.svg"
    assert done.stdout.strip() == str(path)
    assert "cap displacement (IN)" in path.read_text()
