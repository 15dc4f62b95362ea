# What the release and signing scripts share (sourced). No signature is read here:
# osslsigncode and OpenSSL do, judged by exit status.

# need_osslsigncode WHO: stops unless osslsigncode can be kept offline.
# Revocation is Windows' to check: verify and attach-signature run in a
# private network namespace, where no version can fetch a CRL. A verify that
# knows -ignore-crl (2.9), without which a certificate naming a CRL fails
# offline, is given it: a verify of an empty file then fails as such (exit 1),
# not as an unknown option (255, as on 2.5).
need_osslsigncode() {
  command -v osslsigncode >/dev/null || { echo "$1: osslsigncode not found (scripts/deps installs it)" >&2; exit 2; }
  unshare --user --map-root-user --net true 2>/dev/null ||
    { echo "$1: cannot make a private network namespace (unshare) to keep osslsigncode offline" >&2; exit 2; }
  no_crl=()
  osslsigncode verify -ignore-crl -in /dev/null >/dev/null 2>&1 || [ $? != 1 ] || no_crl=(-ignore-crl)
}
offline() { unshare --user --map-root-user --net osslsigncode "$@"; }
verify_offline() { offline verify "${no_crl[@]}" "$@"; }

# pe_header FILE: prints "ARCH OFFSET SIZE": win64 or win32 from the PE
# header's machine field, and the certificate table's place (data directory
# entry 4); fails on a file that is no PE of either.
pe_header() {
  python3 - "$1" <<'PY'
import struct, sys
b = open(sys.argv[1], 'rb').read(4096)
try:
    pe = struct.unpack_from('<I', b, 60)[0]
    arch = {0x8664: 'win64', 0x14c: 'win32'}[struct.unpack_from('<H', b, pe + 4)[0]]
    dirs = pe + 24 + {0x20b: 112, 0x10b: 96}[struct.unpack_from('<H', b, pe + 24)[0]]
    assert b[pe:pe + 4] == b'PE\0\0'
    print(arch, *struct.unpack_from('<II', b, dirs + 32))
except (struct.error, KeyError, AssertionError):
    sys.exit(1)
PY
}
unsigned_pe() { [ "$(pe_header "$1" | cut -d' ' -f2-)" = "0 0" ]; }

# records_sha256 FILE NAME RECORD: whether RECORD (an .unsigned-sha256
# file) holds FILE's SHA-256 under NAME, exactly the line sha256sum writes.
# FILE itself is hashed, whatever name RECORD holds.
records_sha256() {
  [ -f "$3" ] && [ "$(cat "$3")" = "$(sha256sum <"$1" | cut -d' ' -f1)  $2" ]
}
# unsigned_build DIR NAME: DIR holds NAME unsigned, as its .unsigned-sha256 says.
unsigned_build() { [ -f "$1/$2" ] && records_sha256 "$1/$2" "$2" "$1/$2.unsigned-sha256" && unsigned_pe "$1/$2"; }
# release_exes WHO DIR: sets exes to the names of DIR's velmaro-chat .exe files.
release_exes() {
  local f
  exes=()
  for f in "$2"/velmaro-chat-*-win64.exe "$2"/velmaro-chat-*-win32.exe; do [ ! -f "$f" ] || exes+=("${f##*/}"); done
  [ ${#exes[@]} -gt 0 ] || { echo "$1: no velmaro-chat-*.exe in $2" >&2; return 1; }
}

# All that passes into a release's build and its git commands (env -i): the
# system's PATH (whose packages toolchain_packages lists), an empty HOME,
# C.UTF-8 (not C: paths beyond ASCII), UTC. The umask is the caller's: it
# changes no byte. clean_env_in HOME sets it as clean_env.
clean_env_in() { clean_env=(env -i PATH=/usr/bin:/bin HOME="$1" LC_ALL=C.UTF-8 TZ=UTC); }
# git without the system's or caller's configuration (core.autocrlf...) and
# without replace refs, which would swap one commit's tree for another's.
git_() { "${clean_env[@]}" GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null GIT_NO_REPLACE_OBJECTS=1 git "$@"; }
# export_repo GITDIR COMMIT: an empty repository holding COMMIT by borrowing
# the objects of the checkout in this folder, to export from: git archive
# would apply the checkout's .git/info/attributes, and this one has none (no
# template), nor any configuration or ref.
export_repo() {
  git_ init -q --bare --template= "$1" &&
    git_ rev-parse --path-format=absolute --git-path objects >"$1/objects/info/alternates" &&
    git_ --git-dir="$1" cat-file -e "$2^{commit}" && [ ! -e "$1/info/attributes" ]
}
# export_commit GITDIR COMMIT DIR: COMMIT's files in a new DIR, with this
# checkout's zlib and libpng sources (each export builds its own libraries).
export_commit() {
  rm -rf "$3" && mkdir -p "$3/build/deps" &&
    git_ --git-dir="$1" archive "$2" | "${clean_env[@]}" tar -x -C "$3" && cp -a build/deps/src "$3/build/deps/"
}

# The packages whose versions reach the bytes of a release.
toolchain_packages=(g++-mingw-w64-{x86-64,i686}-posix gcc-mingw-w64-{x86-64,i686}-posix-runtime binutils-mingw-w64-{x86-64,i686}
  mingw-w64-{x86-64,i686}-dev mingw-w64-common cmake ninja-build osslsigncode)

# record_put RECORD NAME: stores standard input as RECORD/NAME; a record is
# only added to, so a file there (or committed) that differs stops it.
record_put() {
  local new=$1/.$2.new committed=
  cat >"$new"
  [ -z "${record_commit_path:-}" ] || committed=$(git -C "$record_root" cat-file -p "HEAD:$record_commit_path/$2" 2>/dev/null) || true
  if { [ -e "$1/$2" ] && ! cmp -s "$new" "$1/$2"; } ||
    { [ -n "$committed" ] && [ "$committed" != "$(cat "$new")" ]; }; then
    rm -f "$new"
    echo "record: $1/$2 already holds something else; a record is only added to (a new version is a new record)" >&2
    return 1
  fi
  mv "$new" "$1/$2"
}

# record_open RELEASE-DIR [RECORD]: sets record_dir (releases/VERSION by
# default) and writes the commit and what built it.
record_open() {
  local rel=$1 exes version
  release_exes record "$rel" || return 1
  version=${exes[0]#velmaro-chat-}
  version=${version%-win*.exe}
  [ -s "$rel/commit" ] || { echo "record: $rel/commit is missing: the record names the commit" >&2; return 1; }
  record_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
  record_dir=${2:-$record_root/releases/$version} record_commit_path=
  [ -n "${2:-}" ] || record_commit_path=releases/$version
  mkdir -p "$record_dir"
  record_put "$record_dir" commit <"$rel/commit" || return 1
  {
    dpkg-query -W -f='package ${Package} ${Version}\n' "${toolchain_packages[@]}" 2>/dev/null | LC_ALL=C sort
    (cd "$record_root/build/deps/src" && for d in *.dsc; do echo "source $d"; done)
  } | record_put "$record_dir" toolchain
}
