// The window's trust boundary from inside the real engine: every way the
// page could be taken away is tried in turn (with the real pointer and
// keyboard where a user would act), and the report says for each what the
// shell handed to the opener, what it refused, and whether this document
// is still the one shown. The test's loopback site is `?server=`.
import { BRIDGE_EVENTS, invoke } from "/bridge.js";

const params = new URLSearchParams(location.search);
const server = params.get("server");
const startHref = location.href;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function until(check, what, tries = 400) {
  for (let i = 0; i < tries; i++) {
    const value = await check();
    if (value) return value;
    await sleep(25);
  }
  throw new Error(`nothing happened for ${what}`);
}

const counts = async () => ({
  opened: (await invoke("plugin:probe|opened")).length,
  refused: (await invoke("plugin:probe|refusals")).length,
});

// Runs `action`, then waits until the shell has opened `opened` addresses
// and refused `refused` things since; a case that leaves no trace is
// followed by a refused sentinel navigation, so every case ends on an event.
// With `repeat`, an action that left no trace is made again (at most three
// times): WebKitGTK sometimes loses a dropped file altogether, which is
// safe but shows nothing of the guard.
async function attempt(name, action, { opened = 0, refused = 0, repeat = false } = {}) {
  const before = await counts();
  const sentinel = opened === 0 && refused === 0;
  const settled = async () => {
    const now = {
      opened: (await invoke("plugin:probe|opened")).slice(before.opened),
      refused: (await invoke("plugin:probe|refusals")).slice(before.refused),
    };
    const enough = now.opened.length >= opened && now.refused.length >= refused + (sentinel ? 1 : 0);
    return enough ? now : null;
  };
  await action();
  for (let again = 1; repeat && again < 3 && !(await until(settled, name, 120).catch(() => null)); again++) {
    await action();
  }
  if (sentinel) location.assign(`${server}/sentinel`);
  const seen = await until(settled, name);
  // A little longer, so that anything else the case caused shows too.
  await sleep(150);
  return {
    opened: (await invoke("plugin:probe|opened")).slice(before.opened),
    refused: (await invoke("plugin:probe|refusals")).slice(before.refused),
    stillHere: location.href.startsWith(startHref.split("#")[0]),
    seen: seen.refused.length,
  };
}

// Window coordinates of the page's (0, 0), from where a real pointer move lands.
async function calibrate() {
  const moved = new Promise((resolve) =>
    addEventListener("mousemove", (e) => resolve({ x: e.clientX, y: e.clientY }), { once: true }),
  );
  await invoke("plugin:probe|input", { steps: [{ move: [700, 500] }] });
  const at = await moved;
  return { dx: 700 - at.x, dy: 500 - at.y };
}

let offset = { dx: 0, dy: 0 };
const centre = (id) => {
  const r = document.getElementById(id).getBoundingClientRect();
  return [Math.round(r.left + r.width / 2 + offset.dx), Math.round(r.top + r.height / 2 + offset.dy)];
};
const realClick = (id, button = 1) => invoke("plugin:probe|input", { steps: [{ move: centre(id) }, { click: button }] });
const keys = (...names) => invoke("plugin:probe|input", { steps: names.map((key) => ({ key })) });

// A link that asks to be saved rather than shown: the engine makes it a
// download without asking the navigation policy.
function clickDownload(href) {
  const link = document.createElement("a");
  link.download = "probe-download.txt";
  link.href = href;
  document.body.append(link);
  link.click();
  link.remove();
}

async function navigationTable() {
  document.getElementById("plain-http").href = `${server}/foreign.html?token=1`;
  const form = document.getElementById("foreign-form");
  form.action = `${server}/submit?token=3`;
  document.getElementById("open-window").addEventListener("click", () => window.open(`${server}/help?token=4`));
  const cases = {};
  cases.realClickPlainLink = await attempt("real click, plain link", () => realClick("plain-http"), { opened: 1 });
  cases.scriptClickPlainLink = await attempt("script click, plain link", () => document.getElementById("plain-http").click(), { refused: 1 });
  cases.locationAssign = await attempt("location.assign", () => location.assign(`${server}/foreign.html?token=2`), { refused: 1 });
  cases.redirect = await attempt("redirect", () => (location.href = `${server}/redirect`), { refused: 1 });
  cases.formSubmit = await attempt("form submit", () => form.submit(), { refused: 1 });
  cases.realClickMailto = await attempt("real click, mailto", () => realClick("plain-mailto"), { opened: 1 });
  cases.scriptMailto = await attempt("script mailto", () => (location.href = "mailto:ops@tavimek.mx"), { refused: 1 });
  cases.dataUrl = await attempt("data: address", () => (location.href = "data:text/html,<script>parent.x=1</script>"), { refused: 1 });
  cases.aboutBlank = await attempt("about:blank", () => (location.href = "about:blank"), { refused: 1 });
  cases.realClickFileLink = await attempt("real click, file link", () => realClick("plain-file"));
  cases.realClickScriptLink = await attempt("real click, javascript: link", () => realClick("script-link"));
  cases.scriptWindowOpen = await attempt("window.open from script", () => void window.open(`${server}/popup`));
  cases.realClickWindowOpen = await attempt("window.open from a click", () => realClick("open-window"), { opened: 1 });
  cases.downloadDataLink = await attempt("script click, download link to data:", () => clickDownload("data:text/plain,saved"), { refused: 1 });
  const blob = URL.createObjectURL(new Blob(["saved"], { type: "text/plain" }));
  cases.downloadBlobLink = await attempt("script click, download link to blob:", () => clickDownload(blob), { refused: 1 });
  return cases;
}

// Shortcuts a browser would navigate with, with somewhere to go back to.
async function shortcuts() {
  location.hash = "#moved";
  await invoke("plugin:probe|input", { steps: [{ move: centre("blank") }, { click: 1 }] });
  return attempt("shortcuts", async () => {
    await keys("alt+Left", "alt+Right", "BackSpace", "F5", "ctrl+r", "ctrl+shift+r", "alt+Home");
    await invoke("plugin:probe|input", { steps: [{ click: 8 }, { click: 9 }] });
  });
}

// A right click shows a menu (another X window of the probe) only where
// something is left in it: editing on a text field, nothing on the page.
async function contextMenus() {
  const windowsAfterRightClick = async (id) => {
    await invoke("plugin:probe|input", { steps: [{ move: centre(id) }, { click: 3 }] });
    await sleep(600);
    const count = await invoke("plugin:probe|windows");
    await keys("Escape");
    await sleep(300);
    return count;
  };
  return { page: await windowsAfterRightClick("blank"), textField: await windowsAfterRightClick("text") };
}

async function foreignFrame() {
  const frame = document.createElement("iframe");
  frame.src = `${server}/foreign.html`;
  const loaded = new Promise((resolve) => frame.addEventListener("load", () => resolve(true), { once: true }));
  document.body.append(frame);
  return attempt("foreign subframe", () => loaded);
}

// Drops from another program: where the page does not take them they would
// navigate, where it does the page gets them as a DOM drop.
async function drops() {
  const zone = document.getElementById("dropzone");
  const received = [];
  zone.addEventListener("dragover", (e) => e.preventDefault());
  zone.addEventListener("drop", (e) => {
    e.preventDefault();
    received.push({ types: [...e.dataTransfer.types], uriList: e.dataTransfer.getData("text/uri-list") });
  });
  const file = params.get("dropFile");
  const url = `${server}/dropped.html?token=5`;
  const drag = (kind, payload, id) => invoke("plugin:probe|drag", { kind, payload, to: centre(id) });
  const result = {};
  result.fileOnPage = await attempt("file dropped on the page", () => drag("file", file, "blank"), {
    refused: 1,
    repeat: true,
  });
  result.urlOnPage = await attempt("address dropped on the page", () => drag("url", url, "blank"), {
    refused: 1,
    repeat: true,
  });
  result.fileOnDropZone = await attempt("file dropped where the page takes it", () => drag("file", file, "dropzone"));
  result.urlOnDropZone = await attempt("address dropped where the page takes it", () => drag("url", url, "dropzone"));
  result.received = received;
  return result;
}

function isolated(event) {
  return new Promise((resolve) => {
    document.addEventListener(`${event}-results`, (e) => resolve(JSON.parse(e.detail)), { once: true });
    document.dispatchEvent(new CustomEvent(event));
  });
}

async function main() {
  if (params.has("flood")) {
    // Sent here by a document of another origin that flooded the bridge
    // while it navigated to the app.
    await invoke("plugin:probe|report", {
      flood: JSON.parse(params.get("flood")),
      records: await invoke("plugin:probe|records"),
    });
    return;
  }
  if (sessionStorage.getItem("probe-phase") === "reloaded") {
    // The second document of this run: a message with the first one's key
    // must not run, and the first one's late channel messages must not
    // reach this document's channel of the same number.
    const late = [];
    document.addEventListener(BRIDGE_EVENTS.channel, (event) => late.push(JSON.parse(event.detail)));
    await invoke("plugin:probe|echo", {});
    const report = JSON.parse(sessionStorage.getItem("probe-report"));
    report.staleKey = await isolated("probe:stale-key");
    await until(async () => (await invoke("plugin:probe|records")).includes("events sent"), "late events");
    await invoke("plugin:probe|echo", {});
    report.lateChannelMessages = late;
    await invoke("plugin:probe|report", report);
    return;
  }
  const report = {};
  offset = await calibrate();
  report.offset = offset;
  report.cases = await navigationTable();
  report.shortcuts = await shortcuts();
  report.hashAfterShortcuts = location.hash;
  report.scriptLinkRan = document.body.dataset.scriptLink ?? null;
  report.contextMenus = await contextMenus();
  report.foreignFrame = await foreignFrame();
  report.drops = await drops();
  report.records = await invoke("plugin:probe|records");
  document.dispatchEvent(new CustomEvent("probe:remember-key"));
  sessionStorage.setItem("probe-report", JSON.stringify(report));
  sessionStorage.setItem("probe-phase", "reloaded");
  // Messages on channel 1 that leave after this document is gone.
  void invoke("plugin:probe|events", { onEvent: 1, count: 3, delayMs: 800 }).catch(() => {});
  location.reload();
}

main().catch((error) =>
  invoke("plugin:probe|report", { failure: `${error && error.code ? JSON.stringify(error) : error}: ${error && error.stack}` }),
);
