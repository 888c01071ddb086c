#!/usr/bin/env python3
"""KaedeDisk build --sign: Authenticode signatures through osslsigncode, checked by osslsigncode.

With a self-signed certificate made here by openssl (a PKCS#12 file with a password):
- the disk's SETUP.EXE and, with --sign-sources, the program inside a compressed source carry a
  signature that `osslsigncode verify` accepts against that certificate; the set's checksums
  are those of the signed files; the folder of files is left as it was;
- the password from KAEDEDISK_SIGN_PASSWORD when no password file is given;
- a wrong password, a damaged certificate, no osslsigncode: exit status 1 and no disk set (nor
  anything beside it); no password at all: wrong use (2);
- the password never shows in what KaedeDisk prints;
- the signed set installs under Wine with /S (exit code 0), the installed program passes
  `osslsigncode verify`, and the quiet uninstall removes it.
The programs signed are copies of build/WIDTH/setup/SETUP.EXE; without it the test says so and
passes nothing.
Usage: python3 tests/interop/test_disk_sign.py [NATIVE-KaedeDisk]   (E2E_WIDTH=win32: the 32-bit SETUP.EXE)
Prints each failed check and exits 1 when there is one.
"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "interop"))
from disk_checks import NATIVE, check, finish  # noqa: E402
sys.path.insert(0, str(ROOT / "tests" / "e2e"))
import width  # noqa: E402
SETUP = width.BUILD / "setup/SETUP.EXE"
PASSWORD = "kaede-Secret-7319"


def make_certificate(work: pathlib.Path):
    (work / "password").write_text(PASSWORD + "\n")
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                    "-subj", "/CN=Kaede Test Publisher", "-keyout", str(work / "key.pem"),
                    "-out", str(work / "cert.pem")], check=True, capture_output=True)
    subprocess.run(["openssl", "pkcs12", "-export", "-inkey", str(work / "key.pem"),
                    "-in", str(work / "cert.pem"), "-out", str(work / "cert.pfx"),
                    "-passout", f"file:{work / 'password'}"], check=True, capture_output=True)


def make_files(folder: pathlib.Path):
    folder.mkdir()
    shutil.copyfile(SETUP, folder / "SETUP.EXE")
    shutil.copyfile(SETUP, folder / "VIEWER.EXE")
    (folder / "README.TXT").write_bytes(b"text\r\n")
    (folder / "SETUP.INI").write_bytes(b"[ProgramID]\r\nID=SIGNED\r\n[CopyFile]\r\n"
                                       b"File1=(App)\\VIEWER.EX_\r\nFile2=(App)\\README.TXT\r\n")
    return {p.name: p.read_bytes() for p in folder.iterdir()}


def build(work, out, *signing, env_password=None, path=None):
    env = {k: v for k, v in os.environ.items() if k != "KAEDEDISK_SIGN_PASSWORD"}
    if env_password is not None:
        env["KAEDEDISK_SIGN_PASSWORD"] = env_password
    if path is not None:
        env["PATH"] = path
    files = work / "files"
    done = subprocess.run([str(NATIVE), "build", str(files / "SETUP.INI"), "--files", str(files),
                           "--out", str(work / out), *signing],
                          capture_output=True, env=env, timeout=300)
    said = (done.stdout + done.stderr).decode(errors="replace")
    check(f"{out}: the password is never printed", PASSWORD not in said and
          "wrong-Secret" not in said, said)
    return done, said


def verified(program: pathlib.Path, work: pathlib.Path):
    run = subprocess.run(["osslsigncode", "verify", "-CAfile", str(work / "cert.pem"),
                          "-in", str(program)], capture_output=True, text=True)
    return run.returncode == 0 and "Signature verification: ok" in run.stdout, \
        run.stdout + run.stderr


def wine_prefix() -> pathlib.Path:
    """The prefix scripts/wine-run uses."""
    cache = os.environ.get("XDG_CACHE_HOME", str(pathlib.Path.home() / ".cache"))
    return pathlib.Path(os.environ.get("WINEPREFIX", str(pathlib.Path(cache) / "melodan-wine")))


def installs_under_wine(disk: pathlib.Path, work: pathlib.Path):
    """The signed set installs with /S, the installed program keeps its signature, and the
    quiet uninstall removes it."""
    target = wine_prefix() / "drive_c" / "Signed Test"
    shutil.rmtree(target, ignore_errors=True)
    run = subprocess.run([str(ROOT / "scripts/wine-run"), "./SETUP.EXE", "/S",
                          "/D=C:\\Signed Test"], cwd=disk, capture_output=True, timeout=600)
    check("the signed SETUP.EXE installs its set under Wine (/S: exit code 0)",
          run.returncode == 0, f"exit status {run.returncode}")
    ok, detail = verified(target / "VIEWER.EXE", work) if (target / "VIEWER.EXE").is_file() \
        else (False, "not installed")
    check("the installed program carries its signature (osslsigncode verify)", ok, detail)
    run = subprocess.run([str(ROOT / "scripts/wine-run"), width.uninstaller(),
                          "C:\\Signed Test\\UNSETUP.INI", "/S"], capture_output=True,
                         timeout=600)
    check("its quiet uninstall removes it", run.returncode == 0 and not target.exists(),
          f"exit status {run.returncode}")


def nothing_made(work: pathlib.Path, out: str):
    return sorted(p.name for p in work.iterdir() if p.name.startswith(out))


def main():
    if not SETUP.is_file():
        print(f"SKIP: {SETUP} is not built (cmake --build --preset {width.WIDTH} --target SETUP); "
              "nothing to sign")
        return
    for tool in ("openssl", "osslsigncode", "msexpand"):
        if shutil.which(tool) is None:
            check(f"{tool} is installed (scripts/install-deps.sh)", False)
            return
    with tempfile.TemporaryDirectory() as work_name:
        work = pathlib.Path(work_name)
        make_certificate(work)
        originals = make_files(work / "files")
        sign = ["--sign", str(work / "cert.pfx")]
        with_file = [*sign, "--sign-password-file", str(work / "password")]

        done, said = build(work, "signed", *with_file, "--sign-sources")
        check("a signed build", done.returncode == 0, said)
        if done.returncode == 0:
            ok, detail = verified(work / "signed/DISK1/SETUP.EXE", work)
            check("the disk's SETUP.EXE is signed", ok, detail)
            expanded = subprocess.run(["msexpand"], capture_output=True,
                                      input=(work / "signed/DISK1/VIEWER.EX_").read_bytes())
            (work / "VIEWER.EXE").write_bytes(expanded.stdout)
            ok, detail = verified(work / "VIEWER.EXE", work)
            check("the compressed source was signed before it was compressed", ok, detail)
            sums = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=work / "signed",
                                  capture_output=True, text=True)
            check("the checksums are the signed files'", sums.returncode == 0, sums.stdout)
            check("nothing left beside the set", nothing_made(work, "signed") == ["signed"],
                  str(nothing_made(work, "signed")))
            installs_under_wine(work / "signed/DISK1", work)
        now = {p.name: p.read_bytes() for p in (work / "files").iterdir()}
        check("the folder of files is as it was", now == originals)

        done, said = build(work, "from-env", *sign, env_password=PASSWORD)
        check("the password from KAEDEDISK_SIGN_PASSWORD", done.returncode == 0, said)
        if done.returncode == 0:
            ok, detail = verified(work / "from-env/DISK1/SETUP.EXE", work)
            check("signed with the password from the environment", ok, detail)

        (work / "wrong").write_text("wrong-Secret\n")
        damaged = work / "damaged.pfx"
        damaged.write_bytes((work / "cert.pfx").read_bytes()[:300])
        empty = work / "empty-path"
        empty.mkdir()
        refusals = [
            ("wrong-password", [*sign, "--sign-password-file", str(work / "wrong")], None,
             "cannot be signed"),
            ("damaged-certificate", ["--sign", str(damaged), "--sign-password-file",
                                     str(work / "password")], None, "cannot be signed"),
            ("no-osslsigncode", with_file, str(empty), "osslsigncode is not installed"),
        ]
        for out, signing, path, reason in refusals:
            done, said = build(work, out, *signing, "--sign-sources", path=path)
            check(f"{out}: exit status 1", done.returncode == 1, said)
            check(f"{out}: says why", reason in said and "no disk set was made" in said, said)
            check(f"{out}: no disk set, nothing beside it", not nothing_made(work, out),
                  str(nothing_made(work, out)))

        done, said = build(work, "no-password", *sign)
        check("no password at all: wrong use", done.returncode == 2 and
              "KAEDEDISK_SIGN_PASSWORD" in said, said)


if __name__ == "__main__":
    main()
    finish()
