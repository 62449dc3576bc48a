// Updates the application the way the page does, through the page's own
// updater client: check with the release token's header, download and
// install with progress, note what happened, then ask the host to restart
// into the new bundle. In the scenario "download-then-restart" it only
// downloads (the host keeps the file for a later install) and restarts;
// the restarted page notes that and quits.
import { check, invoke, relaunch } from "/bridge.js";

async function main() {
  const { scenario, restarted } = await invoke("plugin:probe|scenario");
  if (restarted) {
    await invoke("plugin:probe|note", { restarted: true });
    await invoke("plugin:probe|quit");
    return;
  }
  const headers = { Authorization: "Bearer probe-token", Accept: "application/octet-stream" };
  const update = await check({ headers, timeout: 20000 });
  if (update === null) throw "no update offered";
  if (scenario === "download-then-restart") {
    await update.download(undefined, { headers, timeout: 120000 });
    await invoke("plugin:probe|note", { kept: update.version });
    await relaunch();
    return;
  }
  const events = [];
  await update.downloadAndInstall((message) => events.push(message.event), { headers, timeout: 120000 });
  await invoke("plugin:probe|note", {
    version: update.version,
    currentVersion: update.currentVersion,
    events: [...new Set(events)],
    order: events[0] + ".." + events[events.length - 1],
  });
  await relaunch();
}

main().catch((error) =>
  invoke("plugin:probe|note", { failure: String(error) }).then(() => invoke("plugin:probe|quit")),
);
