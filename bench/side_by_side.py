"""The figures of a benchmark's runs, per build, side by side: median and 95th percentile."""

import statistics


def percentile(values, fraction):
    """Interpolates linearly between ranks, so with few runs it lies close to the slowest."""
    ordered = sorted(values)
    position = (len(ordered) - 1) * fraction
    low = int(position)
    high = min(low + 1, len(ordered) - 1)
    return ordered[low] + (ordered[high] - ordered[low]) * (position - low)


def print_side_by_side(title, builds, decimals=2):
    """builds: (label, runs) pairs; every run a dict of the same figures by name."""
    names = list(builds[0][1][0])
    width = max(len(name) for name in names)
    print(f"{title}, {len(builds[0][1])} runs" + (" each" if len(builds) > 1 else ""))
    print(f"  {'':{width}}" + "".join(f"  {label + ' median':>16}  {label + ' p95':>13}"
                                      for label, _ in builds))
    for name in names:
        row = ""
        for _, runs in builds:
            values = [run[name] for run in runs]
            row += (f"  {statistics.median(values):16.{decimals}f}"
                    f"  {percentile(values, 0.95):13.{decimals}f}")
        print(f"  {name:{width}}{row}")
