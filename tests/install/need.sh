# Sourced by the install tests: need TOOL... skips the test (exit 77) where a
# tool it runs is not installed.
need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null || { echo "skipped: $tool not installed"; exit 77; }
    done
}
