# Sourced by scripts/run and scripts/test: a PostgreSQL cluster of our own in a folder. The server
# refuses to run as root, so as root every server command runs as the postgres user.
# The folder holds the data (data/), the server's log (server.log) and its Unix socket; only the
# cluster's owner may enter it, so the socket's trusted local login is the owner's alone.

pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
as_pg=()
[ "$(id -u)" -ne 0 ] || as_pg=(runuser -u postgres --)

# A port of 127.0.0.1 that nothing listens on.
free_port() {
    if python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null; then
        return
    fi
    local port
    for port in $(seq 54330 54530); do
        if ! port_taken "$port"; then
            echo "$port"
            return
        fi
    done
    echo "no free port found on 127.0.0.1" >&2
    return 1
}

port_taken() {
    (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

# cluster_init FOLDER PORT: a new cluster listening on 127.0.0.1:PORT; local socket logins are
# trusted, TCP logins need a password (scram-sha-256).
cluster_init() {
    local dir=$1 port=$2
    mkdir -p "$dir"
    chmod 700 "$dir"
    [ -z "${as_pg[*]}" ] || chown postgres: "$dir"
    "${as_pg[@]}" test -w "$dir" || {
        echo "The postgres user cannot write into $dir: choose a folder whose parents it may enter." >&2
        return 1
    }
    "${as_pg[@]}" "$pgbin/initdb" -D "$dir/data" -U postgres --auth-local=trust \
        --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
        {
            cat "$dir/initdb.log" >&2
            return 1
        }
    "${as_pg[@]}" tee -a "$dir/data/postgresql.conf" >/dev/null <<CONF

# zcps
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir'
CONF
}

cluster_port() {
    sed -n "s/^port = \([0-9]*\).*/\1/p" "$1/data/postgresql.conf" | tail -n 1
}

# Moves a stopped cluster to another port (when its own has been taken meanwhile).
cluster_set_port() {
    "${as_pg[@]}" sed -i "s/^port = [0-9]*/port = $2/" "$1/data/postgresql.conf"
}

cluster_running() {
    "${as_pg[@]}" "$pgbin/pg_ctl" -D "$1/data" status >/dev/null 2>&1
}

# cluster_start FOLDER [SERVER OPTIONS]
cluster_start() {
    local dir=$1
    shift
    "${as_pg[@]}" "$pgbin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w ${1:+-o "$*"} start >/dev/null ||
        {
            tail -n 20 "$dir/server.log" >&2
            return 1
        }
}

# cluster_stop FOLDER [fast|immediate]
cluster_stop() {
    "${as_pg[@]}" "$pgbin/pg_ctl" -D "$1/data" -m "${2:-fast}" stop >/dev/null
}

# cluster_psql FOLDER [psql arguments]: the cluster's superuser through the local socket.
cluster_psql() {
    local dir=$1
    shift
    "${as_pg[@]}" "$pgbin/psql" -X -h "$dir" -p "$(cluster_port "$dir")" -U postgres -d postgres -q \
        -v ON_ERROR_STOP=1 "$@"
}

# cluster_role FOLDER [ROLE ATTRIBUTES]: the system's fixed login role with its fixed password.
# The password travels on psql's standard input and is kept out of the server log even when the
# statement fails, so it appears on no command line and in no log.
cluster_role() {
    cluster_psql "$1" <<SQL
SET log_min_error_statement = panic;
SET log_statement = none;
DO \$\$BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'marlo') THEN
        CREATE ROLE marlo;
    END IF;
END\$\$;
ALTER ROLE marlo LOGIN ${2:-} PASSWORD 'wintermarble';
SQL
}
