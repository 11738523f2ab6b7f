// The teacher's page in headless Chromium: a teacher logs in, makes a class, sees a child who
// joined it (through the calls the game makes) and solved three questions, one after two wrong
// tries; makes a lesson, which the child's game fetches and plays; and finds it all in the CSV.
// The child's name is markup, and must show as text.
//
//   node teacher_page_test.mjs SERVER_BINARY
// Starts its own server on a free port over a database in a fresh folder. Exit 77: skipped
// (no Chromium).

import { spawn, execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const server = process.argv[2];
const browserPath = process.env.ZALVORIA_CHROMIUM || "/usr/bin/chromium";
if (!existsSync(browserPath)) {
  console.log("skipped: no Chromium at " + browserPath);
  process.exit(77);
}

const root = process.env.ZALVORIA_TEST_TMP || tmpdir();
mkdirSync(root, { recursive: true });
const folder = mkdtempSync(join(root, "teacher-web-"));
const database = join(folder, "classroom.sqlite");
const failures = [];
function check(condition, what) {
  if (!condition) {
    failures.push(what);
    console.log("FAILED: " + what);
  } else {
    console.log("ok: " + what);
  }
}

const added = execFileSync(server, ["teacher", "add", "Ms Rivera", "--db", database]).toString();
const password = /password: (\S+)/.exec(added)[1];

const child = spawn(server, ["--host", "127.0.0.1", "--port", "0", "--db", database],
  { stdio: ["ignore", "pipe", "inherit"] });
const port = await new Promise((resolve, reject) => {
  let seen = "";
  child.stdout.on("data", (chunk) => {
    seen += chunk;
    const found = /listening on 127\.0\.0\.1:(\d+)/.exec(seen);
    if (found) {
      resolve(Number(found[1]));
    }
  });
  child.on("exit", () => reject(new Error("the server ended before it listened")));
  setTimeout(() => reject(new Error("the server did not start")), 10000);
});
const base = "http://127.0.0.1:" + port;

async function call(path, body, ticket) {
  const headers = { "Content-Type": "application/json" };
  if (ticket) {
    headers["X-Authorization"] = ticket;
  }
  const answer = await fetch(base + path, { method: "POST", headers, body: JSON.stringify(body) });
  return answer.json();
}

const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) {
  args.push("--no-sandbox");
}
const profile = mkdtempSync(join(folder, "profile-"));
let context;
try {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: browserPath, headless: true, args,
  });
  const page = context.pages()[0] || await context.newPage();
  const problems = [];
  page.on("dialog", (dialog) => { problems.push("a dialog: " + dialog.message()); dialog.dismiss(); });
  // The page's first question (is there a login?) is answered 401 before the login, and the
  // browser asks for a /favicon.ico the server does not have; any other refusal is a fault.
  page.on("response", (response) => {
    const path = new URL(response.url()).pathname;
    const expected = (path === "/teacher/api/session" && response.status() === 401) ||
      path === "/favicon.ico";
    if (response.status() >= 400 && !expected) {
      problems.push(response.status() + " for " + path);
    }
  });
  page.on("console", (message) => {
    if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) {
      problems.push("console: " + message.text());
    }
  });
  page.on("pageerror", (error) => problems.push("page error: " + error.message));

  await page.goto(base + "/teacher");
  await page.locator("#login-view").waitFor();
  await page.fill("#login-name", "Ms Rivera");
  await page.fill("#login-password", password);
  await page.click("#login-button");
  await page.locator("#classes-view").waitFor();
  await page.fill("#new-class-name", "4B");
  await page.click("#new-class-button");
  await page.locator("#class-view").waitFor();
  const code = (await page.textContent("#class-code")).trim();
  check(/^[A-HJKMNP-Z]{6}$/.test(code), "the class has a join code (" + code + ")");

  // The child's game: its login, the join, three questions solved (one after two wrong tries).
  const name = "<script>alert(1)</script>";
  const login = await call("/Client/LoginWithCustomID",
    { TitleId: "ZALV1", CustomId: "install-ana", CreateAccount: true });
  const ticket = login.data.SessionTicket;
  const joined = await call("/class/join", { Code: code, Name: name }, ticket);
  check(joined.code === 200 && joined.data.Class.Name === "4B", "the child joined the class");
  const now = Math.floor(Date.now() / 1000);
  const results = await call("/class/results", {
    BatchId: "ana-1", Experience: 45, HighScore: 9,
    Sets: [{ Set: "add/easy-set1", Solved: 3, QuestionIndex: 3, LastActive: now }],
    Questions: [
      { Set: "add/easy-set1", Line: "3 + 2 = 5", WrongTries: 0 },
      { Set: "add/easy-set1", Line: "5 + 2 = 7", WrongTries: 2, Help: true },
      { Set: "add/easy-set1", Line: "5 + 3 = 8", WrongTries: 0 },
    ],
  }, ticket);
  check(results.code === 200 && results.data.Applied === true, "the results were taken");

  await page.click("#back-to-classes");
  await page.locator("#classes-view").waitFor();
  await page.click(".open-class");
  await page.locator("#children tbody tr").first().waitFor();
  const shown = await page.textContent("#children tbody .child-name");
  check(shown === name, "the child's name shows as text: " + shown);
  check(await page.locator("#children script").count() === 0, "no script element made from the name");
  const progress = await page.textContent("#children tbody .progress");
  check(progress.includes("add: 3 solved"), "the child's progress shows: " + progress);
  const hard = await page.locator("#hard tbody tr").first().textContent();
  check(hard.includes("5 + 2 = 7") && hard.includes("2") && hard.includes("100% of 1"),
    "the hard question shows with its wrong tries and help: " + hard);

  // A lesson from the form.
  await page.fill("#lesson-title", "Two-digit sums");
  await page.selectOption("#lesson-operation", "add");
  await page.fill("#lesson-digits", "2");
  await page.fill("#lesson-count", "10");
  await page.click("#lesson-button");
  await page.locator("#lessons .lesson").first().waitFor();
  const lessonLine = await page.textContent("#lessons .lesson");
  check(lessonLine.includes("Two-digit sums") && lessonLine.includes("10 questions"),
    "the lesson shows: " + lessonLine);

  // The child's game lists it and plays it.
  const lessons = await call("/class/lessons", {}, ticket);
  const lesson = lessons.data.Lessons[0];
  const lines = lesson.Text.split("\n");
  check(lines.length === 10 && lines.every((line) => /^\d+ \+ \d+ = \d+$/.test(line)),
    "the game fetched the lesson's ten questions");
  await call("/class/results", {
    BatchId: "ana-2",
    Sets: [{ Set: lesson.Set, Solved: 2, QuestionIndex: 2, LastActive: now }],
    Questions: [{ Set: lesson.Set, Line: lines[0], WrongTries: 1 }, { Set: lesson.Set, Line: lines[1] }],
  }, ticket);
  await page.click("#back-to-classes");
  await page.click(".open-class");
  await page.locator("#children tbody .progress").waitFor();
  await page.waitForFunction(() => document.querySelector("#children tbody .progress").textContent.includes("lesson"));
  check((await page.textContent("#children tbody .progress")).includes("lesson: 2 solved"),
    "the class page shows the lesson's progress");
  await page.click("#children tbody .child-name");
  await page.locator("#child-view").waitFor();
  check((await page.textContent("#child-sets")).includes(lesson.Set), "the child's page lists the lesson's set");
  await page.click("#back-to-class");
  await page.locator("#class-view").waitFor();

  // The CSV, as the link fetches it with the page's login.
  const href = await page.getAttribute("#csv-link", "href");
  const csv = await page.evaluate(async (path) => (await fetch(path)).text(), href);
  check(csv.includes("\"Two-digit sums\",\"" + lesson.Set + "\",\"add\",\"10\""), "the CSV holds the lesson");
  check(csv.includes("\"" + name + "\",\"" + lesson.Set + "\",\"2\""), "the CSV holds the child's lesson progress");

  check(problems.length === 0, "no dialog, script error or refused resource: " + problems.join("; "));
} catch (error) {
  failures.push(String(error && error.stack || error));
  console.log("FAILED: " + (error && error.stack || error));
} finally {
  if (context) {
    await context.close();
  }
  child.kill("SIGTERM");
  await new Promise((resolve) => child.on("exit", resolve));
  rmSync(folder, { recursive: true, force: true });
}
process.exit(failures.length === 0 ? 0 : 1);
