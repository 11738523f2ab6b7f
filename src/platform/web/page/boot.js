// Starts the game in the page: the names of this build's files (with their hashes), the
// browser's back as the game's back, sound from the first touch, the full-screen button, and
// the service worker that keeps the build for offline play.
(function () {
  "use strict";
  var files = @FILES@;
  var canvas = document.getElementById("canvas");

  window.Module = {
    canvas: canvas,
    locateFile: function (name) { return files[name] || name; },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onRuntimeInitialized: function () {
      var loading = document.getElementById("loading");
      if (loading) {
        loading.remove();
      }
      canvas.focus();
    },
  };

  // The Chinese face, fetched only when Chinese is chosen (platform/web/page_face.h).
  if (files["zh-Hans-regular.otf"] && files["zh-Hans-bold.otf"]) {
    Module.zalvoriaFaceFiles = {
      regular: files["zh-Hans-regular.otf"],
      bold: files["zh-Hans-bold.otf"],
    };
  }

  // The browser's back (its button, a swipe) goes back one screen in the game; the page
  // keeps a step of its own in the history so that it is never left that way.
  history.replaceState({ zalvoria: "base" }, "");
  history.pushState({ zalvoria: "game" }, "");
  window.addEventListener("popstate", function () {
    history.pushState({ zalvoria: "game" }, "");
    if (Module._zalvoria_page_back) {
      Module._zalvoria_page_back();
    }
  });

  // Browsers start no sound before the first touch, click or key.
  var started = false;
  function startSound() {
    if (started) {
      return;
    }
    var sdl = Module["SDL2"];
    if (sdl && sdl.audioContext) {
      if (sdl.audioContext.state !== "running") {
        sdl.audioContext.resume();
      }
      started = true;
    }
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (kind) {
    window.addEventListener(kind, startSound, { capture: true });
  });

  // A phone opens its keyboard only for a text box focused inside a touch: a touch on one of
  // the game's text fields focuses a hidden box, whose typing goes to the game. The box keeps
  // one blank so that rubbing out has something to take.
  var box = document.getElementById("typing");
  var blank = " ";
  function resetBox() {
    box.value = blank;
    box.setSelectionRange(1, 1);
  }
  Module.zalvoriaTyping = {
    stop: function () {
      if (document.activeElement === box) {
        box.blur();
        canvas.focus();
      }
    },
  };
  canvas.addEventListener("touchend", function (event) {
    var touch = event.changedTouches[0];
    if (touch && Module._zalvoria_page_types_at &&
        Module._zalvoria_page_types_at(touch.clientX, touch.clientY)) {
      resetBox();
      box.focus({ preventScroll: true });
    }
  });
  box.addEventListener("input", function (event) {
    if (event.inputType === "deleteContentBackward") {
      Module.ccall("zalvoria_page_key", null, ["string"], ["Backspace"]);
    } else {
      var typed = box.value.replace(/^ /, "");
      if (typed) {
        Module.ccall("zalvoria_page_type", null, ["string"], [typed]);
      }
    }
    resetBox();
  });
  box.addEventListener("keydown", function (event) {
    if (event.key === "Enter") {
      event.preventDefault();
      Module.ccall("zalvoria_page_key", null, ["string"], ["Return"]);
    }
  });

  var button = document.getElementById("fullscreen");
  var root = document.documentElement;
  if (root.requestFullscreen) {
    var shown = function () { button.hidden = !!document.fullscreenElement; };
    button.addEventListener("click", function () {
      root.requestFullscreen({ navigationUI: "hide" }).catch(function () {});
      canvas.focus();
    });
    document.addEventListener("fullscreenchange", shown);
    shown();
  }

  if ("serviceWorker" in navigator && window.isSecureContext) {
    navigator.serviceWorker.register("sw.js").catch(function (error) {
      console.warn("no offline copy: " + error);
    });
  }

  var script = document.createElement("script");
  script.src = files["zalvoria-web.js"];
  document.body.appendChild(script);
})();
