#!/usr/bin/env python3
"""The program in a window, on the display of the test fixture:

  window_program.py <Keystead> <display file>

Keystead --window --map TestSmall --ticks 300 --grab-at 0,300 runs twice,
each time in a fresh folder: it ends with 0, prints the headless game's
lines, and writes two grabs whose SHA-256 digests are the golden ones
below. Without a display it ends with 1 and says why on standard error.

After a deliberate change of the drawing, the test prints the digests it
found; look at the grabs it keeps in the failing run's folder and take the
digests into GOLDEN.
"""
import hashlib
import os
import subprocess
import sys
import tempfile

GOLDEN = {
    "frame000000.bmp": "7b3e6a260f962fbaca8b34c8aa393b560ab7cb225811593e3897bac3b4a33c97",
    "frame000001.bmp": "34de4747c1c6a96fed295a961ed90234cdc10f4ee5b7699f5683ed123d74e64f",
}
WORDS = ["--map", "TestSmall", "--ticks", "300", "--every", "100"]


def run(program, folder, words, env):
    return subprocess.run([program] + words, cwd=folder, env=env, capture_output=True, text=True, timeout=120)


def game_lines(out):
    # All but the last line, how long the ticks took.
    return out.splitlines()[:-1]


def main():
    program, display_file = sys.argv[1], sys.argv[2]
    with open(display_file) as f:
        display = f.readline().strip()
    if not display:
        print("no display number in " + display_file)
        return 1
    env = dict(os.environ, DISPLAY=":" + display)
    env.pop("SDL_VIDEODRIVER", None)
    failures = []
    with tempfile.TemporaryDirectory() as plain_folder:
        plain = run(program, plain_folder, WORDS, env)
    if plain.returncode != 0:
        print("the headless run failed: " + plain.stderr)
        return 1
    for attempt in (1, 2):
        folder = tempfile.mkdtemp(prefix="ks-window-")
        shown = run(program, folder, ["--window"] + WORDS + ["--grab-at", "0,300"], env)
        if shown.returncode != 0:
            failures.append("run %d ended with %d: %s" % (attempt, shown.returncode, shown.stderr))
            continue
        if game_lines(shown.stdout) != game_lines(plain.stdout):
            failures.append("run %d printed other lines than the headless game:\n%s" % (attempt, shown.stdout))
        grabs = sorted(os.listdir(os.path.join(folder, "Grab")))
        if grabs != sorted(GOLDEN):
            failures.append("run %d grabbed %s" % (attempt, grabs))
            continue
        kept = False
        for name, digest in GOLDEN.items():
            with open(os.path.join(folder, "Grab", name), "rb") as f:
                found = hashlib.sha256(f.read()).hexdigest()
            if found != digest:
                failures.append("run %d: %s has digest %s (kept in %s)" % (attempt, name, found, folder))
                kept = True
        if not kept:
            subprocess.run(["rm", "-rf", folder])
    # No display: a refusal, said in a line.
    bare = dict(env)
    bare.pop("DISPLAY")
    bare.pop("WAYLAND_DISPLAY", None)
    with tempfile.TemporaryDirectory() as folder:
        refused = run(program, folder, ["--window", "--ticks", "3"], bare)
    if refused.returncode != 1 or "Keystead: the window cannot open (no display" not in refused.stderr:
        failures.append("without a display: exit %d, %r" % (refused.returncode, refused.stderr))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
