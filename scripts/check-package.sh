#!/usr/bin/env bash
# Makes the Debian package of a build and tries it as a user would, without
# installing it on this machine: unpacked into a scratch root (dpkg -x), the
# program reports its version, runs an example from the package's own files
# and shows the help from its share folder. Also checks the package's
# dependencies, and that the manual page and the desktop entry are clean.
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)

fail() { echo "package check: $*" >&2; exit 1; }

cd "$build"
rm -f velmo_*.deb
cpack -G DEB > cpack.log 2>&1 || { cat cpack.log; fail "cpack failed"; }
deb=$(echo velmo_*.deb)
echo "$deb"

depends=$(dpkg-deb -f "$deb" Depends)
for runtime in libsdl2-2.0-0 libpng16-16; do
  grep -q "$runtime" <<<"$depends" || fail "$runtime missing from Depends: $depends"
done

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg -x "$deb" "$root"
velmo=$root/usr/bin/velmo
for file in usr/share/velmo/vhelp.hlp usr/share/man/man1/velmo.1 \
            usr/share/applications/velmo.desktop usr/share/icons/hicolor/scalable/apps/velmo.svg \
            usr/share/bash-completion/completions/velmo usr/share/doc/velmo/examples/SERVO.MOD; do
  [ -f "$root/$file" ] || fail "$file is not in the package"
done

version=$("$velmo" --version)
[ "$version" = "VELMO $(dpkg-deb -f "$deb" Version)" ] || fail "velmo --version says '$version'"

warnings=$(groff -man -Tutf8 -ww -z "$root/usr/share/man/man1/velmo.1" 2>&1)
[ -z "$warnings" ] || fail "the manual page: $warnings"
bash -n "$root/usr/share/bash-completion/completions/velmo" || fail "the bash completion does not parse"
desktop=$(desktop-file-validate "$root/usr/share/applications/velmo.desktop" 2>&1)
[ -z "$desktop" ] || fail "the desktop entry: $desktop"

# An example from the package, its results in a folder of the user's.
out=$scratch/out
mkdir "$out"
"$velmo" --batch --csv "-T$out" "$root/usr/share/doc/velmo/examples/SERVO.MOD"
[ -s "$out/SERVO.GR1" ] && [ -s "$out/SERVO.GR1.csv" ] || fail "the example wrote no graph"

# F1 after the title dialog and the Load Model dialog: the help the build
# tree's program shows (its help file lies beside it) is the help the
# unpacked program shows from its share folder, and not what it shows
# without the file.
cd "$scratch"
printf 'key Enter\nwait idle\nkey Esc\nwait idle\nkey F1\nwait idle\nsnapshot %s\nquit\n' build.png > build.txt
printf 'key Enter\nwait idle\nkey Esc\nwait idle\nkey F1\nwait idle\nsnapshot %s\nquit\n' package.png > package.txt
printf 'key Enter\nwait idle\nkey Esc\nwait idle\nkey F1\nwait idle\nsnapshot %s\nquit\n' nohelp.png > nohelp.txt
"$build/app/velmo" --headless --script build.txt
"$velmo" --headless --script package.txt
rm "$root/usr/share/velmo/vhelp.hlp"
"$velmo" --headless --script nohelp.txt
cmp -s build.png package.png || fail "the unpacked program shows other help than the build's"
! cmp -s package.png nohelp.png || fail "the unpacked program did not read its help file"
# The Python module, when the build made one: imported from the package's
# files, it runs the packaged example.
if [ -d "$build/python/velmo" ]; then
  site=$(echo "$root"/usr/lib/python3*/dist-packages)
  [ -f "$site/velmo/__init__.py" ] || fail "the Python module is not in the package"
  shape=$(PYTHONPATH=$site /usr/bin/python3 -c "import velmo; print(velmo.run('$root/usr/share/doc/velmo/examples/SERVO.MOD', temp_dir='$out').graphs[0].values.shape)")
  [[ "$shape" =~ ^\([1-9][0-9]*,\ 4\)$ ]] || fail "the packaged Python module gave $shape"
fi
echo "package check passed"
