// Runs the shell's checks from inside the page and reports them to the host.
import {
  HOST_COMMANDS,
  HOST_NAMES,
  OWN_COMMANDS,
  invoke,
  openChannel,
  settle,
  windowMetadata,
} from "/bridge.js";

async function describe(path) {
  const response = await fetch(path);
  const body = await response.text();
  return {
    status: response.status,
    type: response.headers.get("content-type"),
    csp: response.headers.get("content-security-policy"),
    body,
  };
}

async function channelCheck() {
  const seen = [];
  const channel = openChannel((message) => seen.push(message.data));
  const answer = await settle(invoke("plugin:probe|events", { onEvent: channel.id, count: 5 }));
  const seenAtAnswer = [...seen];
  channel.close();
  return { answer, seenAtAnswer };
}

// Store, read back and remove session values through the real keychain.
async function keychainChecks() {
  const get = (key) => settle(invoke(OWN_COMMANDS.getSessionSecret, { key }));
  const set = (key, value) => settle(invoke(OWN_COMMANDS.setSessionSecret, { key, value }));
  const del = (key) => settle(invoke(OWN_COMMANDS.deleteSessionSecret, { key }));
  const value = '-U "ñandú" $HOME `x`\n  inner\r\n';
  return {
    neverWritten: await get("tenantId"),
    set: await set("authToken", value),
    read: await get("authToken"),
    overwrite: await set("authToken", "second"),
    readAgain: await get("authToken"),
    blankWrite: await set("authToken", " \t\n"),
    afterBlank: await get("authToken"),
    deleteAbsent: await del("githubReleaseToken"),
    missingValue: await set("authEmail"),
    wrongType: await get(7),
  };
}

function isolatedChecks() {
  return new Promise((resolve) => {
    document.addEventListener("probe:isolated-results", (event) => resolve(JSON.parse(event.detail)), {
      once: true,
    });
    document.dispatchEvent(new CustomEvent("probe:isolated"));
  });
}

async function main() {
  const mode = await invoke("plugin:probe|mode");
  if (mode.restart) {
    await invoke(HOST_COMMANDS.processRestart);
    return;
  }
  const report = {};
  if (mode.keyring) report.keychain = await keychainChecks();
  report.metadata = windowMetadata();
  report.channel = await channelCheck();
  report.isolated = await isolatedChecks();
  report.oversizedFromPage = await settle(invoke("plugin:probe|echo", { pad: "x".repeat(1 << 20) }));
  report.origin = location.origin;
  report.storedBefore = localStorage.getItem("probe-run");
  report.storedNow = crypto.randomUUID();
  localStorage.setItem("probe-run", report.storedNow);
  report.mainWorldHasWebkit = typeof window.webkit !== "undefined";
  report.mainWorldHasBridge = typeof globalThis[HOST_NAMES.relayGlobal] !== "undefined";
  report.root = await describe("/");
  report.script = await describe("/bridge.js?cache=1#frag");
  report.deepLink = await describe("/modules/field-core/7");
  report.frameFallback = await describe("/frame");
  report.echo = await settle(invoke("plugin:probe|echo", { a: 1, s: "ñ" }));
  report.unknown = await settle(invoke("tavimek_nothing", {}));
  report.exit = await settle(invoke(HOST_COMMANDS.processExit, { code: 4 }));
  report.secretKey = await settle(invoke(OWN_COMMANDS.getSessionSecret, { key: "AUTHTOKEN" }));

  const frame = document.getElementById("child");
  if (!frame.contentDocument || frame.contentDocument.readyState !== "complete") {
    await new Promise((resolve) => frame.addEventListener("load", resolve, { once: true }));
  }
  // The frame's own copy of the client asks from the frame's document.
  const { bridge, helloTaken } = await frame.contentWindow.frameChecks;
  report.frameBridge = bridge;
  report.frameMetadata = helloTaken;

  document.getElementById("blank-cancelled").addEventListener("click", (e) => e.preventDefault());
  for (const [id, init] of [
    ["blank-https", {}],
    ["blank-file", {}],
    ["same-window", {}],
    ["ctrl-mailto", { ctrlKey: true }],
    ["blank-cancelled", {}],
    ["blank-https", { metaKey: true }],
  ]) {
    const click = new MouseEvent("click", { bubbles: true, cancelable: true, button: 0, ...init });
    document.getElementById(id).dispatchEvent(click);
  }
  report.hashAfterClicks = location.hash;
  // Let the opener's calls land before reporting.
  await settle(invoke("plugin:probe|echo", {}));
  await invoke("plugin:probe|report", report);
}

main().catch((error) => invoke("plugin:probe|report", { failure: String(error) }));
