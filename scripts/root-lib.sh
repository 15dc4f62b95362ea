# shellcheck shell=bash disable=SC2154  # me, release, packages, recipe: the sourcing script sets them
# The steps shared by scripts/wine10 and scripts/wine32, which keep a Debian
# root for a Wine in build/$me-root (docs/wine10-root.md). Sourced, not run:
# the script sets me, sources this file, sets the rest, then calls root_main:
#   release suite      "Debian 13" and trixie, say
#   packages recipe    what is installed, and the stamp's text (a root whose
#                      stamp says otherwise is made again)
#   added_architectures  dpkg architectures added before the packages
#   run_env            NAME=VALUE settings of the command run inside
#   root_userns        yes: a user namespace of our own too (below)
#   extra_tools        what it needs on the machine beside debootstrap & co.
# Hooks (defaults below): root_bootstrap SOURCE makes the bare root, mounted
# for chroot (mount_root_basics), logging to $log; root_enter runs first in
# the namespaces; root_finish after the packages and the locale;
# root_wine_version names the Wine on the "root ready" line.
#
# Every mount is made in a mount namespace of our own with private
# propagation, inside process and network namespaces of our own (the network
# one keeps the root's X server apart: X's abstract sockets are per network
# namespace): when the script ends, kill -9 included, its processes and mounts
# go too. root_userns=yes adds a user namespace mapping the machine's ids
# 0-65535 one to one, so the root's files keep their owners.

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

# Ends a step of making the root that failed, with the end of its log.
root_failed() {  # root_failed WHAT
  tail -n 20 "$log" >&2
  echo "$me: $1 (log: build/$me-root.log)" >&2
  exit 1
}

# --- inside the namespaces (pid 1 of the new process namespace) ---------------------

# The mounts a chroot into the root needs. In a user namespace, sysfs is
# allowed only in a network namespace of our own (the runs: all that need it),
# and device files cannot be made: /dev gets the machine's nodes bound one by
# one. Else the root's /dev has nodes of its own on a tmpfs: nothing of the
# machine's /dev is mounted there for a deletion under build/ to reach.
mount_root_basics() {
  mount -t proc -o nosuid,nodev,noexec proc "$dir/proc"
  if [ "$root_userns" = yes ]; then
    mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$dir/sys" 2>/dev/null || true
  else
    mount -t sysfs -o ro,nosuid,nodev,noexec sysfs "$dir/sys"
  fi
  mount -t tmpfs -o nosuid,mode=0755,size=1m dev "$dir/dev"
  local dev name major minor fd
  for dev in null:1:3 zero:1:5 full:1:7 random:1:8 urandom:1:9 tty:5:0; do
    IFS=: read -r name major minor <<<"$dev"
    if [ "$root_userns" = yes ]; then
      touch "$dir/dev/$name"
      mount --bind "/dev/$name" "$dir/dev/$name"
    else
      mknod -m 0666 "$dir/dev/$name" c "$major" "$minor"
    fi
  done
  mkdir "$dir/dev/pts" "$dir/dev/shm"
  mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$dir/dev/pts"
  ln -s pts/ptmx "$dir/dev/ptmx"
  mount -t tmpfs -o nosuid,nodev,mode=1777 shm "$dir/dev/shm"
  ln -s /proc/self/fd "$dir/dev/fd"
  for fd in 0:stdin 1:stdout 2:stderr; do ln -s "/proc/self/fd/${fd%:*}" "$dir/dev/${fd#*:}"; done
}

# debootstrap splits the root's path into words where it reads the package
# lists (grep ... $pkgdest): under a folder with a space it makes a root
# without libc. So it gets the root at a plain path, plain_root: a bind mount,
# in our own mount namespace, on an empty folder made under /tmp.
# plain_root_drop, also run at exit, unmounts it (with what debootstrap
# mounted there) and removes the folder; killed first, the mount goes with
# the namespace and only the empty folder stays.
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
# configuration, as apt reads it, for a release suite (not -security or -updates).
package_source() {
  local uri suite
  # shellcheck disable=SC2016  # apt's fields
  while read -r uri suite; do
    case "$suite" in */* | *-*) ;; *) printf '%s\n' "$uri"; return ;; esac
  done < <(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Created-By: Packages' 'Origin: Debian')
  echo "$me: no Debian package source in the machine's apt configuration" >&2
  exit 1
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
  # Wine takes its ANSI code page (936) from the Chinese locale; C.UTF-8 is
  # built in. The root is new, its locale.gen all comments.
  echo 'zh_CN.UTF-8 UTF-8' >>"$dir/etc/locale.gen"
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
  # The checkout read-only with only build/ writable on top, against accidents
  # only (docs/wine10-root.md). Neither bind takes the mounts under it along.
  mkdir -p "$dir$checkout"
  mount --bind "$checkout" "$dir$checkout"
  mount -o remount,bind,ro "$dir$checkout"
  mount --bind "$checkout/build" "$dir$checkout/build"
  local where=$PWD v
  case "$where/" in "$checkout"/*) ;; *) where=$checkout ;; esac
  # A clean environment but for the settings meant for our scripts and tests,
  # less ours (run_env) and the tie to our caller.
  local -a keep=(PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin HOME=/root LANG=C.UTF-8
                 TERM="${TERM:-dumb}" "${run_env[@]}")
  for v in $(compgen -e); do
    case " ${run_env[*]%%=*} $tied " in *" $v "*) continue ;; esac
    case "$v" in VELMARO_* | CTEST_* | GTEST_* | CI) keep+=("$v=${!v}") ;; esac
  done
  # pid 1 goes into the root too: outside, its /proc/1/root would hand the run
  # the machine's whole file system. The root's sh stands in; as pid 1 it gets
  # no signal it does not handle: it passes them on, and reaps orphans.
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

# --- outside ---------------------------------------------------------------------

# Runs this script again as pid 1 of new mount and process namespaces (a user
# one with root_userns=yes, a network one for a run). setpriv ties unshare to
# us and --kill-child the namespace to unshare: kill -9 of this script ends all
# in there, and its mounts (and what root_enter registered) with it.
in_namespaces() {
  local -a enter=(setpriv --pdeathsig KILL -- unshare --mount --propagation private --pid --fork --kill-child)
  [ "$1" = run ] && enter+=(--net)
  if [ "$root_userns" != yes ]; then
    "${enter[@]}" -- "$self" --inside-namespace "$@"
    return
  fi
  # In the background, to map its ids from here; <&0 keeps our input, which
  # would be /dev/null.
  "${enter[@]}" --user -- "$self" --inside-namespace "$@" <&0 &
  local ns=$! outer
  # The machine's ids, one to one, once unshare is in its user namespace; as
  # root out here we may write any map (util-linux's own wants newuidmap).
  outer=$(readlink /proc/self/ns/user)
  while [ "$(readlink "/proc/$ns/ns/user" 2>/dev/null)" = "$outer" ]; do sleep 0.01; done
  if ! { echo '0 0 65536' >"/proc/$ns/uid_map" && echo '0 0 65536' >"/proc/$ns/gid_map"; } 2>/dev/null; then
    kill -KILL $ns 2>/dev/null
    wait $ns 2>/dev/null || true
    echo "$me: could not map the ids of the user namespace" >&2
    return 1
  fi
  wait $ns
}

# Prints the mount points at or under the folder $1 in this (the machine's)
# namespace, one a line, compared by real path as the kernel keeps them.
# findmnt --raw writes a space, backslash or newline as \xHH: printf decodes.
# rm --one-file-system is no guard: it goes on into a bind mount from the
# same file system.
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
  if [ $# = 0 ]; then
    echo "usage: scripts/$me --make | scripts/$me COMMAND [ARGS...]" >&2
    exit 2
  fi
  # Tied to our caller: should it die, by kill -9 too, so do we, and with us
  # all that runs in the namespaces (scripts/test's end takes its suite along).
  if [ "${!tied:-}" != $$ ] && command -v setpriv >/dev/null; then
    exec env "$tied=$$" setpriv --pdeathsig KILL -- "$self" "$@"
  fi
  if [ "$(id -u)" != 0 ]; then
    echo "$me: needs root (debootstrap, chroot, mounts and namespaces); run it with sudo" >&2
    exit 1
  fi
  local tool mounts made_from
  for tool in debootstrap unshare setpriv chroot findmnt "${extra_tools[@]}"; do
    command -v "$tool" >/dev/null || { echo "$me: $tool not found (scripts/deps installs it)" >&2; exit 1; }
  done

  mkdir -p "$checkout/build"
  # Sessions hold the lock shared for their whole run. Making the root takes it
  # exclusive (flock drops the shared one first: two makers do not deadlock),
  # then looks again, since another may have made it meanwhile.
  exec 9>"$dir.lock"
  flock -s 9
  if ! root_ready; then
    flock 9
    if ! root_ready; then
      mounts=$(mounted_under "$dir") || exit 1
      if [ -n "$mounts" ]; then
        echo "$me: something is mounted under $dir; not removing it:" >&2
        printf '%s\n' "$mounts" >&2
        exit 1
      fi
      rm -rf --one-file-system "$dir"
      mkdir -p "$dir"
      made_from=$SECONDS
      in_namespaces make 9>&-
      echo "$me: root made in $((SECONDS - made_from)) s" >&2
    fi
    flock -s 9
    # Between the two locks a maker with another recipe could have come in.
    root_ready || { echo "$me: $dir changed while it was being made; run again" >&2; exit 1; }
  fi
  [ "$1" = --make ] && exit 0
  in_namespaces run "$@" 9>&-
}

root_main() {
  case "${1:-}" in
    --inside-namespace | --inside-mapped)
      if [ "$1" = --inside-namespace ] && [ "$root_userns" = yes ]; then
        # Started unprivileged, before our ids were mapped: wait for both maps
        # (with its group unmapped bash refuses to run), then start again as
        # the namespace's root, setting again the kill-on-parent's-death that
        # gaining privileges clears.
        while [ -z "$(cat /proc/self/uid_map)" ] || [ -z "$(cat /proc/self/gid_map)" ]; do sleep 0.05; done
        exec setpriv --pdeathsig KILL -- "$self" --inside-mapped "${@:2}"
      fi
      root_enter
      "inside_$2" "${@:3}"
      exit 0 ;;
  esac
  outside "$@"
}
