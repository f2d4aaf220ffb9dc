"""Draws the main curves of an acre-sim run: days.csv in, a PNG out.

Each panel shows, per player kind, the median as a line and the 10th to 90th percentiles as a
band. Exits with 3 when matplotlib cannot be imported, so that the tool can say so.
"""
import csv
import sys

try:
    import matplotlib

    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
except ImportError:
    print("chart.py: matplotlib is missing (Debian: python3-matplotlib)", file=sys.stderr)
    sys.exit(3)

PANELS = [
    ("coins", "coins held"),
    ("yuan", "red envelopes held (yuan)"),
    ("videos", "videos watched that day"),
    ("orders", "orders completed so far"),
    ("quests", "quests claimed that day"),
    ("plots_open", "plots open"),
]


def main(csv_path, png_path):
    kinds = {}
    with open(csv_path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            kinds.setdefault(row["kind"], []).append(row)
    fig, axes = plt.subplots(3, 2, figsize=(11, 11), sharex=True)
    for ax, (metric, title) in zip(axes.flat, PANELS):
        for kind, rows in kinds.items():
            days = [int(r["day"]) for r in rows]
            median = [float(r[metric + "_median"]) for r in rows]
            low = [float(r[metric + "_p10"]) for r in rows]
            high = [float(r[metric + "_p90"]) for r in rows]
            (line,) = ax.plot(days, median, label=kind)
            ax.fill_between(days, low, high, color=line.get_color(), alpha=0.2)
        ax.set_title(title)
        ax.grid(True, alpha=0.3)
    for ax in axes[-1]:
        ax.set_xlabel("day")
    axes.flat[0].legend()
    fig.suptitle("acre-sim: median per player kind, 10th to 90th percentile shaded")
    fig.tight_layout()
    fig.savefig(png_path, dpi=80)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print("usage: chart.py DAYS.csv OUT.png", file=sys.stderr)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2])
