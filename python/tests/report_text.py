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
    # The titles of a plane analysis, whose columns lie in the plane of local y.
    ("BENDING", "MOMENT"): "moment_z", ("SHEAR", "FORCE"): "shear_y",
    ("SOIL", "REACTION"): "soil_reaction_y", ("AXIAL", "FORCE"): "axial_force",
    ("FLEXURAL", "RIGIDITY"): "flexural_rigidity_z", ("DISTRIBUT.", "LOAD"): "distributed_load_y",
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
    plane: bool = False  # the cap and pile-top blocks of a plane analysis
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
            # A plane analysis prints one label line (VERT. LOAD, HORI. LOAD, MOMENT) and
            # one value line; a space analysis two of each.
            section.plane = "HORI. LOAD" in lines[i + 1]
            section.cap_load = lines[i + 2].split() + ([] if section.plane else lines[i + 4].split())
            i += 2 if section.plane else 4
        elif section is not None and "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *" in line:
            section.cap_displacement = lines[i + 2].split() + ([] if section.plane else lines[i + 4].split())
            i += 2 if section.plane else 4
        elif section is not None and PILE_GROUP.match(line):
            pile = PrintedPile(int(PILE_GROUP.match(line).group(1)))
            section.piles.append(pile)
        elif pile is not None and line.strip() in ("THE GLOBAL STRUCTURAL COORDINATE SYSTEM",
                                                   "THE PILE COORDINATE SYSTEM (LOCAL AXES)"):
            prefix = "global" if "GLOBAL" in line else "local"
            if "SLOPE" in lines[i + 2]:
                # Plane: one label line, an empty line, one value line: the two
                # displacements, the slope, the two forces, the moment and the stress.
                values = lines[i + 4].split()
                pile.head[f"{prefix}_displacement"] = values[0:3]
                pile.head[f"{prefix}_force"] = values[3:6]
                pile.head["max_stress"] = values[6:7]
                i += 4
            else:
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


# ---- TABLE N of the echo file: the printed p-y curves -----------------------------

@dataclass
class PrintedCurve:
    number: int
    group: int
    depth: str = ""
    skipped: bool = False
    reason: list[str] = field(default_factory=list)
    criterion: str = ""
    parameters: list[tuple[str, str]] = field(default_factory=list)  # (label, printed value)
    equivalent_depth: str = ""
    points: list[tuple[str, str]] = field(default_factory=list)      # (y, p) as printed
    units: tuple[str, str] = ("", "")                                # of the Y and P columns


CURVE_NUMBER = re.compile(r"^\s+CURVE NUMBER\s+=\s*(\d+)\s*$")


def parse_printed_curves(text: str) -> list[PrintedCurve]:
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if "* TABLE N *   PRINTED P-Y CURVES" in line)
    curves: list[PrintedCurve] = []
    curve = None
    for i in range(start, len(lines)):
        line = lines[i]
        m = CURVE_NUMBER.match(line)
        if m:
            curve = PrintedCurve(int(m.group(1)), 0)
            curves.append(curve)
            continue
        if curve is None:
            continue
        stripped = line.strip()
        if stripped.startswith("PILE GROUP NUMBER"):
            curve.group = int(stripped.split("=")[1])
        elif stripped.startswith("DEPTH BELOW ORIGIN") or stripped.startswith("AT PILE CAP LEVEL, DEPTH"):
            curve.depth = stripped.split("=")[1].split()[0]
        elif stripped.startswith("CURVE NOT GENERATED") or (curve.reason and stripped.startswith("IS ")):
            curve.skipped = True
            curve.reason.append(stripped)
        elif stripped.startswith("P-Y CURVE COMPUTED USING "):
            curve.criterion = stripped[len("P-Y CURVE COMPUTED USING "):]
        elif stripped.startswith("EQ. DEPTH ="):
            curve.equivalent_depth = stripped.split("=")[1].strip()
        elif stripped.startswith("Y (") and "P (" in stripped:
            y_unit, p_unit = re.findall(r"\(([^)]*)\)", stripped)
            curve.units = (y_unit, p_unit)
        elif "=" in stripped and curve.criterion and not curve.equivalent_depth:
            label, value = stripped.rsplit("=", 1)
            curve.parameters.append((label.strip(), value.strip()))
        elif curve.units[0] and len(stripped.split()) == 2:
            y, p = stripped.split()
            curve.points.append((y, p))
    return curves


# ---- the combined group reduction factors after each case ---------------------------

def parse_combined_group_factors(text: str) -> dict[tuple[str, int], list[list[str]]]:
    """(kind, case number) -> rows (group, p-factor, y-factor) of the table printed after
    the case's results."""
    lines = text.splitlines()
    tables: dict[tuple[str, int], list[list[str]]] = {}
    section = None
    i = 0
    while i < len(lines):
        m = SECTION.match(lines[i])
        if m and not m.group(2):
            section = ("load_case" if m.group(1) == "CASE" else "load_combination", int(m.group(3)))
        elif section is not None and lines[i].strip() == "REDUCTION FACTORS FOR CLOSELY-SPACED PILE":
            while "GROUP NO" not in lines[i]:
                i += 1
            i += 2
            rows = []
            while i < len(lines) and lines[i].strip():
                rows.append(lines[i].split())
                i += 1
            tables[section] = rows
            continue
        i += 1
    return tables


# ---- the stiffness estimation ---------------------------------------------------------

@dataclass
class PrintedEstimation:
    method: str = ""
    # flexibility method: dof -> {"considered", "rows": [(level, applied, [displacements])],
    # "flexibility": [(level, [coefficients])]}
    dofs: dict[int, dict] = field(default_factory=dict)
    # level -> {"factor", "matrix": rows of printed fields, "load", "disp", "target", "missing"}
    levels: dict[int, dict] = field(default_factory=dict)


LEVEL_LINE = re.compile(r"^\s+N:\s+(\d+)\s+FACTOR :\s+(\S+)\s*$")
DOF_LINE = re.compile(r"^\s+DOF\s+:\s+(\d) \(")
MATRIX_HEADER = re.compile(r"^\s+DOF(\s+\d)+\s*$")
TARGET_LINE = re.compile(r"(DISPLACEMENT|ROTATION) (\w),\s+TARGET =\s*(\S+).*COMPUTED =\s*(\S+)")


def parse_estimations(text: str) -> dict[int, PrintedEstimation]:
    """The stiffness estimation of every load case as the results file prints it."""
    lines = text.splitlines()
    found: dict[int, PrintedEstimation] = {}
    case = None
    est = None
    dof = None
    level = None
    i = 0
    while i < len(lines):
        line = lines[i]
        stripped = line.strip()
        m = SECTION.match(line)
        if m and not m.group(2):
            case = int(m.group(3)) if m.group(1) == "CASE" else None
            est, dof, level = None, None, None
        elif case is not None and stripped == "* PILE CAP FLEXIBILITY ESTIMATION *":
            est = found.setdefault(case, PrintedEstimation("flexibility"))
        elif case is not None and stripped == "* PILE CAP STIFFNESS ESTIMATION *":
            est = found.setdefault(case, PrintedEstimation())
            if not est.method:
                est.method = "target_deflection" if "TARGET" in lines[i + 1] else "total_load"
        elif est is not None and stripped == "* ANALYSIS DUE TO TOTAL LOAD *":
            est = None
        elif est is not None and DOF_LINE.match(line):
            dof = int(DOF_LINE.match(line).group(1))
            est.dofs[dof] = {"considered": True, "rows": [], "flexibility": []}
        elif est is not None and dof is not None and "DOF NOT CONSIDERED" in line:
            est.dofs[dof]["considered"] = False
        elif est is not None and dof is not None and re.match(r"^\s+N\s+(FORCE|MOMENT),", line):
            i += 2
            while i + 1 < len(lines) and lines[i].strip():
                head = lines[i].split()
                est.dofs[dof]["rows"].append((int(head[0]), head[1], lines[i + 1].split()))
                i += 2
            continue
        elif est is not None and dof is not None and re.match(r"^\s+N(\s+S\d\d)+\s*$", line):
            i += 2
            while i < len(lines) and lines[i].strip():
                row = lines[i].split()
                est.dofs[dof]["flexibility"].append((int(row[0]), row[1:]))
                i += 1
            continue
        elif est is not None and LEVEL_LINE.match(line):
            m = LEVEL_LINE.match(line)
            level = int(m.group(1))
            est.levels[level] = {"factor": m.group(2), "missing": []}
            dof = None
        elif est is not None and level is not None and TARGET_LINE.search(line):
            t = TARGET_LINE.search(line)
            est.levels[level]["target"] = (t.group(2).lower() if t.group(1) == "DISPLACEMENT"
                                           else "rot_" + t.group(2).lower(), t.group(3), t.group(4))
        elif est is not None and level is not None and re.match(r"^\s+(LOAD|DISP)\s", line):
            est.levels[level][stripped.split()[0].lower()] = stripped.split()[1:]
        elif est is not None and level is not None and MATRIX_HEADER.match(line):
            n = len(line.split()) - 1
            est.levels[level]["matrix"] = [lines[i + 1 + r].split()[1:] for r in range(n)]
            i += 1 + n
            continue
        elif est is not None and level is not None and "STIFFNESS VALUES FOR COMPONENT(S):" in line:
            est.levels[level]["missing"] = re.findall(r"K(\d)\d", line)
        i += 1
    return found
