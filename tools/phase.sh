# Sourced by ./test.sh and tools/sanitize.sh. With WVT_PHASE_LOG naming a file (.ci/run
# sets it), `phase <name>` notes the end of the script's previous phase and the start of
# the next; the script's end ends its last one. .ci/run prints the lengths (phases of two
# scripts that run side by side overlap).
wvt_phase=""
phase() {
  [ -n "${WVT_PHASE_LOG:-}" ] || return 0
  local now
  now=$(date +%s.%N)
  [ -z "$wvt_phase" ] || printf '%s\t%s\tend\n' "$now" "$wvt_phase" >>"$WVT_PHASE_LOG"
  wvt_phase=${1:-}
  [ -z "$wvt_phase" ] || printf '%s\t%s\tstart\n' "$now" "$wvt_phase" >>"$WVT_PHASE_LOG"
}
trap phase EXIT
