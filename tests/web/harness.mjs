// What the browser test and the benchmark share: the system's Chromium found on PATH, a
// zalvoria-server of their own on a free loopback port serving the build, and the page's test
// hook (the page answers it only when opened with "?test").
import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { chromium } from "playwright-core";

export function findChromium() {
  if (process.env.ZALVORIA_CHROMIUM) {
    return process.env.ZALVORIA_CHROMIUM;
  }
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium on PATH (Debian's chromium package, or set ZALVORIA_CHROMIUM)");
}

export function tempFolder(what) {
  return mkdtempSync(path.join(tmpdir(), `zalvoria-${what}-`));
}

export function removeFolder(folder) {
  rmSync(folder, { recursive: true, force: true });
}

// Starts zalvoria-server (`port` 0 picks a free one) and resolves with its address once it
// listens. stop() ends it and resolves when it has gone.
export function startServer({ program, web, db, port = 0 }) {
  const child = spawn(program, [
    "--host", "127.0.0.1", "--port", String(port), "--db", db, "--web", web,
    "--player-limit", "0", "--address-limit", "0", "--account-limit", "0",
  ], { stdio: ["ignore", "pipe", "pipe"] });
  let errors = "";
  child.stderr.on("data", (d) => { errors += d; });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (d) => {
      out += d;
      const m = out.match(/^listening on ([\d.]+):(\d+)$/m);
      if (m) {
        const gone = new Promise((r) => child.once("exit", r));
        resolve({
          url: `http://${m[1]}:${m[2]}`,
          port: Number(m[2]),
          stop: () => { child.kill("SIGTERM"); return gone; },
        });
      }
    });
    child.once("exit", (code) => reject(new Error(`zalvoria-server ended (${code}): ${errors}`)));
  });
}

// The flags every start of the browser takes; --no-sandbox only as root, where Chromium
// refuses to start without it.
const asRoot = process.getuid?.() === 0;

export function browserArgs() {
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
    "--disable-background-networking", "--disable-component-update", "--disable-sync"];
  if (asRoot) {
    args.push("--no-sandbox");
  }
  return args;
}

// A browser of its own on a fresh profile folder; sandboxed unless run as root (playwright
// leaves the sandbox out only when told so).
export async function launch(profile, options = {}) {
  return chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    args: browserArgs(),
    chromiumSandbox: !asRoot,
    ...options,
  });
}

// The page's test hook.
export class GamePage {
  constructor(page) {
    this.page = page;
    this.inFlight = new Set();
    page.on("request", (r) => this.inFlight.add(r));
    page.on("requestfinished", (r) => this.inFlight.delete(r));
    page.on("requestfailed", (r) => this.inFlight.delete(r));
  }

  // Waits until the page has had no request on the wire and nothing to write back to
  // IndexedDB for a moment: what it was told has been kept.
  async quiet(timeout = 20000) {
    const end = Date.now() + timeout;
    let since = Date.now();
    while (Date.now() < end) {
      const busy = this.inFlight.size > 0 || await this.page.evaluate(() => {
        const data = Module.zalvoriaData;
        return !!data && (data.busy || data.changed);
      });
      if (busy) {
        since = Date.now();
      } else if (Date.now() - since >= 300) {
        return;
      }
      await this.page.waitForTimeout(30);
    }
    throw new Error("the page never came to rest");
  }

  async ready() {
    await this.page.waitForFunction(() => window.Module && Module._zalvoria_test_find &&
      (Module.zalvoriaFrames || 0) > 0, null, { timeout: 30000 });
  }

  frames() {
    return this.page.evaluate(() => Module.zalvoriaFrames || 0);
  }

  find(objectPath) {
    return this.page.evaluate((p) => JSON.parse(UTF8ToString(
      Module.ccall("zalvoria_test_find", "number", ["string"], [p]))), objectPath);
  }

  async texts() {
    const list = await this.page.evaluate(() => JSON.parse(UTF8ToString(Module._zalvoria_test_texts())));
    return new Map(list);
  }

  // Waits until `test` holds of the texts shown.
  async waitForTexts(test, what, timeout = 20000) {
    const end = Date.now() + timeout;
    let last = new Map();
    while (Date.now() < end) {
      last = await this.texts();
      if (test(last)) {
        return last;
      }
      await this.page.waitForTimeout(50);
    }
    throw new Error(`gave up waiting for ${what}; shown: ${JSON.stringify([...last].slice(0, 40))}`);
  }

  // Where the object is once it has stood still for a moment (after its scene moved in).
  async settled(objectPath, timeout = 20000) {
    const end = Date.now() + timeout;
    let last = null;
    let since = 0;
    while (Date.now() < end) {
      const at = await this.find(objectPath);
      if (at && last && at.x === last.x && at.y === last.y) {
        if (Date.now() - since >= 150) {
          return at;
        }
      } else {
        since = Date.now();
      }
      last = at;
      await this.page.waitForTimeout(30);
    }
    throw new Error(`${objectPath} is not shown`);
  }

  // A real tap (a touch where the page has touch, else a click) on the object.
  async tap(objectPath) {
    const at = await this.settled(objectPath);
    const touch = this.page.context()._options?.hasTouch;
    if (touch) {
      await this.page.touchscreen.tap(at.x, at.y);
    } else {
      await this.page.mouse.click(at.x, at.y);
    }
  }
}

// The leaderboard as a reader of our own sees it: the rows of one board.
export async function board(url, statistic) {
  const call = async (name, body, ticket) => {
    const headers = { "Content-Type": "application/json" };
    if (ticket) {
      headers["X-Authorization"] = ticket;
    }
    const reply = await fetch(`${url}/Client/${name}`, { method: "POST", headers, body: JSON.stringify(body) });
    return (await reply.json()).data;
  };
  const login = await call("LoginWithCustomID", { TitleId: "ZALV1", CustomId: "board-reader", CreateAccount: true });
  const page = await call("GetLeaderboard", { StatisticName: statistic, StartPosition: 0, MaxResultsCount: 100 },
    login.SessionTicket);
  return page.Leaderboard.filter((row) => row.PlayFabId !== login.PlayFabId);
}
