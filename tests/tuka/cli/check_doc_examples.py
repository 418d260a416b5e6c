"""Runs every example of a document of the tool, so that the document stays
true: each `$ tuka ...` line of a fenced block (what follows it, up to the
next such line or the block's end, is what it prints) and each `tuka ...` or
`scripts/tuka ...` line of a ```sh block, in order, in a scratch folder where
examples/ is the repository's.

    /usr/bin/python3 check_doc_examples.py TUKA DOCUMENT REPOSITORY SCRATCH

A command whose shown output starts with "tuka: " must fail with status 1;
any other must succeed. Where output is shown, the output must have its
shape: as many lines, each with the same words, numbers standing for any
number (figures move with the tool; the layout and the words must not).
"""
import os
import re
import shlex
import shutil
import subprocess
import sys

NUMBER = re.compile(r"^[-+(]?\d[\d.,e+-]*[%)]?$")


def examples(text):
    """(command, shown output or None) in document order."""
    found = []
    fence = None
    current = None
    pending = ""
    for line in text.splitlines():
        if line.startswith("```"):
            if fence is None:
                fence = line[3:].strip()
            else:
                if current:
                    found.append(current)
                fence, current, pending = None, None, ""
            continue
        if fence is None:
            continue
        if line.startswith("$ tuka "):
            if current:
                found.append(current)
            current = (line[2:], [])
        elif current is not None:
            current[1].append(line)
        elif fence == "sh":
            line = pending + line.strip()
            if line.endswith("\\"):
                pending = line[:-1] + " "
                continue
            pending = ""
            if line.startswith(("tuka ", "scripts/tuka ")):
                found.append((line, None))
    return found


def shape(line):
    return ["#" if NUMBER.match(token) else token for token in line.split()]


def main():
    tuka, document, repository, scratch = sys.argv[1:5]
    shutil.rmtree(scratch, ignore_errors=True)
    os.makedirs(scratch)
    os.symlink(os.path.join(repository, "examples"), os.path.join(scratch, "examples"))
    failures = []
    found = examples(open(document, encoding="utf-8").read())
    for command, shown in found:
        words = shlex.split(command)
        words[0] = tuka  # tuka or scripts/tuka: the tool under test
        run = subprocess.run(words, cwd=scratch, capture_output=True, text=True)
        expected_status = 1 if shown and shown[0].startswith("tuka: ") else 0
        said = (run.stderr if expected_status else run.stdout).rstrip("\n").splitlines()
        if run.returncode != expected_status:
            failures.append(f"{command}: exit {run.returncode}, the document shows "
                            f"{expected_status}\n{run.stderr}")
            continue
        if shown:
            if len(said) != len(shown):
                failures.append(f"{command}: {len(said)} lines, the document shows {len(shown)}:\n"
                                + "\n".join(said))
                continue
            for got, want in zip(said, shown):
                if shape(got) != shape(want):
                    failures.append(f"{command}: printed\n  {got}\nwhere the document shows\n"
                                    f"  {want}")
    if not found:
        failures.append(f"{document}: no example found")
    for failure in failures:
        print("FAIL", failure)
    print(f"{len(found)} examples of {document} run")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
