// Page side of the practice window: hooks the question page's elements to the program's event
// bridge and makes the edits the window asks for. Texts are set as text, never as markup.
(function () {
  "use strict";
  if (window.practice) return;
  var hooked = ["Degree", "Digest", "GrmLnk", "Delete", "Modify", "ToSenthra", "ShowAnswer", "CmtEdit"];
  function byId(id) { return document.getElementById(id); }
  // Radio buttons get their ids and names; the accessible name of each is its letter.
  var radios = "input[type=radio]";
  function armRadio(r) {
    if (!r.id) r.id = r.name + "-" + r.value;
    r.setAttribute("aria-label", r.value);
  }
  function armRadios(root) {
    if (root.matches && root.matches(radios)) armRadio(root);
    Array.prototype.forEach.call(root.querySelectorAll(radios), armRadio);
  }
  // The questions not in the page yet: a token for their markup, then that markup in chunks of
  // whole questions, in page order. Edits of elements still to come wait for their chunk.
  var restToken = null, rest = null, waiting = [];
  function insertChunk() {
    if (rest === null) {
      // Markup that cannot be fetched ends the insertion: the window's scripts must still run.
      try { rest = pellacor.body(restToken).split("\0"); } catch (e) { rest = [""]; }
    }
    var body = document.body, last = body.lastChild;
    body.insertAdjacentHTML("beforeend", rest.shift());
    for (var n = last ? last.nextSibling : body.firstChild; n; n = n.nextSibling)
      if (n.nodeType === 1) armRadios(n);
    if (!rest.length) restToken = rest = null;
    var edits = waiting;
    waiting = [];
    window.practice.batch(edits);
  }
  // Each chunk after the next frame: what is in the page is drawn before more comes, the first
  // screen above all. A hidden page draws no frames; its window's next script brings the rest.
  function insertLater() {
    requestAnimationFrame(function () {
      setTimeout(function () {
        if (restToken === null) return;
        insertChunk();
        if (restToken !== null) insertLater();
      }, 0);
    });
  }
  function armed(e) {
    if (e.type === "radio" && e.tagName === "INPUT") return !!e.id;
    for (var i = 0; i < hooked.length; i++)
      if (e.id.indexOf(hooked[i]) === 0) return true;
    return false;
  }
  window.practice = {
    // Radio buttons get their ids and names at once; the hooked elements and the radio buttons
    // get the mouse-down forwarder on their first event, from one listener per event type on the
    // document (a page of thousands of questions would otherwise spend its opening on handlers).
    // The capture listener arms the element before the event reaches it, so the element's own
    // handler still sees this first event.
    armPage: function () {
      armRadios(document);
      ["mousedown", "keydown", "change"].forEach(function (type) {
        document.addEventListener(type, function (ev) {
          for (var e = ev.target; e && e.nodeType === 1; e = e.parentElement)
            if (armed(e)) pellacor.arm(e.id);
        }, true);
      });
      pellacor.armDocument();
    },
    // Runs several of the calls below in one go: [[function name, [arguments]], ...]. While
    // questions are still to come, a call whose element (its first argument) is not in the page
    // yet is kept for the chunk that brings it.
    batch: function (calls) {
      for (var i = 0; i < calls.length; i++) {
        var f = window.practice[calls[i][0]];
        if (typeof f !== "function") continue;
        if (restToken !== null && !byId(calls[i][1][0])) waiting.push(calls[i]);
        else f.apply(null, calls[i][1]);
      }
    },
    // The rest of the questions (chunks joined by NUL, which page text never holds) go into the
    // page in tasks of their own, so the first screen shows without waiting for them.
    insertRest: function (token) {
      restToken = token;
      insertLater();
    },
    // Every question in the page now: whatever reads or edits the page runs this first.
    flush: function () {
      while (restToken !== null) insertChunk();
    },
    inserting: function () { return restToken !== null; },
    setAttr: function (id, attr, value) { var e = byId(id); if (e) e.setAttribute(attr, value); },
    setStyles: function (id, styles) {
      var e = byId(id);
      if (!e) return;
      for (var k in styles) e.style.setProperty(k, styles[k]);
    },
    check: function (id, on) { var e = byId(id); if (e) e.checked = on; },
    // Inserts a new element after `afterId`; false when `afterId` is missing.
    insertAfter: function (afterId, tag, id, text, styles) {
      var a = byId(afterId);
      if (!a || byId(id)) return false;
      var e = document.createElement(tag);
      e.id = id;
      if (text) e.textContent = text;
      for (var k in styles) e.style.setProperty(k, styles[k]);
      a.parentNode.insertBefore(e, a.nextSibling);
      return true;
    },
    remove: function (id) { var e = byId(id); if (e) e.parentNode.removeChild(e); },
    text: function (id) { var e = byId(id); return e ? e.textContent : null; },
    texts: function (ids) { return ids.map(window.practice.text); },
    exists: function (id) { return !!byId(id); },
    zoom: function (percent) { document.body.style.zoom = percent + "%"; },
    background: function (color) { document.body.style.backgroundColor = color; },
    selection: function () { return String(window.getSelection()); },
    bodyHtml: function () { return document.body.innerHTML; },
    // The questions ready for paper: no pictures, no comments, no answers picked, black text.
    forPrinting: function () {
      Array.prototype.forEach.call(document.querySelectorAll("img"), function (e) { e.style.visibility = "hidden"; });
      Array.prototype.forEach.call(document.querySelectorAll("[id]"), function (e) {
        if (e.id.indexOf("Comment") === 0 || e.id.indexOf("CmtEdit") === 0)
          e.style.display = "none";
        if (e.id.indexOf("Choice") === 0) e.style.color = "#000000";
      });
      Array.prototype.forEach.call(document.querySelectorAll("input[type=radio]"), function (e) { e.checked = false; });
    }
  };
})();
