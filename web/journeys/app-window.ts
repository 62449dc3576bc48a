// The real app, started by WebKitWebDriver in automation mode and driven
// like a user would: read through WebDriver (elements, their text, roles
// and names, the page's storage), act through the X server (user-input.ts).
//
// Each open() starts the driver on a free loopback port and a session that
// launches the built executable with --automation and the journey's options;
// the driver hands the app its inspector address in the environment. The
// app's environment is the driver's: a journey adds to it (a fake opener
// first on PATH, for instance). close() ends the app the way a logout
// does (SIGTERM: the window closes) and leaves no process behind;
// restart() is close() then open() with the same options: a new process.
// What a restart keeps is the keyring's; WebKit keeps the page storage of
// a view controlled by automation in memory only, so local storage starts
// empty in every process.

import { spawn, type ChildProcess } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { By, Capabilities, WebDriver, until, type WebElement } from 'selenium-webdriver';
import { Executor, HttpClient } from 'selenium-webdriver/http/index.js';
import { click, press, type, windowOf, type InputTarget } from './user-input';

const webDir = resolve(dirname(fileURLToPath(import.meta.url)), '..');
// The automation build: the app users run refuses --automation.
export const appExecutable =
  process.env.TAVIMEK_APP ??
  resolve(
    webDir,
    '../build/host/automation/Tavimek Desktop Shell P0.app/Contents/MacOS/tavimek-desktop-shell',
  );

export interface LaunchOptions {
  /** The update manifest the app asks, and the CA it trusts for it. */
  updaterEndpoint?: string;
  caFile?: string;
  /** Added to the app's environment. */
  env?: Record<string, string>;
}

async function freePort(): Promise<number> {
  return new Promise((resolvePort, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const address = server.address();
      const port = typeof address === 'object' && address ? address.port : 0;
      server.close(() => resolvePort(port));
    });
  });
}

const sleep = (ms: number) => new Promise((done) => setTimeout(done, ms));

/** Process ids whose parent is `parent` (from /proc). */
function childrenOf(parent: number): number[] {
  const found: number[] = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // The command name is in parentheses and may hold spaces: read after it.
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      if (Number(fields[1]) === parent) found.push(Number(entry));
    } catch {
      // The process ended while being read.
    }
  }
  return found;
}

// Signals a process that may have ended (and been reaped) meanwhile.
function signal(pid: number, name: NodeJS.Signals): void {
  try {
    process.kill(pid, name);
  } catch (error) {
    if ((error as NodeJS.ErrnoException).code !== 'ESRCH') throw error;
  }
}

function isRunning(pid: number): boolean {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

async function waitForExit(pid: number, timeoutMs: number): Promise<boolean> {
  const deadline = Date.now() + timeoutMs;
  while (isRunning(pid) && !isZombie(pid)) {
    if (Date.now() > deadline) return false;
    await sleep(50);
  }
  return true;
}

function isZombie(pid: number): boolean {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
    return stat.slice(stat.lastIndexOf(')') + 2).startsWith('Z');
  } catch {
    return true;
  }
}

async function startDriver(env: NodeJS.ProcessEnv): Promise<{ driver: ChildProcess; url: string }> {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`, '--host=127.0.0.1'], {
    env,
    stdio: ['ignore', 'ignore', 'inherit'],
  });
  const url = `http://127.0.0.1:${port}`;
  const deadline = Date.now() + 10_000;
  for (;;) {
    try {
      const status = await fetch(`${url}/status`);
      if (status.ok) return { driver, url };
    } catch {
      // not listening yet
    }
    if (driver.exitCode !== null || Date.now() > deadline) {
      driver.kill('SIGKILL');
      throw new Error('WebKitWebDriver did not start');
    }
    await sleep(50);
  }
}

export class AppWindow implements InputTarget {
  private constructor(
    readonly driver: WebDriver,
    private readonly driverProcess: ChildProcess,
    readonly pid: number,
    readonly window: string,
    private readonly options: LaunchOptions,
  ) {}

  static async open(options: LaunchOptions = {}): Promise<AppWindow> {
    const args = ['--automation'];
    if (options.updaterEndpoint) {
      args.push(`--automation-updater-endpoint=${options.updaterEndpoint}`);
    }
    if (options.caFile) args.push(`--automation-ca-file=${options.caFile}`);
    const { driver: driverProcess, url } = await startDriver({ ...process.env, ...options.env });
    try {
      // A plain W3C session on the driver's address: the client's browser
      // presets do not know this engine's driver.
      const driver = WebDriver.createSession(
        new Executor(new HttpClient(url)),
        new Capabilities({ 'webkitgtk:browserOptions': { binary: appExecutable, args } }),
      );
      await driver.getSession();
      const pid = childrenOf(driverProcess.pid ?? -1)[0];
      if (pid === undefined) throw new Error('the driver started no app');
      const window = await windowOf(pid);
      const app = new AppWindow(driver, driverProcess, pid, window, options);
      await app.waitForFrame();
      return app;
    } catch (error) {
      for (const pid of childrenOf(driverProcess.pid ?? -1)) signal(pid, 'SIGKILL');
      driverProcess.kill('SIGKILL');
      throw error;
    }
  }

  /** Waits until the page's frame is on screen (its sidebar is there). */
  async waitForFrame(): Promise<void> {
    await this.driver.wait(until.elementLocated(By.css('nav')), 30_000);
  }

  /** Ends the app as a logout does, then the driver; nothing is left running. */
  async close(): Promise<void> {
    signal(this.pid, 'SIGTERM');
    const ended = await waitForExit(this.pid, 10_000);
    try {
      await this.driver.quit();
    } catch {
      // The session's app is gone already: the driver may say so.
    }
    if (!ended) signal(this.pid, 'SIGKILL');
    for (const pid of childrenOf(this.driverProcess.pid ?? -1)) signal(pid, 'SIGKILL');
    this.driverProcess.kill('SIGTERM');
    if (!ended) throw new Error('the app did not end within 10 s of SIGTERM');
  }

  /** A new process over the same profile and options. */
  async restart(): Promise<AppWindow> {
    await this.close();
    return AppWindow.open(this.options);
  }

  async boxOf(element: WebElement) {
    return this.driver.executeScript<{ x: number; y: number; width: number; height: number }>(
      `const box = arguments[0];
       box.scrollIntoView({ block: 'nearest', inline: 'nearest' });
       const r = box.getBoundingClientRect();
       return { x: r.x, y: r.y, width: r.width, height: r.height };`,
      element,
    );
  }

  click(element: WebElement): Promise<void> {
    return click(this, element);
  }

  type(text: string): Promise<void> {
    return type(text);
  }

  press(...keys: string[]): Promise<void> {
    return press(...keys);
  }
}
