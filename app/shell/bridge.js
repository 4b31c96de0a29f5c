// Page side of the program's HTML views: edits by element id and events back to the program.
(function () {
  "use strict";
  if (window.pellacor) return;
  var sink = null;
  var waiting = [];
  function send(type, id, name, value) {
    var e = [type, id || "", name || "", value || ""];
    if (sink) sink.event(e[0], e[1], e[2], e[3]); else waiting.push(e);
  }
  function connect() {
    if (typeof qt === "undefined" || !qt.webChannelTransport) return;
    new QWebChannel(qt.webChannelTransport, function (channel) {
      sink = channel.objects.sink;
      waiting.forEach(function (e) { sink.event(e[0], e[1], e[2], e[3]); });
      waiting = [];
    });
  }
  function byId(id) { return document.getElementById(id); }
  window.pellacor = {
    // The markup handed over as body <token> (served once).
    body: function (token) {
      var x = new XMLHttpRequest();
      x.open("GET", "pellacor://app/body/" + token, false);
      x.send();
      return x.responseText;
    },
    loadBody: function (token) { document.body.innerHTML = window.pellacor.body(token); },
    setText: function (id, text) { var e = byId(id); if (e) e.textContent = text; },
    setStyle: function (id, prop, value) { var e = byId(id); if (e) e.style.setProperty(prop, value); },
    arm: function (id) {
      var e = byId(id);
      if (!e || e.dataset.pellacorArmed) return;
      e.dataset.pellacorArmed = "1";
      var text = function () { return (e.textContent || "").trim().slice(0, 40); };
      e.addEventListener("mousedown", function (ev) {
        if (ev.button === 0) send("mousedown", e.id, e.getAttribute("name"), text());
      });
      e.addEventListener("keydown", function (ev) {
        if (ev.key === "Enter" || ev.key === " ") send("mousedown", e.id, e.getAttribute("name"), text());
      });
      // A radio button can also be checked from the keyboard (arrow keys within its group).
      if (e.type === "radio") e.addEventListener("change", function () {
        if (e.checked) send("change", e.id, e.getAttribute("name"), e.value);
      });
    },
    armPrefix: function (prefix, only) {
      window.pellacor.ids(prefix).forEach(function (id) {
        if (!only || only.indexOf(id) >= 0) window.pellacor.arm(id);
        else window.pellacor.setStyle(id, "visibility", "hidden");
      });
    },
    armDocument: function () {
      ["selectstart", "contextmenu", "dragstart"].forEach(function (type) {
        document.addEventListener(type, function (ev) {
          var t = ev.target && ev.target.nodeType === 1 ? ev.target : (ev.target && ev.target.parentElement);
          send(type, t ? t.id : "", t ? t.getAttribute("name") : "", "");
        });
      });
    },
    ids: function (prefix) {
      return Array.prototype.map.call(document.querySelectorAll("[id]"), function (e) { return e.id; })
        .filter(function (id) { return id.indexOf(prefix) === 0; });
    }
  };
  connect();
})();
