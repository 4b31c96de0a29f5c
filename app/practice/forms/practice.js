// Page side of the practice window: hooks the question page's elements to the program's event
// bridge and makes the edits the window asks for. Texts are set as text, never as markup.
(function () {
  "use strict";
  if (window.practice) return;
  var hooked = ["Degree", "Digest", "GrmLnk", "Delete", "Modify", "ToSenthra", "ShowAnswer", "CmtEdit"];
  function byId(id) { return document.getElementById(id); }
  window.practice = {
    // Gives every hooked element and every radio button the mouse-down forwarder.
    armPage: function () {
      Array.prototype.forEach.call(document.querySelectorAll("[id]"), function (e) {
        for (var i = 0; i < hooked.length; i++)
          if (e.id.indexOf(hooked[i]) === 0) { pellacor.arm(e.id); break; }
      });
      Array.prototype.forEach.call(document.querySelectorAll("input[type=radio]"), function (e) {
        if (!e.id) e.id = e.name + "-" + e.value;
        e.setAttribute("aria-label", e.value);
        pellacor.arm(e.id);
      });
      pellacor.armDocument();
    },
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
