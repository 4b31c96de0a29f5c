#!/usr/bin/env bash
# Checks the Debian packages as a learner meets them:
#   scripts/package_check.sh BUILD_DIR
# builds the packages, runs lintian (no errors), desktop-file-validate and appstreamcli validate
# on them, unpacks them into a temporary root made read-only and starts each product from there
# through its launcher, as an unprivileged user with a fresh home, until its start page shows.
# The learner folder must then be in the user's data folder, and the unpacked tree unchanged.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

cmake --build "$build" --target package
debs=("$build"/pellacor-common_*.deb "$build"/halvery_*.deb "$build"/quenmoor_*.deb)
ls -l "${debs[@]}"
lintian --fail-on error "${debs[@]}"

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
root=$work/root
for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
desktop-file-validate "$root"/usr/share/applications/*.desktop
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml

chmod -R a-w "$root"
listing() { find "$root" -printf '%p %y %s %m %T@\n' | sort; }
before=$(listing)
for product in halvery quenmoor; do
  home=$work/home-$product
  if ! scripts/start_as_learner.sh --nobody "$root/usr/bin/$product" "$home" tester >"$work/$product.log" 2>&1; then
    cat "$work/$product.log"
    echo "package check: $product did not reach its start page" >&2
    exit 1
  fi
  records=$home/.local/share/pellacor/$product
  if [ ! -d "$records/tester.ile/userbook_choice" ]; then
    echo "package check: $product made no learner folder in $records" >&2
    exit 1
  fi
  echo "package check: $product started from the read-only tree; records in $records"
done
if [ "$(listing)" != "$before" ]; then
  diff <(echo "$before") <(listing) || true
  echo "package check: something was written into the installed tree" >&2
  exit 1
fi
