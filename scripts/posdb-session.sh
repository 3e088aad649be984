# Sourced by the scripts that need a POS database server for their own run:
#   . scripts/posdb-session.sh; posdb_session "$root" [reuse]
# starts a private server (stopped when the calling shell exits) and exports what the programs
# need (QV_DB_*, ODBCINI, ...). With reuse=1 a server the environment already names
# (QV_DB_PORT, as scripts/test.sh and scripts/posdb-env.sh export it) is used instead.
posdb_session() {
  local root=$1 reuse=${2:-0}
  if [ "$reuse" = 1 ] && [ -n "${QV_DB_PORT:-}" ]; then
    return 0
  fi
  export QV_POSDB_DIR
  QV_POSDB_DIR=$(mktemp -d /tmp/quorvel-posdb.XXXXXX)
  # shellcheck disable=SC2064
  trap "bash '$root/scripts/posdb.sh' stop --dir '$QV_POSDB_DIR' || true" EXIT
  bash "$root/scripts/posdb.sh" start --dir "$QV_POSDB_DIR"
  # shellcheck disable=SC1091
  . "$QV_POSDB_DIR/env.sh"
}
