# Sourced by ./test.sh and tools/sanitize.sh. With WVT_PHASE_LOG naming a file (.ci/run
# sets it), `phase <name>` appends the time a phase starts; .ci/run prints the lengths.
phase() {
  if [ -n "${WVT_PHASE_LOG:-}" ]; then
    printf '%s\t%s\n' "$(date +%s.%N)" "$1" >>"$WVT_PHASE_LOG"
  fi
}
