// The whole class in one run: the teacher's page in headless Chromium, and a child's headless
// game. The teacher logs in and makes a class; the child's game chooses its name (markup, which
// must show as text), joins with the class's code and solves three questions, one after two
// wrong tries, and the teacher sees the child and the question the child found hard. The
// teacher makes a lesson; the game lists it in the addition menu and plays it, and the
// teacher's page and the CSV show it. A child's ticket opens no teacher call, and another
// teacher is refused this teacher's class.
//
//   node teacher_page_test.mjs SERVER_BINARY GAME_BINARY SOURCE_DIR
// Starts its own server on a free port over a database in a fresh folder, and the game on a
// data folder of its own. Exit 77: skipped (no Chromium).

import { spawn, execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { chromium } from "playwright-core";

const [server, gameProgram, sourceDir] = process.argv.slice(2);
const browserPath = process.env.ZALVORIA_CHROMIUM || "/usr/bin/chromium";
if (!existsSync(browserPath)) {
  console.log("skipped: no Chromium at " + browserPath);
  process.exit(77);
}

// Whether the game sends its per-question results to the class itself: once it has its class
// outbox (or when ZALVORIA_GAME_SENDS_RESULTS=1 says so). Until then the test sends for it,
// under the game's own login, the batch it would send; every check of what the teacher sees of
// the child's results is the same either way (see ChildResults below).
const GAME_SENDS_RESULTS = process.env.ZALVORIA_GAME_SENDS_RESULTS === "1" ||
  existsSync(join(sourceDir, "src/leaderboard/class_outbox.h"));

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

function addTeacher(name) {
  const added = execFileSync(server, ["teacher", "add", name, "--db", database]).toString();
  return /password: (\S+)/.exec(added)[1];
}
const password = addTeacher("Ms Rivera");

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

// A headless game fed its script line by line. run() sends commands and resolves with what
// they printed: each batch ends with a question for a key no game has, whose answer marks the
// end of the batch's output.
class Game {
  constructor(dataDir) {
    this.dataDir = dataDir;
    this.out = "";
    this.waiting = [];
    this.marks = 0;
    this.process = spawn(gameProgram, ["--headless", "--data-dir", dataDir, "--seed", "1",
      "--server", base, "--script", "-"], { stdio: ["pipe", "pipe", "inherit"] });
    this.process.stdout.on("data", (chunk) => {
      this.out += chunk;
      this.waiting = this.waiting.filter((w) => !w.settle());
    });
    this.process.on("exit", (status) => {
      this.ended = status;
      this.waiting.forEach((w) => w.settle());
    });
  }

  run(...commands) {
    const mark = "Zalvoria Test Mark " + ++this.marks;
    const from = this.out.length;
    this.process.stdin.write(commands.join("\n") + "\npref " + mark + "\n");
    return new Promise((resolve, reject) => {
      const settle = () => {
        const end = this.out.indexOf(mark + " missing", from);
        if (end >= 0) {
          resolve(this.out.slice(from, end));
          return true;
        }
        if (this.ended !== undefined) {
          reject(new Error("the game ended (" + this.ended + ") during: " + commands.join("; ")));
          return true;
        }
        return false;
      };
      if (!settle()) {
        this.waiting.push({ settle });
      }
    });
  }

  // A label's text, or an object's state.
  async print(path) {
    const out = await this.run("print " + path);
    const line = out.split("\n").find((l) => l.startsWith(path + " = ") || l.startsWith(path + ": "));
    return line === undefined ? undefined : line.slice(path.length + (line[path.length] === ":" ? 2 : 3));
  }

  async pref(key) {
    const out = await this.run("pref " + key);
    const line = out.split("\n").find((l) => l.startsWith(key + " = "));
    return line === undefined ? undefined : line.slice(key.length + 3);
  }

  // Answers the grown-ups' gate right: its answers are the lines of the gate's questions.
  async passGate() {
    const gateSource = readFileSync(join(sourceDir, "src/outreach/parent_gate.cpp"), "utf8");
    const rightAnswers = [...gateSource.matchAll(/\{"[^"]+\?",\s*"([^"]+)",/g)].map((m) => m[1]);
    for (let i = 1; i <= 4; i++) {
      if (rightAnswers.includes(await this.print("Canvas/Parent Gate/Card/Answer " + i + "/Label"))) {
        await this.run("tap Canvas/Parent Gate/Card/Answer " + i, "wait 1");
        return true;
      }
    }
    return false;
  }

  // Answers the question shown: each wrong answer in `wrong` first, then the right one; then
  // goes on to the next question.
  // Resolves with how many of the answers the game found wrong.
  async answer(answer, wrong = []) {
    let said = "";
    for (const miss of wrong) {
      said += await this.run("type " + miss, "key Return", "wait 1", ...[...miss].map(() => "key Backspace"));
    }
    said += await this.run("type " + answer, "key Return", "wait 1", "tap Canvas/Panel Complete/Next", "wait 5");
    return said.split("\n").filter((line) => line === "log: wrong answer").length;
  }

  async quit() {
    this.process.stdin.end();
    if (this.ended === undefined) {
      await new Promise((resolve) => this.process.on("exit", resolve));
    }
  }
}

// What the teacher's page is to show of the child's results: the game's own batch when it
// sends one, else the same batch sent for it under its install's login.
async function ChildResults(game, batch) {
  if (GAME_SENDS_RESULTS) {
    console.log("ok: the game sends its own results");
    return;
  }
  const installId = readFileSync(join(game.dataDir, "install-id"), "utf8").split("\n")[0];
  const login = await call("/Client/LoginWithCustomID",
    { TitleId: "ZALV1", CustomId: installId, CreateAccount: false });
  const sent = await call("/class/results", batch, login.data.SessionTicket);
  check(sent.code === 200 && sent.data.Applied === true, "the results were taken");
}

// The teacher's calls, each as the page would make it (the query's ids and the body's class
// filled in), for the refusals below.
function teacherCalls(classId, player) {
  return [
    ["GET", "session"], ["GET", "classes"], ["GET", "class?id=" + classId],
    ["GET", "class/child?id=" + classId + "&player=" + player], ["GET", "class/csv?id=" + classId],
    ["POST", "logout", {}], ["POST", "password", { Password: "x", NewPassword: "0123456789ab" }],
    ["POST", "classes", { Name: "Taken" }], ["POST", "class/code", { Class: classId }],
    ["POST", "class/remove-child", { Class: classId, Player: player }],
    ["POST", "class/remove", { Class: classId }],
    ["POST", "lessons", { Class: classId, Title: "Mine", Operation: "add", Digits: 1, Questions: 1 }],
  ];
}
async function teacherCall([method, path, body], headers) {
  const answer = await fetch(base + "/teacher/api/" + path, {
    method, headers: { "Content-Type": "application/json", ...headers },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return answer.status;
}

const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
  "--disable-background-networking", "--disable-component-update", "--disable-sync"];
if (process.getuid && process.getuid() === 0) {
  args.push("--no-sandbox");
}
const profile = mkdtempSync(join(folder, "profile-"));
const game = new Game(mkdtempSync(join(folder, "game-")));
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

  // The child's game: its name on the first start, the join behind the grown-ups' gate.
  const name = "<script>alert(1)</script>";
  await game.run("wait 1", "tap Canvas/Name Panel/Field", "text " + name,
    "tap Canvas/Name Panel/OK", "wait 1");
  check(await game.pref("Player Username") === name, "the game took the child's name");
  await game.run("scene settings", "wait 1", "tap Canvas/Server/Class",
    "tap Canvas/Class/Card/Not Joined/Field", "text " + code,
    "tap Canvas/Class/Card/Not Joined/Join", "wait 1");
  check(await game.passGate(), "the grown-ups' gate let the join through");
  check(await game.print("Canvas/Class/Card/Name") === "Class: 4B", "the game joined the class");

  // Three questions of the first easy addition set, the second after two wrong tries.
  const setLines = readFileSync(join(sourceDir, "assets/sets/add/easy-set1.txt"), "utf8").split("\n");
  const answerOf = (line) => line.split(" = ")[1].trim();
  await game.run("scene levels-add-easy-1", "wait 1", "tap Canvas/Levels/Buttons/Level 1", "wait 5");
  const wrongTries = [await game.answer(answerOf(setLines[0])),
    await game.answer(answerOf(setLines[1]), ["1", "2"]), await game.answer(answerOf(setLines[2]))];
  check(wrongTries.join() === "0,2,0", "the game took the second answer after two wrong tries: " + wrongTries);
  check(await game.pref("add Total Solve Easy Set 1") === "3", "the game solved three questions");
  const now = Math.floor(Date.now() / 1000);
  await ChildResults(game, {
    BatchId: "ana-1", Experience: 6,
    Sets: [{ Set: "add/easy-set1", Solved: 3, QuestionIndex: 3, LastActive: now }],
    Questions: [
      { Set: "add/easy-set1", Line: setLines[0], WrongTries: 0 },
      { Set: "add/easy-set1", Line: setLines[1], WrongTries: 2 },
      { Set: "add/easy-set1", Line: setLines[2], WrongTries: 0 },
    ],
  });

  await page.click("#back-to-classes");
  await page.locator("#classes-view").waitFor();
  await page.click(".open-class");
  await page.locator("#children tbody tr").first().waitFor();
  const shown = await page.textContent("#children tbody .child-name");
  check(shown === name, "the child's name shows as text: " + shown);
  check(await page.locator("#children script").count() === 0, "no script element made from the name");
  const progress = await page.textContent("#children tbody .progress");
  check(progress.includes("add: 3 solved"), "the child's progress shows: " + progress);
  const hard = await page.locator("#hard tbody tr").first().locator("td").allTextContents();
  check(hard[0] === setLines[1] && hard[2] === "2" && hard[3] === "0% of 1",
    "the hard question shows with its wrong tries and no help: " + hard.join(" | "));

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

  // The child's game lists it under the addition menu's class lessons, keeps it in its data
  // folder and plays it: the first question after one wrong try, then the second.
  await game.run("scene menu-add", "wait 1");
  check(await game.print("Canvas/Class Lessons/Label") === "Class lessons: 1",
    "the addition menu shows the class lesson");
  await game.run("tap Canvas/Class Lessons", "wait 1");
  check(await game.print("Canvas/Lessons/List/Lesson 1/Title") === "Two-digit sums",
    "the class lessons list the lesson by its title");
  const kept = JSON.parse(readFileSync(join(game.dataDir, "class-lessons.json"), "utf8"));
  const lesson = kept[0];
  const lines = lesson.Text.split("\n");
  check(kept.length === 1 && lines.length === 10 && lines.every((line) => /^\d+ \+ \d+ = \d+$/.test(line)),
    "the game keeps the lesson's ten questions");
  await game.run("tap Canvas/Lessons/List/Lesson 1", "wait 1", "tap Canvas/Levels/Buttons/Level 1",
    "wait 5");
  await game.answer(answerOf(lines[0]), ["0"]);
  await game.answer(answerOf(lines[1]));
  await game.run("tap Canvas/Back", "wait 1");
  check(await game.print("Canvas/Total") === "Total Solve : 2 / 10", "the game played the lesson");
  // Kept under its class's key as well as its id: another server's lesson of that id is another.
  const classKey = await game.pref("Class Key");
  check(/^[0-9a-f]{16}$/.test(classKey), "the joined class has a key: " + classKey);
  const progressName = "lesson-" + classKey + "-" + lesson.Id;
  check(existsSync(join(game.dataDir, progressName + ".dat")), "the lesson's solved list is its own");
  check(await game.pref("add Total Solve Easy") === "3", "the lesson counts in no set's total");
  await ChildResults(game, {
    BatchId: "ana-2",
    Sets: [{ Set: lesson.Set, Solved: 2, QuestionIndex: 2, LastActive: now }],
    Questions: [{ Set: lesson.Set, Line: lines[0], WrongTries: 1 }, { Set: lesson.Set, Line: lines[1] }],
  });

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

  // A child's ticket, in its header or as the teacher's cookie, opens no teacher call.
  const classId = Number(new URL(href, base).searchParams.get("id"));
  const installId = readFileSync(join(game.dataDir, "install-id"), "utf8").split("\n")[0];
  const childLogin = await call("/Client/LoginWithCustomID",
    { TitleId: "ZALV1", CustomId: installId, CreateAccount: false });
  const ticket = childLogin.data.SessionTicket;
  const player = childLogin.data.PlayFabId;
  for (const teacherApi of teacherCalls(classId, player)) {
    for (const headers of [{ "X-Authorization": ticket }, { Cookie: "zalvoria_teacher=" + ticket }]) {
      const status = await teacherCall(teacherApi, headers);
      check(status === 401, "a child's ticket (" + Object.keys(headers)[0] + ") is refused on " +
        teacherApi[0] + " " + teacherApi[1] + ": " + status);
    }
  }

  // Another teacher, logged in, is answered as if the class were not there.
  const otherPassword = addTeacher("Mr Okafor");
  const other = await fetch(base + "/teacher/api/login", {
    method: "POST", headers: { "Content-Type": "application/json" },
    body: JSON.stringify({ Name: "Mr Okafor", Password: otherPassword }),
  });
  const cookie = other.headers.get("set-cookie").split(";")[0];
  const csrf = (await other.json()).data.Csrf;
  const classCalls = teacherCalls(classId, player).filter(([, path, body]) =>
    path.includes("id=") || (body && body.Class !== undefined));
  for (const teacherApi of classCalls) {
    const status = await teacherCall(teacherApi, { Cookie: cookie, "X-CSRF-Token": csrf });
    check(status === 404, "another teacher is refused " + teacherApi[0] + " " + teacherApi[1] + ": " + status);
  }
  await page.click("#back-to-classes");
  await page.click(".open-class");
  await page.locator("#children tbody .child-name").waitFor();
  check((await page.textContent("#class-code")).trim() === code &&
    (await page.textContent("#children tbody .child-name")) === name,
    "the class, its code and its child are as they were");

  check(problems.length === 0, "no dialog, script error or refused resource: " + problems.join("; "));
} catch (error) {
  failures.push(String(error && error.stack || error));
  console.log("FAILED: " + (error && error.stack || error));
} finally {
  if (context) {
    await context.close();
  }
  await game.quit();
  child.kill("SIGTERM");
  await new Promise((resolve) => child.on("exit", resolve));
  rmSync(folder, { recursive: true, force: true });
}
process.exit(failures.length === 0 ? 0 : 1);
