#!/usr/bin/env python3
"""Builds SDCC's own library sources (the C files of the installed sdcc package that compile
for the 8051) as a Pravex library project, once with `pravex build` and once with ninja
running the very same compile commands, and prints how long Pravex takes beside ninja.

    python3 bench/build_bench.py [--build-dir build] [--jobs 2] [--rounds 3]

Rounds are interleaved (Pravex, then ninja, for each kind of build) so that a machine that
gets busier or quieter during the run treats both alike; the medians are compared. Three
kinds of build: a full build (everything compiled and archived), a no-op build, and a build
after one source changed. Pravex's own CPU is the pravex process's user and system time
without its children (the tools), as a share of the full build's wall time.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

SOURCES = "/usr/share/sdcc/lib/src"


def run(args, cwd=None, check=True):
    started = time.monotonic()
    process = subprocess.Popen(args, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = process.stdout.read()
    # Own CPU time is read while the process is a zombie: after that only its sum with its
    # children is left.
    os.waitid(os.P_PID, process.pid, os.WEXITED | os.WNOWAIT)
    with open(f"/proc/{process.pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    own_cpu = (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    process.wait()
    elapsed = time.monotonic() - started
    if check and process.returncode != 0:
        sys.exit(f"{' '.join(args)} failed:\n{output.decode(errors='replace')[-3000:]}")
    return elapsed, own_cpu, output.decode(errors="replace")


def compilable_sources(work):
    """The library's C files that SDCC compiles for the 8051 (a few are for other ports)."""
    probe = os.path.join(work, "probe")
    os.makedirs(probe, exist_ok=True)
    names = sorted(n for n in os.listdir(SOURCES) if n.endswith(".c"))
    good = []
    for name in names:
        result = subprocess.run(["sdcc", "-mmcs51", "--std-sdcc99", "-c", os.path.join(SOURCES, name), "-o",
                                 os.path.join(probe, name[:-2] + ".rel")],
                                cwd=probe, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if result.returncode == 0:
            good.append(name)
    shutil.rmtree(probe)
    return good


def windows_to_posix(text):
    """The Windows-form paths of Pravex's commands ("Z:\\a\\b") in POSIX form."""
    text = re.sub(r'Z:\\', "/", text)
    return text.replace("\\", "/")


def ninja_quote(text):
    return text.replace("$", "$$")


def write_ninja(project_folder, commands, library):
    """build.ninja with Pravex's own commands (from the log it keeps), a depfile per object."""
    lines = ["rule cc", "  command = $cmd -Wp,-MD,$out.d,-MT,$out", "  depfile = $out.d",
             "  deps = gcc", "rule ar", "  command = $cmd", ""]
    objects = []
    for output, command in sorted(commands.items()):
        if output == library:
            continue
        out = os.path.relpath(windows_to_posix(output), project_folder)
        source = re.search(r' -c "([^"]+)"', command).group(1)
        objects.append(out)
        lines.append(f"build {out}: cc {windows_to_posix(source)}")
        lines.append(f"  cmd = {ninja_quote(windows_to_posix(command))}")
    out = os.path.relpath(windows_to_posix(library), project_folder)
    lines.append(f"build {out}: ar {' '.join(objects)}")
    lines.append(f"  cmd = {ninja_quote(windows_to_posix(commands[library]))}")
    with open(os.path.join(project_folder, "build.ninja"), "w") as f:
        f.write("\n".join(lines) + "\n")


def read_log(path):
    records = {}
    with open(path, encoding="latin-1") as log:
        for line in log.read().split("\n")[1:]:
            if "\t" in line:
                output, command = line.split("\t", 1)
                records[output.replace("\\\\", "\\")] = command.replace("\\\\", "\\")
    return records


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build-dir", default="build")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--work", default="/tmp/pravex-build-bench")
    options = parser.parse_args()
    pravex = os.path.abspath(os.path.join(options.build_dir, "host", "pravex"))
    if not os.path.exists(pravex):
        sys.exit(f"no {pravex}: build Pravex first")
    if shutil.which("ninja") is None or shutil.which("sdcc") is None:
        sys.exit("ninja and sdcc are needed")

    shutil.rmtree(options.work, ignore_errors=True)
    os.makedirs(options.work)
    sources = compilable_sources(options.work)
    pravex_dir = os.path.join(options.work, "pravex")
    ninja_dir = os.path.join(options.work, "ninja")
    for folder in (pravex_dir, ninja_dir):
        os.makedirs(folder)
        for name in sources:
            shutil.copy(os.path.join(SOURCES, name), folder)
    project = os.path.join(pravex_dir, "sdcclib.prj")
    run([pravex, "new", project])
    run([pravex, "add", project] + sources, cwd=pravex_dir)
    with open(project, encoding="latin-1") as f:
        text = f.read()
    with open(project, "w", encoding="latin-1") as f:
        # A library, in the C dialect SDCC's library is written in.
        f.write(text.replace('OutType="0"', 'OutType="1"').replace('CStd="1"', 'CStd="3"'))
    print(f"{len(sources)} C files of {SOURCES}, -j{options.jobs}, {options.rounds} rounds")

    build = [pravex, "build", "-j", str(options.jobs), project]
    run(build)  # the first build writes the command log that ninja's file is made from
    commands = read_log(os.path.join(pravex_dir, "Debug", ".pravex-commands"))
    library = next(o for o in commands if o.endswith(".lib"))
    # ninja builds its own copy, with the same commands in its own folder.
    write_ninja(pravex_dir, commands, library)
    ninja_text = open(os.path.join(pravex_dir, "build.ninja")).read()
    os.remove(os.path.join(pravex_dir, "build.ninja"))
    with open(os.path.join(ninja_dir, "build.ninja"), "w") as f:
        f.write(ninja_text.replace(pravex_dir, ninja_dir))
    ninja = ["ninja", "-j", str(options.jobs)]
    run(ninja, cwd=ninja_dir)

    changed = sources[len(sources) // 2]
    times = {kind: {"pravex": [], "ninja": []} for kind in ("full", "no-op", "one file")}
    own_cpu = []
    for _ in range(options.rounds):
        elapsed, cpu, _ = run([pravex, "build", "--rebuild", "-j", str(options.jobs), project])
        times["full"]["pravex"].append(elapsed)
        own_cpu.append(cpu / elapsed)
        run(["ninja", "-t", "clean"], cwd=ninja_dir)
        times["full"]["ninja"].append(run(ninja, cwd=ninja_dir)[0])
        times["no-op"]["pravex"].append(run(build)[0])
        times["no-op"]["ninja"].append(run(ninja, cwd=ninja_dir)[0])
        for folder in (pravex_dir, ninja_dir):
            os.utime(os.path.join(folder, changed))
        times["one file"]["pravex"].append(run(build)[0])
        times["one file"]["ninja"].append(run(ninja, cwd=ninja_dir)[0])

    print(f"{'build':10} {'pravex s':>9} {'ninja s':>9} {'ratio':>6}")
    for kind, pair in times.items():
        p, n = statistics.median(pair["pravex"]), statistics.median(pair["ninja"])
        print(f"{kind:10} {p:9.3f} {n:9.3f} {p / n:6.2f}")
    print(f"pravex's own CPU: {100 * statistics.median(own_cpu):.1f} % of a full build's time")


if __name__ == "__main__":
    main()
