// A same-origin frame asks the bridge with its own copy of the page's
// client; the parent reads the outcome once the frame has loaded. Only the
// main frame's document may reach the host.
import { BRIDGE_EVENTS, invoke, settle } from "/bridge.js";

const hello = new CustomEvent(BRIDGE_EVENTS.hello, { cancelable: true });
const helloTaken = !document.dispatchEvent(hello);
window.frameChecks = settle(invoke("plugin:probe|echo", {})).then((bridge) => ({ bridge, helloTaken }));
