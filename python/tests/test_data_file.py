"""The results data file of each bundled example: valid against its schema, and every
number the results report prints agrees with it to the printed precision."""

from __future__ import annotations

import json
from pathlib import Path

import jsonschema
import pytest

from conftest import EXAMPLES, REPO
from report_text import agrees, parse_results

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


# The report parser reads the space analysis' pile-top blocks and tables; the plane
# analysis prints its own layout, which it does not read yet.
SPACE_EXAMPLES = [stem for stem in EXAMPLES if not stem.endswith("_plane")]


@pytest.mark.parametrize("stem", SPACE_EXAMPLES)
def test_numbers_match_the_results_report(example_runs, stem):
    doc, sections = load_pair(example_runs[stem], stem)
    assert sections, "no load case found in the results report"
    checked = 0
    printed_piles = sum(len(s.piles) for s in sections)
    for section in sections:
        if not section.envelope:
            key = "load_cases" if section.kind == "load_case" else "load_combinations"
            case = next(c for c in doc[key] if c["number"] == section.number)
            if case["skipped"]:
                continue
            for printed, value in zip(section.cap_load, case["cap"]["load"]):
                assert agrees(printed, value), (stem, "cap load", printed, value)
            for printed, value in zip(section.cap_displacement, case["cap"]["displacement"]):
                assert agrees(printed, value), (stem, "cap displacement", printed, value)
            assert len(section.piles) == len(case["piles"])
        for printed_pile in section.piles:
            pile = data_pile(doc, section, printed_pile.group)
            assert printed_pile.head, "pile-top block not found"
            for member, fields in printed_pile.head.items():
                values = pile["head"][member] if member != "max_stress" else [pile["head"]["max_stress"]]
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
    # 26 pile-top fields per pile group (two systems of 6 + 6 + 1), and the table rows
    assert printed_piles > 0 and checked > 26 * printed_piles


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
