# Source me: starts the shared development server if it is not running and exports what the
# tests need to reach it (ODBCINI, ODBCSYSINI, QV_DB_*).
_qv_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$_qv_root/scripts/posdb.sh" start --dir "${QV_POSDB_DIR:-$_qv_root/.posdb}" && . "${QV_POSDB_DIR:-$_qv_root/.posdb}/env.sh"
unset _qv_root
