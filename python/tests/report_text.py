"""A reader of the fixed-width results report (.results), for checking the results data
file against it: the cap block, the pile-top blocks and the tables along the piles of
every load case, combination and envelope."""

from __future__ import annotations

import re
from dataclasses import dataclass, field

SECTION = re.compile(r"^\s+LOAD (CASE|COMB\.)( ENV)? :\s*(\d+)\s*$")
PILE_GROUP = re.compile(r"^\s+\* PILE GROUP \*\s+(\d+)\s*$")

# (title line 1, title line 2) of the table columns -> node column of the data file.
COLUMN_NAMES = {
    ("DISPL.", "x-DIR"): "axial_displacement", ("DISPL.", "y-DIR"): "deflection_y",
    ("DISPL.", "z-DIR"): "deflection_z", ("DISPL.", "y-z-DIR"): "deflection_yz",
    ("DISPL.", "X-DIR"): "displacement_x", ("DISPL.", "Y-DIR"): "displacement_y",
    ("DISPL.", "Z-DIR"): "displacement_z", ("DISPL.", "Y-Z-DIR"): "displacement_yz",
    ("MOMENT", "z-DIR"): "moment_z", ("MOMENT", "y-DIR"): "moment_y", ("MOMENT", "y-z-DIR"): "moment_yz",
    ("SHEAR", "y-DIR"): "shear_y", ("SHEAR", "z-DIR"): "shear_z", ("SHEAR", "y-z-DIR"): "shear_yz",
    ("SOIL REACT", "y-DIR"): "soil_reaction_y", ("SOIL REACT", "z-DIR"): "soil_reaction_z",
    ("SOIL REACT", "y-z-DIR"): "soil_reaction_yz", ("AXIAL F.", "x-DIR"): "axial_force",
    ("TOTAL", "STRESS"): "total_stress", ("FLEX. RIG.", "z-DIR"): "flexural_rigidity_z",
    ("FLEX. RIG.", "y-DIR"): "flexural_rigidity_y", ("DIST. LOAD", "y-DIR"): "distributed_load_y",
    ("DIST. LOAD", "z-DIR"): "distributed_load_z", ("DEM./CAP.", "MOMENT"): "moment_ratio",
    ("DEM./CAP.", "SHEAR"): "shear_ratio",
}


@dataclass
class PrintedPile:
    group: int
    head: dict[str, list[str]] = field(default_factory=dict)  # member of the data file -> printed fields
    columns: list[str] = field(default_factory=list)
    rows: list[list[str]] = field(default_factory=list)      # depth first, then the columns


@dataclass
class PrintedSection:
    kind: str    # "load_case" or "load_combination"
    number: int  # case number, or 1 (minimum) / 2 (maximum) for an envelope
    envelope: bool
    cap_load: list[str] = field(default_factory=list)
    cap_displacement: list[str] = field(default_factory=list)
    piles: list[PrintedPile] = field(default_factory=list)


def agrees(printed: str, value: float | None) -> bool:
    """True when `value` shows as `printed` at the printed precision: within half a unit
    of the last printed digit. Fields of asterisks (value does not fit) are not checked."""
    if "*" in printed:
        return True
    if value is None:
        return False
    text = printed.upper()
    mantissa, _, exponent = text.partition("E")
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    unit = 10.0 ** ((int(exponent) if exponent else 0) - decimals)
    return abs(value - float(text)) <= 0.5 * unit * (1 + 1e-9)


def parse_results(text: str) -> list[PrintedSection]:
    lines = text.splitlines()
    sections: list[PrintedSection] = []
    i = 0
    section = None
    pile = None
    while i < len(lines):
        line = lines[i]
        m = SECTION.match(line)
        if m:
            section = PrintedSection("load_case" if m.group(1) == "CASE" else "load_combination",
                                     int(m.group(3)), bool(m.group(2)))
            sections.append(section)
            pile = None
        elif section is not None and "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *" in line:
            section.cap_load = lines[i + 2].split() + lines[i + 4].split()
            i += 4
        elif section is not None and "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *" in line:
            section.cap_displacement = lines[i + 2].split() + lines[i + 4].split()
            i += 4
        elif section is not None and PILE_GROUP.match(line):
            pile = PrintedPile(int(PILE_GROUP.match(line).group(1)))
            section.piles.append(pile)
        elif pile is not None and line.strip() in ("THE GLOBAL STRUCTURAL COORDINATE SYSTEM",
                                                   "THE PILE COORDINATE SYSTEM (LOCAL AXES)"):
            prefix = "global" if "GLOBAL" in line else "local"
            pile.head[f"{prefix}_displacement"] = lines[i + 3].split()
            pile.head[f"{prefix}_force"] = lines[i + 5].split()
            pile.head["max_stress"] = lines[i + 7].split()
            i += 7
        elif pile is not None and "* EFFECTS FOR LATERALLY LOADED PILE *" in line:
            title1, title2 = lines[i + 2], lines[i + 3]
            count = (len(title1.rstrip()) - 14 + 11) // 12
            for c in range(count):
                start = 14 + 12 * c + 1
                key = (title1[start:start + 10].strip(), title2[start:start + 10].strip())
                pile.columns.append(COLUMN_NAMES[key])
            i += 6
            while i < len(lines) and lines[i].strip():
                pile.rows.append(lines[i].split())
                i += 1
            continue
        i += 1
    return sections
