// The teacher's page: talks to /teacher/api/ on this server. Every text that came from a
// child or a teacher is put on the page as text (textContent), never as markup.
"use strict";

const state = { csrf: "", classId: 0, classData: null };

const $ = (id) => document.getElementById(id);

function show(view) {
  for (const id of ["login-view", "classes-view", "class-view", "child-view"]) {
    $(id).hidden = id !== view;
  }
  $("logout").hidden = view === "login-view";
}

function say(text) {
  $("message").textContent = text || "";
}

async function api(method, path, body) {
  const headers = {};
  const init = { method, headers, credentials: "same-origin" };
  if (method !== "GET") {
    headers["Content-Type"] = "application/json";
    headers["X-CSRF-Token"] = state.csrf;
    init.body = JSON.stringify(body || {});
  }
  const answer = await fetch("/teacher/api/" + path, init);
  let reply = null;
  try {
    reply = await answer.json();
  } catch (e) {
    reply = null;
  }
  if (!reply || reply.code !== 200) {
    const error = new Error(reply && reply.errorMessage ? reply.errorMessage : "The server did not answer");
    error.status = answer.status;
    if (reply && reply.errorDetails) {
      error.message += ": " + Object.values(reply.errorDetails).flat().join(", ");
    }
    throw error;
  }
  return reply.data;
}

function cell(row, text) {
  const td = document.createElement("td");
  td.textContent = text === undefined || text === null ? "" : String(text);
  row.appendChild(td);
  return td;
}

function when(seconds) {
  if (!seconds) {
    return "never";
  }
  return new Date(seconds * 1000).toLocaleString(undefined, { dateStyle: "short", timeStyle: "short" });
}

function clear(element) {
  while (element.firstChild) {
    element.removeChild(element.firstChild);
  }
}

async function showClasses() {
  const data = await api("GET", "classes");
  const list = $("class-list");
  clear(list);
  for (const info of data.Classes) {
    const item = document.createElement("li");
    const button = document.createElement("button");
    button.className = "open-class";
    const name = document.createElement("span");
    name.textContent = info.Name;
    const code = document.createElement("span");
    code.className = "code";
    code.textContent = info.Code;
    button.append(name, code);
    button.addEventListener("click", () => openClass(info.Id).catch(failed));
    item.appendChild(button);
    list.appendChild(item);
  }
  show("classes-view");
}

async function openClass(id) {
  state.classId = id;
  const data = await api("GET", "class?id=" + id);
  state.classData = data;
  $("class-name").textContent = data.Class.Name;
  $("class-code").textContent = data.Class.Code;
  $("csv-link").href = "/teacher/api/class/csv?id=" + id;
  const children = $("children").tBodies[0];
  clear(children);
  for (const child of data.Children) {
    const row = document.createElement("tr");
    row.className = "child";
    const nameCell = document.createElement("td");
    const open = document.createElement("button");
    open.className = "link child-name";
    open.textContent = child.Name;
    open.addEventListener("click", () => openChild(child.Player).catch(failed));
    nameCell.appendChild(open);
    row.appendChild(nameCell);
    cell(row, child.Rank);
    cell(row, child.Experience);
    cell(row, when(child.LastActive));
    const progress = cell(row, "");
    progress.className = "progress";
    for (const [operation, summary] of Object.entries(child.Operations)) {
      const part = document.createElement("span");
      part.textContent = operation + ": " + summary.Solved + " solved in " + summary.Sets.length +
        (summary.Sets.length === 1 ? " set" : " sets");
      progress.appendChild(part);
    }
    const removeCell = document.createElement("td");
    const remove = document.createElement("button");
    remove.className = "remove-child";
    remove.textContent = "Remove";
    remove.addEventListener("click", () => removeChild(child).catch(failed));
    removeCell.appendChild(remove);
    row.appendChild(removeCell);
    children.appendChild(row);
  }
  const hard = $("hard").tBodies[0];
  clear(hard);
  for (const line of data.Hard) {
    const row = document.createElement("tr");
    cell(row, line.Line);
    cell(row, line.Set);
    cell(row, line.WrongTries);
    cell(row, Math.round(line.HelpShare * 100) + "% of " + line.Children);
    hard.appendChild(row);
  }
  for (const [id, entries] of [["board-top", data.Board.TopScorers], ["board-tough", data.Board.Toughest]]) {
    const list = $(id);
    clear(list);
    for (const entry of entries) {
      const item = document.createElement("li");
      item.textContent = entry.Name + " \u2014 " + entry.Value;
      list.appendChild(item);
    }
  }
  const lessons = $("lessons");
  clear(lessons);
  for (const lesson of data.Lessons) {
    const item = document.createElement("li");
    item.className = "lesson";
    item.textContent = lesson.Title + " (" + lesson.Operation + ", " + lesson.Questions + " questions)";
    lessons.appendChild(item);
  }
  show("class-view");
}

async function openChild(player) {
  const data = await api("GET", "class/child?id=" + state.classId + "&player=" + player);
  $("child-name").textContent = data.Name;
  $("child-summary").textContent = "Experience " + data.Experience + ", high score " + data.HighScore +
    ", last active " + when(data.LastActive);
  const sets = $("child-sets").tBodies[0];
  clear(sets);
  for (const set of data.Sets) {
    const row = document.createElement("tr");
    cell(row, set.Set);
    cell(row, set.Solved);
    cell(row, set.QuestionIndex);
    cell(row, when(set.LastActive));
    sets.appendChild(row);
  }
  const questions = $("child-questions").tBodies[0];
  clear(questions);
  for (const question of data.Questions) {
    const row = document.createElement("tr");
    cell(row, question.Line);
    cell(row, question.Set);
    cell(row, question.WrongTries);
    cell(row, question.Help ? "yes" : "");
    cell(row, question.Steps ? "yes" : "");
    questions.appendChild(row);
  }
  show("child-view");
}

async function removeChild(child) {
  if (!window.confirm("Remove " + child.Name + " and everything the class has of them?")) {
    return;
  }
  await api("POST", "class/remove-child", { Class: state.classId, Player: child.Player });
  await openClass(state.classId);
}

function failed(error) {
  if (error.status === 401) {
    show("login-view");
  }
  say(error.message);
}

function fillShippedSets() {
  const select = $("lesson-shipped");
  for (const operation of ["add", "minus", "multiply", "divide"]) {
    for (const [difficulty, count] of [["easy", 3], ["intermediate", 3], ["hard", 4]]) {
      for (let n = 1; n <= count; n++) {
        const option = document.createElement("option");
        option.value = operation + "/" + difficulty + "-set" + n;
        option.textContent = operation + ", " + difficulty + ", set " + n;
        select.appendChild(option);
      }
    }
  }
}

function wire() {
  fillShippedSets();
  $("login-form").addEventListener("submit", (event) => {
    event.preventDefault();
    say("");
    api("POST", "login", { Name: $("login-name").value, Password: $("login-password").value })
      .then((data) => {
        state.csrf = data.Csrf;
        $("who").textContent = data.Name;
        $("login-password").value = "";
        return showClasses();
      })
      .catch(failed);
  });
  $("logout").addEventListener("click", () => {
    api("POST", "logout").then(() => { state.csrf = ""; $("who").textContent = ""; show("login-view"); })
      .catch(failed);
  });
  $("new-class-form").addEventListener("submit", (event) => {
    event.preventDefault();
    say("");
    api("POST", "classes", { Name: $("new-class-name").value })
      .then((made) => { $("new-class-name").value = ""; return openClass(made.Id); })
      .catch(failed);
  });
  $("password-form").addEventListener("submit", (event) => {
    event.preventDefault();
    say("");
    api("POST", "password", { Password: $("password-old").value, NewPassword: $("password-new").value })
      .then(() => {
        $("password-old").value = "";
        $("password-new").value = "";
        state.csrf = "";
        show("login-view");
        say("Password changed: log in with the new one.");
      })
      .catch(failed);
  });
  $("back-to-classes").addEventListener("click", () => showClasses().catch(failed));
  $("back-to-class").addEventListener("click", () => openClass(state.classId).catch(failed));
  $("renew-code").addEventListener("click", () => {
    api("POST", "class/code", { Class: state.classId })
      .then((data) => { $("class-code").textContent = data.Code; })
      .catch(failed);
  });
  $("lesson-form").addEventListener("submit", (event) => {
    event.preventDefault();
    say("");
    const body = { Class: state.classId, Title: $("lesson-title").value };
    if ($("lesson-shipped").value) {
      body.Shipped = $("lesson-shipped").value;
    } else {
      body.Operation = $("lesson-operation").value;
      body.Digits = Number($("lesson-digits").value);
      body.Operands = Number($("lesson-operands").value);
      body.DecimalPlaces = Number($("lesson-decimals").value);
      body.Questions = Number($("lesson-count").value);
    }
    api("POST", "lessons", body)
      .then(() => { $("lesson-title").value = ""; return openClass(state.classId); })
      .catch(failed);
  });
  api("GET", "session")
    .then((data) => { state.csrf = data.Csrf; $("who").textContent = data.Name; return showClasses(); })
    .catch(() => show("login-view"));
}

document.addEventListener("DOMContentLoaded", wire);
