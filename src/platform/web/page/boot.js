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
