#!/usr/bin/env python3
"""scripts/start, the step with which scripts/run starts the program, run as
scripts/run runs it: the real program of the build tree, copied into a build
tree of the test's own, on a home folder of the test's own. The test waits
until the running program has made its folders (settings and projects go
beside them), then ends it. Every wait has a limit, and the program is ended
whatever happens.

    start_test.py CASE SOURCE_DIR BUILD_DIR
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

START_LIMIT = 30  # seconds for the program to start and make its folders
STOP_LIMIT = 5
FOLDERS = ("ProjFile", "temp", "language")
# What the program reads beside itself, besides its own file.
BESIDE_THE_PROGRAM = ("libNetrova.so", "libVantile.so", "language", "Images")


class Failure(Exception):
    pass


def environment(work, build):
    env = dict(os.environ)
    for name in ("VELMORA_HOME", "XDG_DATA_HOME"):
        env.pop(name, None)
    home = work / "home"
    home.mkdir()
    # The lock that keeps a second copy from starting lives here: the test's
    # copy must not meet the user's.
    runtime = work / "runtime"
    runtime.mkdir(mode=0o700)
    env.update(HOME=str(home), XDG_RUNTIME_DIR=str(runtime), VELMORA_BUILD_DIR=str(build),
               QT_QPA_PLATFORM="offscreen", NETROVA_LOOPBACK_ONLY="1",
               NETROVA_BROADCAST="127.255.255.255")
    return env


def program_copy(build, work):
    """A build tree of the test's own: a copy of this build's program, with
    links to what it reads beside itself. The program finds its own folder
    from its file, links resolved, so one that wrongly writes beside itself
    writes into this copy, where the test sees it, and never into the build
    tree."""
    own_build = work / "build"
    folder = own_build / "bin"
    folder.mkdir(parents=True)
    shutil.copy2(build / "bin/Velmora2012", folder)
    for name in BESIDE_THE_PROGRAM:
        (folder / name).symlink_to((build / "bin" / name).resolve())
    return own_build


def data_folder(env):
    return pathlib.Path(env["HOME"]) / ".local/share/Velmora2012"


def made_folders(folder):
    return all((folder / name).is_dir() for name in FOLDERS)


def made_beside(program_folder, before):
    """Fails when the program made anything in its own folder, which lies in
    the build tree."""
    made = sorted(set(os.listdir(program_folder)) - before)
    if made:
        raise Failure(f"the program made {', '.join(made)} beside itself in {program_folder}, "
                      "inside the build tree")


def run_until_made(source, env, work, folder):
    """Starts the program through scripts/start and waits until it has made
    its folders in `folder`, and nothing beside itself; returns what
    scripts/start and the program said."""
    # Settings that name a serial port that is not there, so that the program
    # opens no real one at start-up.
    folder.mkdir(parents=True)
    (folder / "config.xml").write_text('<?xml version="1.0" encoding="utf-8"?>\n<root>\n'
                                       '  <system language="2" CommPort="ttyVelmoraNoSuchPort"/>\n</root>\n')
    program_folder = pathlib.Path(env["VELMORA_BUILD_DIR"]) / "bin"
    before = set(os.listdir(program_folder))
    log_path = work / "output.log"
    with open(log_path, "w") as log:
        program = subprocess.Popen([str(source / "scripts/start")], env=env, stdout=log,
                                   stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + START_LIMIT
            while not made_folders(folder):
                made_beside(program_folder, before)
                if program.poll() is not None:
                    raise Failure(f"the program ended ({program.returncode}) without making "
                                  f"{', '.join(FOLDERS)} in {folder}")
                if time.monotonic() > deadline:
                    raise Failure(f"the program made no {', '.join(FOLDERS)} in {folder} "
                                  f"within {START_LIMIT} s")
                time.sleep(0.1)
        except Failure as failure:
            raise Failure(f"{failure}\n--- output ---\n{log_path.read_text(errors='replace')}")
        finally:
            program.terminate()
            try:
                program.wait(STOP_LIMIT)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait(STOP_LIMIT)
    # The settings are written again as the program ends.
    made_beside(program_folder, before)
    return log_path.read_text(errors="replace")


def files_go_to_the_users_data_folder(source, build, work):
    env = environment(work, program_copy(build, work))
    run_until_made(source, env, work, data_folder(env))


def velmora_home_names_the_folder(source, build, work):
    env = environment(work, program_copy(build, work))
    chosen = work / "chosen"
    env["VELMORA_HOME"] = str(chosen)
    run_until_made(source, env, work, chosen)
    if data_folder(env).exists():
        raise Failure(f"{data_folder(env)} was made although VELMORA_HOME names {chosen}")


def earlier_projects_in_the_build_tree_are_named(source, build, work):
    # A project of an earlier run beside the program.
    own_build = program_copy(build, work)
    (own_build / "bin/ProjFile").mkdir()
    (own_build / "bin/ProjFile/earlier.qzl").write_bytes(b"")
    env = environment(work, own_build)
    said = run_until_made(source, env, work, data_folder(env))
    if str(own_build / "bin/ProjFile") not in said:
        raise Failure(f"nothing said of {own_build / 'bin/ProjFile'}:\n{said}")


def a_program_not_built_yet_is_said_to_be_built_by_scripts_run(source, build, work):
    unbuilt = work / "unbuilt"
    (unbuilt / "bin").mkdir(parents=True)
    env = environment(work, unbuilt)
    said = subprocess.run([str(source / "scripts/start")], env=env, capture_output=True, text=True,
                          stdin=subprocess.DEVNULL, timeout=START_LIMIT)
    if said.returncode == 0:
        raise Failure("scripts/start succeeded without a program to start")
    for words in ("not built yet", str(unbuilt / "bin/Velmora2012"), "Run scripts/run"):
        if words not in said.stderr:
            raise Failure(f"scripts/start did not say {words!r}:\n{said.stderr}")


CASES = {
    "filesGoToTheUsersDataFolder": files_go_to_the_users_data_folder,
    "velmoraHomeNamesTheFolder": velmora_home_names_the_folder,
    "earlierProjectsInTheBuildTreeAreNamed": earlier_projects_in_the_build_tree_are_named,
    "aProgramNotBuiltYetIsSaidToBeBuiltByScriptsRun": a_program_not_built_yet_is_said_to_be_built_by_scripts_run,
}


def main():
    case, source, build = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    with tempfile.TemporaryDirectory() as work:
        try:
            CASES[case](source, build, pathlib.Path(work))
        except Failure as failure:
            print(f"{case}: {failure}", file=sys.stderr)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
