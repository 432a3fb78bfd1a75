# shellcheck shell=bash
# Shared by the install tests: tool checks, failures and a scratch folder.
# Sourced, never run.

QUORVANE_TEST_FAILURES=0

# Fails the test at once when a tool is missing: scripts/install-deps.sh installs them all.
need() {
    local tool=$1 package=$2
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "FAIL: '$tool' is missing (Debian package $package; run scripts/install-deps.sh)" >&2
        exit 1
    fi
}

# Records a failed check and goes on, so one run lists every fault.
fail() {
    echo "FAIL: $*" >&2
    QUORVANE_TEST_FAILURES=$((QUORVANE_TEST_FAILURES + 1))
}

pass() {
    echo "ok: $*"
}

finish() {
    if ((QUORVANE_TEST_FAILURES > 0)); then
        echo "$QUORVANE_TEST_FAILURES check(s) failed" >&2
        exit 1
    fi
    echo "all checks passed"
}

# A scratch folder removed when the test ends.
make_scratch() {
    QUORVANE_SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/quorvane-install-test.XXXXXX")
    trap 'rm -rf "$QUORVANE_SCRATCH"' EXIT
}

# expect GOT WANT WHAT: passes when GOT is WANT.
expect() {
    if [[ $1 == "$2" ]]; then
        pass "$3: $1"
    else
        fail "$3: got '$1', want '$2'"
    fi
}

# expected_files install|package: the files a plain install puts under its prefix, one a
# line, sorted; or those of the Debian package, which adds its changelog and lintian's
# overrides.
expected_files() {
    local app_id=org.quorvane.Quorvane mime_icon=application-x-quorvane-project size
    {
        printf '%s\n' bin/quorvane bin/quorvane-cli \
            "share/applications/$app_id.desktop" \
            "share/mime/packages/$app_id.xml" \
            "share/icons/hicolor/scalable/apps/$app_id.svg" \
            "share/icons/hicolor/scalable/mimetypes/$mime_icon.svg" \
            share/man/man1/quorvane.1.gz share/man/man1/quorvane-cli.1.gz \
            share/bash-completion/completions/quorvane-cli \
            share/doc/quorvane/copyright
        for size in 16 32 48 64 128 256; do
            printf '%s\n' "share/icons/hicolor/${size}x${size}/apps/$app_id.png" \
                "share/icons/hicolor/${size}x${size}/mimetypes/$mime_icon.png"
        done
        if [[ $1 == package ]]; then
            printf '%s\n' share/doc/quorvane/changelog.Debian.gz share/lintian/overrides/quorvane
        fi
    } | sort
}
