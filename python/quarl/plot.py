"""Plots of a quarl results data file.

    python3 -m quarl.plot RESULTS.json [--case N] [--combination N] [--group G]
                          [--out DIR] [--format png|svg|pdf]

Writes, into DIR (default: the folder of RESULTS.json), under the stem of RESULTS:
  <stem>-group<G>-profiles.<fmt>  deflection, bending moment, shear and soil reaction
                                  against depth for pile group G, the cases overlaid
                                  (plane y solid, plane z dashed);
  <stem>-<case>-plan.<fmt>        plan of the pile heads with the cap outline, the axial
                                  force of each pile group by colour and its lateral
                                  force by an arrow, for each chosen case;
  <stem>-load-settlement.<fmt>    the load-settlement curves of the chosen pile groups
                                  with the computed head points of the chosen cases;
  <stem>-group<G>-py-curves.<fmt> the printed p-y curves of pile group G (TABLE N), one
                                  line per requested depth, when the file holds any;
  <stem>-<case>-plate-deflection.<fmt>
                                  plan of the deflection w of a flexible cap's plate
                                  (filled contours over the mesh, the element edges and
                                  the piles), for each chosen case that has a plate.
Prints the path of every file written. Exit status 0, or 2 for a bad request.

Without --group: every pile group when there are at most 6, otherwise the 6 with the
largest resultant bending moment. Without --case/--combination: every analysed case
and combination.
"""

from __future__ import annotations

import argparse
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
from matplotlib.patches import Rectangle  # noqa: E402
from matplotlib.tri import Triangulation  # noqa: E402

import pandas as pd  # noqa: E402

from .results import Plate, ResultsFileError, Run, load  # noqa: E402

# Text stays text in SVG files (searchable, and checked by the tests).
matplotlib.rcParams["svg.fonttype"] = "none"

MAX_DEFAULT_GROUPS = 6
PROFILE_PANELS = [
    ("deflection", "deflection_y", "deflection_z", "Deflection"),
    ("moment", "moment_z", "moment_y", "Bending moment"),
    ("shear", "shear_y", "shear_z", "Shear"),
    ("reaction", "soil_reaction_y", "soil_reaction_z", "Soil reaction"),
]


def _case_label(kind: str, number: int, name: str) -> str:
    prefix = "Case" if kind == "load_case" else "Comb."
    return f"{prefix} {number}" + (f" {name}" if name else "")


def _case_tag(kind: str, number: int) -> str:
    return f"case{number}" if kind == "load_case" else f"comb{number}"


def chosen_cases(run: Run, load_case: int | None, combination: int | None) -> list[tuple[str, int, str]]:
    """(kind, number, name) of the analysed cases to draw."""
    if run.cases.empty:
        return []
    analysed = run.cases[run.cases["analysed"].astype(bool)]
    if load_case is not None or combination is not None:
        keep = False
        if load_case is not None:
            keep = (analysed["kind"] == "load_case") & (analysed["number"] == load_case)
        if combination is not None:
            keep = keep | ((analysed["kind"] == "load_combination") & (analysed["number"] == combination))
        analysed = analysed[keep]
    return [(r.kind, int(r.number), r.name) for r in analysed.itertuples()]


def chosen_groups(run: Run, cases: list[tuple[str, int, str]], group: int | None) -> list[int]:
    if group is not None:
        return [group]
    groups = sorted(run.pile_groups["group"].tolist()) if not run.pile_groups.empty else []
    if len(groups) <= MAX_DEFAULT_GROUPS:
        return groups
    nodes = run.nodes
    selected = nodes[[(k, c) in {(kind, n) for kind, n, _ in cases} for k, c in zip(nodes["kind"], nodes["case"])]]
    column = "moment_yz" if "moment_yz" in selected else "moment_z"
    largest = selected.groupby("group")[column].apply(lambda s: s.abs().max())
    return sorted(largest.nlargest(MAX_DEFAULT_GROUPS).index.tolist())


def plot_profiles(run: Run, group: int, cases, out: Path) -> None:
    fig, axes = plt.subplots(1, 4, figsize=(14, 6), sharey=True)
    depth_unit = run.units.get("depth", "")
    space = run.analysis == "space"
    for ax, (_, col_y, col_z, title) in zip(axes, PROFILE_PANELS):
        for i, (kind, number, name) in enumerate(cases):
            frame = run.pile_nodes(group, number, kind)
            colour = f"C{i % 10}"
            ax.plot(frame[col_y], frame["depth"], color=colour, label=_case_label(kind, number, name) + (", y" if space else ""))
            if space and col_z in frame:
                ax.plot(frame[col_z], frame["depth"], color=colour, linestyle="--", label=_case_label(kind, number, name) + ", z")
        ax.axvline(0.0, color="0.6", linewidth=0.8)
        ax.set_xlabel(f"{title} ({run.unit(col_y)})")
        ax.set_title(title)
        ax.grid(True, linewidth=0.3)
    axes[0].set_ylabel(f"Depth below pile head ({depth_unit})")
    axes[0].invert_yaxis()
    handles, labels = axes[0].get_legend_handles_labels()
    fig.suptitle(f"{run.title}\nPile group {group}")
    fig.tight_layout(rect=(0, 0.08, 1, 1))
    fig.legend(handles, labels, loc="lower center", ncol=min(len(labels), 4), fontsize="small")
    fig.savefig(out)
    plt.close(fig)


def _row_piles(table):
    """A plane pile group is a row of piles_per_row identical piles across the plane at
    its spacing (odd count: 0, +s, -s, +2s ...; even: +s/2, -s/2, +3s/2 ...): one row of
    the table per pile, each with the group's results (those of one pile)."""
    if "piles_per_row" not in table or "spacing" not in table:
        return table
    rows = []
    for row in table.to_dict("records"):
        m, s = int(row["piles_per_row"]), float(row["spacing"])
        offsets = []
        for k in range(max(m, 1)):
            if m % 2 == 1:
                step = (k + 1) // 2
                offsets.append(0.0 if k == 0 else (step * s if k % 2 == 1 else -step * s))
            else:
                step = k // 2 + 0.5
                offsets.append(step * s if k % 2 == 0 else -step * s)
        for offset in offsets:
            rows.append({**row, "z": row["z"] + offset})
    return pd.DataFrame(rows)


def plot_plan(run: Run, kind: str, number: int, name: str, out: Path) -> None:
    layout = run.pile_groups
    heads = run.heads[(run.heads["kind"] == kind) & (run.heads["case"] == number)]
    table = _row_piles(layout.merge(heads, on="group"))
    fig, ax = plt.subplots(figsize=(8, 7))
    depth_unit = run.units.get("depth", "")
    cap = run.cap
    if cap and cap.get("length_y", 0) > 0 and cap.get("width_z", 0) > 0:
        cy, cz = layout["y"].mean(), layout["z"].mean()
        ax.add_patch(Rectangle((cy - cap["length_y"] / 2, cz - cap["width_z"] / 2), cap["length_y"], cap["width_z"],
                               fill=False, edgecolor="0.3", linewidth=1.5, label="cap outline"))
    # Axial force of the pile on the cap: the reaction the reports print, negated, so
    # that compression is positive.
    axial = -table["axial"]
    scatter = ax.scatter(table["y"], table["z"], c=axial, cmap="coolwarm", s=160, edgecolors="k", zorder=3)
    colourbar = fig.colorbar(scatter, ax=ax)
    colourbar.set_label(f"Axial force, compression positive ({run.unit('axial')})")
    lateral_y, lateral_z = -table["force_y"], -table["force_z"]
    quiver = ax.quiver(table["y"], table["z"], lateral_y, lateral_z, color="k", zorder=4, width=0.004)
    largest = float((lateral_y ** 2 + lateral_z ** 2).max() ** 0.5) if len(table) else 0.0
    if largest > 0.0:
        ax.quiverkey(quiver, 0.95, 0.04, largest, f"lateral force {largest:.4g} {run.unit('force_y')}", labelpos="W",
                     coordinates="axes")
    for row in table.itertuples():
        ax.annotate(str(row.group), (row.y, row.z), textcoords="offset points", xytext=(8, 8), fontsize="small")
    ax.set_xlabel(f"Y ({depth_unit})")
    ax.set_ylabel(f"Z ({depth_unit})")
    ax.set_aspect("equal", adjustable="datalim")
    ax.margins(0.2)
    ax.grid(True, linewidth=0.3)
    ax.set_title(f"{run.title}\nPlan of pile heads, {_case_label(kind, number, name)}", fontsize="medium")
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


def plot_load_settlement(run: Run, groups: list[int], cases, out: Path) -> bool:
    curves = run.head_curves[run.head_curves["curve"] == "load_settlement"]
    curves = curves[curves["group"].isin(groups)]
    if curves.empty:
        return False
    # Left: the whole curves; right: the part around the computed head points.
    fig, (whole, near) = plt.subplots(1, 2, figsize=(13, 6))
    points = []
    for i, (group, curve) in enumerate(curves.groupby("group")):
        colour = f"C{i % 10}"
        for ax in (whole, near):
            ax.plot(curve["displacement"], curve["value"], color=colour, marker=".", label=f"Pile group {group}")
        heads = run.heads[run.heads["group"] == group]
        for kind, number, _ in cases:
            head = heads[(heads["kind"] == kind) & (heads["case"] == number)]
            if head.empty:
                continue
            # The head point on the curve: the axial movement and the axial force from
            # the curve, which the reports print negated as the pile's reaction.
            u, load_ = float(head["local_disp_x"].iloc[0]), float(-head["axial"].iloc[0])
            points.append((u, load_))
            for ax in (whole, near):
                ax.plot(u, load_, marker="o", markersize=9, markerfacecolor="none", color=colour, linestyle="none")
            near.annotate(f"{group}: {_case_tag(kind, number)}", (u, load_), textcoords="offset points",
                          xytext=(6, -12), fontsize="small")
    if points:
        reach_u = max(abs(u) for u, _ in points) * 2.5 or 1.0
        reach_p = max(abs(p) for _, p in points) * 2.5 or 1.0
        near.set_xlim(-0.1 * reach_u, reach_u) if min(u for u, _ in points) >= 0 else near.set_xlim(-reach_u, reach_u)
        near.set_ylim(-0.1 * reach_p, reach_p) if min(p for _, p in points) >= 0 else near.set_ylim(-reach_p, reach_p)
    for ax, title in ((whole, "Whole curves"), (near, "Around the computed head points (circled)")):
        ax.axhline(0.0, color="0.6", linewidth=0.8)
        ax.axvline(0.0, color="0.6", linewidth=0.8)
        ax.set_xlabel(f"Pile-head settlement ({run.units.get('length', '')})")
        ax.set_ylabel(f"Axial load ({run.units.get('force', '')})")
        ax.set_title(title, fontsize="medium")
        ax.grid(True, linewidth=0.3)
    whole.legend(fontsize="small")
    fig.suptitle(f"{run.title}\nLoad-settlement curves")
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)
    return True


def py_curve_groups(run: Run, groups: list[int]) -> list[int]:
    """The chosen pile groups that have printed (not skipped) p-y curves."""
    curves = run.py_curves
    if curves.empty:
        return []
    printed = curves[~curves["skipped"].astype(bool) & (curves["points"] > 0)]
    return sorted(g for g in set(printed["group"].tolist()) if g in groups)


def plot_py_curves(run: Run, group: int, out: Path) -> None:
    """The printed p-y curves of one pile group, one line per requested depth."""
    curves = run.py_curves
    curves = curves[(curves["group"] == group) & ~curves["skipped"].astype(bool)]
    points = run.py_curve_points
    units = run.py_curve_units
    fig, ax = plt.subplots(figsize=(8, 6))
    for i, curve in enumerate(curves.itertuples()):
        pts = points[points["number"] == curve.number]
        label = f"Curve {curve.number}: depth {curve.depth:.4g} {units.get('depth', '')}, {curve.criterion.lower()}"
        ax.plot(pts["y"], pts["p"], color=f"C{i % 10}", marker=".", label=label)
    ax.axhline(0.0, color="0.6", linewidth=0.8)
    ax.axvline(0.0, color="0.6", linewidth=0.8)
    ax.set_xlabel(f"Deflection y ({units.get('y', '')})")
    ax.set_ylabel(f"Soil reaction p ({units.get('p', '')})")
    ax.set_title(f"{run.title}\nPrinted p-y curves, pile group {group}", fontsize="medium")
    ax.grid(True, linewidth=0.3)
    ax.legend(fontsize="small")
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


# Triangles of one element over its node slots (corners, mid-sides, centre), so that
# the contours follow the mid-side and centre values of 8- and 9-node elements.
ELEMENT_TRIANGLES = {
    4: [(0, 1, 2), (0, 2, 3)],
    8: [(0, 4, 7), (4, 1, 5), (5, 2, 6), (6, 3, 7), (4, 5, 6), (4, 6, 7)],
    9: [(0, 4, 8), (4, 1, 8), (1, 5, 8), (5, 2, 8), (2, 6, 8), (6, 3, 8), (3, 7, 8), (7, 0, 8)],
}


def plot_plate_deflection(run: Run, plate: Plate, kind: str, number: int, name: str, out: Path) -> None:
    """Plan of the plate's deflection w: filled contours over the mesh, the element
    edges, the piles (circles, group numbers) and a colour bar with the unit."""
    nodes = plate.nodes
    index = {int(n): i for i, n in enumerate(nodes["node"])}
    triangles, outlines = [], []
    for element_nodes in plate.elements["nodes"]:
        slots = [index[int(n)] for n in element_nodes]
        triangles += [[slots[a] for a in tri] for tri in ELEMENT_TRIANGLES.get(len(slots), ELEMENT_TRIANGLES[4])]
        outlines.append(slots[:4] + slots[:1])
    mesh = Triangulation(nodes["x"], nodes["y"], triangles)
    w = nodes["w"]
    fig, ax = plt.subplots(figsize=(8, 7))
    levels = 20 if float(w.max() - w.min()) > 0.0 else 1
    filled = ax.tricontourf(mesh, w, levels=levels, cmap="viridis")
    for outline in outlines:
        ax.plot(nodes["x"].iloc[outline], nodes["y"].iloc[outline], color="0.3", linewidth=0.5)
    piles = plate.piles[plate.piles["located"].astype(bool)]
    ax.scatter(piles["x"], piles["y"], s=120, facecolors="none", edgecolors="r", linewidths=1.5, zorder=3,
               label="pile")
    for row in piles.itertuples():
        ax.annotate(str(row.group), (row.x, row.y), textcoords="offset points", xytext=(7, 7), fontsize="small",
                    color="r")
    colourbar = fig.colorbar(filled, ax=ax)
    length = plate.units.get("w", "")
    colourbar.set_label(f"Deflection w, along X (down) ({length})")
    ax.set_xlabel(f"Plate x = Y ({plate.units.get('x', '')})")
    ax.set_ylabel(f"Plate y = Z ({plate.units.get('y', '')})")
    ax.set_aspect("equal", adjustable="datalim")
    ax.legend(loc="upper right", fontsize="small")
    reached = "" if plate.completed else f", {100.0 * plate.load_level:.1f}% of the load"
    ax.set_title(f"{run.title}\nPlate deflection, {_case_label(kind, number, name)}{reached}", fontsize="medium")
    fig.tight_layout()
    fig.savefig(out)
    plt.close(fig)


def draw(run: Run, out_dir: Path, stem: str, fmt: str, load_case=None, combination=None, group=None) -> list[Path]:
    """Draws every plot of the request; returns the files written."""
    cases = chosen_cases(run, load_case, combination)
    if not cases:
        raise ValueError("no analysed load case or combination matches the request")
    known = set(run.pile_groups["group"].tolist()) if not run.pile_groups.empty else set()
    if group is not None and group not in known:
        raise ValueError(f"no pile group {group} in the results (groups 1 to {len(known)})")
    groups = chosen_groups(run, cases, group)
    out_dir.mkdir(parents=True, exist_ok=True)
    written = []
    for g in groups:
        path = out_dir / f"{stem}-group{g}-profiles.{fmt}"
        plot_profiles(run, g, cases, path)
        written.append(path)
    for kind, number, name in cases:
        path = out_dir / f"{stem}-{_case_tag(kind, number)}-plan.{fmt}"
        plot_plan(run, kind, number, name, path)
        written.append(path)
    path = out_dir / f"{stem}-load-settlement.{fmt}"
    if plot_load_settlement(run, groups, cases, path):
        written.append(path)
    for g in py_curve_groups(run, groups):
        path = out_dir / f"{stem}-group{g}-py-curves.{fmt}"
        plot_py_curves(run, g, path)
        written.append(path)
    for kind, number, name in cases:
        plate = run.plate(number, kind)
        if plate is None or plate.status != "analysed" or plate.nodes.empty or "w" not in plate.nodes:
            continue
        path = out_dir / f"{stem}-{_case_tag(kind, number)}-plate-deflection.{fmt}"
        plot_plate_deflection(run, plate, kind, number, name, path)
        written.append(path)
    return written


def main(argv: list[str] | None = None) -> int:
    parser = argparse.ArgumentParser(prog="quarl plot", description="Plots of a quarl results data file.")
    parser.add_argument("results", type=Path, help="the .json a quarl run wrote")
    parser.add_argument("--case", type=int, help="only load case N")
    parser.add_argument("--combination", type=int, help="only load combination N")
    parser.add_argument("--group", type=int, help="only pile group G")
    parser.add_argument("--out", type=Path, help="folder for the plots (default: beside RESULTS)")
    parser.add_argument("--format", choices=["png", "svg", "pdf"], default="png")
    args = parser.parse_args(argv)
    try:
        run = load(args.results)
        out_dir = args.out if args.out is not None else args.results.resolve().parent
        written = draw(run, out_dir, args.results.stem, args.format, args.case, args.combination, args.group)
    except (OSError, ResultsFileError, ValueError, KeyError) as e:
        print(f"quarl plot: {e}", file=sys.stderr)
        return 2
    for path in written:
        print(path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
