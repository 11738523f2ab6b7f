// The browser build's costs, in the system's Chromium against zalvoria-server --web on
// loopback (run by `make bench`, beside the desktop benchmarks):
// - bytes on a first visit, as sent (compressed)          goal: at most 2.5 MB
// - first frame of the game after navigation, cold        goal: at most 1.5 s
//   and from the service worker's copy                    goal: at most 0.5 s
// - main-thread time per frame while a question is drawn  goal: at most 8 ms
// - memory: the wasm heap and the JS heap                 goal: at most 64 MB
// Usage: node bench.mjs --server PROGRAM --web DIR [--runs N]
import path from "node:path";
import { GamePage, launch, removeFolder, startServer, tempFolder } from "../../tests/web/harness.mjs";

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith("--")) {
    pairs.push([arg.slice(2), all[i + 1]]);
  }
  return pairs;
}, []));
const runs = Number(args.runs || 5);
const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];
const mb = (bytes) => (bytes / 1e6).toFixed(2);

const work = tempFolder("web-bench");
const server = await startServer({ program: args.server, web: args.web, db: path.join(work, "board.sqlite") });
const url = `${server.url}/?test`;
const results = { firstVisitBytes: [], coldMs: [], workerMs: [], frameMs: [], wasmHeap: [], jsHeap: [] };
try {
  for (let run = 0; run < runs; run++) {
    const context = await launch(path.join(work, `profile-${run}`), {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
    });
    const page = context.pages()[0] || await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    let bytes = 0;
    cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
    const game = new GamePage(page);

    await page.goto(url);
    await game.ready();
    results.firstVisitBytes.push(bytes);
    results.coldMs.push(await page.evaluate(() => Module.zalvoriaFirstFrame));
    // Wait for the service worker to hold the build, then come back.
    await page.waitForFunction(async () => {
      const names = await caches.keys();
      return names.length > 0 && navigator.serviceWorker.controller !== null;
    }, null, { timeout: 20000 });
    await page.reload();
    await game.ready();
    results.workerMs.push(await page.evaluate(() => Module.zalvoriaFirstFrame));

    // A question drawn step by step.
    await game.waitForTexts((t) => t.has("Canvas/Name Panel/Heading"), "the name panel");
    await game.tap("Canvas/Name Panel/OK");
    await game.tap("Canvas/Operations/Addition");
    await game.tap("Canvas/Easy/Set 1");
    await page.evaluate(() => { Module.zalvoriaFrameMs = []; });
    await game.tap("Canvas/Levels/Buttons/Level 1");
    await game.settled("Canvas/Keypad/Check");
    await page.waitForTimeout(1500);
    const frames = await page.evaluate(() => Module.zalvoriaFrameMs);
    results.frameMs.push(median(frames));
    const heap = await cdp.send("Runtime.getHeapUsage");
    results.jsHeap.push(heap.usedSize);
    results.wasmHeap.push(await page.evaluate(() => Module.HEAP8.length));
    await context.close();
  }
} finally {
  await server.stop();
  removeFolder(work);
}

const line = (what, value, goal, ok) =>
  console.log(`${what.padEnd(44)} ${value.padStart(10)}   goal ${goal.padEnd(10)} ${ok ? "met" : "MISSED"}`);
const bytes = median(results.firstVisitBytes);
const cold = median(results.coldMs);
const worker = median(results.workerMs);
const frame = median(results.frameMs);
const memory = median(results.wasmHeap) + median(results.jsHeap);
console.log(`browser build, median of ${runs} fresh profiles:`);
line("bytes on a first visit (as sent)", `${mb(bytes)} MB`, "2.5 MB", bytes <= 2.5e6);
line("first frame after navigation, cold", `${cold.toFixed(0)} ms`, "1500 ms", cold <= 1500);
line("first frame from the service worker", `${worker.toFixed(0)} ms`, "500 ms", worker <= 500);
line("main thread per frame, a question drawn", `${frame.toFixed(2)} ms`, "8 ms", frame <= 8);
line(`memory: wasm ${mb(median(results.wasmHeap))} MB + JS ${mb(median(results.jsHeap))} MB`,
  `${mb(memory)} MB`, "64 MB", memory <= 64e6);
