#!/usr/bin/env python3
"""Medians and ratios of Google Benchmark results, as Markdown tables.

Reads the JSON files that frame_bench and tick_bench write with
--benchmark_out=FILE --benchmark_out_format=json --benchmark_repetitions=N and
prints: the median wall and CPU time of every benchmark, the real engine's
frame against the plain SDL calls of the same frame (both replays) and against
the memory floor measured in the same run (the frame's copied share of the
picture times BM_MemoryFloor_Copy plus its blended share times
BM_MemoryFloor_Blend), with the largest difference between the engine's
picture and the replay's, and the logic tick's cost
at each tenfold load against the load before it, with the cost of copying the
battlefield back before each tick (BM_LogicTick_Restore) taken off.
"""
import json
import re
import sys

TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


COUNTERS = ("copied_frames", "blended_frames", "largest_difference", "differing_share")


def medians(paths, counters=None):
    """run name -> (median real us, median cpu us, repetitions); the frame
    counters of each run go to counters when given."""
    found = {}
    for path in paths:
        with open(path) as f:
            data = json.load(f)
        for b in data["benchmarks"]:
            if b.get("aggregate_name") != "median":
                continue
            scale = TO_MICROSECONDS[b.get("time_unit", "ns")]
            found[b["run_name"]] = (b["real_time"] * scale, b["cpu_time"] * scale,
                                    b.get("repetitions", 0))
            if counters is not None:
                counters[b["run_name"]] = {k: b[k] for k in COUNTERS if k in b}
    return found


def show(us):
    return f"{us / 1000:.3f} ms" if us >= 999.995 else f"{us:.2f} µs"


def natural(name):
    """Sort key: numbers by value, so tanks:10 comes before tanks:100."""
    return [int(part) if part.isdigit() else part for part in re.split(r"(\d+)", name)]


def main(paths):
    counters = {}
    m = medians(paths, counters)
    if not m:
        sys.exit("no median rows: run the benchmarks with --benchmark_repetitions=N (N > 1)")
    print("| benchmark | median wall | median CPU | repetitions |")
    print("|---|---|---|---|")
    for name in sorted(m, key=natural):
        real, cpu, reps = m[name]
        print(f"| {name} | {show(real)} | {show(cpu)} | {reps} |")

    rows = []
    copy = m.get("BM_MemoryFloor_Copy")
    blend = m.get("BM_MemoryFloor_Blend")
    for scene in ("Briefing", "Heavy"):
        name = f"BM_{scene}Frame_Engine"
        engine = m.get(name)
        plain = m.get(f"BM_{scene}Frame_PlainSdl")
        opaque = m.get(f"BM_{scene}Frame_PlainSdlOpaqueCopy")
        if engine and plain and opaque:
            c = counters.get(name, {})
            floor = None
            if copy and blend and "copied_frames" in c:
                floor = copy[1] * c["copied_frames"] + blend[1] * c["blended_frames"]
            rows.append((scene, engine[1], plain[1], opaque[1], floor, c))
    if rows:
        print("\n| frame (median CPU) | real engine | plain SDL, all blended | "
              "plain SDL, opaque copied | engine / all blended | engine / opaque copied | "
              "memory floor | engine / floor | largest difference |")
        print("|---|---|---|---|---|---|---|---|---|")
        for scene, engine, plain, opaque, floor, c in rows:
            floor_text = show(floor) if floor else "-"
            ratio = f"{engine / floor:.2f}" if floor else "-"
            print(f"| {scene} | {show(engine)} | {show(plain)} | {show(opaque)} | "
                  f"{engine / plain:.2f} | {engine / opaque:.2f} | {floor_text} | {ratio} | "
                  f"{c.get('largest_difference', '-'):g} |")

    ticks, copies = {}, {}
    for name, value in m.items():
        hit = re.fullmatch(r"BM_LogicTick(_Restore)?/tanks:(\d+)/bullets:(\d+)/even:(\d)", name)
        if hit:
            key = (int(hit.group(2)), int(hit.group(3)), int(hit.group(4)))
            (copies if hit.group(1) else ticks)[key] = value[1]
    series = [("tanks and bullets, crowded lanes", lambda t, b, e: t > 0 and b > 0 and not e),
              ("tanks and bullets, one bullet in four hits", lambda t, b, e: t > 0 and b > 0 and e),
              ("tanks alone", lambda t, b, e: b == 0),
              ("bullets alone", lambda t, b, e: t == 0)]
    if ticks:
        print("\nLogicTick, median CPU. Each iteration copies the battlefield back, then "
              "ticks; 'tick alone' takes off the copy (BM_LogicTick_Restore at the same load).\n")
        print("| load (tanks, bullets) | copy and tick | copy | tick alone | "
              "ratio to the load 10x smaller |")
        print("|---|---|---|---|---|")
        for title, member in series:
            loads = sorted(k for k in ticks if member(*k))
            previous = None
            for load in loads:
                copy = copies.get(load, 0.0)
                net = max(ticks[load] - copy, 1e-9)
                ratio = "-" if previous is None else f"{net / previous:.1f}"
                print(f"| {load[0]}, {load[1]} ({title}) | {show(ticks[load])} | {show(copy)} | "
                      f"{show(net)} | {ratio} |")
                previous = net

if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    main(sys.argv[1:])
