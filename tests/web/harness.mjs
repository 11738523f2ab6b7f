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

// Counts, inside every page, the calls it has on the wire (XMLHttpRequest, which the game's
// fetches use, and fetch): from the send to the call's end, whatever that end is.
function countCalls() {
  let open = 0;
  const send = XMLHttpRequest.prototype.send;
  XMLHttpRequest.prototype.send = function (...args) {
    open++;
    this.addEventListener("loadend", () => { open--; }, { once: true });
    try {
      return send.apply(this, args);
    } catch (error) {
      open--;
      throw error;
    }
  };
  const fetched = window.fetch;
  window.fetch = function (...args) {
    open++;
    return fetched.apply(this, args).finally(() => { open--; });
  };
  window.zalvoriaCallsOnTheWire = () => open;
}

// A browser of its own on a fresh profile folder; sandboxed unless run as root (playwright
// leaves the sandbox out only when told so). Its pages count their calls (see quiet()).
export async function launch(profile, options = {}) {
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    args: browserArgs(),
    chromiumSandbox: !asRoot,
    ...options,
  });
  await context.addInitScript(countCalls);
  return context;
}

// The page's test hook.
export class GamePage {
  constructor(page) {
    this.page = page;
  }

  // Waits until the page has had no call on the wire and nothing to write back to IndexedDB
  // for a moment: what it was told has been kept. The calls are counted by the page itself
  // (launch() sets that up): the browser's request events, as the driver hears them, can miss
  // the end of a request (one the service worker answered, or one under load), and a request
  // that never ends would keep the page busy for good.
  async quiet(timeout = 20000) {
    const end = Date.now() + timeout;
    let since = Date.now();
    let state = {};
    while (Date.now() < end) {
      // Two animation frames first: a reply that has just come is handed to the game by the
      // frame loop, and what it writes shows as a write-back.
      state = await this.page.evaluate(async () => {
        for (let i = 0; i < 2; i++) {
          await new Promise((shown) => requestAnimationFrame(shown));
        }
        const d = Module.zalvoriaData;
        return {
          calls: window.zalvoriaCallsOnTheWire ? zalvoriaCallsOnTheWire() : null,
          busy: !!d && d.busy,
          changed: !!d && d.changed,
        };
      });
      if (state.calls === null) {
        throw new Error("the page does not count its calls (open it in a browser from launch())");
      }
      if (state.calls > 0 || state.busy || state.changed) {
        since = Date.now();
      } else if (Date.now() - since >= 300) {
        return;
      }
      await this.page.waitForTimeout(30);
    }
    throw new Error(`the page never came to rest: ${JSON.stringify(state)}`);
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
    throw new Error(`gave up waiting for ${what}; shown: ${JSON.stringify([...last].slice(0, 40))}; ` +
      `page: ${JSON.stringify(await this.state())}`);
  }

  // How the page stands, for a failure's report: frames shown and run, whether the browser
  // still gives it animation frames, the write-back, what has the focus.
  state() {
    return this.page.evaluate(async () => {
      const animating = await Promise.race([
        new Promise((frame) => requestAnimationFrame(() => frame(true))),
        new Promise((none) => setTimeout(() => none(false), 1000)),
      ]);
      const data = Module.zalvoriaData || {};
      return {
        shown: Module.zalvoriaFrames || 0,
        run: (Module.zalvoriaFrameMs || []).length,
        animating,
        writingBack: !!data.busy,
        unwritten: !!data.changed,
        focus: document.activeElement ? document.activeElement.id || document.activeElement.tagName : null,
        visibility: document.visibilityState,
      };
    });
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
    throw new Error(`${objectPath} is not shown; page: ${JSON.stringify(await this.state())}`);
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
