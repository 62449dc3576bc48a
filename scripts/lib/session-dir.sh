# Sourced by the scripts that give a test session its own scratch directory
# (XDG data, cache, config and runtime folders).

# remove_session_dir DIR: removes a session's scratch directory. A desktop
# service that D-Bus started inside the session may have mounted a file
# system in it (the document portal mounts a FUSE file system at
# $XDG_RUNTIME_DIR/doc, on any machine where xdg-desktop-portal is
# installed), which rm cannot remove ("Is a directory", or "Transport
# endpoint is not connected" once the portal has ended). Such mounts are
# detached first, lazily, since the service may still be on its way out.
remove_session_dir() {
  local dir=$1 mount
  [[ -n $dir && -d $dir ]] || return 0
  # Deepest first; /proc/self/mounts writes a space as \040 (scratch
  # directories are made by mktemp and have none).
  while read -r mount; do
    fusermount3 -u -z "$mount" 2>/dev/null || fusermount -u -z "$mount" 2>/dev/null ||
      umount -l "$mount" 2>/dev/null || echo "cannot detach $mount" >&2
  done < <(awk -v d="$dir/" 'index($2, d) == 1 { print $2 }' /proc/self/mounts | sort -r)
  rm -rf "$dir"
}
