// The browser build in the system's Chromium, served by zalvoria-server --web on a port of
// its own:
//  1. home -> Addition -> Set 1 -> question 1 with real taps, answered; the page is reloaded
//     the moment the completion panel shows, and the solve is still there;
//  2. with the server stopped the page still opens (from its service worker), and a first
//     solve's points wait on the device;
//  3. with the server back they reach the board, once;
//  4. in a browser that gives the page no WebGL, it draws in software, whole, and takes taps.
// Usage: node play.mjs --server PROGRAM --web DIR [--shots DIR]
// Exits 77 (skipped) when there is no browser build to test, or the server cannot serve one.
import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync } from "node:fs";
import path from "node:path";
import { GamePage, board, browserArgs, launch, removeFolder, startServer, tempFolder } from "./harness.mjs";

const args = Object.fromEntries(process.argv.slice(2).reduce((pairs, arg, i, all) => {
  if (arg.startsWith("--")) {
    pairs.push([arg.slice(2), all[i + 1]]);
  }
  return pairs;
}, []));
if (!args.server || !args.web) {
  console.error("usage: node play.mjs --server PROGRAM --web DIR [--shots DIR]");
  process.exit(2);
}
if (!existsSync(path.join(args.web, "index.html"))) {
  console.log(`no browser build in ${args.web} (make web): skipped`);
  process.exit(77);
}

const usage = spawnSync(args.server, ["--help"], { encoding: "utf8" });
if (!`${usage.stdout}${usage.stderr}`.includes("--web")) {
  console.log(`${args.server} serves no browser build (no --web): skipped`);
  process.exit(77);
}

const work = tempFolder("web-test");
const db = path.join(work, "board.sqlite");
let passed = 0;
let failed = 0;
async function check(name, step) {
  try {
    await step();
    passed++;
    console.log(`ok: ${name}`);
  } catch (error) {
    failed++;
    console.log(`FAILED: ${name}\n  ${error.stack || error}`);
    throw error;
  }
}
function expect(what, actual, wanted) {
  if (actual !== wanted) {
    throw new Error(`${what}: ${JSON.stringify(actual)}, not ${JSON.stringify(wanted)}`);
  }
}

// Question n of the first addition set and its answer, as the set file has them.
const firstAnswers = ["5", "7"];

async function answer(game, digits) {
  for (const digit of digits) {
    await game.tap(`Canvas/Keypad/Key ${digit}`);
  }
  await game.tap("Canvas/Keypad/Check");
}

// Counts group their thousands with a narrow space.
const solvedAddition = (t) => t.get("Canvas/Operations/Addition/Solved")?.replace(/[\s\u202f\u2009]/g, " ");

let server = await startServer({ program: args.server, web: args.web, db });
const context = await launch(path.join(work, "profile"), {
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
});
const messages = [];
try {
  const page = context.pages()[0] || await context.newPage();
  const elsewhere = [];
  context.on("request", (r) => {
    if (!r.url().startsWith(`${server.url}/`)) {
      elsewhere.push(r.url());
    }
  });
  page.on("console", (m) => messages.push(m.text()));
  // The Chinese face's files, as the page asks for them.
  const faces = [];
  page.on("request", (r) => {
    if (/\/zh-Hans-(regular|bold)\.[0-9a-f]+\.otf$/.test(r.url())) {
      faces.push(r.url());
    }
  });
  page.on("pageerror", (e) => messages.push(`page error: ${e.message}`));
  const game = new GamePage(page);
  const home = `${server.url}/?test`;

  await check("the page opens at home, asks for a name, and takes one typed on the phone's keyboard", async () => {
    await page.goto(home);
    await game.ready();
    await game.waitForTexts((t) => t.get("Canvas/Name Panel/Heading") === "What is your name?", "the name panel");
    await game.tap("Canvas/Name Panel/Field");
    expect("what has the focus after a touch on the field", await page.evaluate(() => document.activeElement.id), "typing");
    await game.waitForTexts((t) => t.get("Canvas/Name Panel/Field") === "Your name|", "the field's caret");
    await page.keyboard.type("Adaa");
    await page.keyboard.press("Backspace");
    await game.waitForTexts((t) => t.get("Canvas/Name Panel/Field") === "Ada|", "the typed name");
    await game.tap("Canvas/Name Panel/OK");
    await game.waitForTexts((t) => !t.has("Canvas/Name Panel/Heading"), "the name panel to close");
    await game.waitForTexts((t) => [...t.values()].includes("Ada"), "the name at home");
    if (args.shots) {
      mkdirSync(args.shots, { recursive: true });
      await page.screenshot({ path: path.join(args.shots, "web-phone.png") });
    }
  });

  await check("the browser's back goes back one screen, and at home the page stays", async () => {
    await game.tap("Canvas/Operations/Addition");
    await game.settled("Canvas/Easy/Set 1");
    // Each set's title comes from its config, which the page carries as the desktop does.
    expect("the first set's title", (await game.texts()).get("Canvas/Easy/Set 1/Title"), "Sums to 100");
    await page.evaluate(() => history.back());
    await game.waitForTexts((t) => solvedAddition(t) === "0 / 10 000", "home again");
    await page.evaluate(() => history.back());
    await game.waitForTexts((t) => t.has("Canvas/Operations/Addition/Name") && t.has("Canvas/Title"), "home still");
    expect("the page's address", new URL(page.url()).pathname, "/");
  });

  await check("question 1 of Set 1 is answered with taps, and kept across a reload at once", async () => {
    await game.tap("Canvas/Operations/Addition");
    await game.tap("Canvas/Easy/Set 1");
    await game.tap("Canvas/Levels/Buttons/Level 1");
    if (args.shots) {
      await game.settled("Canvas/Keypad/Check");
      // The question is drawn a piece at a time: shot once nothing more comes.
      let count = -1;
      let since = Date.now();
      while (Date.now() - since < 600) {
        const now = (await game.texts()).size;
        if (now !== count) {
          count = now;
          since = Date.now();
        }
        await page.waitForTimeout(50);
      }
      await page.screenshot({ path: path.join(args.shots, "web-phone-question.png") });
    }
    await answer(game, firstAnswers[0]);
    await page.waitForFunction(() => {
      const at = JSON.parse(UTF8ToString(Module.ccall("zalvoria_test_find", "number", ["string"],
        ["Canvas/Panel Complete"])));
      return at !== null;
    }, null, { polling: "raf", timeout: 20000 });
    await page.reload();
    await game.ready();
    const shown = await game.waitForTexts((t) => solvedAddition(t) !== undefined, "home after the reload");
    expect("Addition's solved count after the reload", solvedAddition(shown), "1 / 10 000");
  });

  await check("the board has the first solve's point", async () => {
    const rows = await board(server.url, "ExperienceTotalScore");
    expect("players on the board", rows.length, 1);
    expect("their experience", rows[0].StatValue, 1);
  });

  await server.stop();
  await check("with the server gone the page opens from its service worker and plays", async () => {
    await page.reload();
    await game.ready();
    await game.waitForTexts((t) => solvedAddition(t) === "1 / 10 000", "home from the offline copy");
    await game.tap("Canvas/Operations/Addition");
    await game.tap("Canvas/Easy/Set 1");
    await game.tap("Canvas/Levels/Buttons/Level 2");
    await answer(game, firstAnswers[1]);
    await page.waitForFunction(() => JSON.parse(UTF8ToString(Module.ccall("zalvoria_test_find",
      "number", ["string"], ["Canvas/Panel Complete"]))) !== null, null, { polling: "raf", timeout: 20000 });
  });

  server = await startServer({ program: args.server, web: args.web, db, port: server.port });
  await check("with the server back the waiting points reach the board once", async () => {
    await page.reload();
    await game.ready();
    await game.waitForTexts((t) => solvedAddition(t) === "2 / 10 000", "home with two solved");
    const end = Date.now() + 20000;
    let rows = [];
    while (Date.now() < end) {
      rows = await board(server.url, "ExperienceTotalScore");
      if (rows.length === 1 && rows[0].StatValue >= 3) {
        break;
      }
      await page.waitForTimeout(100);
    }
    expect("players on the board", rows.length, 1);
    expect("their experience (1 + 2, each sent once)", rows[0].StatValue, 3);
    // Another visit sends nothing again, once the page has kept that the points went out (a
    // page closed before IndexedDB holds that sends them again).
    await game.quiet();
    await page.reload();
    await game.ready();
    await game.waitForTexts((t) => solvedAddition(t) === "2 / 10 000", "home again");
    rows = await board(server.url, "ExperienceTotalScore");
    expect("their experience after another visit", rows[0].StatValue, 3);
  });

  await check("turned to landscape the canvas fills the new viewport at the screen's pixel ratio", async () => {
    await page.setViewportSize({ width: 844, height: 390 });
    // (One pixel per CSS pixel where the browser gave the page no WebGL: see below.)
    await page.waitForFunction(() => {
      const c = document.getElementById("canvas");
      const ratio = c.getContext("webgl2") || c.getContext("webgl") ? devicePixelRatio : 1;
      return c.width === 844 * ratio && c.height === 390 * ratio;
    }, null, { timeout: 10000 });
    await game.waitForTexts((t) => solvedAddition(t) === "2 / 10 000", "home in landscape");
    const at = await game.settled("Canvas/Operations/Addition");
    if (!(at.x > 0 && at.x < 844 && at.y > 0 && at.y < 390)) {
      throw new Error(`Addition lies outside the landscape page: ${JSON.stringify(at)}`);
    }
    await page.setViewportSize({ width: 390, height: 844 });
  });

  await check("nothing was asked of any other origin", async () => {
    expect("requests elsewhere", elsewhere.join(" "), "");
  });

  if (args.shots) {
    await check("a tablet's screen", async () => {
      const tablet = await context.newPage();
      await tablet.setViewportSize({ width: 820, height: 1180 });
      await tablet.goto(home);
      const other = new GamePage(tablet);
      await other.ready();
      await other.waitForTexts((t) => solvedAddition(t) === "2 / 10 000", "home on the tablet");
      await tablet.screenshot({ path: path.join(args.shots, "web-tablet.png") });
      await tablet.close();
    });
  }
  await check("letters typed at once after a touch on a field reach it, also before the game's next frame, and Enter ends the edit", async () => {
    await game.tap("Canvas/More/Settings");
    const field = "Canvas/Server/Field/Text";
    const at = await game.settled(field);
    // The touch and the typing in one task of the page, as on a slow tablet or while a frame
    // waits for its write-back: the game takes them in the order they came.
    await page.evaluate(({ x, y }) => {
      const canvas = document.getElementById("canvas");
      const finger = new Touch({ identifier: 7, target: canvas, clientX: x, clientY: y });
      const touch = (kind, down) => canvas.dispatchEvent(new TouchEvent(kind, {
        touches: down, targetTouches: down, changedTouches: [finger], bubbles: true, cancelable: true,
      }));
      touch("touchstart", [finger]);
      touch("touchend", []);
      const box = document.getElementById("typing");
      box.value += "ht";
      box.dispatchEvent(new InputEvent("input", { inputType: "insertText", data: "ht" }));
    }, at);
    await game.waitForTexts((t) => t.get(field) === "ht|", "the letters in the field");
    // The keyboard's Enter ends the edit, and the page's box lets go of the focus with it.
    await page.keyboard.press("Enter");
    await game.waitForTexts((t) => t.get(field) === "ht", "the edit to end");
    await page.waitForFunction(() => document.activeElement.id === "canvas", null, { timeout: 20000 });
    await page.evaluate(() => history.back());
    await game.waitForTexts((t) => t.has("Canvas/More/Settings/Label") && !t.has(field), "home again");
  });

  await check("a language chosen in Settings comes from the page's own catalogues, and stays after a reload", async () => {
    await game.tap("Canvas/More/Settings");
    const caption = "Canvas/Language/Choice/Label";
    let t = await game.waitForTexts((t) => t.get(caption) === "English", "the language row");
    for (let taps = 0; taps < 8 && t.get(caption) !== "Deutsch"; taps++) {
      const before = t.get(caption);
      await game.tap("Canvas/Language/Choice");
      t = await game.waitForTexts((t) => t.get(caption) !== before, "the next language");
    }
    expect("the language row's caption", t.get(caption), "Deutsch");
    await page.evaluate(() => history.back());
    await game.waitForTexts((t) => t.get("Canvas/More/Settings/Label") === "Einstellungen", "home in German");
    await game.quiet();
    await page.reload();
    await game.ready();
    await game.waitForTexts((t) => t.get("Canvas/More/Settings/Label") === "Einstellungen", "home in German again");
  });
  await check("the Chinese face comes as files of its own once Chinese is chosen, and not before", async () => {
    expect("the face's files asked for before Chinese", faces.length, 0);
    await game.tap("Canvas/More/Settings");
    const caption = "Canvas/Language/Choice/Label";
    let t = await game.waitForTexts((t) => t.get(caption) === "Deutsch", "the language row");
    for (let taps = 0; taps < 10 && t.get(caption) !== "\u4e2d\u6587"; taps++) {
      const before = t.get(caption);
      await game.tap("Canvas/Language/Choice");
      t = await game.waitForTexts((t) => t.get(caption) !== before, "the next language");
    }
    expect("the language row's caption", t.get(caption), "\u4e2d\u6587");
    const end = Date.now() + 20000;
    const came = () => messages.some((m) => m.includes("the Chinese face came"));
    while (!came() && Date.now() < end) {
      await page.waitForTimeout(50);
    }
    expect("the page's word that the face came", came(), true);
    expect("the face's files asked for", faces.length, 2);
  });
  await check("in Arabic the page lays the screens out from the right: the way back beside the title's right", async () => {
    const caption = "Canvas/Language/Choice/Label";
    const arabic = "\u0627\u0644\u0639\u0631\u0628\u064a\u0629";
    let t = await game.waitForTexts((t) => t.has(caption), "the language row");
    for (let taps = 0; taps < 10 && !t.get(caption).startsWith(arabic); taps++) {
      const before = t.get(caption);
      await game.tap("Canvas/Language/Choice");
      t = await game.waitForTexts((t) => t.get(caption) !== before, "the next language");
    }
    expect("the language row's caption", t.get(caption).startsWith(arabic), true);
    await game.quiet();
    const back = await game.find("Canvas/Header/Back");
    const title = await game.find("Canvas/Header/Title");
    expect("the way back right of the title", back.x > title.x, true);
    if (args.shots) {
      await page.screenshot({ path: path.join(args.shots, "web-arabic-settings.png") });
      }
    });
  // A browser may give a page no WebGL (no usable graphics, or a graphics process that did
  // not start in time): the page then draws in software, and still fills its canvas and takes
  // taps where it shows things.
  await check("without WebGL the page draws in software over its whole canvas, and a tap lands on what it shows", async () => {
    const plain = await launch(path.join(work, "profile-software"), {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
      args: [...browserArgs(), "--disable-3d-apis"],
    });
    try {
      const tab = plain.pages()[0] || await plain.newPage();
      const other = new GamePage(tab);
      await tab.goto(home);
      await other.ready();
      const canvas = await tab.evaluate(() => {
        const c = document.getElementById("canvas");
        return { webgl: !!(c.getContext("webgl2") || c.getContext("webgl")), width: c.width, height: c.height };
      });
      expect("the canvas", JSON.stringify(canvas), JSON.stringify({ webgl: false, width: 390, height: 844 }));
      await other.waitForTexts((t) => t.get("Canvas/Name Panel/Heading") === "What is your name?", "the name panel");
      await other.tap("Canvas/Name Panel/OK");
      await other.waitForTexts((t) => !t.has("Canvas/Name Panel/Heading"), "the name panel to close");
      if (args.shots) {
        await tab.screenshot({ path: path.join(args.shots, "web-phone-software.png") });
      }
    } finally {
      await plain.close();
    }
  });
} catch {
  console.log("the page said:\n  " + messages.slice(-30).join("\n  "));
} finally {
  await context.close();
  await server.stop();
  removeFolder(work);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
