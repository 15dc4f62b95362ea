# shellcheck shell=bash disable=SC2154  # me, release, packages, recipe: the sourcing script sets them
# The steps shared by the scripts that keep a Debian root for a Wine in
# build/NAME-root (scripts/wine10, scripts/wine32): entering the namespaces,
# the mounts a chroot needs, the package source, the stamp, lock and log,
# running a command inside, and the clean-up and its check. Sourced, not run.
#
# The script sets me (its name; the root is build/$me-root), sources this
# file, which gives the rest their defaults, sets them, then calls
# root_main "$@":
#   release suite      "Debian 13" and trixie, say
#   packages recipe    what is installed, and the stamp's text (a root whose
#                      stamp says otherwise is made again)
#   added_architectures  dpkg architectures added before the packages
#   run_env            NAME=VALUE settings of the command run inside
#   root_userns        yes: a user namespace of our own too (below)
#   extra_tools        what it needs on the machine beside debootstrap & co.
# and may define the hooks (defaults below):
#   root_bootstrap SOURCE  makes the bare root and leaves it mounted for
#                          chroot (mount_root_basics); the log is $log
#   root_enter             first thing in the namespaces, before make or run
#   root_finish            after the packages and the locale
#   root_wine_version      what the "root ready" line names
#
# The checkout is mounted inside the root at its own path, so the build tree's
# absolute paths hold there too: read-only, with build/ writable on top. A
# run's first process ends up inside the root as well. Every mount (the
# checkout, /proc, /sys, /dev, /tmp) is made in a mount namespace of our own
# with private propagation, and everything runs in a process namespace of
# our own: when the script ends, by any means, kill -9 included, its
# processes die and the mounts with them.
# A network namespace of its own keeps the root's X server apart from any other
# on the machine (X's abstract sockets are shared by the whole network).
#
# With root_userns=yes it all runs in a user namespace whose ids are the
# machine's (0 to 65535 mapped one to one, so the root's files have their real
# owners). Device files cannot be made there: /dev gets a few of the machine's
# device nodes bound onto files of a tmpfs, one by one; sysfs is allowed only
# in a network namespace of our own (the runs), which is all that needs it.
# Without it, the root gets device nodes of its own on a tmpfs: nothing of the
# machine's /dev is mounted, so no deletion under build/ can reach the real ones.

self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")
checkout=$(cd "$(dirname "$0")/.." && pwd)
dir=$checkout/build/$me-root
stamp=$dir/.velmaro-root-complete
log=$dir.log
# Ties a run to its caller (VELMARO_WINE10_TIED, say): see outside.
tied=VELMARO_${me^^}_TIED
added_architectures=()
run_env=()
root_userns=no
extra_tools=()

root_enter() { :; }
root_finish() { :; }
root_wine_version() { chroot "$dir" wine --version; }

usage() {
  echo "usage: scripts/$me --make | scripts/$me COMMAND [ARGS...]" >&2
  exit 2
}

# Ends a step of making the root that failed, with the end of its log.
root_failed() {  # root_failed WHAT
  tail -n 20 "$log" >&2
  echo "$me: $1 (log: build/$me-root.log)" >&2
  exit 1
}

# --- inside the namespaces (pid 1 of the new process namespace) ---------------------

# The mounts a chroot into the root needs. Only called inside our namespaces.
mount_root_basics() {
  mount -t proc -o nosuid,nodev,noexec proc "$dir/proc"
  if [ "$root_userns" = yes ]; then
    mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$dir/sys" 2>/dev/null || true
  else
    mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$dir/sys"
  fi
  mount -t tmpfs -o nosuid,mode=0755,size=1m dev "$dir/dev"
  local name major minor
  while read -r name major minor; do
    if [ "$root_userns" = yes ]; then
      touch "$dir/dev/$name"
      mount --bind "/dev/$name" "$dir/dev/$name"
    else
      mknod -m 0666 "$dir/dev/$name" c "$major" "$minor"
    fi
  done <<'EOF'
null 1 3
zero 1 5
full 1 7
random 1 8
urandom 1 9
tty 5 0
EOF
  mkdir "$dir/dev/pts" "$dir/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$dir/dev/pts"
  ln -s pts/ptmx "$dir/dev/ptmx"
  mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$dir/dev/shm"
  ln -s /proc/self/fd "$dir/dev/fd"
  ln -s /proc/self/fd/0 "$dir/dev/stdin"
  ln -s /proc/self/fd/1 "$dir/dev/stdout"
  ln -s /proc/self/fd/2 "$dir/dev/stderr"
}

# debootstrap splits the root's path into words where it reads the package
# lists for the dependencies (grep ... $pkgdest): a root under a folder with
# a space is made without libc, and its first chroot fails. So debootstrap is
# handed the root at a plain path: a bind mount of our own mount namespace,
# on an empty folder made for it under /tmp, which nothing outside sees.
# plain_root_make sets plain_root to it; plain_root_drop, also called when
# we exit, unmounts it (with what debootstrap mounted there) and removes the
# folder. Killed before that, the mount goes with the namespace, and only the
# empty folder stays.
plain_root=
plain_root_make() {
  plain_root=$(mktemp -d /tmp/velmaro-root.XXXXXX)
  trap plain_root_drop EXIT
  mount --bind "$dir" "$plain_root"
}
plain_root_drop() {
  [ -n "$plain_root" ] || return 0
  umount -R "$plain_root" 2>/dev/null || true
  rmdir "$plain_root"
  plain_root=
}

# The package source: the first Debian entry of the machine's own apt
# configuration for a release suite (not -security or -updates), deb822 first.
package_source() {
  local uri=
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    uri=$(awk '
      function flush() { if (!found && deb && rel && u != "") { print u; found = 1 } deb = rel = 0; u = "" }
      /^[[:space:]]*#/ { next }
      /^[[:space:]]*$/ { flush(); next }
      tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") deb = 1 }
      tolower($1) == "uris:" { u = $2 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i !~ /[-\/]/) rel = 1 }
      END { flush() }' /etc/apt/sources.list.d/debian.sources)
  fi
  if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
    uri=$(awk '$1 == "deb" { i = 2; if ($i ~ /^\[/) while ($i !~ /\]$/) i++; if ($i ~ /^\[/ || $i ~ /\]$/) i++;
                if ($(i + 1) !~ /[-\/]/) { print $i; exit } }' /etc/apt/sources.list)
  fi
  [ -n "$uri" ] || { echo "$me: no Debian package source in the machine's apt configuration" >&2; exit 1; }
  printf '%s\n' "$uri"
}

inside_make() {
  local source arch
  source=$(package_source)
  echo "$me: making the $release root in build/$me-root (first run only, about 4-5 min)" >&2
  root_bootstrap "$source"
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  for arch in "${added_architectures[@]}"; do chroot "$dir" dpkg --add-architecture "$arch"; done
  {
    chroot "$dir" apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive chroot "$dir" apt-get install -y -qq --no-install-recommends "${packages[@]}" &&
      chroot "$dir" apt-get clean
  } >>"$log" 2>&1 || root_failed "installing Wine in the root failed"
  # Wine takes its ANSI code page (936) from the Chinese locale; C.UTF-8 is built in.
  sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' "$dir/etc/locale.gen"
  grep -q '^zh_CN.UTF-8 UTF-8' "$dir/etc/locale.gen" || echo 'zh_CN.UTF-8 UTF-8' >>"$dir/etc/locale.gen"
  chroot "$dir" locale-gen >>"$log" 2>&1
  root_finish
  # Written last: a root without it is half made and is made again.
  printf '%s\n' "$recipe" >"$stamp"
  echo "$me: root ready: $(root_wine_version)" >&2
}

inside_run() {
  mount_root_basics
  # The root's own /tmp first: a checkout under /tmp is then mounted on it.
  mount -t tmpfs -o nosuid,nodev,mode=1777 tmp "$dir/tmp"
  # The checkout read-only, .git and sources alike, with only build/ writable
  # on top: a stray rm -rf in a test reaches no source. A guard against
  # accidents only: the command runs as root with every capability, and
  # remount,rw would undo it (docs/wine10-root.md). Neither bind takes the
  # mounts made under it along, so build/ shows the root's own files, bare.
  mkdir -p "$dir$checkout"
  mount --bind "$checkout" "$dir$checkout"
  mount -o remount,bind,ro "$dir$checkout"
  mount --bind "$checkout/build" "$dir$checkout/build"
  local where=$PWD
  case "$where/" in "$checkout"/*) ;; *) where=$checkout ;; esac
  # A clean environment, but for the settings meant for our scripts and tests;
  # ours (run_env) and the tie to our caller are not taken from the caller.
  local -a keep=(PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LANG=C.UTF-8
                 TERM="${TERM:-dumb}" "${run_env[@]}")
  local v
  for v in $(compgen -e); do
    case " ${run_env[*]%%=*} $tied " in *" $v "*) continue ;; esac
    case "$v" in VELMARO_* | CTEST_* | GTEST_* | CI) keep+=("$v=${!v}") ;; esac
  done
  # This process, pid 1 of the namespace, goes into the root too: left
  # outside, its /proc/1/root would hand everything in there the machine's
  # whole file system. The root's own sh stands in as pid 1, which gets no
  # signal it does not handle: it passes them on, and reaps what is orphaned
  # while it waits.
  # shellcheck disable=SC2016  # for the sh inside
  exec chroot "$dir" /usr/bin/env -i "${keep[@]}" /bin/sh -c '
    cd "$1" || exit 1
    shift
    "$@" &
    child=$!
    trap "kill -TERM $child 2>/dev/null" INT TERM HUP
    wait $child
    status=$?
    # A signal interrupts wait: wait again, for the end of the command.
    while kill -0 $child 2>/dev/null; do wait $child; status=$?; done
    exit $status' sh "$where" "$@"
}

inside() {  # inside make | inside run COMMAND [ARGS...]
  local what=$1
  shift
  root_enter
  case "$what" in
    make) inside_make ;;
    run) inside_run "$@" ;;
  esac
  exit 0
}

# --- outside ---------------------------------------------------------------------

# Runs this script again as pid 1 of new mount and process namespaces (and a
# user namespace with root_userns=yes); with --net, of a network namespace
# too. setpriv ties unshare's life to ours and --kill-child ties the
# namespace's to unshare's: kill -9 of this script ends all that runs in
# there, and its mounts (and what root_enter registered) with it.
in_namespaces() {
  local -a net=()
  if [ "$1" = --net ]; then net=(--net); shift; fi
  local -a enter=(setpriv --pdeathsig KILL -- unshare --mount --propagation private --pid --fork --kill-child "${net[@]}")
  if [ "$root_userns" != yes ]; then
    "${enter[@]}" -- "$self" --inside-namespace "$@"
    return
  fi
  # In the background, so as to map the ids of its user namespace from here.
  # A background job's input would be /dev/null: hand ours on.
  exec 8<&0
  "${enter[@]}" --user -- "$self" --inside-namespace "$@" <&8 8<&- &
  local ns=$! outer
  exec 8<&-
  # The machine's ids, one to one, once unshare is in its user namespace; as
  # root out here we may write any map (util-linux's own wants newuidmap).
  outer=$(readlink /proc/self/ns/user)
  while [ "$(readlink "/proc/$ns/ns/user" 2>/dev/null)" = "$outer" ]; do sleep 0.01; done
  if ! { echo '0 0 65536' >"/proc/$ns/uid_map" && echo '0 0 65536' >"/proc/$ns/gid_map"; } 2>/dev/null; then
    kill -KILL $ns 2>/dev/null
    wait $ns 2>/dev/null
    echo "$me: could not map the ids of the user namespace" >&2
    return 1
  fi
  local status=0
  wait $ns || status=$?
  return $status
}

# Prints the mount points at or under the folder $1 in this (the machine's)
# namespace, one a line. The kernel keeps a mount's target as a real path,
# so $1 is compared as one: reached through a symlink, it would match nothing.
# findmnt's raw output writes a space, a backslash or a newline as \xHH, so a
# line is one target, decoded by printf. rm --one-file-system is no guard of
# its own: it goes on into a bind mount from the same file system.
mounted_under() {
  local real targets target
  [ -e "$1" ] || [ -L "$1" ] || return 0
  real=$(realpath -e -- "$1") || { echo "$me: cannot resolve $1" >&2; return 1; }
  targets=$(findmnt --raw --noheadings --output TARGET) || { echo "$me: findmnt failed" >&2; return 1; }
  while IFS= read -r target; do
    printf -v target '%b' "$target"
    case "$target/" in "$real"/*) printf '%s\n' "$target" ;; esac
  done <<<"$targets"
}

# Whether the root is complete and made for today's recipe.
root_ready() { [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$recipe" ]; }

outside() {
  [ $# -gt 0 ] || usage
  # Tied to our caller: should it die, by kill -9 too, so do we, and with us
  # all that runs in the namespaces (scripts/test's end takes its suite along).
  if [ "${!tied:-}" != $$ ] && command -v setpriv >/dev/null; then
    exec env "$tied=$$" setpriv --pdeathsig KILL -- "$self" "$@"
  fi
  if [ "$(id -u)" != 0 ]; then
    echo "$me: needs root (debootstrap, chroot, mounts and namespaces); run it with sudo" >&2
    exit 1
  fi
  local tool
  for tool in debootstrap unshare setpriv chroot findmnt "${extra_tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "$me: $tool not found (scripts/deps installs it)" >&2; exit 1; }
  done

  mkdir -p "$checkout/build"
  # Sessions share the root: each holds the lock shared for its whole run.
  # Making it takes the lock exclusive, so it waits for the sessions in it
  # and they wait for it; another session may have made it meanwhile, hence
  # the second look. flock changes a lock by dropping it first, so two that
  # both find the root stale do not hold each other up.
  exec 9>"$dir.lock"
  flock -s 9
  if ! root_ready; then
    flock 9
    if ! root_ready; then
      local mounts
      mounts=$(mounted_under "$dir") || exit 1
      if [ -n "$mounts" ]; then
        echo "$me: something is mounted under $dir; not removing it:" >&2
        printf '%s\n' "$mounts" >&2
        exit 1
      fi
      rm -rf --one-file-system "$dir"
      mkdir -p "$dir"
      local made_from=$SECONDS
      in_namespaces make 9>&-
      echo "$me: root made in $((SECONDS - made_from)) s" >&2
    fi
    flock -s 9
    # Between the two locks a maker with another recipe could have come in.
    root_ready || { echo "$me: $dir changed while it was being made; run again" >&2; exit 1; }
  fi
  [ "$1" = --make ] && exit 0
  local status=0
  in_namespaces --net run "$@" 9>&- || status=$?
  exit $status
}

root_main() {
  case "${1:-}" in
    --inside-namespace)
      if [ "$root_userns" = yes ]; then
        # Started before our ids were mapped, so without privileges in the new
        # user namespace: wait for both maps, then start again as its root.
        # The group map is written just after the user map: started between
        # the two, bash finds its real group unmapped and refuses to run.
        # Gaining privileges clears the kill-on-parent's-death that unshare
        # set, so set it again: without it, kill -9 of unshare would leave us
        # running.
        while [ -z "$(cat /proc/self/uid_map)" ] || [ -z "$(cat /proc/self/gid_map)" ]; do sleep 0.05; done
        exec setpriv --pdeathsig KILL -- "$self" --inside-mapped "${@:2}"
      fi
      inside "${@:2}" ;;
    --inside-mapped) inside "${@:2}" ;;
  esac
  outside "$@"
}
