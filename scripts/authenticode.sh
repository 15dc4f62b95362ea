# Reading an Authenticode signature, for scripts/check-download and
# scripts/sign-release (sourced, not run). The PKCS#7 blob is read with
# `openssl asn1parse`; every decision is made on its DER bytes (an OID, a
# certificate's issuer and serial), never on the names OpenSSL prints.
#
# authenticode_read FILE.exe WORKDIR
#   Returns 0 when FILE carries a signature that could be read, 1 when it
#   carries none, 2 when it cannot be read (the reason in ac_error). Sets:
#   ac_signatures   how many signatures: the primary's signers plus the ones
#                   nested inside it (Windows judges the primary alone)
#   ac_unsigned     the unauthenticated attributes other than timestamps, one
#                   "NAME (N bytes)" each: data inside the signature that no
#                   signature covers
#   ac_timestamps   how many RFC 3161 timestamps the primary signer carries
#   ac_signer       the primary signer's certificate (DER file in WORKDIR)
#   ac_signer_sha256, ac_signer_subject   its fingerprint (lower-case hex)
#                   and subject, as the one the file says signed it

# The only unauthenticated attribute a release carries: the RFC 3161
# timestamp (1.3.6.1.4.1.311.3.3.1), as osslsigncode -ts and signtool /tr
# put it. Nested signatures live in 1.3.6.1.4.1.311.2.4.1.
ac_oid_timestamp=060a2b060104018237030301
ac_oid_nested=060a2b060104018237020401
ac_oid_signed_data=06092a864886f70d010702

# need_osslsigncode WHO: stops unless osslsigncode is 2.8 or later, the
# first whose verify judges one signature of several (-index).
need_osslsigncode() {
  local v
  command -v osslsigncode >/dev/null || { echo "$1: osslsigncode not found (scripts/deps installs it)" >&2; exit 2; }
  v=$(osslsigncode -v 2>/dev/null | head -n 1 | sed -n 's/^osslsigncode \([0-9][0-9.]*\).*/\1/p')
  if [ -z "$v" ] || [ "$(printf '%s\n' 2.8 "$v" | sort -V | head -n 1)" != 2.8 ]; then
    echo "$1: osslsigncode ${v:-of unknown version} cannot judge the primary signature alone; 2.8 or later is needed (Debian 12's backports have 2.9)" >&2
    exit 2
  fi
}

# pe_certificate_table FILE: prints "OFFSET SIZE" of the certificate table
# from the data directory (entry 4) of a PE file's optional header.
pe_certificate_table() {
  local pe magic dirs
  pe=$(od -An -tu4 -j60 -N4 "$1" | tr -d ' ')
  [ "$(od -An -tx1 -j"$pe" -N4 "$1" | tr -d ' ')" = 50450000 ] || return 1
  magic=$(od -An -tx2 -j$((pe + 24)) -N2 "$1" | tr -d ' ')
  case $magic in
    020b) dirs=$((pe + 24 + 112)) ;;
    010b) dirs=$((pe + 24 + 96)) ;;
    *) return 1 ;;
  esac
  od -An -tu4 -j$((dirs + 4 * 8)) -N8 "$1" | awk '{ print $1, $2 }'
}

# records_sha256 FILE NAME RECORD: whether RECORD (an .unsigned-sha256
# file) holds FILE's SHA-256 under NAME, exactly the line sha256sum writes.
# FILE itself is hashed, whatever name RECORD holds.
records_sha256() {
  [ -f "$3" ] && [ "$(cat "$3")" = "$(sha256sum <"$1" | cut -d' ' -f1)  $2" ]
}

# ac_hex FILE OFFSET LENGTH: those bytes as lower-case hex.
ac_hex() { od -An -tx1 -v -j"$2" -N"$3" "$1" | tr -d ' \n'; }

authenticode_read() {
  local exe=$1 work=$2 table size sig tree line kind a b c d e f name
  ac_signatures=0 ac_unsigned=() ac_timestamps=0 ac_signer= ac_signer_sha256= ac_signer_subject= ac_error=
  table=$(pe_certificate_table "$exe") || { ac_error="not a PE file"; return 2; }
  size=${table#* }
  [ "$size" != 0 ] || return 1
  sig=$work/signature.p7
  rm -f "$sig"
  if ! osslsigncode extract-signature -in "$exe" -out "$sig" >"$work/extract.log" 2>&1 || [ ! -s "$sig" ]; then
    ac_error="osslsigncode could not extract it: $(tail -n 1 "$work/extract.log")"
    return 2
  fi
  if ! openssl asn1parse -inform DER -in "$sig" >"$work/asn1.txt" 2>"$work/asn1.err"; then
    ac_error="openssl cannot parse it as DER: $(head -n 1 "$work/asn1.err")"
    return 2
  fi
  # The tree is checked to be whole before anything is read from it: each
  # line must start where the one before it says, at the depth its enclosing
  # elements give, so a string value that holds a line break and a made-up
  # line cannot pass for an element.
  tree=$(awk -v size="$(stat -c %s "$sig")" '
    function fail(m) { print "error " m; bad = 1; exit }
    function kid(p, i) { return (p, i) in child ? child[p, i] : 0 }
    function el(x) { if (!x) fail("an element missing"); return off[x] " " hl[x] + len[x] }
    {
      if (!match($0, /^ *[0-9]+:d=[0-9]+ +hl=[0-9]+ +l= *[0-9]+ +(cons|prim): /)) fail("an element it cannot read: " $0)
      head = substr($0, 1, RLENGTH); rest = substr($0, RLENGTH + 1)
      gsub(/:d=|hl=|l=|:/, " ", head); split(head, f, " ")
      n++; off[n] = f[1] + 0; dep[n] = f[2] + 0; hl[n] = f[3] + 0; len[n] = f[4] + 0; cons[n] = f[5] == "cons"
      if (off[n] != next_off) fail("an element at " off[n] " where " next_off " was expected")
      while (open > 0 && end[stack[open]] <= off[n]) open--
      if (dep[n] != open) fail("an element at depth " dep[n] " inside " open " others")
      end[n] = off[n] + hl[n] + len[n]
      if (open > 0) {
        if (end[n] > end[stack[open]]) fail("an element that overruns its parent")
        p = stack[open]; child[p, kids[p]++] = n
      } else if (n > 1) fail("a second element after the first")
      next_off = cons[n] ? off[n] + hl[n] : end[n]
      if (cons[n] && len[n] > 0) stack[++open] = n
      i = index(rest, ":"); type[n] = i ? substr(rest, 1, i - 1) : rest; value[n] = i ? substr(rest, i + 1) : ""
      sub(/ +$/, "", type[n])
    }
    END {
      if (bad) exit
      if (n == 0 || end[1] != size) fail("trailing bytes after the signature")
      print "oid " el(kid(1, 0))
      sd = kid(kid(1, 1), 0)
      if (type[sd] != "SEQUENCE") fail("no SignedData")
      si = kid(sd, kids[sd] - 1)
      if (type[si] != "SET") fail("no SignerInfos")
      print "signers " kids[si] + 0
      for (i = 0; i < kids[sd]; i++) {
        c = kid(sd, i)
        if (type[c] == "cont [ 1 ]") print "crls " hl[c] + len[c]
        if (type[c] != "cont [ 0 ]" || !cons[c]) continue
        for (j = 0; j < kids[c]; j++) {
          tbs = kid(kid(c, j), 0); v = type[kid(tbs, 0)] == "cont [ 0 ]"
          print "cert " el(kid(c, j)) " " el(kid(tbs, v + 2)) " " el(kid(tbs, v))
        }
      }
      s = kid(si, 0)
      if (!s) exit
      id = kid(s, 1)
      if (type[id] != "SEQUENCE") fail("a signer not named by issuer and serial number")
      print "sid " el(kid(id, 0)) " " el(kid(id, 1))
      for (i = 0; i < kids[s]; i++) {
        u = kid(s, i)
        if (type[u] != "cont [ 1 ]") continue
        for (j = 0; j < kids[u]; j++) {
          a = kid(u, j); o = kid(a, 0); vals = kid(a, 1)
          # A timestamp is a signed token of its own: its signers may carry
          # no unsigned data either.
          inner = 0
          for (k = 0; k < kids[vals]; k++) {
            tsd = kid(kid(kid(vals, k), 1), 0); tsi = kid(tsd, kids[tsd] - 1)
            for (m = 0; m < kids[tsi]; m++)
              for (q = 0; q < kids[kid(tsi, m)]; q++)
                if (type[kid(kid(tsi, m), q)] == "cont [ 1 ]") inner++
          }
          print "attr " el(o) " " hl[a] + len[a] " " kids[vals] + 0 " " inner " " value[o]
        }
      }
    }' "$work/asn1.txt") || true
  ac_certs=()
  local sid_issuer= sid_serial= oid_ok=0 signers=0 nested=0
  while read -r kind a b c d e f; do
    case $kind in
      crls) ac_unsigned+=("revocation lists ($a bytes)") ;;
      error) ac_error="its structure is not a signature's: $a $b $c $d $e $f"; return 2 ;;
      oid) [ "$(ac_hex "$sig" "$a" "$b")" = "$ac_oid_signed_data" ] && oid_ok=1 ;;
      signers) signers=$a ;;
      sid) sid_issuer=$(ac_hex "$sig" "$a" "$b") sid_serial=$(ac_hex "$sig" "$c" "$d") ;;
      cert) ac_certs+=("$a $b $(ac_hex "$sig" "$c" "$d") $(ac_hex "$sig" "$e" "$f")") ;;
      attr)
        name=${f:-?}
        case $(ac_hex "$sig" "$a" "$b") in
          "$ac_oid_timestamp")
            ac_timestamps=$((ac_timestamps + d))
            [ "$e" = 0 ] || ac_unsigned+=("unsigned data inside the timestamp ($e attribute sets)") ;;
          "$ac_oid_nested") nested=$((nested + d)) ac_unsigned+=("a nested signature (${c} bytes)") ;;
          *) ac_unsigned+=("$name (${c} bytes)") ;;
        esac ;;
    esac
  done <<<"$tree"
  [ $oid_ok = 1 ] || { ac_error="it is not PKCS#7 signed data"; return 2; }
  [ "$signers" -gt 0 ] || { ac_error="it names no signer"; return 2; }
  ac_signatures=$((signers + nested))

  # The signer's certificate is the one whose issuer and serial number are
  # those the signer names; exactly one may match, or which one signed is a
  # matter of which a verifier picks.
  local cert matches=0
  for cert in "${ac_certs[@]}"; do
    read -r a b c d <<<"$cert"
    if [ "$c" = "$sid_issuer" ] && [ "$d" = "$sid_serial" ]; then
      matches=$((matches + 1))
      tail -c +$((a + 1)) "$sig" | head -c "$b" >"$work/signer.der"
    fi
  done
  [ $matches = 1 ] || { ac_error="$matches certificates match its signer's issuer and serial number"; return 2; }
  ac_signer=$work/signer.der
  ac_signer_sha256=$(sha256sum <"$ac_signer" | cut -d' ' -f1)
  ac_signer_subject=$(openssl x509 -inform DER -in "$ac_signer" -noout -subject -nameopt RFC2253 2>/dev/null | sed 's/^subject=//')
  return 0
}

# fingerprint_of TEXT: a SHA-256 fingerprint as lower-case hex without
# colons, or nothing if TEXT is not one.
fingerprint_of() {
  local hex
  hex=$(printf '%s' "$1" | tr -d ':' | tr 'A-F' 'a-f')
  [[ $hex =~ ^[0-9a-f]{64}$ ]] && echo "$hex"
}
