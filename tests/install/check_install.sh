#!/usr/bin/env bash
# The install as a packager and a player meet it:
#   1. a release configure with BUILD_TESTING=OFF needs neither GoogleTest nor Google Benchmark;
#   2. cmake --install of this build into a scratch prefix puts every file in its place;
#   3. the installed program, run from another folder, finds its content next to itself, also
#      when the whole prefix is moved, and names the places it tried when it has none;
#   4. the desktop entry and the AppStream metainfo pass their validators; the manual page
#      names every option of every command and has the controls, files and exit status;
#   5. every bad option or value, and every data folder that cannot be used, is one line on
#      stderr, nothing on stdout, and exit 2.
# Usage: check_install.sh SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -euo pipefail
source_dir=$1 build_dir=$2 scratch=$3
app_id=io.github.curbside.Curbside
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

rm -rf "$scratch"
mkdir -p "$scratch/elsewhere" "$scratch/home"
trap 'chmod -R u+w "$scratch" 2>/dev/null; rm -rf "$scratch"' EXIT

echo "== a release configure without the tests"
if ! cmake -S "$source_dir" -B "$scratch/no-tests" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_TESTING=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$scratch/no-tests.log" 2>&1; then
    cat "$scratch/no-tests.log"
    fail "a configure with BUILD_TESTING=OFF and without GoogleTest and Google Benchmark"
fi
rm -rf "$scratch/no-tests"

echo "== cmake --install into a scratch prefix"
prefix=$scratch/prefix
cmake --install "$build_dir" --prefix "$prefix" >"$scratch/install.log"
for f in bin/curbside share/curbside/build.json share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/man/man6/curbside.6.gz share/doc/curbside/LICENSE \
    share/doc/curbside/copyright share/doc/curbside/changelog.gz \
    share/icons/hicolor/{16x16,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/$app_id.png; do
    [[ -s "$prefix/$f" ]] || fail "$f is not installed"
done

echo "== the manual page: every option of --help-all, the controls, the files, the exit status"
page=$(zcat "$prefix/share/man/man6/curbside.6.gz" | sed 's/\\-/-/g')
for option in $("$prefix/bin/curbside" --help-all | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
    grep -q -F -- "$option" <<<"$page" || fail "the manual page does not name $option"
done
for heading in '.SH CONTROLS' '.SH FILES' '.SH "EXIT STATUS"' '.SH ENVIRONMENT' \
    '.SS "Options of curbside scenario FILE:"' '.SS "Options of curbside autoplay:"'; do
    grep -q -x -F -- "$heading" <<<"$page" || fail "the manual page has no $heading"
done

# The player's folders are the scratch home's; nothing of the machine's is read or written.
run() {
    (cd "$scratch/elsewhere" && env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME \
        HOME="$scratch/home" SDL_AUDIODRIVER=dummy "$@")
}

echo "== the installed program, from another folder"
expect_content_in() {
    local binary=$1 content=$2 out
    if ! out=$(run "$binary" --headless --quit-after 2 2>&1); then
        fail "$binary --headless --quit-after 2 failed: $out"
        return
    fi
    local real
    real=$(cd "$content" && pwd -P)
    [[ "$out" == *"content in $real;"* ]] || fail "$binary did not take $real: $out"
}
expect_content_in "$prefix/bin/curbside" "$prefix/share/curbside"
[[ -s "$scratch/home/.local/share/curbside/store.sqlite" ]] || fail "no store in the XDG data folder"
[[ -s "$scratch/home/.local/state/curbside/curbside.log" ]] || fail "no log in the XDG state folder"
mv "$prefix" "$scratch/moved"
expect_content_in "$scratch/moved/bin/curbside" "$scratch/moved/share/curbside"
mv "$scratch/moved" "$prefix"

# Outside the build folder, or it would find the source tree's content.
lonely=$(mktemp -d)
mkdir -p "$lonely/bin"
cp "$prefix/bin/curbside" "$lonely/bin/"
code=0
out=$(run "$lonely/bin/curbside" --headless --quit-after 1 2>&1) || code=$?
rm -rf "$lonely"
[[ $code -eq 2 && "$out" == *"no game content"*"$lonely/share/curbside"* ]] ||
    fail "without content: exit $code, $out"

echo "== desktop entry and metainfo"
desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$prefix/share/metainfo/$app_id.metainfo.xml" ||
    fail "appstreamcli validate"

echo "== the command line: exit 2 and one line for every mistake"
touch "$scratch/a_file"
mkdir -p "$scratch/read_only"
chmod 0500 "$scratch/read_only"
long=$(printf 'n%.0s' {1..300})
bad_lines=(
    "--bogus"
    "--quit-after nan"
    "--quit-after -1"
    "--quit-after inf"
    "--quit-after"
    "--screenshot s.png --after nan"
    "--after 2"
    "--seed -1"
    "--seed 4294967296"
    "--seed 1e3"
    "--width 0"
    "--height abc"
    "--fullscreen --windowed"
    "--headless --screenshot s.png"
    "--headless --fullscreen"
    "--seed 3 autoplay"
    "--fullscreen scenario x.scn"
    "autoplay --levels 2147483647"
    "autoplay --levels 1-2000000000"
    "autoplay --levels 99999999999"
    "autoplay --levels 0"
    "scenario"
    "scenario $scratch/no_such.scn"
    "scenario $scratch"
    "--content $scratch/elsewhere --headless"
    "--data-dir $scratch/a_file --headless --quit-after 1"
    "--data-dir $scratch/a_file/under --headless --quit-after 1"
    "--data-dir $scratch/$long --headless --quit-after 1"
    "--data-dir /proc/curbside --headless --quit-after 1"
)
[[ $(id -u) -ne 0 ]] && bad_lines+=("--data-dir $scratch/read_only --headless --quit-after 1")
for line in "${bad_lines[@]}"; do
    code=0
    # shellcheck disable=SC2086 # the line is words on purpose
    run "$prefix/bin/curbside" $line >"$scratch/out" 2>"$scratch/err" || code=$?
    lines=$(wc -l <"$scratch/err")
    if [[ $code -ne 2 || -s "$scratch/out" || $lines -ne 1 ]] ||
        ! grep -q '^curbside: ' "$scratch/err"; then
        fail "curbside $line: exit $code, $lines lines on stderr: $(head -c 300 "$scratch/err")"
    fi
done
for line in "--version" "-v" "--help"; do
    code=0
    run "$prefix/bin/curbside" $line >"$scratch/out" 2>"$scratch/err" || code=$?
    [[ $code -eq 0 && -s "$scratch/out" && ! -s "$scratch/err" ]] || fail "curbside $line: exit $code"
done
version=$(run "$prefix/bin/curbside" --version)
[[ "$version" =~ ^curbside\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version says $version"

if [[ $failures -ne 0 ]]; then
    echo "$failures failures"
    exit 1
fi
echo "the install is whole"
