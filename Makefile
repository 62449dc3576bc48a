# Tavimek Desktop: the two everyday commands are `make run` and `make test`.
# Both install what is missing, then build only what changed.

SHELL := /bin/bash
BUILD := build
HOST_BUILD := $(BUILD)/host
APP := $(HOST_BUILD)/Tavimek Desktop Shell P0.app/Contents/MacOS/tavimek-desktop-shell
WEB_SOURCES := $(shell find web/src web/index.html web/vite.config.ts web/tsconfig.json web/package-lock.json -type f 2>/dev/null)

.PHONY: run test bench fuzz package clean setup web app host configure

# A first run waits only for what opens the window: the app's executable and
# what it links. The test programs, the automation executable and the
# desktop files are built by `host`, for the targets that use them.
run: setup app
	scripts/run-app

test: setup host
	scripts/run-tests

bench: setup host
	scripts/bench

fuzz: setup
	scripts/fuzz

# The Debian package, in build/host/package.
package: setup host
	ninja -C $(HOST_BUILD) package_deb

setup:
	@scripts/bootstrap

web: setup web/dist/index.html

web/dist/index.html: $(WEB_SOURCES)
	cd web && npm run build --silent
	@touch $@

configure: web
	@[ -f $(HOST_BUILD)/build.ninja ] || cmake -S host -B $(HOST_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

# The app alone (its ninja target is the executable's CMake target).
app: configure
	@set -o pipefail; ninja -C $(HOST_BUILD) tavimek-desktop-shell | { grep -v '^ninja: no work to do' || true; }
	@[ -x "$(APP)" ]

# Everything the host build makes: the app, the automation executable, the
# test programs, the desktop entry and icons.
host: configure
	@set -o pipefail; ninja -C $(HOST_BUILD) | { grep -v '^ninja: no work to do' || true; }
	@[ -x "$(APP)" ]

clean:
	rm -rf $(BUILD) web/dist web/dist-bench
