"""Tests of Melodan's setup disk as make_disk.py and KaedeDisk make it: the same inputs give the
same bytes; the script is Shift-JIS with CR LF and names only files that are on the disk; the
shortcuts point at files the script installs; the compressed programs expand to the programs
(by msexpand); the manifest's checksums hold (by sha256sum); a template the installer would
misread is refused. Stand-in programs keep it quick; KaedeDisk must be built (native preset).

Usage: python3 tools/melodan_disk/test_make_disk.py"""

import configparser
import random
import shutil
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import make_disk  # noqa: E402


def read_script(data: bytes):
    parser = configparser.ConfigParser(interpolation=None, strict=True)
    parser.optionxform = str
    parser.read_string(data.decode("cp932"))
    return parser


def installed_path(value: str) -> str:
    """Where a [CopyFile] value installs its file, in the script's own terms ("(App)\\NAME")."""
    path = value.split(",", 1)[0].removeprefix("(Dch)")
    path, _, renamed = path.partition("|")
    folder, _, name = path.rpartition("\\")
    return f"{folder}\\{renamed or name}".upper()


class Disk(unittest.TestCase):
    def setUp(self):
        self.work = Path(tempfile.mkdtemp())
        self.setup_exe = self.work / "SETUP.EXE"
        self.setup_exe.write_bytes(b"MZ setup " + random.Random(1).randbytes(3000))
        self.melodan_exe = self.work / "Melodan.exe"
        # Runs of repeated bytes as well as noise, so that the compressor's matches are used.
        rng = random.Random(2)
        self.program = b"".join(rng.randbytes(50) + bytes([rng.randrange(256)]) * 300
                                for _ in range(40))
        self.melodan_exe.write_bytes(self.program)
        self.convert_exe = self.work / "MelodanConvert.exe"
        self.converter = b"MZ convert " + self.program[::-1]
        self.convert_exe.write_bytes(self.converter)

    def tearDown(self):
        shutil.rmtree(self.work)

    def make(self, name="disk", **templates):
        return make_disk.make_disk(self.work / name, self.setup_exe, self.melodan_exe,
                                   self.convert_exe, **templates)

    def template(self, text: str) -> Path:
        path = self.work / "SETUP.INI.template"
        path.write_text(text, encoding="utf-8")
        return path

    def test_same_inputs_give_the_same_bytes(self):
        first, second = self.make("one").parent, self.make("two").parent
        names = sorted(str(p.relative_to(first)) for p in first.rglob("*"))
        self.assertEqual(names, sorted(str(p.relative_to(second)) for p in second.rglob("*")))
        for name in names:
            if (first / name).is_file():
                self.assertEqual((first / name).read_bytes(), (second / name).read_bytes(), name)
        # A second build into the same folder leaves nothing of the first behind.
        (first / "DISK1" / "STALE.TXT").write_bytes(b"dropped from the script")
        self.make("one")
        self.assertEqual(names, sorted(str(p.relative_to(first)) for p in first.rglob("*")))

    def test_manifest_checksums_hold(self):
        disk = self.make()
        done = subprocess.run(["sha256sum", "-c", "SHA256SUMS"], cwd=disk.parent,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        # The six files of the disk and its own list of them.
        self.assertEqual(done.stdout.count(": OK"), 7)
        done = subprocess.run(["sha256sum", "-c", "SHA256.SUM"], cwd=disk,
                              capture_output=True, text=True)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertEqual(sorted(line.rsplit(": ", 1)[0] for line in done.stdout.splitlines()),
                         sorted(p.name for p in disk.iterdir() if p.name != "SHA256.SUM"))

    def test_script_names_only_files_on_the_disk(self):
        disk = self.make()
        data = (disk / "SETUP.INI").read_bytes()
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""), "a line ends without CR LF")
        self.assertFalse([line for line in data.split(b"\r\n") if line.startswith(b";")])
        script = read_script(data)
        on_disk = {p.name.upper() for p in disk.iterdir()}
        sources = [installed_path(v).rsplit("\\", 1)[1] for v in script["CopyFile"].values()]
        for value in script["CopyFile"].values():
            source = value.split(",", 1)[0].split("|", 1)[0].rsplit("\\", 1)[1]
            self.assertIn(source.upper(), on_disk, value)
        self.assertIn(script["Readme"]["File"].upper(), on_disk)
        self.assertEqual(sorted(sources),
                         sorted(["MELODAN.EXE", "MELODANCONVERT.EXE", "MELODAN_README.HTM"]))

    def test_shortcuts_open_installed_files(self):
        script = read_script((self.make() / "SETUP.INI").read_bytes())
        installed = {installed_path(v) for v in script["CopyFile"].values()}
        makes = [v for k, v in script["ShortCut"].items() if k.startswith("Make")]
        self.assertTrue(makes)
        for target in makes:
            self.assertIn(target.upper(), installed)
        names = [v for k, v in script["ShortCut"].items() if k.startswith("Name")]
        self.assertTrue(any(n.startswith("(Dsk)Melodan,") for n in names), names)
        self.assertTrue(any(n.startswith("(Sta)Melodan\\Melodan,") for n in names), names)
        # Records and MIDI files stay with the user's programs: no association, nothing started
        # after the install.
        self.assertFalse(script.has_section("Relate"))
        self.assertFalse(script.has_section("ExecuteFile"))

    def test_compressed_programs_expand_to_the_programs(self):
        disk = self.make()
        for name, program in (("MELODAN.EX_", self.program), ("MCONVERT.EX_", self.converter)):
            packed = (disk / name).read_bytes()
            self.assertEqual(packed[:8], b"SZDD\x88\xf0\x27\x33")
            self.assertLess(len(packed), len(program))
            expanded = subprocess.run(["msexpand"], input=packed, capture_output=True, check=True)
            self.assertEqual(expanded.stdout, program, name)

    def test_readme_is_shift_jis_with_cr_lf(self):
        data = (self.make() / "README.TXT").read_bytes()
        self.assertNotIn(b"\n", data.replace(b"\r\n", b""))
        self.assertIn("Melodan", data.decode("cp932"))

    def test_templates_the_installer_would_misread_are_refused(self):
        cases = {
            "a file that is not on the disk": "[CopyFile]\nFile1=(App)\\MISSING.DAT\n",
            "a readme that is not on the disk": "[Readme]\nFile=LIESMICH.TXT\n",
            "a value the installer would cut": "[TopMessage]\nMessage1=" + "あ" * 128 + "\n",
            "a character Shift-JIS cannot hold": "[Title]\nSetup=Melodan \u00e9\u266b\n",
        }
        for what, text in cases.items():
            with self.subTest(what):
                with self.assertRaises(make_disk.DiskError):
                    self.make(template=self.template(text))

    def test_a_folder_that_is_no_disk_is_not_emptied(self):
        folder = self.work / "documents"
        folder.mkdir()
        (folder / "letter.txt").write_text("keep me")
        with self.assertRaises(make_disk.DiskError):
            make_disk.make_disk(folder, self.setup_exe, self.melodan_exe, self.convert_exe)
        self.assertEqual((folder / "letter.txt").read_text(), "keep me")


if __name__ == "__main__":
    unittest.main(verbosity=2)
