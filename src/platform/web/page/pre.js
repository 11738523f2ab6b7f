// Compiled into the game's script, ahead of its own code. The data folder /data lives in
// IndexedDB: it is mounted and read back before the game starts, every change under it is
// noted, and writeBack() (called by the frame loop after a frame that wrote, and here when
// the page is hidden) writes it back. One write-back runs at a time; a call while one runs
// queues one more, so the last change always reaches IndexedDB.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  var folder = "/data";
  var data = {
    changed: false,
    busy: false,
    again: false,
    failed: 0,
    writeBack: function () {
      if (data.busy) {
        data.again = true;
        return;
      }
      data.busy = true;
      FS.syncfs(false, function (error) {
        if (error) {
          data.failed++;
          console.warn("the data folder could not be written back: " + error);
        }
        if (data.again) {
          data.again = false;
          data.busy = false;
          data.writeBack();
        } else {
          data.busy = false;
        }
      });
    },
  };
  Module["zalvoriaData"] = data;
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);

  function under(path) {
    return typeof path === "string" && (path === folder || path.indexOf(folder + "/") === 0);
  }
  function noting(name, pathOf) {
    var call = FS[name];
    FS[name] = function () {
      if (under(pathOf.apply(null, arguments))) {
        data.changed = true;
      }
      return call.apply(FS, arguments);
    };
  }
  noting("write", function (stream) { return stream && stream.path; });
  noting("truncate", function (path) { return path; });
  noting("ftruncate", function (fd) { var s = FS.getStream(fd); return s && s.path; });
  noting("rename", function (from) { return from; });
  noting("unlink", function (path) { return path; });
  noting("rmdir", function (path) { return path; });
  noting("mkdir", function (path) { return path; });

  addRunDependency("data-folder");
  FS.syncfs(true, function (error) {
    if (error) {
      console.warn("the data folder could not be read back: " + error);
    }
    removeRunDependency("data-folder");
  });
});

if (typeof document !== "undefined") {
  var writeBackOnHide = function () {
    if (Module["zalvoriaData"]) {
      Module["zalvoriaData"].writeBack();
    }
  };
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") {
      writeBackOnHide();
    }
  });
  window.addEventListener("pagehide", writeBackOnHide);
}
